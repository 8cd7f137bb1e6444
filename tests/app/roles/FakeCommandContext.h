// The main window as its roles see it, without a window: a list of entries the test makes, with
// marks and a focus kept as the file list keeps them, a folder and drive, an archive shown when
// the test sets one, options and settings the test fills, and a record of what the roles asked
// of the window that the list itself does not show (reloads, folder changes, the watcher, the
// sound, the status area).
#pragma once

#include "app/commands/Commandcontext.h"
#include "controls/Files.h"
#include "framework/SysUtils.h"
#include "operations/Archive.h"

#include <vector>

class FakeCommandContext : public TCommandContext
{
  public:
    AnsiString ShownFolder = "C:\\Data";
    AnsiString ShownDrive = "C:";
    TArchive *Shown = nullptr;
    bool ShowHidden = false;
    bool Descriptions = false;
    TOptions Option;
    TProgramSettings ProgramSet;
    TArchiveSettings ArchiveSet;
    bool TreeHidden = false;
    AnsiString Work[3];
    AnsiString RunFolder; // the program's temporary folder
    TStringList Drives;
    // What the roles asked: "Refresh <focus>", "Folder <path>", "Drive <d>", "WatchOn",
    // "WatchOff", "Sound", "Status", "DiskPanel", "FileInfo", "Open", "Descriptions saved"...
    std::vector<AnsiString> Log;
    // Repaints asked for (after marks or entries changed in place).
    int Repaints = 0;
    int MarkBrackets = 0;

    // No entries, no focus.
    void Clear()
    {
        Entries.Clear();
        Focused = -1;
    }
    // A new entry at the end of the list; a folder when its name ends in "\".
    TFile *Add(const AnsiString &Name)
    {
        const bool folder = !Name.empty() && Name.back() == '\\';
        const AnsiString name = folder ? Name.substr(0, Name.size() - 1) : Name;
        TFile *item = Entries.AddFile(
            name, folder ? 0 : 100, folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE, {});
        return item;
    }
    TFile *Item(const AnsiString &Name) const
    {
        const int index = Entries.IndexOfName(Name);
        return index < 0 ? nullptr : Entries.Get(index);
    }
    void FocusOn(const AnsiString &Name) { Focused = Entries.IndexOfName(Name); }
    void FocusOn(const TFile *Item) { Focused = Item ? Item->Index() : -1; }
    void Mark(std::initializer_list<const char *> Names)
    {
        for (const char *name : Names)
            Select(Entries.IndexOfName(name));
    }
    // Marks exactly Items (entries of the list).
    void MarkOnly(std::initializer_list<TFile *> Items)
    {
        for (int i = 0; i < Entries.Count(); ++i)
            Entries.Get(i)->SetSelected(false);
        for (TFile *item : Items)
            Select(item->Index());
    }
    // The entries' full names in list order; marked ones with a "*".
    std::vector<AnsiString> Listing() const
    {
        std::vector<AnsiString> names;
        for (int i = 0; i < Entries.Count(); ++i)
            names.push_back(Entries.Get(i)->GetFullName() +
                            (Entries.Get(i)->Selected() ? "*" : ""));
        return names;
    }
    AnsiString FocusedName() const
    {
        const TFile *item = FocusedItem();
        return item ? item->GetFullName() : AnsiString("(none)");
    }

    TCustomForm *Owner() override { return nullptr; }
    const TOptions &Options() const override { return Option; }
    TProgramSettings Programs() override { return ProgramSet; }
    TArchiveSettings ArchiveSettings() override { return ArchiveSet; }
    bool TreeShowsHidden() override { return TreeHidden; }
    AnsiString WorkFolder(int Index) override { return Work[Index]; }
    void SetWatcherActive(bool Active) override { Log.push_back(Active ? "WatchOn" : "WatchOff"); }
    void PlayCompletionSound() override { Log.push_back("Sound"); }
    void UpdateStatus(bool Requery, bool FileInfo) override
    {
        Log.push_back(Requery && !FileInfo ? "DiskPanel" : "Status");
    }
    void UpdateFileInfo() override { Log.push_back("FileInfo"); }
    AnsiString ProgramTempFolder() override { return RunFolder; }

    TFiles &Files() override { return Entries; }
    TFile *FocusedItem() const override
    {
        return Focused >= 0 && Focused < Entries.Count() ? Entries.Get(Focused) : nullptr;
    }
    int FocusIndex() const override { return Focused; }
    void Focus(int Index) override
    {
        if (Index >= 0 && Index < Entries.Count())
            Focused = Index;
    }
    int SelectedCount() const override
    {
        int count = 0;
        for (int i = 0; i < Entries.Count(); ++i)
            count += Entries.Get(i)->Selected();
        return count;
    }
    std::uint64_t SelectedSize() const override
    {
        std::uint64_t size = 0;
        for (int i = 0; i < Entries.Count(); ++i)
            if (Entries.Get(i)->Selected())
                size += Entries.Get(i)->Size;
        return size;
    }
    // As the list: drive entries and ".." are never marked.
    void Select(int Index) override
    {
        if (Index >= 0 && Index < Entries.Count() && Entries.Get(Index)->GetKind() != fkDrive &&
            !Entries.Get(Index)->IsParent())
            Entries.Get(Index)->SetSelected(true);
    }
    void Deselect(int Index) override
    {
        if (Index >= 0 && Index < Entries.Count())
            Entries.Get(Index)->SetSelected(false);
    }
    void SelectAll(bool WithFolders) override
    {
        for (int i = 0; i < Entries.Count(); ++i)
            if (WithFolders || Entries.Get(i)->GetKind() == fkFile)
                Select(i);
        ++Repaints;
    }
    void DeselectAll(bool WithFolders) override
    {
        for (int i = 0; i < Entries.Count(); ++i)
            if (WithFolders || Entries.Get(i)->GetKind() != fkFolder)
                Deselect(i);
        ++Repaints;
    }
    void BeginMarks() override { ++MarkBrackets; }
    void EndMarks() override {}
    void Repaint() override { ++Repaints; }
    AnsiString Folder() const override { return ShownFolder; }
    AnsiString Drive() const override { return ShownDrive; }
    TStringList *DriveFolders() override { return &Drives; }
    bool SetFolder(const AnsiString &Path) override
    {
        Log.push_back("Folder " + Path);
        return true;
    }
    void SetDrive(const AnsiString &Path) override { Log.push_back("Drive " + Path); }
    void Refresh(const AnsiString &Name, bool KeepSelection) override
    {
        Log.push_back("Refresh " + Name + (KeepSelection ? " kept" : ""));
    }
    void OpenFocused() override { Log.push_back("Open"); }
    void FocusList() override { Log.push_back("FocusList"); }
    AnsiString TypeAheadText() const override { return TypeAhead; }
    void EndTypeAhead() override { TypeAhead.clear(); }
    bool InArchive() const override { return Shown != nullptr; }
    TArchive *ShownArchive() const override { return Shown; }
    bool ShowsHidden() const override { return ShowHidden; }
    bool HasDescriptions() const override { return Descriptions; }
    void SaveDescriptions() override { Log.push_back("Descriptions saved"); }
    void LoadDescriptions() override { Log.push_back("Descriptions loaded"); }

    AnsiString TypeAhead;

  private:
    TFiles Entries;
    int Focused = -1;
};
