// The rules by which the rename dialogs turn old file names into new ones, as plain functions
// with no window: the one-name rename box (TfRename) and the six actions of the advanced rename
// dialog (TfARename) with ComputeNames, which fills a whole list of new names.
//
// Names here are bare file names (no folder). A name's extension is the text after its last
// dot; a name without a dot has none.
#pragma once

#include "framework/Types.h"

#include <cstdint>
#include <optional>

class TStrings;

// --- The one-name rename box ------------------------------------------------------------------

// The text the box starts with: the whole old name when the extension is to be changed too,
// else the old name cut at its last dot ("archive.tar.gz" -> "archive.tar").
AnsiString RenameEditText(const AnsiString &OldName, bool ChangeExtension);

// The new name for the edited text: the text itself when the extension is changed too, else the
// text followed by the old name's extension with its dot (nothing when it has none).
AnsiString RenameNewName(const AnsiString &EditText, const AnsiString &OldName,
                         bool ChangeExtension);

// The edited text after the "Change Extension" box was toggled: checking appends the old
// extension with its dot, unchecking cuts the text at its last dot.
AnsiString ToggleExtensionText(const AnsiString &EditText, const AnsiString &OldName,
                               bool ChangeExtension);

// --- The advanced rename actions --------------------------------------------------------------

enum TRenameAction
{
    raHead,
    raTail,
    raCount,
    raCut,
    raChangeExtension,
    raReplace
};

// The six actions in the order of the dialog's Action list.
constexpr const char *RenameActionNames[] = {"Head",   "Tail", "Count", "Cut", "Change Extension",
                                             "Replace"};

// What the advanced rename dialog's controls hold.
struct TRenameRule
{
    TRenameAction Action = raHead;
    bool ChangeName = true; // the action works on the name part; false: on the extension
    AnsiString Text;        // Head and Tail text, cut range, new extension
    // Count: the counter starts at Start for the first entry and grows by Step per entry; both
    // lie in 1..2147483647 (the spin edits' range). The counter is 64-bit, so it never wraps
    // however far it grows.
    std::int64_t Start = 1;
    std::int64_t Step = 1;
    int Digits = 1;          // 1..10: the number is zero-padded to at least this many digits
    bool CountAtHead = true; // the number goes before the part; false: after it
    AnsiString Find;         // Replace: every occurrence, letter case ignored
    AnsiString Replacement;
};

constexpr std::int64_t MaxCounterValue = 2147483647;
constexpr int MaxCountDigits = 10;

// Part with the characters that a cut range names removed, or nothing when the
// range is not valid for this part. Positions count from 1.
// - "n-": the last n characters go ("3-" on 12345678 gives 12345); blanks may surround n and
//   follow the dash, nothing else may. n may not exceed the part's length.
// - "a~b": characters a to b inclusive go; an empty a means 1, an empty b the part's length
//   ("~4" gives 5678, "2~4" 15678, "3~" 12). 1 <= a <= b <= length.
std::optional<AnsiString> CutPart(const AnsiString &Part, const AnsiString &Range);

// The new name of one old name by Rule, Counter being the count for this entry (Count only);
// nothing when the rule cannot be applied to it (a cut that does not fit, say).
// The result is "base.extension", with the dot even when the extension is empty, except that
// Replace with an empty Find text leaves the name exactly as it was.
std::optional<AnsiString> ApplyRenameRule(const AnsiString &OldName, const TRenameRule &Rule,
                                          std::int64_t Counter);

// Fills NewNames[i] for every i from StartIndex to the end of OldNames (NewNames is as long as
// OldNames). Returns -1 when every entry got its name; otherwise the index of the first entry
// the rule could not be applied to (or StartIndex for a rule whose count settings are out of
// range). On failure every entry from StartIndex on is emptied, so that names from an earlier
// run can never be taken for the result of this one.
int ComputeNames(const TStrings *OldNames, TStrings *NewNames, int StartIndex,
                 const TRenameRule &Rule);

// True when every entry of NewNames from StartIndex on is non-empty.
bool AllNamesFilled(const TStrings *NewNames, int StartIndex);
