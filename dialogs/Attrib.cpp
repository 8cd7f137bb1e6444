/*
 * Implements the attributes and time dialog and its masked date and time fields. DateKeyPress and
 * TimeKeyPress hold the typing rules as plain functions on a text and a caret.
 * TMaskedDateEdit::WndProc feeds each typed character through them and writes the text and caret
 * back. DateTimeToFileTime turns the two fields into a UTC FILETIME and is the only validity
 * check. OK, All and the End key all close through CloseChecked, which runs that check only when
 * Change Date/Time is checked.
 */
#include "dialogs/Attrib.h"

#include "controls/Xpbutton.h"
#include "controls/Xpcheckbox.h"
#include "controls/Xpgroupbox.h"
#include "framework/StdCtrls.h"
#include "services/Fileutil.h"
#include "services/Localtime.h"

TfAttrib *fAttrib = nullptr;

namespace
{

// Full lengths including separators: the date's dashes sit at 4 and 7, the time's colon at 2.
constexpr int DateLength = 10; // yyyy-mm-dd
constexpr int TimeLength = 5;  // hh:mm
// Backspace arrives as this character in WM_CHAR.
constexpr char Backspace = 8;
constexpr char CopyKey = 3; // Ctrl+C: copying leaves the text alone

bool IsDigit(char Key)
{
    return Key >= '0' && Key <= '9';
}

// Overwrites the digit at Caret and moves past it (and past a separator that follows).
void Overwrite(AnsiString &Text, int &Caret, char Key, int SkipAfter1, int SkipAfter2)
{
    // When the digit written sits just before a separator, the caret steps over it; in a date,
    // typing at 3 leaves the caret at 5, past the dash at 4.
    int at = Caret;
    Text[at] = Key;
    Caret = at + 1;
    if (at == SkipAfter1 || at == SkipAfter2)
        ++Caret;
}

// Count characters of Text from From (counted from 0) as a number, or Default when they are
// not all digits or the text is too short.
int Field(const AnsiString &Text, std::size_t From, std::size_t Count, int Default)
{
    // A text that is too short gives Default; a 7-character date yields day 1, since the day needs
    // characters 8 and 9.
    if (Text.size() < From + Count)
        return Default;
    int value = 0;
    for (std::size_t i = From; i < From + Count; ++i)
    {
        if (!IsDigit(Text[i]))
            return Default;
        value = value * 10 + (Text[i] - '0');
    }
    return value;
}

// Month must already be 1 to 12, as it indexes the table directly; by the leap rule 2000 is a leap
// year and 1900 is not.
int DaysInMonth(int Year, int Month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
    return Month == 2 && leap ? 29 : days[Month - 1];
}

} // namespace

// --- Masked typing ----------------------------------------------------------------------------

void DateKeyPress(AnsiString &Text, int &Caret, char Key)
{
    // Backspace only moves the caret back; the digit stays, so the text never gets shorter.
    if (Key == Backspace)
    {
        if (Caret > 0)
            --Caret;
        return;
    }
    if (!IsDigit(Key))
        return;
    const int length = static_cast<int>(Text.size());
    // Typing on a dash or past the end is ignored; the user has to move the caret onto a digit.
    if (Caret < 0 || Caret == 4 || Caret == 7 || Caret >= DateLength || Caret >= length)
        return;
    // A month's first digit must be 0 or 1 and a day's 0 to 3; whole values like 19 are refused
    // only in DateTimeToFileTime.
    if ((Caret == 5 && Key >= '2') || (Caret == 8 && Key >= '4'))
        return;
    Overwrite(Text, Caret, Key, 3, 6);
}

void TimeKeyPress(AnsiString &Text, int &Caret, char Key)
{
    if (Key == Backspace)
    {
        if (Caret > 0)
            --Caret;
        return;
    }
    if (!IsDigit(Key))
        return;
    const int length = static_cast<int>(Text.size());
    if (Caret < 0 || Caret == 2 || Caret >= TimeLength || Caret >= length)
        return;
    // An hour's first digit must be 0 to 2 and a minute's 0 to 5; an hour such as 29 passes typing
    // and is refused later.
    if ((Caret == 0 && Key > '2') || (Caret == 3 && Key >= '6'))
        return;
    // Position 1 is the only digit with a separator after it, so both skip arguments name it.
    Overwrite(Text, Caret, Key, 1, 1);
}

