/*
 * Builds the preferences dialog entirely in code: six tab sheets, each laid out by its own
 * Build...Page method from the small Place helpers, with owner-drawn tabs and owner-drawn lists
 * for colours and function keys. The form holds the colour set itself (FColorSet) and keeps the
 * function-key strings as the items of the FunctionKey list. Other settings are read and written
 * only through the OnLoadSettings and OnSaveSettings callbacks. Each show reloads the .ini and
 * .col files of ProgramFolder. Apply writes both files back and then calls OnApply, OK applies and
 * then closes, and every close frees the form.
 */
#include "dialogs/Preferences.h"

#include "controls/Xpbutton.h"
#include "controls/Xpcheckbox.h"
#include "controls/Xpcombobox.h"
#include "controls/Xpedit.h"
#include "controls/Xpgroupbox.h"
#include "controls/Xpradiobutton.h"
#include "dialogs/Common.h"
#include "dialogs/Editfunc.h"
#include "dialogs/Prompts.h"
#include "framework/Buttons.h"
#include "framework/ComCtrls.h"
#include "framework/Dialogs.h"
#include "framework/ExtCtrls.h"
#include "framework/ImgList.h"
#include "framework/StdCtrls.h"
#include "framework/SysUtils.h"
#include "services/Driveutil.h"
#include "services/Errors.h"

TfPreferences *fPreferences = nullptr;

namespace
{

constexpr int FormClientWidth = 470;
constexpr int FormClientHeight = 398;
// The page control is 12 narrower than the client area, leaving 6 on each side (6 + 458 + 6 =
// 470). Its bottom edge at 6 + 356 = 362 stays above the button row at 398 - 31 = 367.
constexpr int PageWidth = 458;
constexpr int PageHeight = 356;
// The sheets' client width inside the page control's frame.
constexpr int SheetWidth = 448;
// Item height of both colour lists; BasicColor is BasicColorRowCount * 15 + 4 tall, the 4 covering
// its frame so that no row is cut off.
constexpr int RowHeight = 15;
// Kept apart from RowHeight so the function-key list can change its row height alone; its height
// and the label under it are both derived from it.
constexpr int FunctionRowHeight = 15;
// The function-key list's columns: the key, the name, the command.
constexpr int KeyColumn = 35;
// With these widths the function-key list is 35 + 75 + 268 + 4 = 382 wide, which leaves its
// buttons at 8 + 382 + 8 = 398 and 448 - 398 - 8 = 42 wide.
constexpr int NameColumn = 75;
constexpr int CommandColumn = 268;

// Shown by ExtColorDblClick and AddExtClick when a picked colour already belongs to an extension
// row.
const char *const ColorDuplicate = "Color you selected is already exists in the list";
// The question AskDelete asks before an extension row or a function key is removed.
const char *const DeleteQuestion = "Are you sure to delete?";

// Every caption label gets the same height of 13.
TLabel *PlaceLabel(TWinControl *Parent, TComponent *Owner, int Left, int Top, int Width,
                   const char *Caption)
{
    TLabel *label = PlaceFixedLabel(Parent, Owner, Left, Top, Width, 13);
    label->SetCaption(Caption);
    return label;
}

// Check boxes and radio buttons share a height of 17 so that rows line up.
TXPCheckBox *PlaceCheck(TWinControl *Parent, TComponent *Owner, int Left, int Top, int Width,
                        const char *Caption)
{
    auto *box = PlaceControl<TXPCheckBox>(Parent, Owner, Left, Top, Width, 17);
    box->SetCaption(Caption);
    return box;
}

// The Tag is the value the group stands for: CheckByTag selects by it and CheckedTag reads it
// back, so it need not match the order of placement.
TXPRadioButton *PlaceRadio(TWinControl *Parent, TComponent *Owner, int Left, int Top, int Width,
                           const char *Caption, int Tag)
{
    auto *radio = PlaceControl<TXPRadioButton>(Parent, Owner, Left, Top, Width, 17);
    radio->SetCaption(Caption);
    radio->Tag = Tag;
    return radio;
}

// Handlers shared by several buttons use Tag to tell them apart (FontChangeClick, BrowsePath,
// BrowseFile).
TXPButton *PlaceButton(TWinControl *Parent, TComponent *Owner, int Left, int Top, int Width,
                       int Height, const char *Caption, int Tag = 0)
{
    auto *button = PlaceControl<TXPButton>(Parent, Owner, Left, Top, Width, Height);
    button->SetCaption(Caption);
    button->Tag = Tag;
    return button;
}

// csDropDownList allows only the listed items, so the chosen value is always one of Items.
TXPComboBox *PlaceList(TWinControl *Parent, TComponent *Owner, int Left, int Top, int Width,
                       std::initializer_list<const char *> Items)
{
    auto *combo = PlaceControl<TXPComboBox>(Parent, Owner, Left, Top, Width, 21);
    combo->SetStyle(csDropDownList);
    for (const char *item : Items)
        combo->Items()->Add(item);
    return combo;
}

TXPGroupBox *PlaceGroup(TWinControl *Parent, TComponent *Owner, int Left, int Top, int Width,
                        int Height, const char *Caption)
{
    auto *group = PlaceControl<TXPGroupBox>(Parent, Owner, Left, Top, Width, Height);
    group->SetCaption(Caption);
    return group;
}

// An edit with its caption on the left and a "..." button on the right.
TXPEdit *PlaceBrowseRow(TWinControl *Parent, TComponent *Owner, int Top, int EditLeft,
                        const char *Caption, TLabel *&Label, TXPButton *&Button, int Tag)
{
    // The row fills the parent up to 12 short of its client edge. For a client width of 432 and
    // EditLeft 92, right is 420, the edit is 420 - 28 - 92 = 300 wide, and the button sits at 396,
    // leaving a 4-pixel gap.
    const int right = Parent->ClientWidth() - 12;
    Label = PlaceLabel(Parent, Owner, 12, Top + 4, EditLeft - 16, Caption);
    auto *edit = PlaceControl<TXPEdit>(Parent, Owner, EditLeft, Top, right - 28 - EditLeft, 21);
    Label->SetFocusControl(edit);
    Button = PlaceButton(Parent, Owner, right - 24, Top, 24, 21, "...", Tag);
    return edit;
}

// The key name of function-key row 0..17: "F2".."F8", "^F1".."^F11".
AnsiString KeyName(int Row)
{
    // Rows 0..6 give "F2".."F8" (row + 2) and rows 7..17 give "^F1".."^F11" (row - 6), so row 7 is
    // "^F1" and row 17 is "^F11".
    return Row < 7 ? Format("F%d", Row + 2) : Format("^F%d", Row - 6);
}

// The tabs' pictures, drawn here: a list window, colour squares, a check mark, a slider, a
// program window and a key cap.
void DrawTabPicture(TCanvas *C, int Page)
{
    // The fuchsia fill is the mask colour BuildTabImages passes to AddMasked, so the background of
    // each picture drops out.
    C->Brush()->SetColor(clFuchsia);
    C->FillRect(TRect{0, 0, 16, 16});
    C->Pen()->SetColor(clBlack);
    switch (Page)
    {
    case 0: // View: a window with list rows
        C->Brush()->SetColor(clWhite);
        C->Rectangle(1, 2, 15, 14);
        C->Pen()->SetColor(clNavy);
        // y takes 5, 8 and 11, giving three rows of two short dashes each.
        for (int y = 5; y < 13; y += 3)
        {
            C->MoveTo(3, y);
            C->LineTo(7, y);
            C->MoveTo(9, y);
            C->LineTo(13, y);
        }
        break;
    case 1: // Color: four squares
    {
        const TColor colors[4] = {clRed, clLime, clBlue, clYellow};
        for (int i = 0; i < 4; ++i)
        {
            // i = 0..3 places the squares at (1,1), (8,1), (1,8) and (8,8), a 2 x 2 grid of
            // 7-pixel squares that fills 1..15.
            const int x = 1 + (i % 2) * 7, y = 1 + (i / 2) * 7;
            C->Brush()->SetColor(colors[i]);
            C->Rectangle(x, y, x + 7, y + 7);
        }
        break;
    }
    case 2: // Option: a ticked box
        C->Brush()->SetColor(clWhite);
        C->Rectangle(2, 2, 14, 14);
        C->Pen()->SetColor(clGreen);
        // The second polyline, one pixel lower, makes the tick two pixels thick.
        C->Polyline({TPoint{4, 7}, TPoint{6, 10}, TPoint{12, 4}});
        C->Polyline({TPoint{4, 8}, TPoint{6, 11}, TPoint{12, 5}});
        break;
    case 3: // Misc.: two sliders
        C->Pen()->SetColor(clGray);
        C->MoveTo(2, 5);
        C->LineTo(14, 5);
        C->MoveTo(2, 11);
        C->LineTo(14, 11);
        C->Pen()->SetColor(clBlack);
        C->Brush()->SetColor(clSilver);
        C->Rectangle(4, 2, 8, 9);
        C->Rectangle(9, 8, 13, 15);
        break;
    case 4: // Program: a window with a title bar
        C->Brush()->SetColor(clWhite);
        C->Rectangle(1, 2, 15, 14);
        C->Brush()->SetColor(clNavy);
        C->FillRect(TRect{2, 3, 14, 6});
        break;
    // The default branch draws the key cap for page 5 and for any other index.
    default: // Function Key: a key cap with "F"
        C->Brush()->SetColor(clSilver);
        C->Rectangle(1, 1, 15, 15);
        // White on the left and top edges gives the cap a raised look against the black outline.
        C->Pen()->SetColor(clWhite);
        C->MoveTo(2, 13);
        C->LineTo(2, 2);
        C->LineTo(14, 2);
        C->Pen()->SetColor(clBlack);
        C->MoveTo(6, 12);
        C->LineTo(6, 4);
        C->LineTo(11, 4);
        C->MoveTo(6, 8);
        C->LineTo(10, 8);
        break;
    }
}

// The swatch of a colour row: a frame in black filled with the colour.
void DrawSwatch(TCanvas *C, const TRect &Row, TColor Color)
{
    // The swatch is 10 pixels wide and inset 2 from the row's left, top and bottom; row text
    // starts at left + 16, clear of it.
    const TRect swatch{Row.left + 2, Row.top + 2, Row.left + 12, Row.bottom - 2};
    C->Brush()->SetColor(Color);
    C->FillRect(swatch);
    // FrameRect draws with the brush colour, so the brush turns black before framing.
    C->Brush()->SetColor(clBlack);
    C->FrameRect(swatch);
}

int TextTop(TCanvas *C, const TRect &Row)
{
    // Centres text vertically in a row; for a 15-pixel row and a text height of 13 the text starts
    // at top + 1.
    return Row.top + (Row.bottom - Row.top - C->TextHeight("Wg")) / 2;
}

} // namespace

