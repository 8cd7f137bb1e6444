#include "controls/Treeinfo.h"

#include "controls/Ttreeitems.h"
#include "controls/Velmorafolderview.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "services/Fileutil.h"
#include "services/Folderwalk.h"

#include <utility>
#include <vector>

namespace
{

// Loads an existing tree file; false when it could not be read or held no tree. Writing such a
// model back would replace the old file (damaged or not) by an empty one.
bool LoadTree(TTreeItems &Tree, const AnsiString &FileName)
{
    return Tree.LoadFromFile(FileName) && Tree.Root();
}

bool SaveTree(const TTreeItems &Tree, const AnsiString &FileName)
{
    try
    {
        Tree.SaveToFile(FileName);
        return true;
    }
    catch (const EStreamError &)
    {
        return false;
    }
}

// The item of an old path in a rename line. The name part normally ends at the first "=", but
// folder names may hold "=" as well: then the split at a later "=" that names a folder of the
// tree is taken.
TTreeItem *FindRenamed(const TTreeItems &Tree, const AnsiString &Line, AnsiString &NewName)
{
    for (size_t eq = Line.find('='); eq != AnsiString::npos; eq = Line.find('=', eq + 1))
    {
        if (TTreeItem *item = Tree.FindPath(Line.substr(0, eq)))
        {
            NewName = Line.substr(eq + 1);
            return item;
        }
    }
    return nullptr;
}

bool ValidName(const AnsiString &Name)
{
    return !Name.empty() && Name.find('\\') == AnsiString::npos;
}

} // namespace

bool MoveTreeInfo(const AnsiString &SourceFile, const AnsiString &TargetFile,
                  const TStrings *Sources, const AnsiString &TargetPath, bool Move,
                  const TStrings *Names)
{
    if (!FileExists(SourceFile) || !FileExists(TargetFile))
        return true;
    const bool oneFile = SameText(SourceFile, TargetFile);

    TTreeItems sourceTree;
    if (!LoadTree(sourceTree, SourceFile))
        return false;
    TTreeItems targetTreeOfItsOwn;
    if (!oneFile && !LoadTree(targetTreeOfItsOwn, TargetFile))
        return false;
    TTreeItems &targetTree = oneFile ? sourceTree : targetTreeOfItsOwn;

    TTreeItem *target = targetTree.FindPath(TargetPath);
    if (!target)
        return true;

    {
        // Numbered once at the end, not after every copy and delete of a long list.
        TTreeItemsUpdate sourceUpdate(sourceTree);
        TTreeItemsUpdate targetUpdate(targetTreeOfItsOwn);
        for (int i = 0; Sources && i < Sources->Count(); ++i)
        {
            TTreeItem *item = sourceTree.FindPath(Sources->Strings(i));
            if (!item)
                continue;
            const AnsiString name = Names && i < Names->Count() ? Names->Strings(i) : AnsiString();
            if (oneFile)
            {
                // Into itself or below itself cannot have happened on disk, and a folder moved to
                // the folder it is in stays where it was unless it took another name there:
                // such entries stay as they are.
                const bool sameName = name.empty() || SameText(name, item->Name());
                if (item == target || target->IsChildOf(item) ||
                    (item->Parent == target && sameName))
                    continue;
            }
            targetTree.CopyItem(target, item, name);
            if (Move)
                sourceTree.Delete(item);
        }
    }
    bool saved = true;
    if (oneFile || Move)
        saved = SaveTree(sourceTree, SourceFile);
    if (!oneFile)
        saved = SaveTree(targetTree, TargetFile) && saved;
    return saved;
}

bool AddTreeInfo(const AnsiString &TreeFile, const TStrings *Folders, bool ShowHidden)
{
    if (!FileExists(TreeFile))
        return true;
    TTreeItems tree;
    if (!LoadTree(tree, TreeFile))
        return false;
    {
        TTreeItemsUpdate update(tree);
        for (int i = 0; Folders && i < Folders->Count(); ++i)
        {
            const AnsiString folder = ExcludeTrailingBackslash(Folders->Strings(i));
            // "D:\" to list a drive's root: "D:" is the drive's current folder.
            const AnsiString parentPath = ExtractFilePath(folder);
            TTreeItem *parent = tree.FindPath(ExcludeTrailingBackslash(parentPath));
            if (!parent)
                continue;
            // Found as a scan of the parent finds it, by the name the file system gives it.
            const AnsiString name = ExtractFileName(folder);
            AnsiString listed;
            Fileutil::ForEachEntry(
                parentPath,
                [&](const Fileutil::TFolderEntry &Entry) {
                    if (!SameText(Entry.Name(), name))
                        return true;
                    if (IsScannedFolder(Entry, ShowHidden))
                        listed = Entry.Name();
                    return false;
                },
                name);
            if (listed.empty())
                continue;
            TStringList lines;
            ScanFolderLines(Fileutil::AddToPath(parentPath, listed), &lines, ShowHidden);
            TTreeItems scanned;
            if (const TTreeItem *top = scanned.LoadFromList(&lines))
                tree.CopyItem(parent, top);
        }
    }
    return SaveTree(tree, TreeFile);
}

bool RenameTreeInfo(const AnsiString &TreeFile, const TStrings *Renames)
{
    if (!FileExists(TreeFile))
        return true;
    TTreeItems tree;
    if (!LoadTree(tree, TreeFile))
        return false;

    std::vector<std::pair<TTreeItem *, AnsiString>> found;
    for (int i = 0; Renames && i < Renames->Count(); ++i)
    {
        AnsiString newName;
        TTreeItem *item = FindRenamed(tree, Renames->Strings(i), newName);
        if (item && item->Parent && ValidName(newName))
            found.emplace_back(item, newName);
    }
    for (auto &[item, newName] : found)
        item->SetName(newName);
    return SaveTree(tree, TreeFile);
}

bool DeleteTreeInfo(const AnsiString &TreeFile, const TStrings *Folders)
{
    if (!FileExists(TreeFile))
        return true;
    TTreeItems tree;
    if (!LoadTree(tree, TreeFile))
        return false;
    {
        // Numbered once at the end, not after every delete of a long list.
        TTreeItemsUpdate update(tree);
        for (int i = 0; Folders && i < Folders->Count(); ++i)
            tree.Delete(tree.FindPath(Folders->Strings(i)));
    }
    return SaveTree(tree, TreeFile);
}
