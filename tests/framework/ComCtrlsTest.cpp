// Tool bars, status bars, list boxes and list views, pages, spin edits and radio groups, driven
// through their real windows.
#include "framework/ComCtrls.h"
#include "framework/ExtCtrls.h"
#include "framework/Menus.h"
#include "framework/Spin.h"
#include "framework/StdCtrls.h"
#include "support/WindowTesting.h"

#include <memory>
#include <set>

namespace
{

// Gives each test a fresh 400 by 300 form from MakeTestForm once the window-test base is set up.
// The form is dropped before the base tears down, so the form's windows are gone before the base's
// own teardown runs.
struct ComCtrlsTest : WindowTest
{
    void SetUp() override
    {
        WindowTest::SetUp();
        form.reset(MakeTestForm(400, 300));
    }
    void TearDown() override
    {
        form.reset();
        WindowTest::TearDown();
    }
    // Controls the tests create with form.get() as owner are never deleted by the tests
    // themselves; they go when this form is reset.
    std::unique_ptr<TForm> form;
};

} // namespace

// A drop-down tool button opens its menu both from a mouse press on its arrow part and from
// CheckMenuDropdown. A plain button's click arrives through the bar's WM_COMMAND.
TEST_F(ComCtrlsTest, ToolButtonDropDownMenuOpensByMouseAndKeyboard)
{
    auto *bar = PlaceControl<TToolBar>(form.get(), 0, 0, 400, 30);
    auto *images = new TImageList(form.get());
    bar->SetImages(images);
    auto *plain = new TToolButton(form.get());
    plain->SetParent(bar);
    auto *drop = new TToolButton(form.get());
    drop->SetStyle(tbsDropDown);
    drop->SetParent(bar);
    auto *menu = new TPopupMenu(form.get());
    std::vector<int> picked;
    // The item's handler records its sender's Tag; the trailing 7 given to NewItem is expected
    // back as that Tag.
    menu->Items()->Add(NewItem(
        form.get(), "First", scNone,
        [&](TObject *Sender) { picked.push_back(static_cast<TComponent *>(Sender)->Tag); }, 7));
    drop->SetDropdownMenu(menu);
    int clicks = 0;
    plain->OnClick = [&](TObject *) { ++clicks; };
    form->Show();
    Pump();

    // The mouse on the arrow part opens the menu; the keys waiting in the queue pick an item.
    TRect r = bar->ButtonRect(drop);
    // An empty rectangle would send the press below to the wrong spot.
    ASSERT_GT(r.right, r.left);
    EXPECT_EQ(drop->Left(), r.left); // the button object knows where it stands
    // x = r.right - 4 aims at the right edge, where the arrow part is; y is the vertical middle.
    // Messages are posted, not sent, so the keys queue behind the press and are waiting when the
    // menu's loop starts: VK_DOWN moves to the first item and VK_RETURN picks it.
    PostMessageA(bar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON,
                 MAKELPARAM(r.right - 4, (r.top + r.bottom) / 2));
    for (WORD key : {VK_DOWN, VK_RETURN})
        PostMessageA(bar->Handle(), WM_KEYDOWN, key, 1);
    PostMessageA(bar->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(r.right - 4, (r.top + r.bottom) / 2));
    // Nothing runs until here: the press, keys and release are all delivered in queue order.
    Pump();
    EXPECT_EQ(picked, std::vector<int>{7});
    // The menu remembers which button dropped it down.
    EXPECT_EQ(menu->PopupComponent(), drop);

    // The keyboard path: a command (a menu shortcut, say) drops the menu down.
    for (WORD key : {VK_DOWN, VK_RETURN})
        PostMessageA(bar->Handle(), WM_KEYDOWN, key, 1);
    // The keys were queued before this call so they are waiting for the menu it opens, and the
    // same item is picked a second time.
    EXPECT_TRUE(drop->CheckMenuDropdown());
    Pump();
    EXPECT_EQ(picked, (std::vector<int>{7, 7}));
    // False because plain has no drop-down menu.
    EXPECT_FALSE(plain->CheckMenuDropdown()); // no menu

    // A plain button clicks through the bar's WM_COMMAND.
    TRect p = bar->ButtonRect(plain);
    // Three pixels inside the plain button's top-left corner, so both press and release land on
    // it.
    PostMessageA(bar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.left + 3, p.top + 3));
    PostMessageA(bar->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(p.left + 3, p.top + 3));
    Pump();
    EXPECT_EQ(clicks, 1);
}

