// A small form built only from the class-library layer: an owner-drawn menu bar with a context
// menu, a tool bar with a drop-down button, a page control with owner-drawn tabs holding the
// find page (edit, combo box, buttons, check and radio boxes, a label with an accelerator,
// speed buttons, a bevel, a shape, a custom-painted control, a notebook with a spin edit) and
// an owner-data list of 100,000 rows, and a status bar. It answers the keyboard as a dialog
// does (Tab, arrows, Enter, Esc, Alt+letter), takes menu shortcuts, and reports what happened
// in its status bar.
#include "framework/Buttons.h"
#include "framework/ComCtrls.h"
#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/Menus.h"
#include "framework/Spin.h"
#include "framework/StdCtrls.h"
#include "framework/SysUtils.h"

#include <windows.h>
#include <algorithm>

namespace
{

// A gauge painted into an off-screen bitmap and copied in one block transfer.
class TDemoGauge : public TCustomControl
{
  public:
    // Paint fills every pixel of the client area, which is what the csOpaque style set here
    // declares.
    explicit TDemoGauge(TComponent *AOwner) : TCustomControl(AOwner) { ControlStyle << csOpaque; }
    int Position() const { return FPosition; }
    void SetPosition(int Value)
    {
        // Values are clamped to 0..100, so 130 becomes 100 and -5 becomes 0; an unchanged value
        // skips the repaint.
        Value = std::max(0, std::min(Value, 100));
        if (Value == FPosition)
            return;
        FPosition = Value;
        Invalidate();
    }

  protected:
    // Draws the whole gauge into FBuffer and copies it to the screen in one Draw, so the white
    // fill, the bars and the text never appear half-drawn.
    void Paint() override
    {
        int w = ClientWidth(), h = ClientHeight();
        // The buffer is resized on every paint, so it follows any change in the control's client
        // size.
        FBuffer.SetSize(w, h);
        TCanvas *c = FBuffer.Canvas();
        c->Brush()->SetColor(clWhite);
        c->FillRect(Rect(0, 0, w, h));
        // Filled columns are a share of the width: at the starting 35 on a 268-pixel gauge, 268 *
        // 35 / 100 gives 93 columns.
        int filled = w * FPosition / 100;
        for (int x = 0; x < filled; ++x)
        {
            // The shade rises from 120 at the left toward 220 at the right edge, for example 120 +
            // 9300 / 268 = 154 at x = 93. Blue takes the full shade and green half of it; max(w,
            // 1) keeps a zero-width control from dividing by zero.
            int shade = 120 + 100 * x / std::max(w, 1);
            c->Pen()->SetColor(static_cast<TColor>(RGB(0, shade / 2, shade)));
            c->MoveTo(x, 0);
            c->LineTo(x, h);
        }
        // A clear brush keeps the text from painting a background box over the bars. The solid
        // brush is restored before FrameRect, which draws its frame with the brush.
        c->Brush()->SetStyle(bsClear);
        c->Font()->Assign(Font());
        c->Font()->SetColor(FPosition > 50 ? clWhite : clBlack);
        TRect r = Rect(0, 0, w, h);
        c->DrawText(IntToStr(FPosition) + " %", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clGray);
        c->FrameRect(r);
        Canvas()->Draw(0, 0, &FBuffer);
    }

  private:
    int FPosition = 35;
    TBitmap FBuffer;
};

class TDemoForm : public TForm
{
  public:
    explicit TDemoForm(TComponent *AOwner);

  private:
    // The form is the owner of every control made here, so the form frees them. Parent only
    // decides where the control is shown. The T_ parameter is named apart from the template
    // parameter T.
    template <class T> T *Make(TWinControl *Parent, int L, int T_, int W, int H)
    {
        auto *c = new T(this);
        c->SetBounds(L, T_, W, H);
        c->SetParent(Parent);
        return c;
    }
    // Writes to panel 1, so the status bar and its two panels must exist before any handler or the
    // constructor calls Report.
    void Report(const AnsiString &Text) { Status->Panels(1)->SetText(Text); }
    void OkClick(TObject *Sender);
    void BuildMenus();
    void BuildToolBar();
    void BuildFilesPage(TTabSheet *Sheet);
    void DrawMenuItem(TObject *Sender, TCanvas *Canvas, TRect R, bool Selected);

