// The favourites menu's items and the folder that Shift+F-keys open.
#include "app/rules/Favoritesmenu.h"

#include "dialogs/Favorites.h"

#include <windows.h>
#include <gtest/gtest.h>

namespace
{

TEST(FavoritesMenuTest, FavouritesComeFirstThenTheFixedItems)
{
    TFavorites f;
    f.Add("&Work", "D:\\Work");
    f.Add("Root", "C:\\");
    const std::vector<TFavoriteMenuItem> items = FavoritesMenuItems(f);
    EXPECT_EQ((std::vector<TFavoriteMenuItem>{{fmkFavorite, "&Work", "D:\\Work"},
                                              {fmkFavorite, "Root", "C:\\"},
                                              {fmkSeparator, "-", ""},
                                              {fmkAddToFavorites, "Add to Favorites", ""},
                                              {fmkOrganizeFavorites, "Organize Favorites", ""}}),
              items);
    EXPECT_EQ(3u, FavoritesMenuItems(TFavorites()).size());
}

TEST(FavoritesMenuTest, ShiftFKeysOpenTheFavouriteAtTheirPosition)
{
    TFavorites f;
    f.Add("Same", "C:\\First");
    f.Add("Same", "C:\\Second"); // equal names keep their own folders
    const std::vector<TFavoriteMenuItem> items = FavoritesMenuItems(f);
    EXPECT_EQ("C:\\First", FavoriteFolderAt(items, FavoriteIndexOfKey(VK_F1)));
    EXPECT_EQ("C:\\Second", FavoriteFolderAt(items, FavoriteIndexOfKey(VK_F2)));
    // Shift+F3 with two favourites reaches the separator, and Shift+F12 nothing at all.
    EXPECT_EQ("", FavoriteFolderAt(items, FavoriteIndexOfKey(VK_F3)));
    EXPECT_EQ("", FavoriteFolderAt(items, FavoriteIndexOfKey(VK_F4)));
    EXPECT_EQ("", FavoriteFolderAt(items, FavoriteIndexOfKey(VK_F12)));
    EXPECT_EQ("", FavoriteFolderAt(items, -1));

    EXPECT_EQ(0, FavoriteIndexOfKey(VK_F1));
    EXPECT_EQ(4, FavoriteIndexOfKey(VK_F5)); // Shift+F5 opens favourite 5
    EXPECT_EQ(11, FavoriteIndexOfKey(VK_F12));
    EXPECT_EQ(-1, FavoriteIndexOfKey(VK_F13));
    EXPECT_EQ(-1, FavoriteIndexOfKey('A'));
}

TEST(FavoritesMenuTest, TheAddBoxAsksForTheDisplayNameOfTheCurrentFolder)
{
    EXPECT_EQ("Add Favorites", AddFavoriteCaption());
    EXPECT_EQ("\"C:\\Windows\"\n\nDisplay Name", AddFavoritePrompt("C:\\Windows"));
}

} // namespace
