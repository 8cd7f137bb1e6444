/*
 * Pure decisions for the file list's commands and drag and drop, each computed from its arguments
 * alone. Only IsSameFolder asks the file system, through the TFileSystem it is given, and only
 * SetDescriptionLine changes anything, editing the TStrings it is handed in place.
 */
#include "app/rules/Filerules.h"

#include "controls/Files.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "operations/Filesystem.h"
#include "services/Fileutil.h"

#include <algorithm>

bool HasOperandsOf(int SelCount, const TFile *Focused)
{
    if (SelCount > 0)
        return true;
    // With nothing selected, the focused item counts unless it is a drive row or the parent entry;
    // a null focus means nothing to work on.
    return Focused && Focused->GetKind() != fkDrive && Focused->GetFullName() != "..";
}

int FocusAfterRemoval(int Focus, int Removed, int CountAfter)
{
    // Focus 5, removed 2, 7 left gives 4. Removing the focused entry keeps the index, now the next
    // entry, or the last one when it was at the end; an empty list gives -1.
    if (Removed < Focus)
        --Focus;
    return std::min(Focus, CountAfter - 1);
}

AnsiString ResolveTargetAnswer(const AnsiString &Answer, const AnsiString WorkFolders[3])
{
    // Only a lone non-letter character counts as a number: "2" gives the second work folder, "4"
    // or "\" gives empty, and "D" is taken as folder text.
    if (Answer.size() == 1 && !IsCharAlphaA(Answer[0]))
    {
        const int n = Answer[0] - '0';
        return n >= 1 && n <= 3 ? WorkFolders[n - 1] : AnsiString();
    }
    return Answer;
}

bool IsSameFolder(const AnsiString &A, const AnsiString &B, TFileSystem &Fs)
{
    TFileIdentity a, b;
    if (Fs.GetIdentity(A, a) && Fs.GetIdentity(B, b))
        return IsSameItem(Fs, A, a, B, b);
    // Reached when either path cannot be identified; trailing backslashes are dropped, so
    // "C:\Temp\" equals "c:\temp".
    return SameText(ExcludeTrailingBackslash(A), ExcludeTrailingBackslash(B));
}

AnsiString ItemFolder(const AnsiString &Path)
{
    AnsiString folder = Fileutil::ExtractFileDir(Path);
    if (folder.size() == 2 && folder[1] == ':')
        folder += '\\';
    return folder;
}

void SetDescriptionLine(TStrings &Lines, const AnsiString &Name, const AnsiString &Text)
{
    const AnsiString line = Name + "=" + Text;
    bool set = false;
    for (int i = 0; i < Lines.Count();)
    {
        const AnsiString s = Lines.Strings(i);
        // The character right after the name must be '=': for the name "a.txt", "A.TXT=old"
        // matches but "a.txt.bak=x" does not. After a delete the same index already holds the next
        // line, so i is not advanced.
        if (s.size() > Name.size() && s[Name.size()] == '=' &&
            SameText(s.substr(0, Name.size()), Name))
        {
            if (set)
            {
                Lines.Delete(i);
                continue;
            }
            Lines.SetStrings(i, line);
            set = true;
        }
        ++i;
    }
    if (!set)
        Lines.Add(line);
}

bool IsPlainFolderName(const AnsiString &Name)
{
    if (Name.empty() || Name == "." || Name == "..")
        return false;
    return Name.find_first_of("\\/:") == AnsiString::npos;
}

std::vector<AnsiString> SelectedListLines(const AnsiString &Folder,
                                          const std::vector<TListRow> &Rows)
{
    std::size_t longest = 0;
    for (const TListRow &row : Rows)
        longest = std::max(longest, row.Name.size());
    // Names "a" and "long.txt" give a width of 10; "%-*s" pads each name on the right to that
    // width.
    const int width = static_cast<int>(longest) + 2;

    std::vector<AnsiString> lines{Folder, AnsiString()};
    int folders = 0, files = 0;
    std::uint64_t total = 0;
    for (const TListRow &row : Rows)
    {
        const AnsiString size =
            row.Folder ? AnsiString("[DIR]") : FormatNumber(static_cast<int64_t>(row.Size));
        lines.push_back(
            Format("%-*s\t%s\t%s\t%s", width, row.Name.c_str(), size.c_str(),
                   Fileutil::GetTimeFormatA(row.WriteTime, Fileutil::tfDateTime).c_str(),
                   Fileutil::AttributeText(row.Attributes).c_str()));
        (row.Folder ? folders : files)++;
        total += row.Size;
    }
    lines.emplace_back();
    lines.push_back(Format("%d Folders, %d Files", folders, files));
    lines.push_back(Format("%s bytes", FormatNumber(static_cast<int64_t>(total)).c_str()));
    return lines;
}

bool DragThresholdPassed(int DownX, int DownY, int X, int Y)
{
    // The pointer must move strictly more than DragThreshold on either axis; exactly 8 pixels
    // starts no drag.
    return std::abs(X - DownX) > DragThreshold || std::abs(Y - DownY) > DragThreshold;
}

int DragStartEffects(bool RightButton, bool DriveItemAlone, bool Ctrl, bool Shift)
{
    // The checks run in order, so a right drag allows all effects even for a drive item, and a
    // drive item alone can only be linked whatever the keys.
    if (RightButton)
        return EffectMask;
    if (DriveItemAlone)
        return EffectLink;
    if (Ctrl && Shift)
        return EffectLink;
    if (Ctrl)
        return EffectCopy;
    if (Shift)
        return EffectMove;
    return EffectMask;
}

int ChooseDropEffect(const TDropContext &Context, int Allowed)
{
    Allowed &= EffectMask;
    // An archive refuses every drop, a right drag included, because this check comes first.
    if (Context.Archive)
        return 0;
    // A right drag ends with the drop menu, in the items' own folder too: shortcuts can be
    // made beside them there.
    if (Context.RightDrag)
        return Allowed;
    if (Context.OwnFolder)
        return 0;
    if (Context.Shift && Context.Ctrl && (Allowed & EffectLink))
        return EffectLink;
    if (Context.Shift && (Allowed & EffectMove))
        return EffectMove;
    if (Context.Ctrl && (Allowed & EffectCopy))
        return EffectCopy;
    // With no keys, a drop from the same drive moves; otherwise the first allowed of copy, move
    // and link wins.
    if (Context.SameDrive && (Allowed & EffectMove))
        return EffectMove;
    for (int effect : {EffectCopy, EffectMove, EffectLink})
        if (Allowed & effect)
            return effect;
    return 0;
}

DWORD DropScrollBit(int Y, int ClientHeight)
{
    // With a client height of 300, rows 0 to 14 and 286 upward scroll; rows 15 to 285 do not.
    return Y < 15 || Y > ClientHeight - 15 ? EffectScroll : 0;
}

TTitleZone TitleZoneAt(int X, int Y, int Width)
{
    if (Y < 0 || Y >= 24)
        return tzNone;
    // For a width of 200: 154 to 169 is the column menu, 170 to 185 the arrange menu, 186 to 199
    // the sort direction, and anything left of 154 is no zone.
    if (X >= Width - 46 && X < Width - 30)
        return tzColumn;
    if (X >= Width - 30 && X < Width - 14)
        return tzArrange;
    if (X >= Width - 14 && X < Width)
        return tzSortDirection;
    return tzNone;
}
