// TfPreferences ("Preferences"): the pages of the program's settings (View, Color, Option,
// Misc., Program, Function Key) over owner-drawn tabs, with OK, Apply and Cancel and the buttons
// that open and save whole settings files under other names.
//
// The settings file's keys, defaults and reading rules belong to the main window's layer, which
// this one cannot reach; so the form knows controls, not keys. The main window connects three
// callbacks: OnLoadSettings fills the pages from a settings file, OnSaveSettings writes the
// pages into one, OnApply makes the program take up velmora.ini again. The colour set is this
// layer's own (dialogs/Colorset.h): the Color page loads and saves it itself.
//
// The main window creates the form, disables itself and shows it modeless; closing the form
// enables the main window again and frees the form. Nothing is written before Apply, OK, "Save"
// or "Save As...".
#pragma once

#include "dialogs/Colorset.h"
#include "dialogs/Common.h"
#include "framework/Forms.h"
#include "framework/StdCtrls.h"

#include <functional>

class TColorDialog;
class TCommonDialog;
class TFontDialog;
class THeaderControl;
class TImageList;
class TLabel;
class TListBox;
class TOpenDialog;
class TPageControl;
class TSaveDialog;
class TSpeedButton;
class TTabSheet;
class TXPButton;
class TXPCheckBox;
class TXPComboBox;
class TXPEdit;
class TXPGroupBox;
class TXPRadioButton;

// The function-key page's rows: F2..F8, then Ctrl+F1..Ctrl+F11.
constexpr int FunctionKeyRows = 18;

// Checks every radio button of Group whose Tag is Value.
void CheckByTag(TWinControl *Group, int Value);
// The Tag of the first checked radio button of Group in creation order; 0 when none is.
int CheckedTag(TWinControl *Group);

// The button hint of a font: "%s (%d)" of its name and size.
AnsiString FontHint(const TFont *Font);

class TfPreferences : public TForm
{
  public:
    explicit TfPreferences(TComponent *AOwner);
    ~TfPreferences() override;

    // The folder of velmora.ini and velmora.col, with its trailing backslash.
    AnsiString ProgramFolder;
    std::function<void(TfPreferences *Form, const AnsiString &FileName)> OnLoadSettings;
    std::function<void(TfPreferences *Form, const AnsiString &FileName)> OnSaveSettings;
    // The system's common dialogs (colour, font, open, save) as the form shows them: true on
    // OK, with the dialog's properties holding the answer. The form fills and reads the real
    // dialog components; a test answers in place of the user here.
    std::function<bool(TCommonDialog *Dialog)> ExecuteDialog;
    // The folder picker of the start and tree folders (SelectFolder unless replaced).
    TFolderPicker FolderPicker = SelectFolder;
    std::function<void()> OnApply;

    TPageControl *PageControl1 = nullptr;
    TTabSheet *TabSheet1 = nullptr; // View
    TTabSheet *TabSheet2 = nullptr; // Color
    TTabSheet *TabSheet3 = nullptr; // Option
    TTabSheet *TabSheet4 = nullptr; // Misc.
    TTabSheet *TabSheet5 = nullptr; // Program
    TTabSheet *TabSheet6 = nullptr; // Function Key
    TXPButton *Cancel = nullptr;
    TXPButton *Apply = nullptr;
    TXPButton *OK = nullptr;
    TSpeedButton *bOpen = nullptr;
    TSpeedButton *bSave = nullptr;