// Checks each radio button of Group whose Tag equals Value; when no button matches, the group is
// left as it was.
void CheckByTag(TWinControl *Group, int Value)
{
    for (int i = 0; i < Group->ControlCount(); ++i)
        if (auto *radio = dynamic_cast<TXPRadioButton *>(Group->Controls(i)))
            if (radio->Tag == Value)
                radio->SetChecked(true);
}

// Returns the Tag of the first checked radio button. When none is checked the result is 0, which
// is also a real tag (Normal, List, CtrlX2, Delete), so both cases read the same.
int CheckedTag(TWinControl *Group)
{
    for (int i = 0; i < Group->ControlCount(); ++i)
        if (auto *radio = dynamic_cast<TXPRadioButton *>(Group->Controls(i)))
            if (radio->Checked())
                return radio->Tag;
    return 0;
}

// Gives "Arial (9)" for a 9-point Arial; used as the hint of a font button after a font is picked.
AnsiString FontHint(const TFont *Font)
{
    return Format("%s (%d)", Font->Name().c_str(), Font->Size());
}

// The order of steps matters: the image list is filled before the page control takes it, the
// sheets exist before the Build...Page methods place controls on them, and ExtColor exists before
// the final ShowExtRows.
TfPreferences::TfPreferences(TComponent *AOwner) : TForm(AOwner)
{
    // The folder prefix the .ini and .col file names are joined to, and the starting folder of the
    // open and save dialogs.
    ProgramFolder = Fileutil::ExecutableFolder();
    SetCaption("Preferences");
    SetBorderStyle(bsDialog);
    SetClientSize(FormClientWidth, FormClientHeight);
    SetShowHint(true);

    ImageList = new TImageList(this);
    BuildTabImages();
    PageControl1 = PlaceControl<TPageControl>(this, this, 6, 6, PageWidth, PageHeight);
    PageControl1->SetOwnerDraw(true);
    PageControl1->SetImages(ImageList);
    // With owner drawing on, every tab is painted by PageControl1DrawTab.
    PageControl1->OnDrawTab = [this](TWinControl *Control, int Index, const TRect &R, bool Active) {
        PageControl1DrawTab(Control, Index, R, Active);
    };
    // Pointers to the member pointers let one loop create all six sheets; sheet i uses image i,
    // which is page i's picture from DrawTabPicture.
    TTabSheet **sheets[6] = {&TabSheet1, &TabSheet2, &TabSheet3,
                             &TabSheet4, &TabSheet5, &TabSheet6};
    const char *captions[6] = {"View", "Color", "Option", "Misc.", "Program", "Function Key"};
    for (int i = 0; i < 6; ++i)
    {
        *sheets[i] = new TTabSheet(this);
        (*sheets[i])->SetCaption(captions[i]);
        (*sheets[i])->SetImageIndex(i);
        (*sheets[i])->SetPageControl(PageControl1);
    }

    // The picker offers only existing fonts sized 6 to 14 points.
    FontDialog = new TFontDialog(this);
    FontDialog->MinFontSize = 6;
    FontDialog->MaxFontSize = 14;
    FontDialog->Options = {fdAnsiOnly, fdForceFontExist, fdLimitSize};
    ColorDialog = new TColorDialog(this);
    ColorDialog->Options = {cdFullOpen};
    OpenDialog = new TOpenDialog(this);
    // ofNoChangeDir leaves the process's current directory alone, and BrowsePath takes its
    // starting drive from that directory.
    OpenDialog->Options = {ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing,
                           ofNoChangeDir};
    SaveDialog = new TSaveDialog(this);
    SaveDialog->Options = {ofHideReadOnly, ofOverwritePrompt, ofPathMustExist, ofEnableSizing,
                           ofNoChangeDir};

    BuildViewPage();
    BuildColorPage();
    BuildOptionPage();
    BuildMiscPage();
    BuildProgramPage();
    BuildFunctionKeyPage();

    // buttonTop is 398 - 31 = 367; with a height of 25 the buttons end at 392, leaving 6 below.
    const int buttonTop = FormClientHeight - 31;
    bOpen = PlaceControl<TSpeedButton>(this, this, 8, buttonTop, 25, 25);
    bOpen->SetFlat(true);
    bOpen->SetHint("Open");
    // The glyphs are bitmap resources of the running executable.
    bOpen->Glyph()->LoadFromResourceName(GetModuleHandleA(nullptr), "OPENDIR");
    bOpen->OnClick = [this](TObject *Sender) { bOpenClick(Sender); };
    bSave = PlaceControl<TSpeedButton>(this, this, 36, buttonTop, 25, 25);
    bSave->SetFlat(true);
    bSave->SetHint("Save");
    bSave->Glyph()->LoadFromResourceName(GetModuleHandleA(nullptr), "FDD");
    bSave->OnClick = [this](TObject *Sender) { bSaveClick(Sender); };

    // OK, Apply and Cancel sit at 225, 306 and 387, each 75 wide with 6 between them; Cancel ends
    // at 462, leaving 8 to the right edge.
    OK = PlaceButton(this, this, FormClientWidth - 245, buttonTop, 75, 25, "OK");
    OK->OnClick = [this](TObject *Sender) { OKClick(Sender); };
    Apply = PlaceButton(this, this, FormClientWidth - 164, buttonTop, 75, 25, "Apply");
    Apply->OnClick = [this](TObject *Sender) { ApplyClick(Sender); };
    Cancel = PlaceButton(this, this, FormClientWidth - 83, buttonTop, 75, 25, "Cancel");
    // Makes Esc press Cancel.
    Cancel->SetCancel(true);
    Cancel->OnClick = [this](TObject *Sender) { CancelClick(Sender); };

    OnShow = [this](TObject *Sender) { FormShow(Sender); };
    OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
    PageControl1->SetActivePageIndex(0);
    // Fills ExtColor from FColorSet as it stands at construction; FormShow loads the real set
    // later.
    ShowExtRows();
}

