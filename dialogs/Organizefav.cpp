/*
 * Implements the dialog that edits the favourites file kept beside the executable. FormShow loads
 * the entries into FFavorites; each button or label click changes FFavorites through one of its
 * methods and then calls ShowEntries, which rebuilds the list and the detail labels. Only OKClick
 * writes the file, and only when loading succeeded, which FLoadFailed records. Rename and path
 * changes ask the user through InputString and PickFolder, and a cancelled prompt changes nothing.
 */
#include "dialogs/Organizefav.h"

#include "controls/Xpbutton.h"
#include "dialogs/Common.h"
#include "framework/ExtCtrls.h"
#include "services/Driveutil.h"

TfOrganizeFav *fOrganizeFav = nullptr;

namespace
{

constexpr int ClientWidthPx = 380;
constexpr int ListWidth = 260;
// The button column starts 8 pixels right of the list: 8 + 260 + 8 = 276, which leaves 380 - 276 -
// 8 = 96 pixels of width.
constexpr int ButtonLeft = 8 + ListWidth + 8;
constexpr int ButtonWidth = ClientWidthPx - ButtonLeft - 8;

TXPButton *PlaceButton(TfOrganizeFav *Form, int Top, const char *Caption)
{
    // Every button is 25 pixels high and sits in the same column; only Top varies.
    auto *button = PlaceControl<TXPButton>(Form, Form, ButtonLeft, Top, ButtonWidth, 25);
    button->SetCaption(Caption);
    return button;
}

} // namespace

TfOrganizeFav::TfOrganizeFav(TComponent *AOwner) : TForm(AOwner)
{
    // The path is fixed here, but the file is read only when the form is shown.
    FileName = FavoritesFileName(Fileutil::ExecutableFolder());
    SetCaption("Organize Favorites");
    SetBorderStyle(bsDialog);
    SetClientSize(ClientWidthPx, 318);
    SetShowHint(true);

    ListBox = PlaceControl<TListBox>(this, this, 8, 8, ListWidth, 180);
    // Owner drawing lets each row show just the name, although the list strings hold "Name=Path".
    ListBox->SetStyle(lbOwnerDrawFixed);
    ListBox->SetItemHeight(18);
    ListBox->OnDrawItem = [this](TWinControl *C, int I, TRect R, TOwnerDrawState S) {
        ListBoxDrawItem(C, I, R, S);
    };
    ListBox->OnClick = [this](TObject *Sender) { ListBoxClick(Sender); };
    ListBox->OnDblClick = [this](TObject *Sender) { ItemPathClick(Sender); };

    Delete = PlaceButton(this, 8, "&Delete");
    Delete->OnClick = [this](TObject *Sender) { DeleteClick(Sender); };
    Add = PlaceButton(this, 38, "&Add");
    Add->OnClick = [this](TObject *Sender) { AddClick(Sender); };
    Up = PlaceButton(this, 68, "&Up");
    Up->OnClick = [this](TObject *Sender) { UpClick(Sender); };
    Down = PlaceButton(this, 98, "Do&wn");
    Down->OnClick = [this](TObject *Sender) { DownClick(Sender); };
    OK = PlaceButton(this, 133, "OK");
    OK->SetDefault(true);
    // OK has no modal result of its own: OKClick sets it after saving, so a save that throws keeps
    // the dialog open.
    OK->OnClick = [this](TObject *Sender) { OKClick(Sender); };
    Cancel = PlaceButton(this, 163, "Cancel");
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrCancel);

    Panel1 = PlaceControl<TPanel>(this, this, 8, 196, ClientWidthPx - 16, 66);
    Panel1->SetBevelOuter(bvRaised);
    Image1 = PlaceControl<TImage>(Panel1, this, 8, 8, 16, 16);
    Image1->Picture()->LoadFromResourceName(GetModuleHandleA(nullptr), "DIR");
    Image1->SetTransparent(true);
    Item = PlaceFixedLabel(Panel1, this, 30, 9, 220, 13);
    Item->SetCursor(crHandPoint);
    Item->SetHint("Rename");
    Item->SetShowAccelChar(false);
    Item->Font()->SetStyle({fsBold});
    Item->OnClick = [this](TObject *Sender) { ItemClick(Sender); };
    Shortcut = PlaceFixedLabel(Panel1, this, 250, 9, Panel1->ClientWidth() - 258, 13);
    Shortcut->SetAlignment(taRightJustify);
    ItemPath = PlaceFixedLabel(Panel1, this, 30, 28, Panel1->ClientWidth() - 38, 32);
    ItemPath->SetCursor(crHandPoint);
    ItemPath->SetHint("Change Path");
    ItemPath->SetWordWrap(true);
    ItemPath->SetShowAccelChar(false);
    ItemPath->Font()->SetColor(clBlue);
    ItemPath->OnClick = [this](TObject *Sender) { ItemPathClick(Sender); };

    Bevel1 = PlaceControl<TBevel>(this, this, 8, 270, ClientWidthPx - 16, 2);
    Bevel1->SetShape(bsTopLine);
    Label1 = PlaceFixedLabel(this, this, 8, 278, ClientWidthPx - 16, 32);
    Label1->SetWordWrap(true);
    Label1->SetCaption("To change the path, click on the path name above.  To rename display name "
                       "click on displayname above");

    // Loading on show means a load failure is reported with the dialog already on screen.
    OnShow = [this](TObject *Sender) { FormShow(Sender); };
}