std::optional<FILETIME> DateTimeToFileTime(const AnsiString &Date, const AnsiString &Time)
{
    SYSTEMTIME local{};
    // Each part is read at its fixed place; "20x5-02-30" reads year 2000, month 2, day 30, and is
    // then refused because February 2000 has 29 days.
    int year = Field(Date, 0, 4, 2000), month = Field(Date, 5, 2, 1), day = Field(Date, 8, 2, 1);
    int hour = Field(Time, 0, 2, 0), minute = Field(Time, 3, 2, 0);
    // Years before 1601 are refused because FILETIME cannot hold them; the month is checked before
    // DaysInMonth, which needs 1 to 12.
    if (year < 1601 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour > 23 || minute > 59)
        return std::nullopt;
    local.wYear = static_cast<WORD>(year);
    local.wMonth = static_cast<WORD>(month);
    local.wDay = static_cast<WORD>(day);
    local.wHour = static_cast<WORD>(hour);
    local.wMinute = static_cast<WORD>(minute);
    // Back by the offset of the date typed, as the field showed it (Fileutil::GetTimeFormatA).
    FILETIME utc;
    if (!Localtime::LocalToUtc(local, utc))
        return std::nullopt;
    return utc;
}

// --- TMaskedDateEdit --------------------------------------------------------------------------

TMaskedDateEdit::TMaskedDateEdit(TComponent *AOwner, TMaskKind Kind) : TXPEdit(AOwner), FKind(Kind)
{
    SetAutoSelect(false);
    // MaxLength caps the text at the mask length.
    SetMaxLength(Kind == mkDate ? DateLength : TimeLength);
}

void TMaskedDateEdit::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case WM_CHAR: {
        // The character is handled here in full and never reaches the base edit, except for
        // Ctrl+C.
        char key = static_cast<char>(Message.WParam);
        // Ctrl+C goes on to the base handler, so copying still works.
        if (key == CopyKey)
            break;
        AnsiString text = Text();
        int caret = SelStart();
        if (FKind == mkDate)
            DateKeyPress(text, caret, key);
        else
            TimeKeyPress(text, caret, key);
        if (text != Text())
            SetText(text);
        // EM_SETSEL with equal start and end places the caret with nothing selected.
        SendMessageA(Handle(), EM_SETSEL, static_cast<WPARAM>(caret), caret);
        Message.Result = 0;
        return;
    }
    case WM_KEYDOWN:
        // Delete would shorten the text.
        if (Message.WParam == VK_DELETE)
        {
            Message.Result = 0;
            return;
        }
        break;
    // These would remove or replace characters, so they are swallowed.
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
        Message.Result = 0;
        return;
    }
    TXPEdit::WndProc(Message);
}

// --- TfAttrib ---------------------------------------------------------------------------------

TfAttrib::TfAttrib(TComponent *AOwner) : TForm(AOwner)
{
    SetCaption("Attributes/Time");
    SetBorderStyle(bsDialog);
    SetClientSize(300, 214);
    // KeyPreview lets FormKeyDown see End before the focused control does.
    SetKeyPreview(true);

    FileName = PlaceFixedLabel(this, this, 10, 10, 280, 13);
    FileName->SetShowAccelChar(false); // a file name may hold '&'

    XPGroupBox1 = PlaceControl<TXPGroupBox>(this, this, 10, 32, 130, 112);
    XPGroupBox1->SetCaption("Attributes");
    // A table of member pointers builds the four check boxes in one loop, 22 pixels apart: tops
    // 20, 42, 64 and 86.
    const struct
    {
        TXPCheckBox *TfAttrib::*Box;
        const char *Caption;
    } boxes[] = {{&TfAttrib::Archive, " &Archive"},
                 {&TfAttrib::Readonly, " &Readonly"},
                 {&TfAttrib::Hidden, " &Hidden"},
                 {&TfAttrib::System, " &System"}};
    int top = 20;
    for (auto &box : boxes)
    {
        this->*box.Box = PlaceControl<TXPCheckBox>(XPGroupBox1, this, 12, top, 108, 17);
        (this->*box.Box)->SetCaption(box.Caption);
        top += 22;
    }

    XPGroupBox2 = PlaceControl<TXPGroupBox>(this, this, 150, 32, 140, 112);
    XPGroupBox2->SetCaption("Time");
    ApplyDateTime = PlaceControl<TXPCheckBox>(XPGroupBox2, this, 10, 20, 124, 17);
    ApplyDateTime->SetCaption(" Chan&ge Date/Time");
    ApplyDateTime->OnClick = [this](TObject *Sender) { ApplyDateTimeClick(Sender); };

    Label1 = PlaceControl<TLabel>(XPGroupBox2, this, 10, 52, 40, 13);
    Label1->SetCaption("&Date :");
    Date = new TMaskedDateEdit(this, mkDate);
    Date->SetBounds(52, 48, 78, 21);
    Date->SetParent(XPGroupBox2);
    Date->SetBorderColor(12164479);
    // Disabled until Change Date/Time is checked; ApplyDateTimeClick switches it.
    Date->SetEnabled(false);
    Label1->SetFocusControl(Date);

    Label2 = PlaceControl<TLabel>(XPGroupBox2, this, 10, 82, 40, 13);
    Label2->SetCaption("&Time :");
    Time = new TMaskedDateEdit(this, mkTime);
    Time->SetBounds(52, 78, 78, 21);
    Time->SetParent(XPGroupBox2);
    Time->SetBorderColor(12164479);
    Time->SetEnabled(false);
    Label2->SetFocusControl(Time);

    Recurse = PlaceControl<TXPCheckBox>(this, this, 10, 152, 200, 17);
    Recurse->SetCaption("Re&curse Subfolders");

    // OK and All close only after the date check, so they set the result themselves.
    Ok = PlaceControl<TXPButton>(this, this, 54, 180, 75, 25);
    Ok->SetCaption("OK");
    Ok->SetDefault(true);
    Ok->OnClick = [this](TObject *Sender) { OkClick(Sender); };
    All = PlaceControl<TXPButton>(this, this, 134, 180, 75, 25);
    All->SetCaption("All");
    All->OnClick = [this](TObject *Sender) { AllClick(Sender); };
    Cancel = PlaceControl<TXPButton>(this, this, 214, 180, 75, 25);
    Cancel->SetCaption("Cancel");
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrCancel);

    OnKeyDown = [this](TObject *Sender, WORD &Key, TShiftState Shift) {
        FormKeyDown(Sender, Key, Shift);
    };
    // Full-length starting texts, so the masks always have characters to overwrite.
    Date->SetText("2000-01-01");
    Time->SetText("00:00");
    SetActiveControl(Ok);
}