TfPreferences::~TfPreferences()
{
    // The controls go before the form's members do, and tear-down makes them repaint: the
    // painters must not run on a half-destroyed form.
    PageControl1->OnDrawTab = nullptr;
    BasicColor->OnDrawItem = nullptr;
    ExtColor->OnDrawItem = nullptr;
    FunctionKey->OnDrawItem = nullptr;
}

// Builds one 16 x 16 picture per tab in page order, so image index i is tab i's picture.
void TfPreferences::BuildTabImages()
{
    for (int page = 0; page < 6; ++page)
    {
        TBitmap picture;
        picture.SetSize(16, 16);
        DrawTabPicture(picture.Canvas(), page);
        ImageList->AddMasked(&picture, clFuchsia);
    }
}

void TfPreferences::BuildViewPage()
{
    TTabSheet *p = TabSheet1;
    XPGroupBox1 = PlaceGroup(p, this, 8, 6, 200, 82, "&Font");
    FileFont = PlaceButton(XPGroupBox1, this, 12, 20, 176, 24, "File Window Font", 0);
    TreeFont = PlaceButton(XPGroupBox1, this, 12, 50, 176, 24, "Tree Window Font", 1);
    for (TXPButton *b : {FileFont, TreeFont})
    {
        b->SetShowHint(true);
        b->OnClick = [this](TObject *Sender) { FontChangeClick(Sender); };
    }
    // These invisible labels only hold the file and tree window fonts; FontChangeClick reads and
    // writes them through their Font.
    FFontSave = PlaceLabel(p, this, 0, 0, 10, "");
    FFontSave->SetVisible(false);
    TFontSave = PlaceLabel(p, this, 0, 0, 10, "");
    TFontSave->SetVisible(false);

    CharCase = PlaceGroup(p, this, 8, 96, 200, 68, "&Char Case");
    // Tags 0..3 are the char-case values CheckedTag returns for this group.
    Normal = PlaceRadio(CharCase, this, 12, 20, 84, "Normal", 0);
    Upper = PlaceRadio(CharCase, this, 104, 20, 84, "Upper", 1);
    Lower = PlaceRadio(CharCase, this, 12, 42, 84, "Lower", 2);
    Capital = PlaceRadio(CharCase, this, 104, 42, 84, "Capital", 3);

    ViewStyle = PlaceGroup(p, this, 8, 172, 200, 68, "&View Style");
    List = PlaceRadio(ViewStyle, this, 12, 20, 84, "List", 0);
    LargeIcon = PlaceRadio(ViewStyle, this, 104, 20, 88, "Large Icon", 1);
    // ViewStyleClick enables ViewIcon only while List is chosen.
    for (TXPRadioButton *r : {List, LargeIcon})
        r->OnClick = [this](TObject *Sender) { ViewStyleClick(Sender); };
    ViewIcon = PlaceCheck(ViewStyle, this, 12, 42, 176, "View Icon");

    // Labels take the 8..86 strip and the combos start at 90, each 110 wide.
    const int labelLeft = 8, comboLeft = 90, comboWidth = 110;
    Label1 = PlaceLabel(p, this, labelLeft, 254, comboLeft - labelLeft - 4, "Focus Frame :");
    FocusStyle = PlaceList(p, this, comboLeft, 250, comboWidth, {"None", "Line", "Dot"});
    Label1->SetFocusControl(FocusStyle);
    Label2 = PlaceLabel(p, this, labelLeft, 282, comboLeft - labelLeft - 4, "Column :");
    Column = PlaceList(p, this, comboLeft, 278, comboWidth,
                       {"Auto", "1Col", "2Col", "3Col", "4Col", "5Col", "6Col"});
    Label2->SetFocusControl(Column);

    // The right column starts at 222 and is 448 - 222 - 6 = 220 wide.
    const int right = 222, width = SheetWidth - right - 6;
    Label3 = PlaceLabel(p, this, right, 14, 56, "Arrange :");
    Sort = PlaceList(p, this, right + 60, 10, width - 60,
                     {"by Name", "by Ext", "by Size", "by Time", "by None"});
    Label3->SetFocusControl(Sort);
    Descend = PlaceCheck(p, this, right, 42, width, "Descend");
    AttachExt = PlaceCheck(p, this, right, 78, width, "Attach Extension");
    FolderInfo = PlaceCheck(p, this, right, 102, width, "Show \"[DIR]\" after folder name");
    LongName = PlaceCheck(p, this, right, 126, width, "Show 8.3 old filename format");
    ShowHidden = PlaceCheck(p, this, right, 150, width, "Show Hidden Files/Folders");
    ColLine = PlaceCheck(p, this, right, 174, width, "Show Column Line");
    ShowFileType = PlaceCheck(p, this, right, 198, width, "Show File Type ");
    PathCaption = PlaceCheck(p, this, right, 222, width, "Display the full path in the title bar");
}

