/*
 * Keeps the favourite folders as an ordered list of name/path pairs and reads and writes them as
 * "name=path" lines. Add and Rename pass each name through FavoriteDisplayName so it never holds
 * "=" or a line break, and AddFavoriteToFile loads, appends and saves in one call.
 */
#include "dialogs/Favorites.h"

#include "framework/StringList.h"
#include "framework/SysUtils.h"

#include <utility>

AnsiString FavoritesFileName(const AnsiString &ProgramFolder)
{
    // Plain concatenation: ProgramFolder must end with a backslash.
    return ProgramFolder + "favorite.dat";
}

AnsiString FavoriteDisplayName(const AnsiString &Name)
{
    AnsiString result = Name;
    for (char &c : result)
        if (c == '=')
            c = '-';
        else if (c == '\r' || c == '\n')
            c = ' ';
    return result;
}

AnsiString ProposedFavoriteName(const AnsiString &Folder)
{
    const AnsiString path = ExcludeTrailingBackslash(Folder);
    // "C:" is what is left of a drive root; it has no name of its own.
    if (path.size() == 2 && path[1] == ':')
        return "";
    // "C:\Work\" gives "Work".
    return ExtractFileName(path);
}

AnsiString FavoriteShortcutText(int Index)
{
    return Index >= 0 && Index < 10 ? Format("( Shift + F%d )", Index + 1) : AnsiString();
}

void TFavorites::LoadFromFile(const AnsiString &FileName)
{
    // Entries are gathered in a local list and moved in only at the end, so an exception while
    // reading leaves FItems as it was.
    std::vector<TFavorite> items;
    if (FileExists(FileName))
    {
        TStringList lines;
        lines.LoadFromFile(FileName);
        for (int i = 0; i < lines.Count(); ++i)
        {
            const AnsiString &line = lines[i];
            // Only lines that are wholly blank are skipped; the lines kept are not trimmed.
            if (Trim(line).empty())
                continue;
            // The first "=" splits the line: "Docs=D:\a=b" gives name "Docs" and path "D:\a=b".
            const std::size_t eq = line.find('=');
            if (eq == AnsiString::npos)
                items.push_back({line, ""});
            else
                items.push_back({line.substr(0, eq), line.substr(eq + 1)});
        }
    }
    FItems = std::move(items);
}

void TFavorites::SaveToFile(const AnsiString &FileName) const
{
    TStringList lines;
    for (const TFavorite &f : FItems)
        lines.Add(f.Name + "=" + f.Path);
    lines.SaveToFile(FileName);
}

const TFavorite &TFavorites::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(Format("List index out of bounds (%d)", Index));
    return FItems[Index];
}

int TFavorites::Add(const AnsiString &Name, const AnsiString &Path)
{
    FItems.push_back({FavoriteDisplayName(Name), Path});
    return Count() - 1;
}

bool TFavorites::Rename(int Index, const AnsiString &Name)
{
    if (Index < 0 || Index >= Count())
        return false;
    FItems[Index].Name = FavoriteDisplayName(Name);
    return true;
}

bool TFavorites::SetPath(int Index, const AnsiString &Path)
{
    if (Index < 0 || Index >= Count())
        return false;
    FItems[Index].Path = Path;
    return true;
}

bool TFavorites::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        return false;
    FItems.erase(FItems.begin() + Index);
    return true;
}

bool TFavorites::MoveUp(int Index)
{
    // MoveUp accepts indexes 1..Count()-1 and MoveDown 0..Count()-2, so in an empty or one-entry
    // list neither moves anything.
    if (Index < 1 || Index >= Count())
        return false;
    std::swap(FItems[Index], FItems[Index - 1]);
    return true;
}

bool TFavorites::MoveDown(int Index)
{
    if (Index < 0 || Index >= Count() - 1)
        return false;
    std::swap(FItems[Index], FItems[Index + 1]);
    return true;
}

void AddFavoriteToFile(const AnsiString &FileName, const AnsiString &Name, const AnsiString &Folder)
{
    TFavorites favorites;
    // Loading first keeps the existing entries in the rewritten file.
    favorites.LoadFromFile(FileName);
    favorites.Add(Name, Folder);
    favorites.SaveToFile(FileName);
}