    // View.
    TXPGroupBox *XPGroupBox1 = nullptr; // "&Font"
    TXPButton *FileFont = nullptr;      // tag 0
    TXPButton *TreeFont = nullptr;      // tag 1
    TXPGroupBox *CharCase = nullptr;
    TXPRadioButton *Normal = nullptr;
    TXPRadioButton *Upper = nullptr;
    TXPRadioButton *Lower = nullptr;
    TXPRadioButton *Capital = nullptr;
    TXPGroupBox *ViewStyle = nullptr;
    TXPRadioButton *List = nullptr;
    TXPRadioButton *LargeIcon = nullptr;
    TXPCheckBox *ViewIcon = nullptr;
    TLabel *Label1 = nullptr;
    TXPComboBox *FocusStyle = nullptr;
    TLabel *Label2 = nullptr;
    TXPComboBox *Column = nullptr;
    TLabel *Label3 = nullptr;
    TXPComboBox *Sort = nullptr;
    TXPCheckBox *Descend = nullptr;
    TXPCheckBox *AttachExt = nullptr;
    TXPCheckBox *FolderInfo = nullptr;
    TXPCheckBox *LongName = nullptr; // "Show 8.3 old filename format": the inverse of LongName
    TXPCheckBox *ShowHidden = nullptr;
    TXPCheckBox *ColLine = nullptr;
    TXPCheckBox *ShowFileType = nullptr;
    TXPCheckBox *PathCaption = nullptr;
    // The two fonts, kept in the fonts of two labels that are never shown.
    TLabel *FFontSave = nullptr;
    TLabel *TFontSave = nullptr;

    // Color.
    TLabel *Label5 = nullptr;
    TListBox *BasicColor = nullptr;
    TLabel *Label8 = nullptr;
    TListBox *ExtColor = nullptr; // rows "colour=ext1;ext2"
    TXPButton *AddExt = nullptr;
    TXPButton *EditExt = nullptr;
    TXPButton *DelExt = nullptr;
    TXPButton *OpenColor = nullptr;
    TXPButton *SaveAsColor = nullptr;
    TLabel *Label15 = nullptr;

    // Option.
    TXPCheckBox *ExtArcPrg = nullptr;
    TXPCheckBox *AutoRefresh = nullptr;
    TXPCheckBox *RemRead = nullptr;
    TXPCheckBox *NoTreeA = nullptr;
    TXPCheckBox *SelDir = nullptr;
    TXPCheckBox *Sound = nullptr;
    TXPCheckBox *SaveLastDir = nullptr;
    TXPCheckBox *cbWavPlay = nullptr;
    TXPGroupBox *XPGroupBox4 = nullptr; // "Start Folder"
    TLabel *Label4 = nullptr;
    TXPEdit *Start = nullptr;
    TXPButton *BStartFolder = nullptr; // tag 0
    TXPCheckBox *StartDir = nullptr;

    // Misc.
    TXPCheckBox *ExplorerMenu = nullptr;
    TXPCheckBox *cbSameWndSize = nullptr;
    TXPGroupBox *XPGroupBox5 = nullptr; // "Treeinfo File"
    TLabel *Label6 = nullptr;
    TXPCheckBox *TreeRoot = nullptr;
    TLabel *Label7 = nullptr;
    TXPEdit *TreePath = nullptr;
    TXPButton *BPath = nullptr; // tag 1
    TXPGroupBox *Shortcut = nullptr;
    TXPRadioButton *CtrlX1 = nullptr; // tag 1
    TXPRadioButton *CtrlX2 = nullptr; // tag 0
    TXPGroupBox *DelBtn = nullptr;
    TXPRadioButton *Delete = nullptr;   // tag 0
    TXPRadioButton *Yes = nullptr;      // tag 1
    TXPRadioButton *No = nullptr;       // tag 2
    TXPGroupBox *XPGroupBox8 = nullptr; // "ESC Key"
    TXPComboBox *ESCKey = nullptr;

    // Program.
    TXPGroupBox *XPGroupBox9 = nullptr; // "Archive Programs"
    TLabel *Label9 = nullptr;
    TLabel *Label10 = nullptr;
    TLabel *Label11 = nullptr;
    TXPEdit *ARJ = nullptr;
    TXPEdit *RAR = nullptr;
    TXPEdit *ACE = nullptr;
    TXPButton *B1 = nullptr;             // tag 0
    TXPButton *B2 = nullptr;             // tag 1
    TXPButton *B3 = nullptr;             // tag 2
    TXPGroupBox *XPGroupBox10 = nullptr; // "View/Edit Text"
    TLabel *Label12 = nullptr;
    TLabel *Label13 = nullptr;
    TXPEdit *View = nullptr;
    TXPEdit *Edit = nullptr;
    TXPButton *B4 = nullptr; // tag 3
    TXPButton *B5 = nullptr; // tag 4

