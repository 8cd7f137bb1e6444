/*
 * Deletes folder trees entry by entry, and keeps one temporary folder per process under the system
 * temporary folder: Path works out its name once, remakes it whenever it has vanished, and Remove
 * or the destructor deletes it.
 */
#include "services/Programtemp.h"

#include "framework/SysUtils.h"
#include "services/Fileutil.h"
#include "services/Treewalk.h"

#include <windows.h>

void Fileutil::RemoveFolderTree(const AnsiString &Folder)
{
    if (Folder.empty())
        return;
    const AnsiString folder = ExcludeTrailingBackslash(Folder);
    // What cannot be reached by its name stays, and so does its folder.
    TFolderVisitor visitor;
    visitor.Refused = PassOver;
    visitor.Visit = [](const TFolderEntry &Entry, const AnsiString &Path) {
        // A link to a folder is removed as an entry, not walked, so nothing outside the tree is
        // deleted.
        if (Entry.IsFolder() && !Entry.IsLink())
            RemoveFolderTree(Path);
        else if (Entry.IsFolder())
            ::RemoveDirectoryA(Path.c_str());
        else
        {
            ::SetFileAttributesA(Path.c_str(), FILE_ATTRIBUTE_NORMAL);
            ::DeleteFileA(Path.c_str());
        }
        return 0;
    };
    WalkFolder(folder, visitor);
    ::SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_DIRECTORY);
    ::RemoveDirectoryA(folder.c_str());
}

TProgramTempFolder::TProgramTempFolder(std::function<AnsiString()> SystemTemp)
    : FSystemTemp(std::move(SystemTemp))
{
}

TProgramTempFolder::TProgramTempFolder() : TProgramTempFolder([] { return Fileutil::GetTempDir(); })
{
}

TProgramTempFolder::~TProgramTempFolder()
{
    Remove();
}

AnsiString TProgramTempFolder::Path()
{
    if (FPath.empty())
    {
        const AnsiString temp = FSystemTemp ? FSystemTemp() : AnsiString();
        // With no source or an empty answer FPath stays empty, so the next call tries again.
        if (temp.empty())
            return AnsiString();
        FPath = IncludeTrailingBackslash(Fileutil::AddToPath(
            temp, Format("$Velmora%lu$", static_cast<unsigned long>(::GetCurrentProcessId()))));
    }
    // Made again when something took it away meanwhile (Empty Temp Folder, another program).
    if (!Fileutil::DirExists(FPath) && !::CreateDirectoryA(FPath.c_str(), nullptr) &&
        !Fileutil::DirExists(FPath))
        return AnsiString();
    return FPath;
}

void TProgramTempFolder::Remove()
{
    if (FPath.empty())
        return;
    Fileutil::RemoveFolderTree(FPath);
    // Cleared even when deletion left things behind, so the next Path works out the name anew.
    FPath.clear();
}