    TPanel *Header = nullptr;
    TStatusBar *Status = nullptr;
    TMainMenu *Menu = nullptr;
    TPopupMenu *ViewMenu = nullptr;
    TPageControl *Pages = nullptr;
    TNotebook *Book = nullptr;
    TCSpinEdit *Depth = nullptr;
    TEdit *NameEdit = nullptr;
    TComboBox *KindCombo = nullptr;
    TCheckBox *HiddenCheck = nullptr;
    TCheckBox *SystemCheck = nullptr;
    TRadioButton *SortRadio[3] = {};
    TDemoGauge *Gauge = nullptr;
    TShape *Light = nullptr;
};

TDemoForm::TDemoForm(TComponent *AOwner) : TForm(AOwner)
{
    SetCaption("Velmora class library demo");
    SetClientSize(470, 420);
    SetPosition(poScreenCenter);
    SetKeyPreview(true);

    // The status bar is built first so that Report has its panel 1 from the start.
    Status = Make<TStatusBar>(this, 0, 0, 0, 20);
    Status->AddPanel()->SetWidth(90);
    Status->AddPanel();
    Status->Panels(0)->SetText("Demo");
    // BuildMenus must run before BuildToolBar and BuildFilesPage, because both hand ViewMenu on;
    // if the order were reversed they would receive a null menu.
    BuildMenus();
    BuildToolBar();

    Pages = Make<TPageControl>(this, 0, 0, 0, 0);
    Pages->SetAlign(alClient);
    Pages->SetOwnerDraw(true);
    // Owner-drawn tabs: the active tab gets its own fill and a bold font, the others clBtnFace,
    // and each shows its page's caption centred.
    Pages->OnDrawTab = [this](TWinControl *, int Index, const TRect &R, bool Active) {
        TCanvas *c = Pages->Canvas();
        c->Brush()->SetColor(Active ? static_cast<TColor>(0xF4BC97) : clBtnFace);
        c->FillRect(R);
        c->Brush()->SetStyle(bsClear);
        c->Font()->SetStyle(Active ? TFontStyles{fsBold} : TFontStyles{});
        TRect text = R;
        c->DrawText(Pages->Pages(Index)->Caption(), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    };
    auto *findSheet = new TTabSheet(this);
    findSheet->SetCaption("Find");
    findSheet->SetPageControl(Pages);
    auto *filesSheet = new TTabSheet(this);
    filesSheet->SetCaption("Files");
    filesSheet->SetPageControl(Pages);
    BuildFilesPage(filesSheet);
    // Everything from here to the OK button is placed on the Find sheet.
    TWinControl *page = findSheet;

    Header = Make<TPanel>(page, 0, 0, 0, 34);
    Header->SetAlign(alTop);
    Header->SetCaption("Find files");
    Header->SetColor(clNavy);
    Header->Font()->SetColor(clWhite);
    Header->Font()->SetStyle(TFontStyles{fsBold});
    Header->SetBevelOuter(bvNone);

    // With SetFocusControl, the label's "&N" accelerator moves focus to NameEdit. The Kind and
    // Depth labels work the same way.
    auto *nameLabel = Make<TLabel>(page, 12, 50, 0, 0);
    nameLabel->SetCaption("&Name:");
    NameEdit = Make<TEdit>(page, 80, 46, 200, 21);
    NameEdit->SetText("*.txt");
    // The text before the bar and the text after it are the hint's two parts.
    NameEdit->SetHint("Names to look for|Wildcards * and ? are allowed");
    NameEdit->SetShowHint(true);
    nameLabel->SetFocusControl(NameEdit);
    NameEdit->OnChange = [this](TObject *) { Report("Name: " + NameEdit->Text()); };

    auto *kindLabel = Make<TLabel>(page, 12, 80, 0, 0);
    kindLabel->SetCaption("&Kind:");
    KindCombo = Make<TComboBox>(page, 80, 76, 200, 21);
    // A drop-down list allows only the four entries, so KindCombo->Text() is always one of them.
    KindCombo->SetStyle(csDropDownList);
    for (const char *kind : {"All files", "Documents", "Pictures", "Programs"})
        KindCombo->Items()->Add(kind);
    KindCombo->SetItemIndex(0);
    kindLabel->SetFocusControl(KindCombo);
    KindCombo->OnChange = [this](TObject *) { Report("Kind: " + KindCombo->Text()); };

    HiddenCheck = Make<TCheckBox>(page, 12, 112, 130, 17);
    HiddenCheck->SetCaption("&Hidden files");
    SystemCheck = Make<TCheckBox>(page, 12, 134, 130, 17);
    SystemCheck->SetCaption("S&ystem files");
    SystemCheck->SetChecked(true);
    // Each handler captures its own check box. A click on Hidden reports the caption as set, for
    // example "&Hidden files on".
    for (TCheckBox *check : {HiddenCheck, SystemCheck})
        check->OnClick = [this, check](TObject *) {
            Report(check->Caption() + (check->Checked() ? " on" : " off"));
        };

    // The three radio buttons share the group box as parent, which makes them one group. Their
    // tops come out at 18, 39 and 60.
    auto *sortBox = Make<TGroupBox>(page, 150, 104, 130, 86);
    sortBox->SetCaption("&Sort by");
    const char *sorts[] = {"N&ame", "&Extension", "Si&ze"};
    for (int i = 0; i < 3; ++i)
    {
        SortRadio[i] = Make<TRadioButton>(sortBox, 10, 18 + 21 * i, 110, 17);
        SortRadio[i]->SetCaption(sorts[i]);
        TRadioButton *radio = SortRadio[i];
        radio->OnClick = [this, radio](TObject *) { Report("Sort: " + radio->Caption()); };
    }
    // OkClick reads "size" whenever neither of the first two buttons is checked.
    SortRadio[0]->SetChecked(true);

    auto *bevel = Make<TBevel>(page, 12, 200, 416, 2);
    bevel->SetShape(bsTopLine);

    Gauge = Make<TDemoGauge>(page, 12, 212, 268, 22);
    // Maps the click position to a percentage: on a 268-pixel gauge, a click at X = 134 gives 134
    // * 100 / 268 = 50. SetPosition clamps the result.
    Gauge->OnMouseDown = [this](TObject *, TMouseButton, TShiftState, int X, int) {
        Gauge->SetPosition(X * 100 / std::max(Gauge->Width(), 1));
        Report("Gauge " + IntToStr(Gauge->Position()) + " %");
    };

    Light = Make<TShape>(page, 296, 212, 22, 22);
    Light->SetShape(stCircle);
    Light->Brush()->SetColor(clLime);
    Light->Pen()->SetColor(clGreen);

    const char *modes[] = {"L", "I", "D"};
    for (int i = 0; i < 3; ++i)
    {
        // The three speed buttons sit at left 296, 322 and 348. A shared GroupIndex of 1 makes
        // them a group, and the first one starts down.
        auto *speed = Make<TSpeedButton>(page, 296 + 26 * i, 46, 24, 22);
        speed->SetCaption(modes[i]);
        speed->SetGroupIndex(1);
        speed->SetFlat(true);
        speed->SetDown(i == 0);
        speed->OnClick = [this, speed](TObject *) { Report("View " + speed->Caption()); };
    }

    auto *ok = Make<TButton>(page, 352, 250, 75, 25);
    ok->SetCaption("OK");
    // As the default button, OK answers Enter, while Cancel answers Esc through SetCancel.
    ok->SetDefault(true);
    ok->OnClick = [this](TObject *Sender) { OkClick(Sender); };
    auto *cancel = Make<TButton>(page, 352, 280, 75, 25);
    cancel->SetCaption("Cancel");
    cancel->SetCancel(true);
    cancel->OnClick = [this](TObject *) { Close(); };
    // The notebook's pages are created by name, and PageByName then gives the parent for each
    // page's controls.
    Book = Make<TNotebook>(page, 12, 244, 268, 30);
    for (const char *name : {"Depth", "Note"})
        Book->Pages()->Add(name);
    auto *depthLabel = Make<TLabel>(Book->PageByName("Depth"), 0, 4, 0, 0);
    depthLabel->SetCaption("&Depth:");
    Depth = Make<TCSpinEdit>(Book->PageByName("Depth"), 60, 0, 60, 21);
    Depth->SetMinValue(1);
    Depth->SetMaxValue(9);
    Depth->SetValue(3);
    depthLabel->SetFocusControl(Depth);
    Depth->OnChange = [this](TObject *) { Report("Depth " + IntToStr(Depth->Value())); };
    auto *note = Make<TLabel>(Book->PageByName("Note"), 0, 4, 0, 0);
    note->SetCaption("Depth is off on this page");
    auto *flip = Make<TButton>(page, 290, 244, 50, 23);
    flip->SetCaption("Fl&ip");
    flip->OnClick = [this](TObject *) {
        // 1 - index toggles between 0 and 1, which relies on the notebook having exactly the two
        // pages added above.
        Book->SetPageIndex(1 - Book->PageIndex());
        Report("Notebook page " + Book->ActivePage());
    };

    auto *more = Make<TButton>(page, 352, 76, 75, 25);

    more->SetCaption("&More");
    // Each click adds 10 and SetPosition clamps it. From 35 the gauge reads 45, 55 and so on to
    // 95, then 100, and at 100 the light turns red.
    more->OnClick = [this](TObject *) {
        Gauge->SetPosition(Gauge->Position() + 10);
        Light->Brush()->SetColor(Gauge->Position() >= 100 ? clRed : clLime);
        Report("More: " + IntToStr(Gauge->Position()) + " %");
    };

    // Because KeyPreview is on, the form sees F1 before the focused control does. Setting Key to 0
    // stops any further handling of the key.
    OnKeyDown = [this](TObject *, WORD &Key, TShiftState) {
        if (Key == VK_F1)
        {
            Report("F1: Tab moves, arrows pick, Enter is OK, Esc closes");
            Key = 0;
        }
    };
    Report("Ready");
    SetActiveControl(NameEdit);
}

// Paints one item of either menu. Only the main menu's own entries count as top-level, so popup
// items get the white background and the left strip.
void TDemoForm::DrawMenuItem(TObject *Sender, TCanvas *Canvas, TRect R, bool Selected)
{
    auto *item = static_cast<TMenuItem *>(Sender);
    bool top = item->Parent() == Menu->Items();
    Canvas->Brush()->SetColor(top ? clBtnFace : clWhite);
    if (Selected)
        Canvas->Brush()->SetColor(top ? static_cast<TColor>(0xCC6614)
                                      : static_cast<TColor>(0xF4BC97));
    Canvas->FillRect(R);
    if (!top)
    {
        TRect strip = Rect(R.left, R.top, R.left + 4, R.bottom);
        Canvas->Brush()->SetColor(static_cast<TColor>(0xE37E2F));
        Canvas->FillRect(strip);
    }
    // Separators get just a line near their top and return before any text is drawn.
    if (item->IsLine())
    {
        Canvas->Pen()->SetColor(static_cast<TColor>(0xDCDCDC));
        Canvas->MoveTo(R.left + 8, R.top + 4);
        Canvas->LineTo(R.right - 4, R.top + 4);
        return;
    }
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Font()->SetColor(!item->Enabled() ? clGrayText : Selected ? clWhite : clBlack);
    AnsiString caption = item->Caption(), right = ShortCutToText(item->ShortCut());
    // A tab in the caption overrides the shortcut text: "&Open\tEnter" is drawn as "&Open" with
    // "Enter" on the right, although its shortcut is scNone.
    if (size_t tab = caption.find('\t'); tab != AnsiString::npos)
    {
        right = caption.substr(tab + 1);
        caption = caption.substr(0, tab);
    }
    TRect text = R;
    if (top)
    {
        Canvas->DrawText(caption, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return;
    }
    // The check column runs from 8 to 24 pixels past the left edge, and the caption starts at 28
    // so the two never overlap. Radio items are marked "o" and others "v".
    if (item->Checked())
    {
        TRect mark = Rect(R.left + 8, R.top, R.left + 24, R.bottom);
        Canvas->DrawText(item->RadioItem() ? "o" : "v", mark,
                         DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    text.left += 28;
    Canvas->DrawText(caption, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // The right-hand text is inset 8 pixels from the item's right edge.
    text.right -= 8;
    Canvas->DrawText(right, text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}

void TDemoForm::BuildMenus()
{
    Menu = new TMainMenu(this);
    Menu->SetOwnerDraw(true);
    auto draw = [this](TObject *Sender, TCanvas *Canvas, TRect R, bool Selected) {
        DrawMenuItem(Sender, Canvas, R, Selected);
    };
    // Both lambdas are copied into each item that uses them, so they outlive this function. They
    // capture only this.
    auto report = [this](TObject *Sender) {
        Report("Menu: " + static_cast<TMenuItem *>(Sender)->Caption());
    };
    auto *file = NewItem(this, "&File");
    auto *view = NewItem(this, "&View");
    for (TMenuItem *top : {file, view})
        Menu->Items()->Add(top);
    file->Add(NewItem(this, "&Open\tEnter", scNone, report));
    file->Add(NewItem(this, "&Copy", ShortCut('C', TShiftState{ssAlt}), report));
    file->Add(NewItem(this, "&Tree...", ShortCut(VK_F10, {}), report));
    file->Add(NewLine(this));
    file->Add(
        NewItem(this, "E&xit", ShortCut('X', TShiftState{ssAlt}), [this](TObject *) { Close(); }));
    for (const char *caption : {"L&ist", "Lar&ge Icons"})
    {
        auto *item = NewItem(this, caption);
        item->SetRadioItem(true);
        item->SetGroupIndex(1);
        // Each view item checks itself on click and then reports like the other items.
        item->OnClick = [item, report](TObject *Sender) {
            item->SetChecked(true);
            report(Sender);
        };
        view->Add(item);
    }
    view->Items(0)->SetChecked(true);
    // std::function lets the lambda call itself. Its reference captures are used only inside this
    // function, so they stay valid; it gives each item and all of its submenus the same draw
    // handler.
    std::function<void(TMenuItem *)> ownerDraw = [&](TMenuItem *item) {
        item->OnDrawItem = draw;
        for (int i = 0; i < item->Count(); ++i)
            ownerDraw(item->Items(i));
    };
    ownerDraw(file);
    ownerDraw(view);
    SetMenu(Menu);

    ViewMenu = new TPopupMenu(this);
    ViewMenu->SetOwnerDraw(true);
    // The "-" entry is drawn as a separator when IsLine reports it.
    for (const char *caption : {"&List", "&Icons", "-", "&Details"})
    {
        auto *item = NewItem(this, caption, scNone, report);
        item->OnDrawItem = draw;
        ViewMenu->Items()->Add(item);
    }
}

void TDemoForm::BuildToolBar()
{
    auto *bar = Make<TToolBar>(this, 0, 0, 0, 30);
    bar->SetFlat(true);
    bar->SetShowCaptions(true);
    bar->SetList(true);
    bar->SetButtonHeight(24);
    bar->SetAutoSize(true);
    bar->SetShowHint(true);
    // Index 2 becomes a separator. Each hint is built as "Back|The Back command", which the
    // separator gets too with an empty name.
    const char *captions[] = {"Back", "Up", "", "Views"};
    for (int i = 0; i < 4; ++i)
    {
        auto *button = Make<TToolButton>(bar, 0, 0, 0, 0);
        button->SetCaption(captions[i]);
        button->SetHint(AnsiString(captions[i]) + "|The " + captions[i] + " command");
        if (i == 2)
            button->SetStyle(tbsSeparator);
        if (i == 3)
        {
            button->SetStyle(tbsDropDown);
            button->SetDropdownMenu(ViewMenu);
        }
        button->OnClick = [this, button](TObject *) { Report("Tool button " + button->Caption()); };
    }
    // ColorToRGB turns the system colour clBtnFace into real channel values. Integer division
    // stops the darkening once a channel falls to 124: 240 becomes 239 after one step, but 124 * 8
    // / 1000 is 0.
    bar->OnAdvancedCustomDraw = [bar](TToolBar *, const TRect &R, TCustomDrawStage, bool &) {
        // The bar's gradient: from row 14 down, each pair of rows a little darker.
        TColor base = ColorToRGB(clBtnFace);
        int r = GetRValue(base), g = GetGValue(base), b = GetBValue(base);
        TCanvas *c = bar->Canvas();
        c->Brush()->SetColor(base);
        c->FillRect(R);
        for (int y = 14; y < R.bottom; y += 2)
        {
            r -= r * 8 / 1000;
            g -= g * 8 / 1000;
            b -= b * 8 / 1000;
            c->Pen()->SetColor(static_cast<TColor>(RGB(r, g, b)));
            for (int row : {y, y + 1})
            {
                c->MoveTo(R.left, row);
                c->LineTo(R.right, row);
            }
        }
    };
}

void TDemoForm::BuildFilesPage(TTabSheet *Sheet)
{
    // In owner-data mode the list holds no rows. OnData fills each row from its index when it is
    // needed: row 42 shows "file000042.txt" and size 1554 (42 * 37).
    auto *files = Make<TListView>(Sheet, 0, 0, 0, 0);
    files->SetAlign(alClient);
    files->SetOwnerData(true);
    files->SetRowSelect(true);
    files->SetGridLines(true);
    files->SetReadOnly(true);
    files->AddColumn("Name", 200);
    files->AddColumn("Size", 90)->SetAlignment(taRightJustify);
    files->OnData = [](TObject *, TListItem *Item) {
        Item->SetCaption(Format("file%06d.txt", Item->Index()));
        Item->SubItems()->Add(IntToStr(Item->Index() * 37));
    };
    // Rows 0, 10, 20 and so on are drawn in blue.
    files->OnCustomDrawItem = [files](TListView *, TListItem *Item, TCustomDrawState, bool &) {
        if (Item->Index() % 10 == 0)
            files->Canvas()->Font()->SetColor(clBlue);
    };
    files->OnChange = [this](TObject *, TListItem *Item, TItemChange) {
        Report("Row " + IntToStr(Item->Index()));
    };
    // Sets 100,000 rows at once without creating an item for each.
    files->Items()->SetCount(100000);
    files->SetPopupMenu(ViewMenu);
}

void TDemoForm::OkClick(TObject *)
{
    // In the starting state OK reports "OK: *.txt, All files, hidden no, sorted by name".
    const char *sort = SortRadio[0]->Checked()   ? "name"
                       : SortRadio[1]->Checked() ? "extension"
                                                 : "size";
    Report(Format("OK: %s, %s, hidden %s, sorted by %s", NameEdit->Text().c_str(),
                  KindCombo->Text().c_str(), HiddenCheck->Checked() ? "yes" : "no", sort));
}

TDemoForm *DemoForm = nullptr;

} // namespace

// Any std::exception thrown during start-up or the message loop is shown by the Application, and
// WinMain returns 0 in every case.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    try
    {
        Application->Initialize();
        Application->SetTitle("Framework demo");
        Application->CreateForm(DemoForm);
        Application->Run();
    }
    catch (const std::exception &E)
    {
        Application->ShowException(E);
    }
    return 0;
}