DWORD TfAttrib::GetAttributes() const
{
    DWORD bits = 0;
    if (Archive->Checked())
        bits |= FILE_ATTRIBUTE_ARCHIVE;
    if (Readonly->Checked())
        bits |= FILE_ATTRIBUTE_READONLY;
    if (Hidden->Checked())
        bits |= FILE_ATTRIBUTE_HIDDEN;
    if (System->Checked())
        bits |= FILE_ATTRIBUTE_SYSTEM;
    return bits;
}

void TfAttrib::SetAttributes(DWORD Attributes)
{
    // Each box follows its own bit; a nonzero masked value means checked.
    Archive->SetChecked(Attributes & FILE_ATTRIBUTE_ARCHIVE);
    Readonly->SetChecked(Attributes & FILE_ATTRIBUTE_READONLY);
    Hidden->SetChecked(Attributes & FILE_ATTRIBUTE_HIDDEN);
    System->SetChecked(Attributes & FILE_ATTRIBUTE_SYSTEM);
}

std::optional<FILETIME> TfAttrib::GetFileTime() const
{
    return DateTimeToFileTime(Date->Text(), Time->Text());
}

void TfAttrib::SetFileTime(const FILETIME &Value)
{
    AnsiString date = Fileutil::GetTimeFormatA(Value, Fileutil::tfDate);
    AnsiString time = Fileutil::GetTimeFormatA(Value, Fileutil::tfTime);
    // A time that cannot be shown still leaves the fields their full length.
    Date->SetText(date.size() == DateLength ? date : AnsiString("2000-01-01"));
    Time->SetText(time.size() == TimeLength ? time : AnsiString("00:00"));
}

void TfAttrib::ApplyDateTimeClick(TObject *)
{
    // Attributes and time are edited in turn: checking Change Date/Time disables the boxes and
    // enables the two fields.
    bool dates = ApplyDateTime->Checked();
    for (TXPCheckBox *box : {Archive, Readonly, Hidden, System})
        box->SetEnabled(!dates);
    Date->SetEnabled(dates);
    Time->SetEnabled(dates);
}

void TfAttrib::CloseChecked(TModalResult Result)
{
    // The date is checked only when it is to be applied, so an invalid but disabled date never
    // blocks closing.
    if (ApplyDateTime->Checked() && !GetFileTime())
    {
        ShowMessage("Invalid Date/Time");
        // CanFocus guards against focusing a field that cannot take focus.
        if (Date->CanFocus())
            Date->SetFocus();
        return;
    }
    SetModalResult(Result);
}

void TfAttrib::OkClick(TObject *)
{
    CloseChecked(mrOk);
}

void TfAttrib::AllClick(TObject *)
{
    CloseChecked(mrAll);
}

void TfAttrib::FormKeyDown(TObject *, WORD &Key, TShiftState)
{
    // Only End closes the dialog; any other key goes on as usual.
    if (Key != VK_END)
        return;
    HWND focus = GetFocus();
    // Inside the date or time field, End keeps its caret meaning and the dialog stays open.
    if (focus && (focus == Date->Handle() || focus == Time->Handle()))
        return;
    // Key is set to 0 so the focused control does not also act on End.
    Key = 0;
    CloseChecked(mrAll);
}
