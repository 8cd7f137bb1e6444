// The main window's favourite folders: the pop-up menu pmFavorites (on the tool button
// tbFavorites, and dropped down by Folder > Favorites and F11) built from "favorite.dat" beside
// the program, Add to Favorites, Organize Favorites, and Shift+F1..Shift+F12, which go to the
// favourite at that position.
//
// The menu and its tool button are made with the window's tool bar; the form hands them to this
// role (pmFavorites, tbFavorites), with the owner drawing its items share with the other menus.
// The menu is read from the file once, the first time it is needed; adding and organising
// rebuild it. Each favourite item goes to its own folder (items are made by position, so two
// favourites with one display name stay two). The file's format and its rules are in
// dialogs/Favorites.h, the menu's items as data in Favoritesmenu.h.
//
// The organiser is the command context's dialog (TCommandDialogs::OrganizeFavorites): without
// one, Organize Favorites stands in the menu disabled.
#pragma once

#include "dialogs/Common.h"
#include "framework/Controls.h"
#include "framework/Types.h"

#include <functional>

class TCommandContext;
class TMainForm;
class TMenuItem;
class TPopupMenu;
class TToolButton;

class TFavoritesCommands
{
  public:
    explicit TFavoritesCommands(TMainForm &Form);

    // The favourites' pop-up menu and its drop-down tool button, and what makes an item of the
    // menu drawn as the window's menus are; handed in by the form before ConnectMenuItems.
    TPopupMenu *pmFavorites = nullptr;
    TToolButton *tbFavorites = nullptr;
    std::function<void(TMenuItem *Item)> OwnerDraw;

    // The fixed items at the end of pmFavorites (made here, owned by the form).
    TMenuItem *AddtoFavorites1 = nullptr;
    TMenuItem *OrganizeFavorites1 = nullptr;

    // --- Handlers ------------------------------------------------------------------------------
    void pmFavoritesPopup(TObject *Sender);
    // Favorites1 and tbFavorites: drop down the favourites under the tool button.
    void Favorites1Click(TObject *Sender);
    // A favourite item: shows its folder (the item's hint).
    void FavoriteItemClick(TObject *Sender);
    void AddtoFavorites1Click(TObject *Sender);
    void OrganizeFavorites1Click(TObject *Sender);

    // --- Operations ----------------------------------------------------------------------------
    // Fills pmFavorites from the file unless it holds favourites already; with Rebuild the
    // favourites are taken out first, so the file is read again.
    void BuildFavoritesMenu(bool Rebuild);
    // Goes to the favourite at Index (0 for Shift+F1, the key map's favourite keys come here); an
    // index that names no favourite does nothing.
    void OpenFavorite(int Index);
    // "favorite.dat" in the program folder.
    AnsiString FavoritesFile() const;

    // Adds the fixed items (Add to Favorites, Organize Favorites) to pmFavorites.
    void ConnectMenuItems();

  private:
    TMainForm &FForm;
    TCommandContext &FContext;
};