void TfPreferences::BuildColorPage()
{
    TTabSheet *p = TabSheet2;
    Label5 = PlaceLabel(p, this, 8, 8, 180, "Basic Color");
    // Tall enough for all the rows.
    BasicColor = PlaceControl<TListBox>(p, this, 8, 24, 200, BasicColorRowCount * RowHeight + 4);
    // The items hold only captions; BasicColorDrawItem paints each row from BasicColorRow and
    // FColorSet.
    BasicColor->SetStyle(lbOwnerDrawFixed);
    BasicColor->SetItemHeight(RowHeight);
    for (int i = 0; i < BasicColorRowCount; ++i)
        BasicColor->Items()->Add(BasicColorRow(i).Caption);
    BasicColor->OnDrawItem = [this](TWinControl *C, int I, TRect R, TOwnerDrawState S) {
        BasicColorDrawItem(C, I, R, S);
    };
    BasicColor->OnDblClick = [this](TObject *Sender) { BasicColorDblClick(Sender); };

    // The right column is 448 - 222 - 8 = 218 wide.
    const int right = 222, width = SheetWidth - right - 8;
    Label8 = PlaceLabel(p, this, right, 8, width, "Extension Color");
    ExtColor = PlaceControl<TListBox>(p, this, right, 24, width, 196);
    ExtColor->SetStyle(lbOwnerDrawFixed);
    ExtColor->SetItemHeight(RowHeight);
    ExtColor->OnDrawItem = [this](TWinControl *C, int I, TRect R, TOwnerDrawState S) {
        ExtColorDrawItem(C, I, R, S);
    };
    ExtColor->OnDblClick = [this](TObject *Sender) { ExtColorDblClick(Sender); };

    // third = (218 - 8) / 3 = 70: Add sits at 222, Edit at 296 and Delete at 222 + 218 - 70 = 370,
    // 4 apart.
    const int third = (width - 8) / 3;
    AddExt = PlaceButton(p, this, right, 228, third, 25, "Add");
    AddExt->OnClick = [this](TObject *Sender) { AddExtClick(Sender); };
    EditExt = PlaceButton(p, this, right + third + 4, 228, third, 25, "Edit");
    EditExt->OnClick = [this](TObject *Sender) { EditExtClick(Sender); };
    DelExt = PlaceButton(p, this, right + width - third, 228, third, 25, "Delete");
    DelExt->OnClick = [this](TObject *Sender) { DelExtClick(Sender); };
    // half = (218 - 4) / 2 = 107, placing Save As at 222 + 218 - 107 = 333, 4 to the right of
    // Open.
    const int half = (width - 4) / 2;
    OpenColor = PlaceButton(p, this, right, 262, half, 25, "Open...");
    OpenColor->OnClick = [this](TObject *Sender) { OpenColorClick(Sender); };
    SaveAsColor = PlaceButton(p, this, right + width - half, 262, half, 25, "Save As...");
    SaveAsColor->OnClick = [this](TObject *Sender) { SaveAsColorClick(Sender); };
    Label15 = PlaceLabel(p, this, right, 300, width, "Double Click to change the color");
}