TfOrganizeFav::~TfOrganizeFav()
{
    // The list may repaint while the form's controls are torn down.
    ListBox->OnDrawItem = nullptr;
}

int TfOrganizeFav::Selected()
{
    const int index = ListBox->ItemIndex();
    // A list selection with no matching entry, such as while the list is being rebuilt, counts as
    // none.
    return index >= 0 && index < FFavorites.Count() ? index : -1;
}

void TfOrganizeFav::ShowEntries(int Index)
{
    TStrings *items = ListBox->Items();
    items->BeginUpdate();
    items->Clear();
    for (int i = 0; i < FFavorites.Count(); ++i)
        items->Add(FFavorites.Items(i).Name + "=" + FFavorites.Items(i).Path);
    items->EndUpdate();
    // An Index out of range leaves nothing selected, and ListBoxClick then blanks the labels.
    if (Index >= 0 && Index < FFavorites.Count())
        ListBox->SetItemIndex(Index);
    ListBoxClick(ListBox);
}

void TfOrganizeFav::FormShow(TObject *)
{
    try
    {
        FFavorites.LoadFromFile(FileName);
    }
    catch (const EFOpenError &)
    {
        FLoadFailed = true;
        OK->SetEnabled(false);
        // The error is shown and the dialog stays up, but with OK disabled it can only be
        // cancelled.
        Application->HandleException(this);
    }
    ShowEntries(0);
}

void TfOrganizeFav::ListBoxDrawItem(TWinControl *, int Index, TRect Rect, TOwnerDrawState)
{
    TCanvas *c = ListBox->Canvas();
    // The whole row is filled first, so an index with no entry still paints as an empty row.
    c->FillRect(Rect);
    if (Index < 0 || Index >= FFavorites.Count())
        return;
    const AnsiString &name = FFavorites.Items(Index).Name;
    // With rows 18 pixels high, the text is centred on the height of "Wg", which spans both
    // ascenders and descenders.
    c->TextOut(Rect.left + 4, Rect.top + (Rect.bottom - Rect.top - c->TextHeight("Wg")) / 2, name);
}

void TfOrganizeFav::ListBoxClick(TObject *)
{
    const int index = Selected();
    if (index < 0)
    {
        // No entry chosen (the last one deleted): no labels of an entry that is gone.
        Item->SetCaption("");
        ItemPath->SetCaption("");
        Shortcut->SetCaption("");
        return;
    }
    const TFavorite &entry = FFavorites.Items(index);
    Item->SetCaption(entry.Name);
    ItemPath->SetCaption(entry.Path);
    // A stale "( Shift + Fn )" of another entry would name the wrong key.
    Shortcut->SetCaption(FavoriteShortcutText(index));
}

void TfOrganizeFav::ItemClick(TObject *)
{
    const int index = Selected();
    if (index < 0)
        return;
    AnsiString name = FFavorites.Items(index).Name;
    if (InputString({this, "Favorites", "New display name", &name, true, ecNormal}) != mrOk)
        return;
    // The entry is renamed only when the prompt ends with OK; Cancel keeps the old name.
    FFavorites.Rename(index, name);
    ShowEntries(index);
}

void TfOrganizeFav::ItemPathClick(TObject *)
{
    const int index = Selected();
    if (index < 0)
        return;
    const AnsiString folder =
        PickFolder("Select Folder", "C:", nullptr, FFavorites.Items(index).Path);
    // An empty answer means the folder picker was cancelled.
    if (folder.empty())
        return;
    FFavorites.SetPath(index, folder);
    ShowEntries(index);
}

void TfOrganizeFav::AddClick(TObject *)
{
    const int index = Selected();
    // The picker starts at the selected entry's folder, or with an empty start folder when nothing
    // is selected.
    const AnsiString start = index >= 0 ? FFavorites.Items(index).Path : AnsiString();
    const AnsiString folder = PickFolder("Select Folder", "C:", nullptr, start);
    if (folder.empty())
        return;
    // The proposed name is only a default that the user can edit in the prompt.
    AnsiString name = ProposedFavoriteName(folder);
    if (InputString({this, "Favorites", "Display Name", &name, true, ecNormal}) != mrOk)
        return;
    FFavorites.Add(name, folder);
    ShowEntries(index);
}

void TfOrganizeFav::DeleteClick(TObject *)
{
    const int index = Selected();
    if (index < 0)
        return;
    // No is the default button, as in every question that destroys data.
    if (Application->MessageBox("Are you sure to delete?", "Favorites",
                                MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return;
    FFavorites.Delete(index);
    // With three entries, deleting index 2 leaves two and selects index 1; deleting the only entry
    // gives -1, so nothing is selected.
    ShowEntries(index < FFavorites.Count() ? index : FFavorites.Count() - 1);
}

void TfOrganizeFav::UpClick(TObject *)
{
    const int index = Selected();
    // The list is rebuilt only when MoveUp reports true, and the selection stays at the same row
    // number.
    if (FFavorites.MoveUp(index))
        ShowEntries(index);
}

void TfOrganizeFav::DownClick(TObject *)
{
    const int index = Selected();
    // As with Up, the list is rebuilt only when MoveDown reports true.
    if (FFavorites.MoveDown(index))
        ShowEntries(index);
}

void TfOrganizeFav::OKClick(TObject *)
{
    // A failed load leaves FFavorites without the file's entries, and saving then would overwrite
    // the file with that list.
    if (FLoadFailed)
        return;
    FFavorites.SaveToFile(FileName);
    SetModalResult(mrOk);
}