namespace
{

// Whether the tool bar's tooltip was ever seen while its button's menu was up.
bool TipSeenDuringMenu = false;
// The tooltip window WatchTip checks on each tick; the test sets it from TB_GETTOOLTIPS.
HWND TipWatched = nullptr;
// Counts WatchTip's calls; the test expects it to reach exactly 8.
int TipTicks = 0;

// Timer callback that runs while the menu is up. Each tick records whether the tooltip is visible;
// on the 8th tick (about 320 ms at the test's 40 ms period) it stops its own timer and closes the
// menu.
void CALLBACK WatchTip(HWND, UINT, UINT_PTR Id, DWORD)
{
    // A sticky OR: once the tip is seen visible, the flag stays true.
    TipSeenDuringMenu = TipSeenDuringMenu || IsWindowVisible(TipWatched);
    // Long enough for a hint on its way to show (its delay is 1 ms), then the menu goes.
    if (++TipTicks == 8)
    {
        // Id is the id the system chose, since the timer was made with no window.
        KillTimer(nullptr, Id);
        // Closing the menu lets the menu loop started by CheckMenuDropdown return.
        EndMenu();
    }
}

} // namespace

// The mouse rests on a drop-down button, so its hint is on its way, when the button's menu
// opens: the hint never shows over the menu.
TEST_F(ComCtrlsTest, ToolBarHintStaysOffWhileTheButtonsMenuIsUp)
{
    auto *bar = PlaceControl<TToolBar>(form.get(), 0, 0, 400, 30);
    bar->SetShowHint(true);
    auto *drop = new TToolButton(form.get());
    drop->SetStyle(tbsDropDown);
    drop->SetCaption("Favorites");
    drop->SetHint("Favorites");
    drop->SetParent(bar);
    auto *menu = new TPopupMenu(form.get());
    menu->Items()->Add(NewItem(form.get(), "Add to Favorites"));
    drop->SetDropdownMenu(menu);
    form->Show();
    Pump();
    // The bar's own tooltip control; without it there would be no hint to watch.
    const auto tip = reinterpret_cast<HWND>(SendMessageA(bar->Handle(), TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(nullptr, tip);
    // A 1 ms initial delay means a pending hint would show well within the 8 ticks if nothing held
    // it back.
    SendMessageA(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 1);

    const TRect r = bar->ButtonRect(drop);
    // The button's middle in bar client coordinates, converted to screen coordinates for the real
    // cursor.
    const TPoint at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    const TPoint screen = bar->ClientToScreen(at);
    SetCursorPos(screen.x, screen.y);
    // The real cursor and a WM_MOUSEMOVE both rest on the button, so the tooltip has started its
    // delay before the menu opens.
    SendMessageA(bar->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    // The globals are reset before the timer starts, because WatchTip reads them from its first
    // tick.
    TipSeenDuringMenu = false;
    TipWatched = tip;
    TipTicks = 0;
    // A timer with no window; its callback runs from the message dispatch inside the menu's loop.
    SetTimer(nullptr, 0, 40, WatchTip);
    EXPECT_TRUE(drop->CheckMenuDropdown());
    Pump();
    EXPECT_FALSE(TipSeenDuringMenu);
    // Exactly 8 shows the menu stayed up until WatchTip closed it, so the watch covered the whole
    // delay.
    EXPECT_EQ(8, TipTicks);
}

// Custom-draw events on a flat tool bar: the bar gets pre-paint only, and each button gets
// pre-paint with its disabled state plus post-paint. A panel placed on the bar lines up after the
// buttons, and a tooltip request gets the hint's short part.
TEST_F(ComCtrlsTest, ToolBarHintsCustomDrawAndPlacedControls)
{
    auto *bar = PlaceControl<TToolBar>(form.get(), 0, 0, 400, 30);
    bar->SetFlat(true);
    auto *button = new TToolButton(form.get());
    button->SetHint("Back|Goes back");
    button->SetImageIndex(0);
    button->SetParent(bar);
    auto *off = new TToolButton(form.get());
    off->SetEnabled(false);
    off->SetImageIndex(1);
    off->SetParent(bar);
    // The panel's parent is the bar while the form owns it.
    auto *panel = PlaceControl<TPanel>(bar, form.get(), 0, 0, 120, 22);
    std::vector<std::pair<TToolButton *, bool>> drawn;
    std::vector<TToolButton *> drawnOver; // after the system drew the button
    int barDraws = 0;
    // Only the pre-paint stage is expected for the bar itself, with a non-empty rectangle.
    bar->OnAdvancedCustomDraw = [&](TToolBar *, const TRect &R, TCustomDrawStage Stage, bool &) {
        EXPECT_EQ(Stage, cdPrePaint);
        EXPECT_GT(R.right, 0);
        ++barDraws;
    };
    // Post-paint calls are collected on their own; any other stage must be pre-paint, and the
    // disabled flag is recorded per button.
    bar->OnAdvancedCustomDrawButton = [&](TToolBar *, TToolButton *B, TCustomDrawState State,
                                          TCustomDrawStage Stage, TTBCustomDrawFlags &, bool &) {
        if (Stage == cdPostPaint)
            drawnOver.push_back(B);
        else
        {
            EXPECT_EQ(Stage, cdPrePaint);
            drawn.emplace_back(B, State.Contains(cdsDisabled));
        }
    };
    form->Show();
    // The repaint is queued, and Pump lets the draw notifications run.
    bar->Repaint();
    Pump();
    EXPECT_GT(barDraws, 0);
    // button is drawn enabled and off is drawn disabled, matching SetEnabled(false).
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), std::pair{button, false}), drawn.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), std::pair{off, true}), drawn.end());
    for (TToolButton *b : {button, off})
        EXPECT_NE(std::find(drawnOver.begin(), drawnOver.end(), b), drawnOver.end());
    // The panel stands in the row after the two buttons.
    EXPECT_GE(panel->Left(), off->Left() + off->Width());

    // A hand-made tooltip request, shaped like the one the tooltip sends the bar.
    NMTTDISPINFOA info{};
    info.hdr.code = TTN_GETDISPINFOA;
    info.hdr.idFrom = 1; // the first button's id
    SendMessageA(bar->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    // Asserted first so EXPECT_STREQ never reads a null pointer.
    ASSERT_NE(info.lpszText, nullptr);
    // Only the part of "Back|Goes back" before the bar is shown as the tip.
    EXPECT_STREQ(info.lpszText, "Back");
}

