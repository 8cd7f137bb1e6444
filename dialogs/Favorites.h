// The favourite folders: the file "favorite.dat" beside the program, one "name=path" line per
// favourite (the name ends at the first "="), in the order of the favourites menu. The main
// window's menu, the favourites organiser and the folder tree window all read and write it
// through TFavorites.
//
// Every operation works on an entry's position, never on its name: two favourites may share a
// display name and each still keeps its own folder. A name cannot hold "=" (it would end the
// name early and move the rest into the path) nor a line break (it would split the line):
// they are replaced when a name is stored.
#pragma once

#include "framework/Types.h"

#include <vector>

struct TFavorite
{
    AnsiString Name;
    AnsiString Path;
    bool operator==(const TFavorite &) const = default;
};

// The favourites file in the program folder (given with its trailing backslash).
AnsiString FavoritesFileName(const AnsiString &ProgramFolder);

// A display name as it can be stored: "=" becomes "-", a line break a blank.
AnsiString FavoriteDisplayName(const AnsiString &Name);

// The name proposed for a new favourite: the last component of the folder (a trailing
// backslash ignored); empty for a drive root ("C:\").
AnsiString ProposedFavoriteName(const AnsiString &Folder);

// The organiser's shortcut text of the entry at Index: "( Shift + F1 )" to "( Shift + F10 )"
// for 0..9, empty for the others.
AnsiString FavoriteShortcutText(int Index);

class TFavorites
{
  public:
    // Replaces the entries by the lines of the file. A missing file gives no entries; a file
    // that exists but cannot be read raises EFOpenError and leaves the entries as they were, so
    // that a save afterwards cannot lose the favourites it holds. Blank lines are skipped; a
    // line without "=" is a name without a folder.
    void LoadFromFile(const AnsiString &FileName);
    // Writes one line per entry (the whole file is replaced only by a complete new one);
    // raises EFCreateError when it cannot be written.
    void SaveToFile(const AnsiString &FileName) const;

    int Count() const { return static_cast<int>(FItems.size()); }
    // The entry at Index; an index outside 0..Count()-1 raises EListError.
    const TFavorite &Items(int Index) const;

    // Appends an entry; returns its index.
    int Add(const AnsiString &Name, const AnsiString &Path);
    // Each of these returns false and changes nothing for an index that names no entry (or,
    // for the moves, no neighbour to exchange with).
    bool Rename(int Index, const AnsiString &Name);
    bool SetPath(int Index, const AnsiString &Path);
    bool Delete(int Index);
    // Exchanges the entry with the one above / below it.
    bool MoveUp(int Index);
    bool MoveDown(int Index);

  private:
    std::vector<TFavorite> FItems;
};

// Add to Favorites: reads the file (when it exists), appends "name=folder" and writes it back.
// A file that exists but cannot be read raises EFOpenError and is not written.
void AddFavoriteToFile(const AnsiString &FileName, const AnsiString &Name,
                       const AnsiString &Folder);
