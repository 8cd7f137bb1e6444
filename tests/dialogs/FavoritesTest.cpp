// The favourites file and the operations of the organiser on it.
#include "dialogs/Favorites.h"

#include "framework/Handles.h"
#include "framework/SysUtils.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{

// Copies every entry by index so whole lists can be compared in one expectation.
std::vector<TFavorite> Entries(const TFavorites &F)
{
    std::vector<TFavorite> result;
    for (int i = 0; i < F.Count(); ++i)
        result.push_back(F.Items(i));
    return result;
}

TEST(FavoritesTest, LinesSplitAtTheFirstEqualsSignAndSaveBackUnchanged)
{
    fwtest::TempFolder temp;
    const std::string text = "Work=D:\\Work\r\n"
                             "Odd=C:\\a=b\r\n" // "=" is allowed in a path
                             "=C:\\\r\n"       // a drive root's empty proposed name
                             "Work=E:\\Other\r\n";
    // Blank lines and lines of spaces are dropped. A line without "=" becomes an entry whose name
    // is the whole line and whose path is empty. Deleting that entry, index 4, lets the save
    // reproduce the first four lines exactly: CRLF endings, duplicate names and order all kept.
    temp.WriteFile("favorite.dat", text + "\r\n   \r\nNo folder\r\n");
    TFavorites f;
    f.LoadFromFile(temp / "favorite.dat");
    EXPECT_EQ((std::vector<TFavorite>{{"Work", "D:\\Work"},
                                      {"Odd", "C:\\a=b"},
                                      {"", "C:\\"},
                                      {"Work", "E:\\Other"},
                                      {"No folder", ""}}),
              Entries(f));
    f.Delete(4);
    f.SaveToFile(temp / "favorite.dat");
    EXPECT_EQ(text, temp.ReadFile("favorite.dat"));
}

TEST(FavoritesTest, AMissingFileHasNoEntriesAndAnEmptyListWritesAnEmptyFile)
{
    fwtest::TempFolder temp;
    TFavorites f;
    f.Add("x", "C:\\x");
    // Loading a missing file empties the list rather than keeping the added entry, and saving zero
    // entries still creates an empty file.
    f.LoadFromFile(temp / "favorite.dat");
    EXPECT_EQ(0, f.Count());
    f.SaveToFile(temp / "favorite.dat");
    EXPECT_TRUE(FileExists(temp / "favorite.dat"));
    EXPECT_EQ("", temp.ReadFile("favorite.dat"));
}

// Two entries with one name: each operation reaches the entry at its position only.
TEST(FavoritesTest, OperationsWorkByPositionEvenWithEqualNames)
{
    TFavorites f;
    // Add returns the new entry's position, so equal names still get separate positions.
    EXPECT_EQ(0, f.Add("Same", "C:\\One"));
    EXPECT_EQ(1, f.Add("Same", "C:\\Two"));
    EXPECT_EQ(2, f.Add("Other", "C:\\Three"));

    EXPECT_TRUE(f.SetPath(1, "D:\\New"));
    EXPECT_TRUE(f.Rename(1, "Renamed"));
    EXPECT_EQ((std::vector<TFavorite>{
                  {"Same", "C:\\One"}, {"Renamed", "D:\\New"}, {"Other", "C:\\Three"}}),
              Entries(f));

    // MoveUp(2) swaps positions 1 and 2, then MoveDown(0) swaps 0 and 1: Same, Renamed, Other
    // becomes Same, Other, Renamed and then Other, Same, Renamed.
    EXPECT_TRUE(f.MoveUp(2));
    EXPECT_TRUE(f.MoveDown(0));
    EXPECT_EQ((std::vector<TFavorite>{
                  {"Other", "C:\\Three"}, {"Same", "C:\\One"}, {"Renamed", "D:\\New"}}),
              Entries(f));
    EXPECT_TRUE(f.Delete(1));
    EXPECT_EQ((std::vector<TFavorite>{{"Other", "C:\\Three"}, {"Renamed", "D:\\New"}}), Entries(f));
}