void TfPreferences::BuildOptionPage()
{
    TTabSheet *p = TabSheet3;
    const int width = SheetWidth - 24;
    ExtArcPrg = PlaceCheck(p, this, 12, 12, width, "Use external program for archive file");
    AutoRefresh = PlaceCheck(p, this, 12, 36, width, "Automatically refresh file list");
    RemRead = PlaceCheck(p, this, 12, 60, width, "Remove 'Readonly' attribute when copy from CD");
    NoTreeA = PlaceCheck(p, this, 12, 84, width, "Skip folder selection when copy to Floppy Disk");
    SelDir =
        PlaceCheck(p, this, 12, 108, width, "Select/Deselect folder when select all/deselect all");
    Sound = PlaceCheck(p, this, 12, 132, width, "Notify completion of operation with sound");
    SaveLastDir =
        PlaceCheck(p, this, 12, 156, width, "Save current folder of each drives when exit");
    cbWavPlay = PlaceCheck(p, this, 12, 180, width, "Play wav file in Velmora");

    XPGroupBox4 = PlaceGroup(p, this, 8, 212, SheetWidth - 16, 84, "Start Folder");
    // Tag 0 tells BrowsePath to write the picked folder into Start.
    Start = PlaceBrowseRow(XPGroupBox4, this, 22, 92, "Start Folder :", Label4, BStartFolder, 0);
    BStartFolder->OnClick = [this](TObject *Sender) { BrowsePath(Sender); };
    StartDir = PlaceCheck(XPGroupBox4, this, 12, 54, SheetWidth - 48,
                          "Always start Velmora with Start Folder");
    // StartDirClick enables Start and its button only while this box is checked.
    StartDir->OnClick = [this](TObject *Sender) { StartDirClick(Sender); };
}

void TfPreferences::BuildMiscPage()
{
    TTabSheet *p = TabSheet4;
    const int width = SheetWidth - 24;
    ExplorerMenu = PlaceCheck(p, this, 12, 12, width, "Explorer Context Menu with right click");
    cbSameWndSize =
        PlaceCheck(p, this, 12, 36, width,
                   "Open folder tree window with same size and location of file window");

    XPGroupBox5 = PlaceGroup(p, this, 8, 62, SheetWidth - 16, 110, "Treeinfo File");
    Label6 = PlaceFixedLabel(XPGroupBox5, this, 12, 20, SheetWidth - 40, 28);
    Label6->SetWordWrap(true);
    Label6->SetCaption("'Treeinfo File' is a file that contains the information of folder tree");
    TreeRoot = PlaceCheck(XPGroupBox5, this, 12, 50, SheetWidth - 48,
                          "Save file into the root folder of each drives");
    // TreeRootClick disables the path row while files go into each drive's root.
    TreeRoot->OnClick = [this](TObject *Sender) { TreeRootClick(Sender); };
    // Tag 1 tells BrowsePath to write the picked folder into TreePath.
    TreePath = PlaceBrowseRow(XPGroupBox5, this, 76, 60, "Path :", Label7, BPath, 1);
    BPath->OnClick = [this](TObject *Sender) { BrowsePath(Sender); };

    Shortcut = PlaceGroup(p, this, 8, 180, SheetWidth - 16, 48, "Shortcut");
    // The tags are the stored values, CtrlX1 is 1 and CtrlX2 is 0, and they do not follow
    // placement order.
    CtrlX1 = PlaceRadio(Shortcut, this, 12, 20, 200, "Extract (Ctrl+X), Cut (Ctrl+T)", 1);
    CtrlX2 = PlaceRadio(Shortcut, this, 222, 20, 200, "Extract (Ctrl+E),  Cut (Ctrl+X)", 0);

    DelBtn = PlaceGroup(p, this, 8, 236, 216, 48, "Default Delete Button");
    // Tags 0..2 are the values CheckedTag reports for this group.
    Delete = PlaceRadio(DelBtn, this, 12, 20, 66, "Delete", 0);
    Yes = PlaceRadio(DelBtn, this, 86, 20, 56, "Yes", 1);
    No = PlaceRadio(DelBtn, this, 150, 20, 56, "No", 2);

    XPGroupBox8 = PlaceGroup(p, this, 232, 236, SheetWidth - 240, 48, "ESC Key");
    // The combo is 448 - 264 = 184 wide, inside a group of 448 - 240 = 208.
    ESCKey = PlaceList(XPGroupBox8, this, 12, 18, SheetWidth - 264,
                       {"Command Line", "Exit Velmora", "Minimize", "Deselect All"});
}

void TfPreferences::BuildProgramPage()
{
    TTabSheet *p = TabSheet5;
    XPGroupBox9 = PlaceGroup(p, this, 8, 6, SheetWidth - 16, 112, "Archive Programs");
    // Tags 0..4 index BrowseFile's edits array {ARJ, RAR, ACE, View, Edit}; the two orders must
    // stay in step.
    ARJ = PlaceBrowseRow(XPGroupBox9, this, 22, 60, "ARJ :", Label9, B1, 0);
    RAR = PlaceBrowseRow(XPGroupBox9, this, 50, 60, "RAR :", Label10, B2, 1);
    ACE = PlaceBrowseRow(XPGroupBox9, this, 78, 60, "ACE :", Label11, B3, 2);
    XPGroupBox10 = PlaceGroup(p, this, 8, 126, SheetWidth - 16, 84, "View/Edit Text");
    View = PlaceBrowseRow(XPGroupBox10, this, 22, 60, "View :", Label12, B4, 3);
    Edit = PlaceBrowseRow(XPGroupBox10, this, 50, 60, "Edit :", Label13, B5, 4);
    for (TXPButton *b : {B1, B2, B3, B4, B5})
        b->OnClick = [this](TObject *Sender) { BrowseFile(Sender); };
}

