/*
 * Builds and runs the main window's pop-up menu of favourite folders. ConnectMenuItems appends the
 * fixed items and hooks OnPopup, and each pop-up calls BuildFavoritesMenu to fill the favourites
 * above those items from the favourites file. Adding or organising rebuilds the menu. Each
 * favourite item carries its folder in its hint, and FavoriteItemClick and OpenFavorite navigate
 * by reading that hint. The fixed items must stay last, because the build code counts every item
 * beyond FixedItemCount as a favourite.
 */
#include "app/roles/Favoritescommands.h"

#include "app/commands/Commandcontext.h"
#include "app/commands/Commandtable.h"
#include "app/rules/Favoritesmenu.h"
#include "app/window/Main.h"
#include "dialogs/Favorites.h"
#include "framework/ComCtrls.h"
#include "framework/Menus.h"
#include "framework/SysUtils.h"

namespace
{

// The fixed items after the favourites: a separator, Add and Organize.
constexpr int FixedItemCount = 3;

// The background of the "DIR" picture.
constexpr TColor PictureBackground = 0xFF00FF;

} // namespace

TFavoritesCommands::TFavoritesCommands(TMainForm &Form) : FForm(Form), FContext(Form.Context())
{
}

AnsiString TFavoritesCommands::FavoritesFile() const
{
    return FavoritesFileName(ProgramFolder);
}

void TFavoritesCommands::ConnectMenuItems()
{
    TMenuItem *items = pmFavorites->Items();
    // The separator, Add and Organize are appended in this order and never removed, so they are
    // the FixedItemCount items kept at the end of the menu.
    TMenuItem *line = NewLine(&FForm);
    line->Name = "N1Favorites";
    AddtoFavorites1 = FForm.Commands().NewItem(ciAddToFavorites, "AddtoFavorites1");
    OrganizeFavorites1 = FForm.Commands().NewItem(ciOrganizeFavorites, "OrganizeFavorites1");
    for (TMenuItem *item : {line, AddtoFavorites1, OrganizeFavorites1})
    {
        // OwnerDraw is optional; when it is unset, the items keep the menu's ordinary drawing.
        if (OwnerDraw)
            OwnerDraw(item);
        items->Add(item);
    }
    // Disabled when the context has no organiser dialog; pmFavoritesPopup checks this again on
    // every pop-up.
    OrganizeFavorites1->SetEnabled(static_cast<bool>(FContext.Dialogs.OrganizeFavorites));
    pmFavorites->OnPopup = [this](TObject *Sender) { pmFavoritesPopup(Sender); };
}

// --- The menu ---------------------------------------------------------------------------------

void TFavoritesCommands::BuildFavoritesMenu(bool Rebuild)
{
    TMenuItem *items = pmFavorites->Items();
    // Deleting at index 0 strips the favourites from the top; e.g. 5 favourites plus 3 fixed items
    // is 8 items, so there are five deletions and 3 items remain.
    if (Rebuild)
        while (items->Count() > FixedItemCount)
            items->Delete(0);
    // Any favourite still present means the menu is built, so the file is not read again.
    if (items->Count() > FixedItemCount)
        return;
    const AnsiString file = FavoritesFile();
    // Without a file the menu holds only the fixed items, and the next pop-up looks for the file
    // again.
    if (!FileExists(file))
        return;
    TFavorites favorites;
    favorites.LoadFromFile(file);
    const std::vector<TFavoriteMenuItem> entries = FavoritesMenuItems(favorites);
    // Inserted from the last to the first at the top: the menu lists them in the file's order.
    for (int i = favorites.Count() - 1; i >= 0; --i)
    {
        // Caption and folder are taken from entries by position, so two favourites with one
        // display name remain two items.
        TMenuItem *item = NewItem(&FForm, entries[i].Caption, scNone,
                                  [this](TObject *Sender) { FavoriteItemClick(Sender); });
        item->SetHint(entries[i].Folder);
        TBitmap *picture = item->Bitmap();
        // The icon comes from the running module's resources, and its background colour is made
        // transparent.
        picture->LoadFromResourceName(::GetModuleHandleA(nullptr), "DIR");
        picture->SetTransparentColor(PictureBackground);
        picture->SetTransparent(true);
        if (OwnerDraw)
            OwnerDraw(item);
        items->Insert(0, item);
    }
}

void TFavoritesCommands::pmFavoritesPopup(TObject *)
{
    BuildFavoritesMenu(false);
    OrganizeFavorites1->SetEnabled(static_cast<bool>(FContext.Dialogs.OrganizeFavorites));
}

void TFavoritesCommands::Favorites1Click(TObject *)
{
    tbFavorites->CheckMenuDropdown();
}

void TFavoritesCommands::FavoriteItemClick(TObject *Sender)
{
    // Items with an empty hint, such as the fixed ones, are ignored.
    if (auto *item = dynamic_cast<TMenuItem *>(Sender); item && !item->Hint().empty())
        FContext.SetFolder(item->Hint());
}

void TFavoritesCommands::OpenFavorite(int Index)
{
    // Building first makes Index line up with the favourites even before the menu has ever popped
    // up.
    BuildFavoritesMenu(false);
    TMenuItem *items = pmFavorites->Items();
    // The fixed items have no folder, so an index past the favourites does nothing.
    if (Index >= 0 && Index < items->Count())
        FavoriteItemClick(items->Items(Index));
}

// --- Adding and organising --------------------------------------------------------------------

void TFavoritesCommands::AddtoFavorites1Click(TObject *)
{
    const AnsiString folder = FContext.Folder();
    if (folder.empty())
        return;
    // The proposed name is shown selected; on Cancel nothing is written.
    AnsiString name = ProposedFavoriteName(folder);
    TInputStringParams params;
    params.Owner = &FForm;
    params.Caption = AddFavoriteCaption();
    params.Prompt = AddFavoritePrompt(folder);
    params.Text = &name;
    params.SelectAll = true;
    params.CharCase = ecNormal;
    if (FContext.Dialogs.Input(params) != mrOk)
        return;
    AddFavoriteToFile(FavoritesFile(), name, folder);
    // The rebuild rereads the file so the new favourite shows at once.
    BuildFavoritesMenu(true);
}

void TFavoritesCommands::OrganizeFavorites1Click(TObject *)
{
    // Guards callers that bypass the disabled menu item when no organiser exists.
    if (!FContext.Dialogs.OrganizeFavorites)
        return;
    if (FContext.Dialogs.OrganizeFavorites(&FForm) == mrOk)
        BuildFavoritesMenu(true);
}