TEST(FavoritesTest, OperationsOutsideTheListChangeNothing)
{
    TFavorites f;
    f.Add("A", "C:\\A");
    f.Add("B", "C:\\B");
    const std::vector<TFavorite> before = Entries(f);
    // Moves past either end and out-of-range positions return false and change nothing; only Items
    // throws, EListError, for a bad position.
    EXPECT_FALSE(f.MoveUp(0));   // the first entry
    EXPECT_FALSE(f.MoveDown(1)); // the last entry
    EXPECT_FALSE(f.MoveUp(2));
    EXPECT_FALSE(f.MoveDown(-1));
    EXPECT_FALSE(f.Rename(2, "x"));
    EXPECT_FALSE(f.SetPath(-1, "x"));
    EXPECT_FALSE(f.Delete(2));
    EXPECT_EQ(before, Entries(f));
    EXPECT_THROW(f.Items(2), EListError);
}

// A name with "=" would move its tail into the path when read back.
TEST(FavoritesTest, NamesCannotHoldEqualsSignsOrLineBreaks)
{
    fwtest::TempFolder temp;
    TFavorites f;
    f.Add("a=b", "C:\\x");
    f.Add("ok", "C:\\y");
    f.Rename(1, "two\r\nlines");
    // On save "=" in a name becomes "-" and each line-break character a space, so "two\r\nlines"
    // reads back as "two  lines" with two spaces.
    f.SaveToFile(temp / "favorite.dat");
    TFavorites again;
    again.LoadFromFile(temp / "favorite.dat");
    EXPECT_EQ((std::vector<TFavorite>{{"a-b", "C:\\x"}, {"two  lines", "C:\\y"}}), Entries(again));
}

TEST(FavoritesTest, AddingAppendsToTheFileAndCreatesIt)
{
    fwtest::TempFolder temp;
    // FavoritesFileName appends "favorite.dat" to a folder path that already ends in a backslash.
    const AnsiString file = FavoritesFileName(temp.Path() + "\\");
    EXPECT_EQ(temp / "favorite.dat", file);
    // Each call appends one line and creates the file on the first call; an empty name writes a
    // line starting with "=".
    AddFavoriteToFile(file, "Windows", "C:\\Windows");
    AddFavoriteToFile(file, "", "C:\\");
    EXPECT_EQ("Windows=C:\\Windows\r\n=C:\\\r\n", temp.ReadFile("favorite.dat"));
}

// A favourites file that is there but cannot be read must not be replaced by a file holding
// only the new entry.
TEST(FavoritesTest, AnUnreadableFileIsNeverOverwritten)
{
    fwtest::TempFolder temp;
    temp.WriteFile("favorite.dat", "A=C:\\A\r\n");
    {
        // Share mode 0 keeps the file from being opened by anyone else while this handle lives.
        vcl::KernelHandle locked(CreateFileA((temp / "favorite.dat").c_str(), GENERIC_READ, 0,
                                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                             nullptr));
        ASSERT_TRUE(locked);
        // Adding throws EFOpenError instead of writing a new file, and loading throws too while
        // leaving the list's existing entry in place.
        EXPECT_THROW(AddFavoriteToFile(temp / "favorite.dat", "B", "C:\\B"), EFOpenError);
        TFavorites f;
        f.Add("kept", "C:\\K");
        EXPECT_THROW(f.LoadFromFile(temp / "favorite.dat"), EFOpenError);
        EXPECT_EQ(1, f.Count());
    }
    // Once the handle closes, the file still holds only its original line.
    EXPECT_EQ("A=C:\\A\r\n", temp.ReadFile("favorite.dat"));
}

TEST(FavoritesTest, ProposedNamesAndShortcutTexts)
{
    // The proposed name is the last path part, ignoring a trailing backslash; a drive root or a
    // bare drive gives an empty name.
    EXPECT_EQ("Windows", ProposedFavoriteName("C:\\Windows"));
    EXPECT_EQ("System32", ProposedFavoriteName("C:\\Windows\\System32\\"));
    EXPECT_EQ("", ProposedFavoriteName("C:\\"));
    EXPECT_EQ("", ProposedFavoriteName("d:"));
    EXPECT_EQ("share", ProposedFavoriteName("\\\\server\\share"));

    // Shortcut texts exist only for positions 0 to 9, shown as Shift with F1 to F10.
    EXPECT_EQ("( Shift + F1 )", FavoriteShortcutText(0));
    EXPECT_EQ("( Shift + F10 )", FavoriteShortcutText(9));
    EXPECT_EQ("", FavoriteShortcutText(10)); // the eleventh entry has none
    EXPECT_EQ("", FavoriteShortcutText(-1));
}

} // namespace
