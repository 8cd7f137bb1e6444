// TfOrganizeFav ("Organize Favorites"): renames, re-points, adds, deletes and reorders the
// favourite folders of "favorite.dat"; OK writes the file back. Entries are handled by their
// position (dialogs/Favorites.h), so two favourites with one display name stay two.
//
// The main window shows it modally and rebuilds its favourites menu after OK (1).
#pragma once

#include "dialogs/Common.h"
#include "dialogs/Favorites.h"
#include "framework/Forms.h"
#include "framework/StdCtrls.h"

class TBevel;
class TImage;
class TListBox;
class TPanel;
class TXPButton;

class TfOrganizeFav : public TForm
{
  public:
    explicit TfOrganizeFav(TComponent *AOwner);
    ~TfOrganizeFav() override;

    // The favourites file; the constructor sets the program folder's "favorite.dat".
    AnsiString FileName;
    // The folder picker of a favourite's folder (SelectFolder unless replaced).
    TFolderPicker FolderPicker = SelectFolder;

    TListBox *ListBox = nullptr; // one row per favourite, showing its display name
    TXPButton *Delete = nullptr;
    TXPButton *Add = nullptr;
    TXPButton *Up = nullptr;
    TXPButton *Down = nullptr;
    TXPButton *OK = nullptr;     // default button; OKClick writes the file and sets the result
    TXPButton *Cancel = nullptr; // cancel button, modal result 2
    TPanel *Panel1 = nullptr;
    TLabel *ItemPath = nullptr; // the selected favourite's folder; a click changes it
    TLabel *Item = nullptr;     // its display name; a click renames it
    TLabel *Shortcut = nullptr; // "( Shift + F1 )".."( Shift + F10 )"
    TImage *Image1 = nullptr;
    TBevel *Bevel1 = nullptr;
    TLabel *Label1 = nullptr;

    // The entries as the dialog holds them.
    const TFavorites &Favorites() const { return FFavorites; }

    void FormShow(TObject *Sender);
    void ListBoxDrawItem(TWinControl *Control, int Index, TRect Rect, TOwnerDrawState State);
    void ListBoxClick(TObject *Sender);
    void ItemClick(TObject *Sender);
    void ItemPathClick(TObject *Sender);
    void OKClick(TObject *Sender);
    void AddClick(TObject *Sender);
    void DeleteClick(TObject *Sender);
    void UpClick(TObject *Sender);
    void DownClick(TObject *Sender);

  private:
    // Puts the entries into the list, selecting Index (when there is such an entry).
    void ShowEntries(int Index);
    int Selected();

    TFavorites FFavorites;
    // The file could not be read: OK must not write the empty list over it.
    bool FLoadFailed = false;
};

// The organiser while the main window has it up.
extern TfOrganizeFav *fOrganizeFav;
