/*
 * Maps filter tags to mask strings and back, searches the list for a name, and turns a TViewState
 * snapshot into a TMenuState. MenuStateOf only reads its argument. The caller applies the result
 * to the menus.
 */
#include "app/rules/Viewrules.h"

#include "framework/SysUtils.h"

#include <algorithm>

namespace
{

const char *const Filters[FilterCount] = {
    "*.*",
    "*.exe;*.com;*.bat;*.lnk;*.pif",
    "*.doc;*.txt;*.cap;*.hwp;*.gul;*.xls;*.ppt;*.pdf",
    "*.jpg;*.jpeg;*.gif;*.bmp;*.psd;*.cdr;*.ai;*.tif;*.tiff;*.png",
    "*.wav;*.mp3;*.mpeg;*.mpg;*.avi;*.asf;*.ra;*.ram;*.mov;*.wma;*.wmv",
    "*.zip;*.rar;*.arj;*.ace;*.lzh;*.cab",
};

} // namespace

AnsiString FilterText(int Tag)
{
    // A tag outside 0 to 5, such as -1 for a custom filter, gives empty.
    return Tag >= 0 && Tag < FilterCount ? Filters[Tag] : "";
}

int FilterTagOf(const AnsiString &Filter)
{
    for (int tag = 0; tag < FilterCount; ++tag)
        if (SameText(Filter, Filters[tag]))
            return tag;
    return -1;
}

int FindNameAfter(const TFiles &Files, int From, const AnsiString &Text)
{
    if (Text.empty())
        return -1;
    // A From of -1 or lower starts the search at entry 0. A From at or past the last entry finds
    // nothing.
    for (int i = std::max(From + 1, 0); i < Files.Count(); ++i)
        if (Files.Get(i)->Name().find(Text) != AnsiString::npos)
            return i;
    return -1;
}

TMenuState MenuStateOf(const TViewState &State)
{
    TMenuState m;
    m.LargeIcon = State.ViewStyle != vsList;
    m.List = !m.LargeIcon;
    m.AutoRefreshList = State.AutoRefresh;
    m.ShowLongFilename = State.LongName;
    m.ShowHiddenFile = State.ViewHidden;
    m.Toolbars = State.Toolbar;
    m.StatusBar = State.StatusBar;
    // A sort type outside the range from fstName to fstNone leaves the Arrange group with no check
    // (-1).
    m.SortItem = State.SortType >= fstName && State.SortType <= fstNone ? State.SortType : -1;
    m.Descend = State.Descend;
    // Auto takes position 0. A fixed count keeps its own number, so 4 columns checks item 4, and 9
    // checks nothing.
    if (State.AutoColumn)
        m.ColumnItem = 0;
    else
        m.ColumnItem = State.Columns >= 1 && State.Columns <= 6 ? State.Columns : -1;
    // Any tag outside 0 to 5 checks Custom Filter, which is item 6.
    m.FilterItem =
        State.FilterTag >= 0 && State.FilterTag < FilterCount ? State.FilterTag : CustomFilterItem;
    for (int i = 0; i < 3; ++i)
    {
        m.WorkFolderChecked[i] = State.WorkFolderSet[i];
        m.GoWorkFolderEnabled[i] = State.WorkFolderSet[i];
    }
    m.BackEnabled = State.CanBack;
    m.ForwardEnabled = State.CanForward;
    m.FolderShown = !State.InArchive;
    m.PasteEnabled = !State.InArchive && State.ClipboardHasFiles;
    m.LastDestinationEnabled = State.LastDestinationSet;
    m.ExtractEnabled = State.HasOperands && (State.InArchive || State.ArchiveOperand);
    m.InstallEnabled = State.FocusedFile && (State.InArchive || State.FocusedArchive);
    m.ArchivePropertiesEnabled = State.InArchive;
    return m;
}
