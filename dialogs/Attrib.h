// TfAttrib: the attributes and time dialog. Four attribute check boxes, or (with "Change
// Date/Time") a date and a time field with masked typing; OK applies to this item, All to every
// remaining one, and Recurse to the files below a folder. The main window fills it, shows it
// and applies the answer (Attribapply.h).
//
// The date field holds "yyyy-mm-dd" (10 characters), the time field "hh:mm" (5): both always
// keep their full length. Typing overwrites one digit at a time and skips the separators;
// Backspace only moves the caret left; Delete, cut, paste, clear and undo do nothing; the
// caret never writes past the text. A date or time that is not a real calendar value (month
// 19, day 31 in April, hour 29) is refused on OK and All: the dialog stays open, so nothing
// undefined reaches a file.
#pragma once

#include "controls/Xpedit.h"
#include "framework/Forms.h"

#include <windows.h>
#include <optional>

class TLabel;
class TXPButton;
class TXPCheckBox;
class TXPGroupBox;

// --- Masked typing, without a window ----------------------------------------------------------

// One key typed at Caret (counted from 0) into a date or time text: Text and Caret are updated
// as the field shows them. Keys other than digits and Backspace change nothing.
void DateKeyPress(AnsiString &Text, int &Caret, char Key);
void TimeKeyPress(AnsiString &Text, int &Caret, char Key);

// The UTC file time of a local date "yyyy-mm-dd" and time "hh:mm". A part that is not a number
// takes its default (year 2000, month 1, day 1, hour 0, minute 0); nothing when the result is
// not a real date and time.
std::optional<FILETIME> DateTimeToFileTime(const AnsiString &Date, const AnsiString &Time);

// --- The masked field -------------------------------------------------------------------------

enum TMaskKind
{
    mkDate,
    mkTime
};

// An edit whose text keeps its mask: every character goes through DateKeyPress or
// TimeKeyPress, and the edit operations that could shorten or garble the text are refused.
class TMaskedDateEdit : public TXPEdit
{
  public:
    TMaskedDateEdit(TComponent *AOwner, TMaskKind Kind);

  protected:
    void WndProc(TMessage &Message) override;

  private:
    TMaskKind FKind;
};

// --- TfAttrib ---------------------------------------------------------------------------------

class TfAttrib : public TForm
{
  public:
    explicit TfAttrib(TComponent *AOwner);

    TXPButton *Ok = nullptr;     // default, modal result 1 (after the date check)
    TXPButton *Cancel = nullptr; // cancel, modal result 2
    TXPButton *All = nullptr;    // modal result 8 (after the date check)
    TXPGroupBox *XPGroupBox1 = nullptr;
    TXPCheckBox *Archive = nullptr;
    TXPCheckBox *Readonly = nullptr;
    TXPCheckBox *Hidden = nullptr;
    TXPCheckBox *System = nullptr;
    TXPGroupBox *XPGroupBox2 = nullptr;
    TXPCheckBox *ApplyDateTime = nullptr;
    TLabel *Label1 = nullptr;
    TMaskedDateEdit *Date = nullptr;
    TLabel *Label2 = nullptr;
    TMaskedDateEdit *Time = nullptr;
    TLabel *FileName = nullptr; // the item's name, set by the caller
    TXPCheckBox *Recurse = nullptr;

    // The four boxes as Win32 attribute bits (archive 0x20, read-only 1, hidden 2, system 4);
    // SetAttributes ignores every other bit.
    DWORD GetAttributes() const;
    void SetAttributes(DWORD Attributes);
    // The fields as a UTC file time; nothing when they do not hold a real date and time.
    std::optional<FILETIME> GetFileTime() const;
    // Fills the fields with a UTC file time shown in local time.
    void SetFileTime(const FILETIME &Time);

    void ApplyDateTimeClick(TObject *Sender);
    void OkClick(TObject *Sender);
    void AllClick(TObject *Sender);
    // End closes the dialog like All, except inside the date and time fields, where it only
    // moves the caret.
    void FormKeyDown(TObject *Sender, WORD &Key, TShiftState Shift);

  private:
    // Closes with Result unless the date and time are to be applied and are not valid.
    void CloseChecked(TModalResult Result);
};

// The dialog while the main window has it up.
extern TfAttrib *fAttrib;