void TfPreferences::BuildFunctionKeyPage()
{
    TTabSheet *p = TabSheet6;
    // Three columns plus 4 for the list's frame: 35 + 75 + 268 + 4 = 382.
    const int listWidth = KeyColumn + NameColumn + CommandColumn + 4;
    // A header sits at the top of its parent unless told otherwise; this one stands over the
    // list only.
    HeaderControl1 = PlaceControl<THeaderControl>(p, this, 8, 8, listWidth, 20);
    HeaderControl1->SetAlign(alNone);
    HeaderControl1->SetBounds(8, 8, listWidth, 20);
    HeaderControl1->AddSection("Key", KeyColumn, taCenter);
    HeaderControl1->AddSection(" Name", NameColumn);
    // The last section also covers the list's frame, so that both end in one line.
    HeaderControl1->AddSection("Command", listWidth - KeyColumn - NameColumn);

    FunctionKey =
        PlaceControl<TListBox>(p, this, 8, 28, listWidth, FunctionKeyRows * FunctionRowHeight + 4);
    FunctionKey->SetStyle(lbOwnerDrawFixed);
    FunctionKey->SetItemHeight(FunctionRowHeight);
    // One empty string per key row; the items are the function-key strings that FunctionKeyString
    // and SetFunctionKeyString read and write.
    for (int i = 0; i < FunctionKeyRows; ++i)
        FunctionKey->Items()->Add("");
    FunctionKey->OnDrawItem = [this](TWinControl *C, int I, TRect R, TOwnerDrawState S) {
        FunctionKeyDrawItem(C, I, R, S);
    };
    FunctionKey->OnDblClick = [this](TObject *Sender) { FunctionKeyDblClick(Sender); };
    FunctionKey->OnKeyDown = [this](TObject *Sender, WORD &Key, TShiftState Shift) {
        FunctionKeyKeyDown(Sender, Key, Shift);
    };
    Label14 =
        PlaceLabel(p, this, 8, 28 + FunctionKeyRows * FunctionRowHeight + 12, 200, "^F1 = Ctrl+F1");

    // The buttons take what is left to the right of the list: from 398 with a width of 42.
    const int buttonLeft = 8 + listWidth + 8;
    EditFunc = PlaceButton(p, this, buttonLeft, 28, SheetWidth - buttonLeft - 8, 25, "Edit");
    EditFunc->OnClick = [this](TObject *Sender) { EditFuncClick(Sender); };
    DelFunc = PlaceButton(p, this, buttonLeft, 58, SheetWidth - buttonLeft - 8, 25, "Delete");
    DelFunc->OnClick = [this](TObject *Sender) { DelFuncClick(Sender); };
}

// --- Files ------------------------------------------------------------------------------------

void TfPreferences::LoadSettings(const AnsiString &FileName)
{
    // The form reads no settings itself; without a callback this does nothing.
    if (OnLoadSettings)
        OnLoadSettings(this, FileName);
}

void TfPreferences::SaveSettings(const AnsiString &FileName)
{
    if (OnSaveSettings)
        OnSaveSettings(this, FileName);
}

// The scope operator reaches the free function of the same name and not this member.
void TfPreferences::LoadColorSet(const AnsiString &FileName)
{
    SetColorSet(::LoadColorSet(FileName));
}

void TfPreferences::SaveColorSet(const AnsiString &FileName)
{
    ::SaveColorSet(FileName, FColorSet);
}

// Replaces the whole set, then rebuilds the extension rows, recolours their background from "BACK"
// and repaints the basic rows.
void TfPreferences::SetColorSet(const TColorSet &Set)
{
    FColorSet = Set;
    ShowExtRows();
    SetExtBackground();
    BasicColor->Invalidate();
}

void TfPreferences::ShowExtRows()
{
    // Restores the selection after the rebuild if that row still exists; after the last row is
    // deleted the list ends with no selection.
    const int selected = ExtColor->ItemIndex();
    TStrings *items = ExtColor->Items();
    items->BeginUpdate();
    items->Clear();
    for (const TColorSetRow &row : FColorSet.Ext)
        items->Add(Format("%d=%s", static_cast<int>(row.Color), row.Extensions.c_str()));
    items->EndUpdate();
    if (selected >= 0 && selected < items->Count())
        ExtColor->SetItemIndex(selected);
}

void TfPreferences::SetExtBackground()
{
    ExtColor->SetColor(ColorSetColor(FColorSet, "BACK"));
}

// A row out of range reads as an empty string and SetFunctionKeyString ignores it, so callers need
// not check the index.
AnsiString TfPreferences::FunctionKeyString(int Row)
{
    return Row >= 0 && Row < FunctionKey->Items()->Count() ? FunctionKey->Items()->Strings(Row)
                                                           : AnsiString();
}

void TfPreferences::SetFunctionKeyString(int Row, const AnsiString &Value)
{
    if (Row >= 0 && Row < FunctionKey->Items()->Count())
        FunctionKey->Items()->SetStrings(Row, Value);
}

// --- The form ---------------------------------------------------------------------------------

void TfPreferences::FormShow(TObject *)
{
    // Runs on every show, so edits that were never applied are replaced by the files' contents.
    LoadSettings(ProgramFolder + "velmora.ini");
    LoadColorSet(ProgramFolder + "velmora.col");
}

void TfPreferences::FormClose(TObject *, TCloseAction &Action)
{
    // Enables the main form again unless this form is the main form.
    TCustomForm *main = Application->MainForm();
    if (main && main != this)
        main->SetEnabled(true);
    // caFree frees the form on every close, so nothing may touch it after Close.
    Action = caFree;
}

void TfPreferences::ApplyClick(TObject *)
{
    // Writes both files into ProgramFolder and only then calls OnApply, so the callback sees the
    // saved values.
    SaveSettings(ProgramFolder + "velmora.ini");
    SaveColorSet(ProgramFolder + "velmora.col");
    if (OnApply)
        OnApply();
}

void TfPreferences::OKClick(TObject *Sender)
{
    // Saves before closing, because the close frees the form.
    ApplyClick(Sender);
    Close();
}

void TfPreferences::CancelClick(TObject *)
{
    Close();
}

void TfPreferences::bOpenClick(TObject *)
{
    // The open and save dialogs are shared with colour and program browsing, so extension, filter
    // and folder are set anew on each use.
    OpenDialog->DefaultExt = "ini";
    OpenDialog->Filter = "Velmora Setting File(*.ini)|*.ini";
    OpenDialog->InitialDir = ProgramFolder;
    if (ExecuteDialog(OpenDialog))
        LoadSettings(OpenDialog->FileName);
}

void TfPreferences::bSaveClick(TObject *)
{
    SaveDialog->DefaultExt = "ini";
    SaveDialog->Filter = "Velmora Setting File(*.ini)|*.ini";
    SaveDialog->InitialDir = ProgramFolder;
    if (ExecuteDialog(SaveDialog))
        SaveSettings(SaveDialog->FileName);
}

void TfPreferences::OpenColorClick(TObject *)
{
    OpenDialog->DefaultExt = "col";
    OpenDialog->Filter = "Velmora Color Set File(*.col)|*.col";
    OpenDialog->InitialDir = ProgramFolder;
    if (ExecuteDialog(OpenDialog))
        LoadColorSet(OpenDialog->FileName);
}

void TfPreferences::SaveAsColorClick(TObject *)
{
    SaveDialog->DefaultExt = "col";
    SaveDialog->Filter = "Velmora Color Set File(*.col)|*.col";
    SaveDialog->InitialDir = ProgramFolder;
    if (ExecuteDialog(SaveDialog))
        SaveColorSet(SaveDialog->FileName);
}

