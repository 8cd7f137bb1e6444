/*
 * Builds the favourites menu as plain items and answers the lookups made on it: the folder behind
 * an index, the index behind a function key, and the texts of the Add to Favorites box.
 */
#include "app/rules/Favoritesmenu.h"

#include "dialogs/Favorites.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"

#include <windows.h>

namespace
{

// String table: the input box's caption and the prompt's last line.

} // namespace

std::vector<TFavoriteMenuItem> FavoritesMenuItems(const TFavorites &Favorites)
{
    std::vector<TFavoriteMenuItem> items;
    for (int i = 0; i < Favorites.Count(); ++i)
        items.push_back({fmkFavorite, Favorites.Items(i).Name, Favorites.Items(i).Path});
    items.push_back({fmkSeparator, "-", ""});
    items.push_back({fmkAddToFavorites, "Add to Favorites", ""});
    items.push_back({fmkOrganizeFavorites, "Organize Favorites", ""});
    return items;
}

AnsiString FavoriteFolderAt(const std::vector<TFavoriteMenuItem> &Items, int Index)
{
    // An index outside the list, or on the separator or either command item, gives an empty
    // folder.
    if (Index < 0 || Index >= static_cast<int>(Items.size()) || Items[Index].Kind != fmkFavorite)
        return "";
    return Items[Index].Folder;
}

int FavoriteIndexOfKey(unsigned VirtualKey)
{
    // VK_F1..VK_F12 are consecutive key codes, so F1 gives 0 and F12 gives 11.
    return VirtualKey >= VK_F1 && VirtualKey <= VK_F12 ? static_cast<int>(VirtualKey - VK_F1) : -1;
}

AnsiString AddFavoriteCaption()
{
    return LoadStr(IDS_ADD_FAVORITES);
}

AnsiString AddFavoritePrompt(const AnsiString &Folder)
{
    return Format("\"%s\"\n\n%s", Folder.c_str(), LoadStr(IDS_DISPLAY_NAME).c_str());
}
