#include "dialogs/Attribapply.h"

#include "framework/Handles.h"
#include "framework/SysUtils.h"
#include "services/Fileutil.h"
#include "services/Folderwalk.h"
#include "services/Treewalk.h"

#include <vector>

namespace
{

struct TEntryInfo
{
    AnsiString Name;
    DWORD Attributes;
};

// The entries of Folder other than "." and ".."; false when it cannot be listed.
bool ListFolder(const AnsiString &Folder, std::vector<TEntryInfo> &Entries)
{
    return Fileutil::ForEachEntry(Folder, [&](const Fileutil::TFolderEntry &Entry) {
               Entries.push_back({Entry.Name(), Entry.Attributes()});
               return true;
           }) == ERROR_SUCCESS;
}

} // namespace

bool ApplyToFolderTree(const AnsiString &Folder, DWORD Attributes, const FILETIME *Time,
                       bool SetTime)
{
    if (SetTime && !Time)
        return false;
    // An entry that cannot be reached by its name ends the walk as a failure: setting it by that
    // name would change another file.
    Fileutil::TFolderVisitor visitor;
    visitor.Visit = [&](const Fileutil::TFolderEntry &Entry, const AnsiString &Path) -> int {
        if (Entry.IsFolder())
        {
            if (Entry.IsLink())
                return 0; // a link to another folder: not below this one
            return ApplyToFolderTree(Path, Attributes, Time, SetTime) ? 0 : ERROR_GEN_FAILURE;
        }
        const bool set = SetTime ? Fileutil::SetFileTime(Path, Time)
                                 : SetFileAttributesA(Path.c_str(), Attributes) != 0;
        return set ? 0 : ERROR_GEN_FAILURE;
    };
    return Fileutil::WalkFolder(Folder, visitor) == 0;
}

TAttribOutcome ApplyAttribChange(const AnsiString &Path, bool Folder, const TAttribChange &Change)
{
    TAttribOutcome outcome;
    outcome.Succeeded = true;
    if (Change.ApplyDateTime && (!Folder || Change.Recurse))
    {
        outcome.Changed = true;
        if (Folder)
            outcome.Succeeded = ApplyToFolderTree(Path, 0, &Change.Time, true);
        else
            outcome.Succeeded = outcome.TimeSet = Fileutil::SetFileTime(Path, &Change.Time);
    }
    if (Change.ApplyDateTime && !Change.AttributesToo)
    {
        outcome.Succeeded = outcome.Succeeded && outcome.Changed;
        return outcome;
    }
    outcome.Changed = true;
    bool set = false;
    if (Folder && Change.Recurse)
        set = ApplyToFolderTree(Path, Change.Attributes, nullptr, false);
    else
    {
        outcome.Attributes = Change.Attributes | (Folder ? FILE_ATTRIBUTE_DIRECTORY : 0);
        set = outcome.AttributesSet = SetFileAttributesA(Path.c_str(), outcome.Attributes) != 0;
    }
    outcome.Succeeded = outcome.Succeeded && set;
    return outcome;
}

AnsiString CaseChangedName(const AnsiString &Name, bool Upper)
{
    return Upper ? UpperCase(Name) : LowerCase(Name);
}

TBatchRenameResult ChangeNameCase(const AnsiString &Path, bool Upper)
{
    AnsiString name = Fileutil::ExtractFileName(Path);
    return RenameEntry(Fileutil::ExtractFileDir(Path), name, CaseChangedName(name, Upper));
}

bool ChangeFolderEntriesCase(const AnsiString &Folder, bool Upper)
{
    std::vector<TEntryInfo> entries;
    if (!ListFolder(Folder, entries))
        return false;
    // Listed first, renamed afterwards: a listing that is still open could meet renamed
    // entries again.
    for (const TEntryInfo &entry : entries)
        if (!RenameEntry(Folder, entry.Name, CaseChangedName(entry.Name, Upper)).Succeeded())
            return false;
    return true;
}