// --- Tabs and enable rules --------------------------------------------------------------------

void TfPreferences::PageControl1DrawTab(TWinControl *, int TabIndex, const TRect &Rect, bool Active)
{
    // Ignores tab indexes outside the page range.
    if (TabIndex < 0 || TabIndex >= PageControl1->PageCount())
        return;
    TCanvas *c = PageControl1->Canvas();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(Rect);
    if (Active)
        ImageList->Draw(c, Rect.left + 4, Rect.top + 3, TabIndex);
    else
    {
        // The other tabs show their picture in grey.
        TBitmap picture;
        picture.SetSize(16, 16);
        picture.Canvas()->Brush()->SetColor(clFuchsia);
        picture.Canvas()->FillRect(TRect{0, 0, 16, 16});
        ImageList->Draw(picture.Canvas(), 0, 0, TabIndex);
        picture.SetTransparentColor(clFuchsia);
        picture.SetTransparent(true);
        GrayBitmap(&picture);
        c->Draw(Rect.left + 4, Rect.top + 3, &picture);
    }
    c->Font()->Assign(PageControl1->Font());
    c->Brush()->SetColor(clBtnFace);
    // The caption starts at left + 24, past the 16-pixel picture drawn at left + 4.
    c->TextOut(Rect.left + 24, Rect.top + 4, PageControl1->Pages(TabIndex)->Caption());
}

void TfPreferences::ViewStyleClick(TObject *)
{
    ViewIcon->SetEnabled(List->Checked());
}

void TfPreferences::StartDirClick(TObject *)
{
    Start->SetEnabled(StartDir->Checked());
    BStartFolder->SetEnabled(StartDir->Checked());
}

void TfPreferences::TreeRootClick(TObject *)
{
    TreePath->SetEnabled(!TreeRoot->Checked());
    BPath->SetEnabled(!TreeRoot->Checked());
}

// --- Colours ----------------------------------------------------------------------------------

void TfPreferences::BasicColorDrawItem(TWinControl *, int Index, TRect Rect, TOwnerDrawState State)
{
    TCanvas *c = BasicColor->Canvas();
    const bool selected = State.Contains(odSelected);
    c->Brush()->SetColor(selected ? clHighlight : clWindow);
    c->FillRect(Rect);
    const TBasicColorRow &row = BasicColorRow(Index);
    const int y = TextTop(c, Rect);
    // Header rows show their caption in blue with no swatch.
    if (row.Header)
    {
        c->Font()->SetColor(clBlue);
        c->TextOut(Rect.left + 2, y, row.Caption);
        return;
    }
    // A row with an empty key shows only its background.
    if (!*row.Key)
        return;
    c->Font()->SetColor(selected ? clHighlightText : clWindowText);
    c->TextOut(Rect.left + 16, y, row.Caption);
    // A key the file leaves out shows the colour the list or the tree draws for it.
    DrawSwatch(c, Rect, ColorSetColor(FColorSet, row.Key));
}

void TfPreferences::ExtColorDrawItem(TWinControl *, int Index, TRect Rect, TOwnerDrawState State)
{
    if (Index < 0 || Index >= static_cast<int>(FColorSet.Ext.size()))
        return;
    const TColorSetRow &row = FColorSet.Ext[Index];
    TCanvas *c = ExtColor->Canvas();
    const bool selected = State.Contains(odSelected);
    // Unselected rows use the list's own colour, set from "BACK", and draw their text in their own
    // colour, so each row previews how its files will look.
    c->Brush()->SetColor(selected ? clHighlight : ExtColor->Color());
    c->FillRect(Rect);
    c->Font()->SetColor(selected ? clHighlightText : row.Color);
    c->TextOut(Rect.left + 16, TextTop(c, Rect), row.Extensions);
    DrawSwatch(c, Rect, row.Color);
}

// Out is written only when the dialog returns OK; Start is passed by value, so PickColor(color,
// color) works.
bool TfPreferences::PickColor(TColor Start, TColor &Out)
{
    ColorDialog->Color = Start;
    if (!ExecuteDialog(ColorDialog))
        return false;
    Out = ColorDialog->Color;
    return true;
}

