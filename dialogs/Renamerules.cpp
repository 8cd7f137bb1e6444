/*
 * Implements the rename rules as pure string functions. The one-name box functions share
 * CutAtLastDot with Fileutil's last-dot extension, so the box's starting text and the new name
 * built from it split a name at the same dot. ApplyRenameRule splits a name with
 * Fileutil::SplitFileName, edits either the base or the extension through one reference, and joins
 * them again with a dot. CutPart parses the Cut action's range with WholeNumber and TrimBlanks.
 * ComputeNames runs ApplyRenameRule over a list with a 64-bit counter and empties the tail of the
 * list on the first failure.
 */
#include "dialogs/Renamerules.h"

#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "services/Fileutil.h"

namespace
{

// The text before the last dot; the whole text without one.
AnsiString CutAtLastDot(const AnsiString &Text)
{
    // rfind gives the last dot: "a.b.c" keeps "a.b"; a name that starts with its only dot,
    // ".profile", gives the empty string.
    std::size_t dot = Text.rfind('.');
    return dot == AnsiString::npos ? Text : Text.substr(0, dot);
}

// A whole number of decimal digits only (no sign, no blanks), small enough to be a position.
std::optional<int> WholeNumber(const AnsiString &Text)
{
    // At most nine digits keep the value below 1000000000, so the accumulation below cannot
    // overflow an int.
    if (Text.empty() || Text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (char c : Text)
    {
        if (c < '0' || c > '9')
            return std::nullopt;
        // "42" runs 0 -> 4 -> 42.
        value = value * 10 + (c - '0');
    }
    return value;
}

AnsiString TrimBlanks(const AnsiString &Text)
{
    // Only spaces count as blanks, not tabs; text of spaces only gives the empty string.
    std::size_t first = Text.find_first_not_of(' ');
    if (first == AnsiString::npos)
        return AnsiString();
    // The length runs from the first to the last non-blank: "  ab " has first 2 and last 3, giving
    // substr(2, 2) = "ab".
    return Text.substr(first, Text.find_last_not_of(' ') - first + 1);
}

} // namespace

AnsiString RenameEditText(const AnsiString &OldName, bool ChangeExtension)
{
    return ChangeExtension ? OldName : CutAtLastDot(OldName);
}

AnsiString RenameNewName(const AnsiString &EditText, const AnsiString &OldName,
                         bool ChangeExtension)
{
    // With the extension kept, the edit text "report" for the old name "report.txt" gets the old
    // name's extension added back.
    return ChangeExtension ? EditText : EditText + Fileutil::ExtractFileExtFromLastDot(OldName);
}

AnsiString ToggleExtensionText(const AnsiString &EditText, const AnsiString &OldName,
                               bool ChangeExtension)
{
    // Unchecking cuts the text itself at its last dot, not the old name, so whatever the user
    // typed after a dot goes.
    return ChangeExtension ? EditText + Fileutil::ExtractFileExtFromLastDot(OldName)
                           : CutAtLastDot(EditText);
}

std::optional<AnsiString> CutPart(const AnsiString &Part, const AnsiString &Range)
{
    const int length = static_cast<int>(Part.size());
    // The dash form is tried first, so a range holding both a dash and a tilde is read as "n-" and
    // then fails on its count.
    std::size_t dash = Range.find('-');
    if (dash != AnsiString::npos)
    {
        // The dash must come after the count, and only blanks may follow it: its position
        // (from 1) is at least the length of the trimmed range.
        int position = static_cast<int>(dash) + 1;
        // "3-" has its dash at position 2 and a trimmed length of 2, so it passes; "3-x" has
        // position 2 against length 3 and fails; "-" alone has position 1 and fails for want of a
        // count.
        if (position <= 1 || position < static_cast<int>(TrimBlanks(Range).size()))
            return std::nullopt;
        // A count of 0 is allowed and leaves the part whole; a count equal to the length leaves it
        // empty.
        std::optional<int> count = WholeNumber(TrimBlanks(Range.substr(0, dash)));
        if (!count || *count > length)
            return std::nullopt;
        // "3-" on "12345678": length 8 leaves substr(0, 5) = "12345".
        return Part.substr(0, length - *count);
    }
    // A range with neither a dash nor a tilde names nothing to cut.
    std::size_t tilde = Range.find('~');
    if (tilde == AnsiString::npos)
        return std::nullopt;
    AnsiString fromText = TrimBlanks(Range.substr(0, tilde));
    AnsiString toText = TrimBlanks(Range.substr(tilde + 1));
    // A lone "~" means 1 to the length and cuts the whole part; an empty part fails here, since
    // from 1 is above its length 0.
    std::optional<int> from = fromText.empty() ? std::optional<int>(1) : WholeNumber(fromText);
    std::optional<int> to = toText.empty() ? std::optional<int>(length) : WholeNumber(toText);
    if (!from || !to || *from < 1 || *from > length || *to > length || *from > *to)
        return std::nullopt;
    // "2~4" on "12345678" joins substr(0, 1) = "1" with substr(4) = "5678", giving "15678".
    return Part.substr(0, *from - 1) + Part.substr(*to);
}

std::optional<AnsiString> ApplyRenameRule(const AnsiString &OldName, const TRenameRule &Rule,
                                          std::int64_t Counter)
{
    AnsiString base, extension;
    Fileutil::SplitFileName(OldName, base, extension);
    // ChangeExtension ignores ChangeName; an empty Text leaves a name ending in a dot.
    if (Rule.Action == raChangeExtension)
        return base + "." + Rule.Text;
    // Replacing nothing must not change anything, not even add a dot to a name without one.
    if (Rule.Action == raReplace && Rule.Find.empty())
        return OldName;

    // Each case below edits base or extension through this reference, and the return rejoins both.
    AnsiString &part = Rule.ChangeName ? base : extension;
    switch (Rule.Action)
    {
    case raHead:
        part = Rule.Text + part;
        break;
    case raTail:
        part += Rule.Text;
        break;
    case raCount: {
        // The counter can exceed ten digits; padding below only ever lengthens the number, never
        // cuts it.
        AnsiString number = IntToStr(static_cast<int64_t>(Counter));
        // Digits 3 on the counter 7 gives "007"; "1234" stays as it is. The comparison keeps the
        // size_t subtraction positive.
        if (static_cast<int>(number.size()) < Rule.Digits)
            number.insert(0, Rule.Digits - number.size(), '0');
        part = Rule.CountAtHead ? number + part : part + number;
        break;
    }
    case raCut: {
        // One range that does not fit this name fails the whole name, which ComputeNames reports
        // by its index.
        std::optional<AnsiString> cut = CutPart(part, Rule.Text);
        if (!cut)
            return std::nullopt;
        part = *cut;
        break;
    }
    case raReplace:
        part = Fileutil::ReplaceString(part, Rule.Find, Rule.Replacement);
        break;
    // This action has already returned above; the case only keeps the switch complete.
    case raChangeExtension:
        break;
    }
    return base + "." + extension;
}

int ComputeNames(const TStrings *OldNames, TStrings *NewNames, int StartIndex,
                 const TRenameRule &Rule)
{
    // Clears up to the end of NewNames, not OldNames, and hands back the index it is given.
    auto fail = [&](int Index) {
        for (int i = StartIndex; i < NewNames->Count(); ++i)
            NewNames->SetStrings(i, AnsiString());
        return Index;
    };
    // Only Count checks its settings; the other actions never use the counter.
    if (Rule.Action == raCount &&
        (Rule.Start < 1 || Rule.Start > MaxCounterValue || Rule.Step < 1 ||
         Rule.Step > MaxCounterValue || Rule.Digits < 1 || Rule.Digits > MaxCountDigits))
        return fail(StartIndex);

    // Start and Step are below 2^31 and there are fewer than 2^31 entries, so the counter
    // stays below 2^62.
    std::int64_t counter = Rule.Start;
    // Entry i gets Start + (i - StartIndex) * Step: Start 5 and Step 2 give 5, 7, 9.
    for (int i = StartIndex; i < OldNames->Count(); ++i, counter += Rule.Step)
    {
        std::optional<AnsiString> name = ApplyRenameRule(OldNames->Strings(i), Rule, counter);
        if (!name)
            return fail(i);
        NewNames->SetStrings(i, *name);
    }
    // Also -1 when StartIndex is at or past the end and nothing was filled.
    return -1;
}

bool AllNamesFilled(const TStrings *NewNames, int StartIndex)
{
    // An empty range is counted as filled.
    for (int i = StartIndex; i < NewNames->Count(); ++i)
        if (NewNames->Strings(i).empty())
            return false;
    return true;
}
