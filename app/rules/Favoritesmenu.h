// The main window's favourites menu as a list of items, and the rules of the commands around it,
// apart from the menu object so that they can be tested without a window.
//
// The menu holds one item per favourite, in the file's order, then three fixed items: a
// separator, "Add to Favorites" and "Organize Favorites". Each favourite item goes to its own
// folder, also when another favourite has the same display name. Shift+F1..Shift+F12 open the
// items at 0..11; an index past the favourites reaches a fixed item, which has no folder, and
// does nothing.
#pragma once

#include "framework/Types.h"

#include <vector>

class TFavorites;

enum TFavoriteMenuKind
{
    fmkFavorite,
    fmkSeparator,
    fmkAddToFavorites,
    fmkOrganizeFavorites
};

struct TFavoriteMenuItem
{
    TFavoriteMenuKind Kind = fmkFavorite;
    AnsiString Caption; // the display name, its "&" hot key as typed; "-" for the separator
    AnsiString Folder;  // the favourite's folder (the item's hint); empty for the fixed items
    bool operator==(const TFavoriteMenuItem &) const = default;
};

// The items of the menu, favourites first.
std::vector<TFavoriteMenuItem> FavoritesMenuItems(const TFavorites &Favorites);

// The folder that OpenFavorite shows for Index (Shift+F1 is 0); empty when the index names no
// favourite.
AnsiString FavoriteFolderAt(const std::vector<TFavoriteMenuItem> &Items, int Index);

// The index OpenFavorite is given for a function key pressed with Shift (VK_F1..VK_F12 give
// 0..11); -1 for any other key.
int FavoriteIndexOfKey(unsigned VirtualKey);

// The text-input box of Add to Favorites: the caption and the prompt for the current folder
// ("\"<folder>\"\n\nDisplay Name"), from the string table.
AnsiString AddFavoriteCaption();
AnsiString AddFavoritePrompt(const AnsiString &Folder);