    // Function Key.
    THeaderControl *HeaderControl1 = nullptr; // "Key", " Name", "Command" over the list
    TListBox *FunctionKey = nullptr;          // 18 rows: F2..F8, ^F1..^F11
    TLabel *Label14 = nullptr;
    TXPButton *EditFunc = nullptr;
    TXPButton *DelFunc = nullptr;

    TImageList *ImageList = nullptr; // the tabs' pictures, one per page
    TFontDialog *FontDialog = nullptr;
    TColorDialog *ColorDialog = nullptr;
    TOpenDialog *OpenDialog = nullptr;
    TSaveDialog *SaveDialog = nullptr;

    // The pages from and to files.
    void LoadSettings(const AnsiString &FileName);
    void SaveSettings(const AnsiString &FileName);
    void LoadColorSet(const AnsiString &FileName);
    void SaveColorSet(const AnsiString &FileName);

    // The Color page as a colour set.
    const TColorSet &ColorSet() const { return FColorSet; }
    void SetColorSet(const TColorSet &Set);

    // The function-key page: the string of row 0..17.
    AnsiString FunctionKeyString(int Row);
    void SetFunctionKeyString(int Row, const AnsiString &Value);

    void FormShow(TObject *Sender);
    void FormClose(TObject *Sender, TCloseAction &Action);
    void PageControl1DrawTab(TWinControl *Control, int TabIndex, const TRect &Rect, bool Active);
    void ViewStyleClick(TObject *Sender);
    void TreeRootClick(TObject *Sender);
    void StartDirClick(TObject *Sender);
    void BasicColorDrawItem(TWinControl *Control, int Index, TRect Rect, TOwnerDrawState State);
    void ExtColorDrawItem(TWinControl *Control, int Index, TRect Rect, TOwnerDrawState State);
    void FunctionKeyDrawItem(TWinControl *Control, int Index, TRect Rect, TOwnerDrawState State);
    void FontChangeClick(TObject *Sender);
    void BasicColorDblClick(TObject *Sender);
    void ExtColorDblClick(TObject *Sender);
    void AddExtClick(TObject *Sender);
    void EditExtClick(TObject *Sender);
    void DelExtClick(TObject *Sender);
    void ApplyClick(TObject *Sender);
    void OKClick(TObject *Sender);
    void CancelClick(TObject *Sender);
    void OpenColorClick(TObject *Sender);
    void SaveAsColorClick(TObject *Sender);
    void EditFuncClick(TObject *Sender);
    void FunctionKeyDblClick(TObject *Sender);
    void DelFuncClick(TObject *Sender);
    void FunctionKeyKeyDown(TObject *Sender, WORD &Key, TShiftState Shift);
    void BrowsePath(TObject *Sender);
    void BrowseFile(TObject *Sender);
    void bOpenClick(TObject *Sender);
    void bSaveClick(TObject *Sender);

  private:
    void BuildViewPage();
    void BuildColorPage();
    void BuildOptionPage();
    void BuildMiscPage();
    void BuildProgramPage();
    void BuildFunctionKeyPage();
    void BuildTabImages();
    // Puts the extension rows of FColorSet into ExtColor, keeping the selection where it can.
    void ShowExtRows();
    void SetExtBackground();
    // Asks for a colour starting at Start; true with Out on OK.
    bool PickColor(TColor Start, TColor &Out);
    bool AskDelete();

    TColorSet FColorSet;
};

// The dialog while it is up.
extern TfPreferences *fPreferences;