bool TfPreferences::AskDelete()
{
    // No is the default button, as in every question that destroys data.
    return Application->MessageBox(DeleteQuestion, "",
                                   MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

void TfPreferences::BasicColorDblClick(TObject *)
{
    // The selected row's key names the colour-set value that this double-click edits.
    const int index = BasicColor->ItemIndex();
    const TBasicColorRow &row = BasicColorRow(index);
    if (!*row.Key)
        return;
    ColorDialog->Color = ColorSetColor(FColorSet, row.Key);
    if (!ExecuteDialog(ColorDialog))
        return;
    SetColorSetValue(FColorSet, row.Key, ColorDialog->Color);
    // Row 1 is treated as the background row: a change to it also recolours ExtColor through
    // SetExtBackground.
    if (index == 1)
        SetExtBackground();
    BasicColor->Invalidate();
}

void TfPreferences::ExtColorDblClick(TObject *)
{
    const int index = ExtColor->ItemIndex();
    if (index < 0 || index >= static_cast<int>(FColorSet.Ext.size()))
        return;
    TColor color;
    if (!PickColor(FColorSet.Ext[index].Color, color))
        return;
    // A colour that FindColorRow already finds in the set is refused and the row keeps its old
    // colour.
    if (FindColorRow(FColorSet, color) >= 0)
    {
        Application->MessageBox(ColorDuplicate, "Error", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    FColorSet.Ext[index].Color = color;
    ShowExtRows();
}

void TfPreferences::AddExtClick(TObject *)
{
    AnsiString text;
    // ecUpperCase stores the typed extensions in upper case.
    if (InputString({this, "Add Extension",
                     "Put the name of extensions you want to add divide by semicolone(;)", &text,
                     true, ecUpperCase}) != mrOk)
        return;
    // A row without an extension would colour nothing.
    if (SplitExtensions(text).empty())
        return;
    // The picker starts at the "NORMAL" colour. Each refused pick becomes the start of the next
    // try, and the loop ends only on an unused colour or on cancel.
    TColor color = ColorSetColor(FColorSet, "NORMAL");
    for (;;)
    {
        if (!PickColor(color, color))
            return;
        if (FindColorRow(FColorSet, color) < 0)
            break;
        Application->MessageBox(ColorDuplicate, "Error", MB_OK | MB_ICONEXCLAMATION);
    }
    // The row keeps the text as typed and is appended at the end of the list.
    FColorSet.Ext.push_back({color, text});
    ShowExtRows();
}

void TfPreferences::EditExtClick(TObject *)
{
    const int index = ExtColor->ItemIndex();
    if (index < 0 || index >= static_cast<int>(FColorSet.Ext.size()))
        return;
    AnsiString text = FColorSet.Ext[index].Extensions;
    if (InputString({this, "Extension", text, &text, true, ecUpperCase}) != mrOk)
        return;
    // An edit that leaves no extension deletes the row rather than keep one that colours nothing.
    if (SplitExtensions(text).empty())
        FColorSet.Ext.erase(FColorSet.Ext.begin() + index);
    else
        FColorSet.Ext[index].Extensions = text;
    ShowExtRows();
}

void TfPreferences::DelExtClick(TObject *)
{
    const int index = ExtColor->ItemIndex();
    // The short-circuit asks the question only when a valid row is selected.
    if (index < 0 || index >= static_cast<int>(FColorSet.Ext.size()) || !AskDelete())
        return;
    FColorSet.Ext.erase(FColorSet.Ext.begin() + index);
    ShowExtRows();
}

// --- Fonts ------------------------------------------------------------------------------------

void TfPreferences::FontChangeClick(TObject *Sender)
{
    // Tag 0 edits the file window font, any other tag the tree window font.
    auto *button = dynamic_cast<TXPButton *>(Sender);
    if (!button)
        return;
    TLabel *store = button->Tag == 0 ? FFontSave : TFontSave;
    FontDialog->SetFont(store->Font());
    if (!ExecuteDialog(FontDialog))
        return;
    store->SetFont(FontDialog->Font());
    // The hint then shows the font's name and size, for example "Arial (9)".
    button->SetHint(FontHint(store->Font()));
}

// --- Function keys ----------------------------------------------------------------------------

void TfPreferences::FunctionKeyDrawItem(TWinControl *, int Index, TRect Rect, TOwnerDrawState State)
{
    TCanvas *c = FunctionKey->Canvas();
    const bool selected = State.Contains(odSelected);
    c->Brush()->SetColor(selected ? clHighlight : clWindow);
    c->FillRect(Rect);
    // The key name is centred in a 30-pixel cell inside the 35-wide Key column.
    TRect key{Rect.left, Rect.top, Rect.left + 30, Rect.bottom};
    c->Font()->SetColor(clBlue);
    c->DrawText(KeyName(Index), key, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    const AnsiString text = FunctionKeyString(Index);
    // A blank or all-space entry shows only its key name.
    if (Trim(text).empty())
        return;
    c->Font()->SetColor(selected ? clHighlightText : clWindowText);
    const int y = TextTop(c, Rect);
    AnsiString command = text;
    // An entry of the form "[name]command" splits into its two columns: "[List]dir /w" shows
    // "List" under Name and "dir /w" under Command. With no ']' all that follows '[' is the name
    // and the command is empty; without a leading '[' the whole entry is the command.
    if (!text.empty() && text[0] == '[')
    {
        const std::size_t close = text.find(']');
        const std::size_t end = close == AnsiString::npos ? text.size() : close;
        TRect name{Rect.left + 38, Rect.top, Rect.left + 112, Rect.bottom};
        // TextRect clips the name to 38..112 so that a long name cannot run into the Command
        // column.
        c->TextRect(name, name.left, y, text.substr(1, end - 1));
        command = close == AnsiString::npos ? AnsiString() : text.substr(close + 1);
    }
    c->TextOut(Rect.left + 114, y, command);
}

void TfPreferences::EditFuncClick(TObject *)
{
    // -1 means no row is selected, so there is nothing to edit.
    const int row = FunctionKey->ItemIndex();
    if (row < 0)
        return;
    // The first lambda prepares the editor with the row's current string; the second writes the
    // result back only on mrOk.
    RunModalForm(
        fEditFunc,
        [&](TfEditFunc *Editor) {
            Editor->CenterOn(this);
            Editor->SetFunction(FunctionKeyString(row));
        },
        [&](TfEditFunc *Editor, TModalResult Result) {
            if (Result == mrOk)
                SetFunctionKeyString(row, Editor->Result());
        });
}

void TfPreferences::FunctionKeyDblClick(TObject *Sender)
{
    EditFuncClick(Sender);
}

void TfPreferences::DelFuncClick(TObject *)
{
    const int row = FunctionKey->ItemIndex();
    // Deleting empties the string after confirmation; the row itself stays, because each key keeps
    // its fixed row.
    if (row >= 0 && AskDelete())
        SetFunctionKeyString(row, "");
}

void TfPreferences::FunctionKeyKeyDown(TObject *Sender, WORD &Key, TShiftState)
{
    // Enter edits the selected row and Delete clears it, just as the buttons do.
    if (Key == VK_RETURN)
        EditFuncClick(Sender);
    else if (Key == VK_DELETE)
        DelFuncClick(Sender);
}

// --- Browsing ---------------------------------------------------------------------------------

void TfPreferences::BrowsePath(TObject *Sender)
{
    auto *button = dynamic_cast<TComponent *>(Sender);
    char current[MAX_PATH] = "";
    // The folder picker starts at the drive of the process's current directory.
    GetCurrentDirectoryA(MAX_PATH, current);
    const AnsiString folder = PickFolder("Select Folder", ExtractFileDrive(current), nullptr);
    if (folder.empty())
        return;
    (button && button->Tag == 1 ? TreePath : Start)->SetText(folder);
}

void TfPreferences::BrowseFile(TObject *Sender)
{
    auto *button = dynamic_cast<TComponent *>(Sender);
    TXPEdit *const edits[5] = {ARJ, RAR, ACE, View, Edit};
    // Only tags 0..4 have an edit; any other sender is ignored.
    if (!button || button->Tag < 0 || button->Tag > 4)
        return;
    TXPEdit *edit = edits[button->Tag];
    OpenDialog->DefaultExt = "exe";
    OpenDialog->Filter = "Program File(*.exe)|*.exe";
    // The dialog opens in the folder of the program path the edit already holds.
    OpenDialog->InitialDir = ExtractFilePath(edit->Text());
    OpenDialog->FileName = "";
    if (ExecuteDialog(OpenDialog))
        edit->SetText(OpenDialog->FileName);
}