// A status bar shows each panel's text, sits at the form's bottom, and in simple mode shows the
// simple text in place of the panels.
TEST_F(ComCtrlsTest, StatusBarPanelsAndSimpleText)
{
    // Placed at top 0, yet the test expects it at the bottom edge, so the bar places itself there.
    auto *status = PlaceControl<TStatusBar>(form.get(), 0, 0, 0, 20);
    status->AddPanel()->SetWidth(100);
    status->AddPanel()->SetText("free");
    // The first panel's text is set after both panels exist, and the window shows it.
    status->Panels(0)->SetText("3 items");
    form->Show();
    EXPECT_EQ(status->ShownText(0), "3 items");
    EXPECT_EQ(status->ShownText(1), "free");
    EXPECT_EQ(status->Top() + status->Height(), form->ClientHeight()); // at the bottom
    // In simple mode ShownText(0) reports the simple text rather than the first panel.
    status->SetSimplePanel(true);
    status->SetSimpleText("Copying...");
    EXPECT_EQ(status->ShownText(0), "Copying...");
}

// A header control shows each section's text, width and justification, including sections added or
// changed after its window exists, and keeps them when the window is made again.
TEST_F(ComCtrlsTest, HeaderSectionsShowTheirTextWidthAndAlignment)
{
    // Width 0 is given, yet the header is expected to span the form's client width.
    auto *header = PlaceControl<THeaderControl>(form.get(), 0, 0, 0, 17);
    header->SetFlat(true);
    header->AddSection("Drive", 110);
    header->AddSection("Total Size", 70, taRightJustify);
    form->Show();
    // A section added or changed after the window exists shows at once too.
    header->AddSection("Free Space", 70, taRightJustify);
    // The first section takes all but 140 pixels, leaving 70 and 70 for the others. With a
    // 400-pixel client width that is 260, so the third section starts at 330, which is client
    // width - 70.
    header->Sections(0)->SetWidth(form->ClientWidth() - 140);
    EXPECT_EQ(header->Top(), 0);
    EXPECT_EQ(header->Width(), form->ClientWidth());
    EXPECT_TRUE(GetWindowLongA(header->Handle(), GWL_STYLE) & HDS_FLAT);
    ASSERT_EQ(SendMessageA(header->Handle(), HDM_GETITEMCOUNT, 0, 0), 3);
    // The expected text, width and HDF justification for each of the three sections, read back
    // from the window.
    const struct
    {
        const char *Text;
        int Width;
        int Format;
    } expected[] = {{"Drive", form->ClientWidth() - 140, HDF_LEFT},
                    {"Total Size", 70, HDF_RIGHT},
                    {"Free Space", 70, HDF_RIGHT}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(header->ShownText(i), expected[i].Text);
        EXPECT_EQ(header->ShownWidth(i), expected[i].Width);
        HDITEMA item{};
        item.mask = HDI_FORMAT;
        SendMessageA(header->Handle(), HDM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        // Only the justification bits are compared; other format flags are masked out.
        EXPECT_EQ(item.fmt & HDF_JUSTIFYMASK, expected[i].Format) << i;
    }
    EXPECT_EQ(header->Sections(2)->Left(), form->ClientWidth() - 70);
    // Re-made for another style, the window keeps its sections.
    header->SetFlat(false);
    EXPECT_EQ(header->ShownText(2), "Free Space");
}

// A divider drag's end notice, sent to the form, reaches the header's OnSectionResize exactly once
// and moves the following section.
TEST_F(ComCtrlsTest, HeaderDividerDragSetsTheWidthAndReportsOnce)
{
    auto *header = PlaceControl<THeaderControl>(form.get(), 0, 0, 0, 17);
    header->AddSection("Name", 100);
    header->AddSection("Size", 60);
    form->Show();
    std::vector<std::pair<int, int>> resized;
    // Records each call as (index, width); a second entry would mean the notice was handled twice.
    header->OnSectionResize = [&](THeaderControl *, THeaderSection *Section) {
        resized.emplace_back(Section->Index(), Section->Width());
    };
    // The notice the header sends its parent when a drag ends, reflected to the header.
    HDITEMA item{};
    item.mask = HDI_WIDTH;
    item.cxy = 140;
    NMHEADERA nm{};
    nm.hdr.hwndFrom = header->Handle();
    nm.hdr.idFrom = GetDlgCtrlID(header->Handle());
    nm.hdr.code = HDN_ENDTRACKA;
    nm.iItem = 0;
    nm.pitem = &item;
    // Sent to the form, the header's parent, which is expected to pass it back to the header.
    SendMessageA(form->Handle(), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    ASSERT_EQ(resized.size(), 1u);
    EXPECT_EQ(resized[0], std::make_pair(0, 140));
    EXPECT_EQ(header->Sections(0)->Width(), 140);
    // The second section now starts where the first one ends: 0 + 140.
    EXPECT_EQ(header->Sections(1)->Left(), 140);
}

// An owner-data list view holds no item data; OnData fills each row on request. With 100000 rows,
// only the rows on screen may be asked for.
TEST_F(ComCtrlsTest, OwnerDataListViewAsksOnlyForTheRowsItShows)
{
    auto *view = PlaceControl<TListView>(form.get(), 0, 0, 300, 200);
    view->AddColumn("Name", 150);
    view->AddColumn("Size", 80)->SetAlignment(taRightJustify);
    view->SetOwnerData(true);
    view->SetRowSelect(true);
    std::set<int> asked;
    int calls = 0;
    // Row n gets the caption "Row n" and the sub-item n * 10.
    view->OnData = [&](TObject *, TListItem *Item) {
        ++calls;
        asked.insert(Item->Index());
        Item->SetCaption("Row " + IntToStr(Item->Index()));
        Item->SubItems()->Add(IntToStr(Item->Index() * 10));
    };
    view->Items()->SetCount(100000);
    form->Show();
    view->Repaint();
    Pump();
    ASSERT_FALSE(asked.empty());
    // At most 100 distinct rows are asked for, far below the 100000 set.
    EXPECT_LE(asked.size(), 100u);
    // The highest row asked for lies within the visible rows plus one partly shown row.
    EXPECT_LE(*asked.rbegin(), view->VisibleRowCount() + 1);
    EXPECT_LE(calls, 100 * 4); // a few asks per shown row (caption, sub-item, image), no more

    // The last row is scrolled into view before being selected, so its data comes from OnData like
    // any shown row.
    view->MakeVisible(99999);
    view->SetItemIndex(99999);
    Pump();
    ASSERT_NE(view->Selected(), nullptr);
    EXPECT_EQ(view->Selected()->Index(), 99999);
    EXPECT_EQ(view->Selected()->Caption(), "Row 99999");
    // The last row is in view: the top row is no more than one page above it.
    EXPECT_GE(view->TopIndex(), 99999 - view->VisibleRowCount());
}

// A list view with two columns shows its rows through custom draw, reports a selection change,
// keeps sub-item text in the window, and shrinks when a row is deleted.
TEST_F(ComCtrlsTest, ListViewRowsCustomDrawAndChanges)
{
    auto *view = PlaceControl<TListView>(form.get(), 0, 0, 300, 200);
    view->SetShowColumnHeaders(false);
    view->SetGridLines(true);
    view->AddColumn("Original Name", 120);
    view->AddColumn("New Name", 120);
    for (const char *name : {"a.txt", "b.txt"})
    {
        TListItem *item = view->Items()->Add();
        item->SetCaption(name);
        item->SubItems()->Add(AnsiString("new_") + name);
    }
    std::vector<int> drawnRows;
    // Records each drawn row and greys its text through the canvas font.
    view->OnCustomDrawItem = [&](TListView *Sender, TListItem *Item, TCustomDrawState, bool &) {
        drawnRows.push_back(Item->Index());
        Sender->Canvas()->Font()->SetColor(clGray);
    };
    std::vector<int> changed;
    view->OnChange = [&](TObject *, TListItem *Item, TItemChange) {
        changed.push_back(Item->Index());
    };
    form->Show();
    view->Repaint();
    Pump();
    EXPECT_NE(std::find(drawnRows.begin(), drawnRows.end(), 1), drawnRows.end());
    // OnChange is checked with no Pump, so the selection change reports row 1 at once.
    view->SetItemIndex(1);
    EXPECT_NE(std::find(changed.begin(), changed.end(), 1), changed.end());
    EXPECT_EQ(view->ItemIndex(), 1);
    EXPECT_EQ(view->Items()->Item(1)->SubItems()->Strings(0), "new_b.txt");
    char text[64] = "";
    // wParam 0 is row 0 and iSubItem 1 is the second column, so the text comes from the window
    // itself.
    LVITEMA item{};
    item.iSubItem = 1;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    SendMessageA(view->Handle(), LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, "new_a.txt");
    // Deleting row 0 moves "b.txt" to index 0, and the window's own count drops to 1.
    view->Items()->Delete(0);
    EXPECT_EQ(view->Items()->Item(0)->Caption(), "b.txt");
    EXPECT_EQ(SendMessageA(view->Handle(), LVM_GETITEMCOUNT, 0, 0), 1);
}

// An image list with no owner is given to a list view that is then deleted; the list's handle must
// still be usable afterwards.
TEST_F(ComCtrlsTest, SharedImageListSurvivesTheListView)
{
    auto *images = new TImageList(nullptr);
    // The unique_ptr frees the image list at the end of the test, after the view is gone.
    std::unique_ptr<TImageList> keep(images);
    {
        auto *view = PlaceControl<TListView>(form.get(), 0, 0, 100, 100);
        view->SetSmallImages(images);
        // The window is made so the image list is really attached to a system list view before
        // deletion.
        view->HandleNeeded();
        delete view;
    }
    EXPECT_EQ(ImageList_GetImageCount(images->Handle()), 0); // still a valid list
    IMAGEINFO info;
    EXPECT_FALSE(ImageList_GetImageInfo(images->Handle(), 0, &info)); // empty, but alive
    // Setting a count succeeds, so the list is still alive and writable.
    EXPECT_TRUE(ImageList_SetImageCount(images->Handle(), 1));
}

// An owner-drawn page control gets OnDrawTab for each tab, with the active one marked. A click on
// a tab shows its sheet, hides the other and raises OnChange once.
TEST_F(ComCtrlsTest, PageControlDrawsOwnerDrawnTabsAndSwitchesPages)
{
    auto *pages = PlaceControl<TPageControl>(form.get(), 0, 0, 300, 200);
    pages->SetOwnerDraw(true);
    TTabSheet *sheets[2];
    for (int i = 0; i < 2; ++i)
    {
        sheets[i] = new TTabSheet(form.get());
        sheets[i]->SetCaption(i == 0 ? "View" : "Color");
        // Sheets join in order, so "View" is index 0 and "Color" is index 1.
        sheets[i]->SetPageControl(pages);
    }
    std::vector<std::pair<int, bool>> tabs;
    pages->OnDrawTab = [&](TWinControl *Control, int Index, const TRect &R, bool Active) {
        EXPECT_EQ(Control, pages);
        EXPECT_GT(R.right, R.left);
        tabs.emplace_back(Index, Active);
    };
    form->Show();
    pages->Repaint();
    Pump();
    // The first tab is drawn as active and the second as inactive.
    EXPECT_NE(std::find(tabs.begin(), tabs.end(), std::pair{0, true}), tabs.end());
    EXPECT_NE(std::find(tabs.begin(), tabs.end(), std::pair{1, false}), tabs.end());
    EXPECT_TRUE(sheets[0]->Visible());
    EXPECT_FALSE(sheets[1]->Visible());
    // The sheet fills the page area below the tabs.
    EXPECT_GT(sheets[0]->Top(), 0);
    EXPECT_GT(sheets[0]->Width(), 250);

    // A click on the second tab: the system's selection change shows its page.
    int changes = 0;
    pages->OnChange = [&](TObject *) { ++changes; };
    RECT tab;
    // The second tab's rectangle in the control's client coordinates; the press and release land 5
    // pixels inside it.
    SendMessageA(pages->Handle(), TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab));
    SendMessageA(pages->Handle(), WM_LBUTTONDOWN, MK_LBUTTON,
                 MAKELPARAM(tab.left + 5, tab.top + 5));
    SendMessageA(pages->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(tab.left + 5, tab.top + 5));
    Pump();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(pages->ActivePage(), sheets[1]);
    EXPECT_TRUE(sheets[1]->Visible());
    EXPECT_FALSE(sheets[0]->Visible());
}

TEST_F(ComCtrlsTest, PageControlFreedBeforeItsSheetsLeavesThemSafe)
{
    // A form that owns both frees the page control first (it was made first); its sheets, as
    // its children, go with it and must not reach back into the freed page control.
    auto *pages = PlaceControl<TPageControl>(form.get(), 0, 0, 300, 200);
    for (int i = 0; i < 3; ++i)
    {
        auto *sheet = new TTabSheet(form.get());
        sheet->SetCaption("Page");
        sheet->SetPageControl(pages);
    }
    form->Show();
    pages->SetActivePageIndex(1);
    // The form owns the page control and its three sheets.
    const int components = form->ComponentCount();
    delete pages;
    // Four fewer: the page control and its three sheets all left the form's component list.
    EXPECT_EQ(form->ComponentCount(), components - 4);
}

// A notebook keeps named pages; a page can be picked by name or by index, and only the active
// page's controls show.
TEST_F(ComCtrlsTest, NotebookShowsNamedPages)
{
    auto *book = PlaceControl<TNotebook>(form.get(), 0, 0, 200, 100);
    for (const char *name : {"Default", "Count", "Replace"})
        book->Pages()->Add(name);
    // The edit is placed on the "Count" page, so it shows only while that page is active.
    auto *edit = PlaceControl<TEdit>(book->PageByName("Count"), form.get(), 5, 5, 50, 21);
    form->Show();
    EXPECT_EQ(book->ActivePage(), "Default");
    // Lower-case "count" finds the page "Count", so names match without regard to case.
    book->SetActivePage("count");
    EXPECT_EQ(book->PageIndex(), 1);
    EXPECT_TRUE(edit->Showing());
    // An unknown name leaves the active page unchanged.
    book->SetActivePage("Nope");
    EXPECT_EQ(book->PageIndex(), 1);
    book->SetPageIndex(2);
    EXPECT_EQ(book->ActivePage(), "Replace");
    EXPECT_FALSE(edit->Showing());
    // Each page fills the notebook's client width.
    EXPECT_EQ(book->Page(2)->Width(), book->ClientWidth());
}

// An owner-draw list box draws 20-pixel rows with their selected state. An object stays with its
// string when entries are swapped, mouse clicks select a row, and entries survive a re-made
// window.
TEST_F(ComCtrlsTest, OwnerDrawListBoxDrawsRowsWithTheirStates)
{
    auto *list = PlaceControl<TListBox>(form.get(), 0, 0, 150, 120);
    list->SetStyle(lbOwnerDrawFixed);
    list->SetItemHeight(20);
    TObject marker;
    // The marker pointer rides with "one" and is expected to follow it through Exchange.
    list->Items()->AddObject("one", &marker);
    list->Items()->Add("two");
    list->Items()->Add("three");
    std::vector<std::pair<int, bool>> rows;
    list->OnDrawItem = [&](TWinControl *, int Index, TRect R, TOwnerDrawState State) {
        EXPECT_EQ(R.bottom - R.top, 20);
        // The canvas has a device context while a row is drawn.
        EXPECT_NE(list->Canvas()->Handle(), nullptr);
        rows.emplace_back(Index, State.Contains(odSelected));
    };
    int clicks = 0, doubles = 0;
    list->OnClick = [&](TObject *) { ++clicks; };
    list->OnDblClick = [&](TObject *) { ++doubles; };
    form->Show();
    // Row 1 is selected before the repaint, so it is drawn selected while row 2 is not.
    list->SetItemIndex(1);
    list->Repaint();
    Pump();
    EXPECT_NE(std::find(rows.begin(), rows.end(), std::pair{1, true}), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), std::pair{2, false}), rows.end());
    // The order becomes "three", "two", "one"; the selection stays at 1 because row 1 still holds
    // "two".
    list->Items()->Exchange(0, 2);
    EXPECT_EQ(list->Items()->Strings(2), "one");
    EXPECT_EQ(list->Items()->Objects(2), &marker);
    EXPECT_EQ(list->ItemIndex(), 1);
    // y = 5 lies in row 0 of 20-pixel rows, so the selection moves to 0. The messages are sent, so
    // no Pump is needed.
    SendMessageA(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(list->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    SendMessageA(list->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(list->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(list->ItemIndex(), 0);
    // At least one click is expected, since the double-click's own press may count as a click too;
    // exactly one double-click is expected.
    EXPECT_GE(clicks, 1);
    EXPECT_EQ(doubles, 1);
    // The entries survive a re-made window.
    list->SetStyle(lbOwnerDrawVariable);
    EXPECT_EQ(list->Items()->Count(), 3);
    EXPECT_EQ(list->ItemIndex(), 0);
}

// A spin edit steps by its increment from keys and from its arrow buttons, clamps to its range,
// and refuses letters typed into it.
TEST_F(ComCtrlsTest, SpinEditStepsAndClampsTypedText)
{
    auto *spin = PlaceControl<TCSpinEdit>(form.get(), 0, 0, 80, 21);
    spin->SetMinValue(1);
    spin->SetMaxValue(10);
    // Range 1..10 with step 3, starting at 1.
    spin->SetIncrement(3);
    spin->SetValue(1);
    form->Show();
    spin->SetFocus();
    // One step up: 1 + 3 = 4.
    PressKey(spin->Handle(), VK_UP);
    EXPECT_EQ(spin->Value(), 4);
    // Five more: 7, then 10, then 10 three times, because 13 would pass the maximum.
    for (int i = 0; i < 5; ++i)
        PressKey(spin->Handle(), VK_UP);
    EXPECT_EQ(spin->Value(), 10);
    EXPECT_EQ(spin->Text(), "10");
    // The arrow buttons step it too.
    SendMessageA(spin->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(-1)),
                 reinterpret_cast<LPARAM>(spin->ButtonHandle()));
    EXPECT_EQ(spin->Value(), 7);
    // 250 is above the maximum, so it reads as 10.
    spin->SetText("250");
    EXPECT_EQ(spin->Value(), 10);
    // Text that does not read as a number gives 1 here, which is also the minimum.
    spin->SetText("x1");
    EXPECT_EQ(spin->Value(), 1);
    // Letters typed are refused.
    spin->SetText("");
    for (char c : {'4', 'a'})
        SendMessageA(spin->Handle(), WM_CHAR, static_cast<WPARAM>(c), 1);
    EXPECT_EQ(spin->Text(), "4");
}

// A radio group keeps exactly one button checked, and a click on a button moves the checked entry
// and raises OnClick.
TEST_F(ComCtrlsTest, RadioGroupKeepsOneEntryChecked)
{
    auto *group = PlaceControl<TRadioGroup>(form.get(), 0, 0, 150, 100);
    group->Items()->Add("Name");
    group->Items()->Add("Extension");
    int clicks = 0;
    group->OnClick = [&](TObject *) { ++clicks; };
    group->SetItemIndex(0);
    form->Show();
    // A BN_CLICKED notice, as the second button would send its parent group, with that button's
    // window in lParam.
    SendMessageA(group->Handle(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                 reinterpret_cast<LPARAM>(group->Buttons(1)->Handle()));
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_FALSE(group->Buttons(0)->Checked());
    // OnClick was set before SetItemIndex(0), so the expected two counts both that call and the
    // click.
    EXPECT_EQ(clicks, 2);
}

// A memo's Lines and Text stay in step with each other and with the edit window.
TEST_F(ComCtrlsTest, MemoLinesFollowItsText)
{
    auto *memo = PlaceControl<TMemo>(form.get(), 0, 0, 150, 100);
    memo->Lines()->Add("first");
    memo->Lines()->Add("second");
    // Lines are joined with CR LF, with no break after the last line.
    EXPECT_EQ(memo->Text(), "first\r\nsecond");
    EXPECT_EQ(memo->Lines()->Count(), 2);
    // The edit window itself counts two lines, so Lines changes reach the window.
    EXPECT_EQ(SendMessageA(memo->Handle(), EM_GETLINECOUNT, 0, 0), 2);
    memo->Lines()->Delete(0);
    EXPECT_EQ(memo->Text(), "second");
}
