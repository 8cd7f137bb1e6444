// A small form built only from the class-library layer: edit, combo box, buttons, check and
// radio boxes, panels, a label with an accelerator, speed buttons, a bevel, a shape and a
// custom-painted control. It answers the keyboard as a dialog does (Tab, arrows, Enter, Esc,
// Alt+letter) and reports what happened in its status panel.
#include "framework/Buttons.h"
#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/StdCtrls.h"
#include "framework/SysUtils.h"

#include <algorithm>
#include <windows.h>

namespace
{

// A gauge painted into an off-screen bitmap and copied in one block transfer.
class TDemoGauge : public TCustomControl
{
  public:
    explicit TDemoGauge(TComponent *AOwner) : TCustomControl(AOwner) { ControlStyle << csOpaque; }
    int Position() const { return FPosition; }
    void SetPosition(int Value)
    {
        Value = std::max(0, std::min(Value, 100));
        if (Value == FPosition)
            return;
        FPosition = Value;
        Invalidate();
    }

  protected:
    void Paint() override
    {
        int w = ClientWidth(), h = ClientHeight();
        FBuffer.SetSize(w, h);
        TCanvas *c = FBuffer.Canvas();
        c->Brush()->SetColor(clWhite);
        c->FillRect(Rect(0, 0, w, h));
        int filled = w * FPosition / 100;
        for (int x = 0; x < filled; ++x)
        {
            int shade = 120 + 100 * x / std::max(w, 1);
            c->Pen()->SetColor(static_cast<TColor>(RGB(0, shade / 2, shade)));
            c->MoveTo(x, 0);
            c->LineTo(x, h);
        }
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
    template <class T> T *Make(TWinControl *Parent, int L, int T_, int W, int H)
    {
        auto *c = new T(this);
        c->SetBounds(L, T_, W, H);
        c->SetParent(Parent);
        return c;
    }
    void Report(const AnsiString &Text) { Status->SetCaption("  " + Text); }
    void OkClick(TObject *Sender);

    TPanel *Header = nullptr;
    TPanel *Status = nullptr;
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
    SetBorderStyle(bsDialog);
    SetClientSize(440, 330);
    SetPosition(poScreenCenter);
    SetKeyPreview(true);

    Header = Make<TPanel>(this, 0, 0, 0, 34);
    Header->SetAlign(alTop);
    Header->SetCaption("Find files");
    Header->SetColor(clNavy);
    Header->Font()->SetColor(clWhite);
    Header->Font()->SetStyle(TFontStyles{fsBold});
    Header->SetBevelOuter(bvNone);

    Status = Make<TPanel>(this, 0, 0, 0, 22);
    Status->SetAlign(alBottom);
    Status->SetBevelOuter(bvLowered);
    Status->SetAlignment(taLeftJustify);

    auto *nameLabel = Make<TLabel>(this, 12, 50, 0, 0);
    nameLabel->SetCaption("&Name:");
    NameEdit = Make<TEdit>(this, 80, 46, 200, 21);
    NameEdit->SetText("*.txt");
    NameEdit->SetHint("Names to look for|Wildcards * and ? are allowed");
    NameEdit->SetShowHint(true);
    nameLabel->SetFocusControl(NameEdit);
    NameEdit->OnChange = [this](TObject *) { Report("Name: " + NameEdit->Text()); };

    auto *kindLabel = Make<TLabel>(this, 12, 80, 0, 0);
    kindLabel->SetCaption("&Kind:");
    KindCombo = Make<TComboBox>(this, 80, 76, 200, 21);
    KindCombo->SetStyle(csDropDownList);
    for (const char *kind : {"All files", "Documents", "Pictures", "Programs"})
        KindCombo->Items()->Add(kind);
    KindCombo->SetItemIndex(0);
    kindLabel->SetFocusControl(KindCombo);
    KindCombo->OnChange = [this](TObject *) { Report("Kind: " + KindCombo->Text()); };

    HiddenCheck = Make<TCheckBox>(this, 12, 112, 130, 17);
    HiddenCheck->SetCaption("&Hidden files");
    SystemCheck = Make<TCheckBox>(this, 12, 134, 130, 17);
    SystemCheck->SetCaption("S&ystem files");
    SystemCheck->SetChecked(true);
    for (TCheckBox *check : {HiddenCheck, SystemCheck})
        check->OnClick = [this, check](TObject *) {
            Report(check->Caption() + (check->Checked() ? " on" : " off"));
        };

    auto *sortBox = Make<TGroupBox>(this, 150, 104, 130, 86);
    sortBox->SetCaption("&Sort by");
    const char *sorts[] = {"N&ame", "&Extension", "Si&ze"};
    for (int i = 0; i < 3; ++i)
    {
        SortRadio[i] = Make<TRadioButton>(sortBox, 10, 18 + 21 * i, 110, 17);
        SortRadio[i]->SetCaption(sorts[i]);
        TRadioButton *radio = SortRadio[i];
        radio->OnClick = [this, radio](TObject *) { Report("Sort: " + radio->Caption()); };
    }
    SortRadio[0]->SetChecked(true);

    auto *bevel = Make<TBevel>(this, 12, 200, 416, 2);
    bevel->SetShape(bsTopLine);

    Gauge = Make<TDemoGauge>(this, 12, 212, 268, 22);
    Gauge->OnMouseDown = [this](TObject *, TMouseButton, TShiftState, int X, int) {
        Gauge->SetPosition(X * 100 / std::max(Gauge->Width(), 1));
        Report("Gauge " + IntToStr(Gauge->Position()) + " %");
    };

    Light = Make<TShape>(this, 296, 212, 22, 22);
    Light->SetShape(stCircle);
    Light->Brush()->SetColor(clLime);
    Light->Pen()->SetColor(clGreen);

    const char *modes[] = {"L", "I", "D"};
    for (int i = 0; i < 3; ++i)
    {
        auto *speed = Make<TSpeedButton>(this, 296 + 26 * i, 46, 24, 22);
        speed->SetCaption(modes[i]);
        speed->SetGroupIndex(1);
        speed->SetFlat(true);
        speed->SetDown(i == 0);
        speed->OnClick = [this, speed](TObject *) { Report("View " + speed->Caption()); };
    }

    auto *ok = Make<TButton>(this, 352, 250, 75, 25);
    ok->SetCaption("OK");
    ok->SetDefault(true);
    ok->OnClick = [this](TObject *Sender) { OkClick(Sender); };
    auto *cancel = Make<TButton>(this, 352, 280, 75, 25);
    cancel->SetCaption("Cancel");
    cancel->SetCancel(true);
    cancel->OnClick = [this](TObject *) { Close(); };
    auto *more = Make<TButton>(this, 352, 76, 75, 25);
    more->SetCaption("&More");
    more->OnClick = [this](TObject *) {
        Gauge->SetPosition(Gauge->Position() + 10);
        Light->Brush()->SetColor(Gauge->Position() >= 100 ? clRed : clLime);
        Report("More: " + IntToStr(Gauge->Position()) + " %");
    };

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

void TDemoForm::OkClick(TObject *)
{
    const char *sort = SortRadio[0]->Checked()   ? "name"
                       : SortRadio[1]->Checked() ? "extension"
                                                 : "size";
    Report(Format("OK: %s, %s, hidden %s, sorted by %s", NameEdit->Text().c_str(),
                  KindCombo->Text().c_str(), HiddenCheck->Checked() ? "yes" : "no", sort));
}

TDemoForm *DemoForm = nullptr;

} // namespace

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
