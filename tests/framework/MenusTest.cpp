// Menus and shortcuts with real windows: keys go through the application's loop, pop-ups are
// tracked by the system and driven by keys posted before they open.
#include "framework/Menus.h"
#include "framework/ExtCtrls.h"
#include "framework/StdCtrls.h"
#include "support/WindowTesting.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

namespace
{

// Bit 29 of a key message's lParam is the context code that marks Alt as held; adding it makes a
// posted system key look like Alt plus that key.
constexpr LPARAM AltDown = 0x20000000;

// Builds a shown form with a main menu holding one File pop-up of three shortcut items tagged 1 to
// 3, and a focused edit. Item clicks record their tags in clicks, the edit's key-downs go to
// editKeys, and SC_KEYMENU commands are caught into keyMenus.
struct MenusTest : WindowTest
{
    void SetUp() override
    {
        WindowTest::SetUp();
        form.reset(MakeTestForm());
        menu = new TMainMenu(form.get());
        file = NewItem(form.get(), "&File");
        menu->Items()->Add(file);
        // Tags run 1 to 3 in item order, so Item(tag) and file->Items(tag - 1) name the same item
        // as long as nothing is inserted ahead of them.
        for (auto [caption, key, tag] : {std::tuple{"&New", ShortCut('N', TShiftState{ssCtrl}), 1},
                                         {"&Tree", ShortCut(VK_F10, {}), 2},
                                         {"&Copy", ShortCut('C', TShiftState{ssAlt}), 3}})
        {
            file->Add(NewItem(
                form.get(), caption, key,
                [this](TObject *Sender) {
                    // Sender is the clicked item; its Tag is what the tests compare against
                    // clicks.
                    clicks.push_back(static_cast<TMenuItem *>(Sender)->Tag);
                },
                tag));
        }
        form->SetMenu(menu);
        edit = PlaceControl<TEdit>(form.get(), 10, 10, 100, 21);
        edit->OnKeyDown = [this](TObject *, WORD &Key, TShiftState) { editKeys.push_back(Key); };
        form->Show();
        // The edit holds the focus so that posted keys arrive at a control's window and pass
        // through the application's loop as typed keys would.
        edit->SetFocus();
        // Menu-key system commands are recorded and not carried out (no menu loop opens). The
        // system sends them to the form or, for an Alt+letter, to the focused child itself.
        formProc = form->WindowProc;
        // Chained onto the saved procedure: every message but an SC_KEYMENU system command passes
        // on unchanged, and SC_KEYMENU is recorded by IsKeyMenu and dropped, so no modal menu loop
        // starts during a test.
        form->WindowProc = [this](TMessage &Message) {
            if (!IsKeyMenu(Message))
                formProc(Message);
        };
        editProc = edit->WindowProc;
        edit->WindowProc = [this](TMessage &Message) {
            if (!IsKeyMenu(Message))
                editProc(Message);
        };
        // Runs the queued messages so showing and focusing are finished before a test posts its
        // keys.
        Pump();
    }
    void TearDown() override
    {
        form.reset();
        WindowTest::TearDown();
    }
    bool IsKeyMenu(const TMessage &Message)
    {
        // The low four bits of a WM_SYSCOMMAND wParam belong to the system, so they are masked off
        // before comparing with SC_KEYMENU. For SC_KEYMENU the lParam holds the character that
        // asked for the menu, which tests read back as 'f' or ' '.
        if (Message.Msg != WM_SYSCOMMAND || (Message.WParam & 0xFFF0) != SC_KEYMENU)
            return false;
        keyMenus.push_back(Message.LParam);
        return true;
    }
    // Posts a down and its matching up, relying on WM_KEYUP and WM_SYSKEYUP each being one above
    // their down message. The down carries repeat count 1; the up also sets bits 30 and 31, key
    // was down and is now released. Extra adds AltDown for system keys.
    void PostKey(UINT Down, WORD Key, LPARAM Extra = 0)
    {
        PostMessageA(edit->Handle(), Down, Key, 1 | Extra);
        PostMessageA(edit->Handle(), Down + 1, Key, static_cast<LPARAM>(0xC0000001u) | Extra);
    }
    // Finds a File entry by tag rather than by position, so tests that insert, hide or delete
    // items still reach the right one; nullptr when no entry has the tag.
    TMenuItem *Item(int Tag)
    {
        for (int i = 0; i < file->Count(); ++i)
            if (file->Items(i)->Tag == Tag)
                return file->Items(i);
        return nullptr;
    }

    std::unique_ptr<TForm> form;
    TMainMenu *menu = nullptr;
    TMenuItem *file = nullptr;
    TEdit *edit = nullptr;
    TWindowProc formProc, editProc;
    std::vector<int> clicks;
    std::vector<WORD> editKeys;
    std::vector<LPARAM> keyMenus;
};

} // namespace

// Each row must convert both ways between shortcut and text. The checks after the loop cover
// modifiers in another order and case, a missing key and an unknown modifier, both of which give
// scNone, and scNone turning into empty text.
TEST(ShortCutText, NamesAsTheMenusShowThem)
{
    struct Case
    {
        TShortCut ShortCut;
        const char *Text;
    } cases[] = {
        {ShortCut('C', TShiftState{ssCtrl, ssShift}), "Ctrl+Shift+C"},
        {ShortCut(VK_RETURN, TShiftState{ssAlt}), "Alt+Enter"},
        {ShortCut(VK_F10, {}), "F10"},
        {ShortCut(VK_DIVIDE, {}), "Num /"},
        {ShortCut(VK_BACK, TShiftState{ssCtrl}), "Ctrl+BkSp"},
        {ShortCut('V', TShiftState{ssCtrl, ssAlt}), "Ctrl+Alt+V"},
        {ShortCut(VK_OEM_MINUS, TShiftState{ssAlt}), "Alt+-"},
        {ShortCut(VK_F12, TShiftState{ssCtrl}), "Ctrl+F12"},
        {ShortCut(VK_LEFT, TShiftState{ssAlt}), "Alt+Left"},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(ShortCutToText(c.ShortCut), c.Text);
        // The row's text is streamed on failure so the failing case is named.
        EXPECT_EQ(TextToShortCut(c.Text), c.ShortCut) << c.Text;
    }
    EXPECT_EQ(TextToShortCut("shift+ctrl+c"), ShortCut('C', TShiftState{ssCtrl, ssShift}));
    EXPECT_EQ(TextToShortCut("Ctrl+"), scNone);
    EXPECT_EQ(TextToShortCut("Hyper+X"), scNone);
    EXPECT_EQ(ShortCutToText(scNone), "");
}

TEST_F(MenusTest, OwnerDrawnEntriesAnswerTheirMnemonics)
{
    // Owner-drawn menus get no mnemonics from the system, so WM_MENUCHAR must be answered by the
    // framework; the answer's low word is the position to run within the menu passed in lParam.
    menu->SetOwnerDraw(true);
    // With Tree hidden, Copy sits at system position 1 although it is the third item, which the
    // 'C' check below depends on.
    file->Items(1)->SetVisible(false); // "&Tree" is not in the system's menu
    auto menuChar = [&](char Key, HMENU Menu) {
        return SendMessageA(form->Handle(), WM_MENUCHAR, MAKEWPARAM(Key, MF_POPUP),
                            reinterpret_cast<LPARAM>(Menu));
    };
    // Lowercase 'f' against the bar matches File's mnemonic and answers position 0.
    EXPECT_EQ(menuChar('f', menu->Handle()), MAKELRESULT(0, MNC_EXECUTE));
    EXPECT_EQ(menuChar('C', file->Handle()), MAKELRESULT(1, MNC_EXECUTE));
    EXPECT_EQ(menuChar('n', file->Handle()), MAKELRESULT(0, MNC_EXECUTE));
    // No such mnemonic: the system's answer (beep and stay).
    EXPECT_EQ(HIWORD(menuChar('t', file->Handle())), MNC_IGNORE);
}

TEST_F(MenusTest, ShortcutReachesItsItemOnceBeforeTheFocusedControl)
{
    // Ctrl is held through SetKey while the posted key is pumped and released afterwards, so the
    // key is read as Ctrl+N.
    SetKey(VK_CONTROL, true);
    PostKey(WM_KEYDOWN, 'N');
    Pump();
    SetKey(VK_CONTROL, false);
    EXPECT_EQ(clicks, std::vector<int>{1});
    // An edit that never saw 'N' shows the item took the key, and a clicks list holding a single 1
    // shows it ran only once.
    EXPECT_EQ(std::count(editKeys.begin(), editKeys.end(), 'N'), 0);
}

TEST_F(MenusTest, DisabledItemOrClearedShortcutIsNotTaken)
{
    // First pass: New disabled with Ctrl+N still pressed. Second pass: enabled again but with its
    // shortcut cleared. Neither may run.
    Item(1)->SetEnabled(false);
    SetKey(VK_CONTROL, true);
    PostKey(WM_KEYDOWN, 'N');
    Pump();
    EXPECT_TRUE(clicks.empty());

    Item(1)->SetEnabled(true);
    Item(1)->SetShortCut(scNone);
    PostKey(WM_KEYDOWN, 'N');
    Pump();
    EXPECT_TRUE(clicks.empty());

    // A shortcut given at run time works at once.
    Item(3)->SetShortCut(ShortCut('N', TShiftState{ssCtrl}));
    PostKey(WM_KEYDOWN, 'N');
    Pump();
    SetKey(VK_CONTROL, false);
    EXPECT_EQ(clicks, std::vector<int>{3});
}

TEST_F(MenusTest, FormOnShortCutComesFirst)
{
    std::vector<WORD> seen;
    // The form's OnShortCut sees the key before the menu items do; setting Handled for 'N' keeps
    // New from running, so clicks stays empty.
    form->OnShortCut = [&](TWMKey &Key, bool &Handled) {
        seen.push_back(Key.CharCode);
        Handled = Key.CharCode == 'N';
    };
    SetKey(VK_CONTROL, true);
    PostKey(WM_KEYDOWN, 'N');
    Pump();
    SetKey(VK_CONTROL, false);
    EXPECT_TRUE(clicks.empty());
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 'N');
}

TEST_F(MenusTest, F10AsShortcutDoesNotOpenTheMenuBar)
{
    // F10 alone would start the menu bar through SC_KEYMENU; as a shortcut it must run Tree, tag
    // 2, and leave no SC_KEYMENU behind.
    PostKey(WM_SYSKEYDOWN, VK_F10);
    Pump();
    EXPECT_EQ(clicks, std::vector<int>{2});
    EXPECT_TRUE(keyMenus.empty());
}

TEST_F(MenusTest, AltLetterShortcutThenAltReleaseLeavesTheMenuBarClosed)
{
    // The sequence is Alt down, Alt+C down and up, then Alt released as a plain WM_KEYUP; the Alt
    // release after a handled Alt+key must not open the bar.
    SetKey(VK_MENU, true);
    PostMessageA(edit->Handle(), WM_SYSKEYDOWN, VK_MENU, 1 | AltDown);
    PostKey(WM_SYSKEYDOWN, 'C', AltDown);
    SetKey(VK_MENU, false);
    PostMessageA(edit->Handle(), WM_KEYUP, VK_MENU, static_cast<LPARAM>(0xC0000001u));
    Pump();
    EXPECT_EQ(clicks, std::vector<int>{3});
    EXPECT_TRUE(keyMenus.empty());
}

TEST_F(MenusTest, AltShortcutReleasedAsSystemKeyLeavesTheMenuBarClosed)
{
    // Wine reports the Alt release after Alt+key as WM_SYSKEYUP; the control takes the key's own
    // release (as the file list does with its keys), so the system never sees another key.
    edit->OnKeyUp = [](TObject *, WORD &Key, TShiftState) {
        if (Key == 'C')
            Key = 0;
    };
    SetKey(VK_MENU, true);
    PostMessageA(edit->Handle(), WM_SYSKEYDOWN, VK_MENU, 1 | AltDown);
    PostKey(WM_SYSKEYDOWN, 'C', AltDown);
    SetKey(VK_MENU, false);
    PostMessageA(edit->Handle(), WM_SYSKEYUP, VK_MENU, static_cast<LPARAM>(0xC0000001u));
    Pump();
    EXPECT_EQ(clicks, std::vector<int>{3});
    EXPECT_TRUE(keyMenus.empty());
    // Alt alone still reaches the menu bar.
    PostMessageA(edit->Handle(), WM_SYSKEYDOWN, VK_MENU, 1 | AltDown);
    PostMessageA(edit->Handle(), WM_SYSKEYUP, VK_MENU, static_cast<LPARAM>(0xC0000001u));
    Pump();
    EXPECT_EQ(1u, keyMenus.size());
}

TEST_F(MenusTest, AltMnemonicStillOpensTheMenuBar)
{
    // Alt+F matches no shortcut, so it falls through to the system, which asks for the menu with
    // SC_KEYMENU and the lowercase character.
    PostKey(WM_SYSKEYDOWN, 'F', AltDown);
    Pump();
    EXPECT_TRUE(clicks.empty());
    ASSERT_EQ(keyMenus.size(), 1u);
    EXPECT_EQ(keyMenus[0], 'f');
}

TEST_F(MenusTest, AltSpaceOpensTheSystemMenuAndSkipsTheControl)
{
    // Alt+Space asks for the system menu: SC_KEYMENU arrives with ' ' and the edit's OnKeyDown
    // never sees the space.
    PostKey(WM_SYSKEYDOWN, VK_SPACE, AltDown);
    Pump();
    EXPECT_EQ(std::count(editKeys.begin(), editKeys.end(), VK_SPACE), 0);
    ASSERT_EQ(keyMenus.size(), 1u);
    EXPECT_EQ(keyMenus[0], ' ');
}

TEST_F(MenusTest, RadioItemsOfAGroupUncheckEachOther)
{
    // Items 0 to 2 share group 1 and item 3 is alone in group 2; checking item 1 must clear item 0
    // but leave item 3, and the system menu must show the same states with the radio-check type.
    TMenuItem *items[4];
    for (int i = 0; i < 4; ++i)
    {
        items[i] = NewItem(form.get(), "Radio");
        items[i]->SetRadioItem(true);
        items[i]->SetGroupIndex(i < 3 ? 1 : 2);
        file->Add(items[i]);
    }
    items[0]->SetChecked(true);
    items[3]->SetChecked(true);
    items[1]->SetChecked(true);
    EXPECT_FALSE(items[0]->Checked());
    EXPECT_TRUE(items[1]->Checked());
    EXPECT_TRUE(items[3]->Checked()); // another group
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE | MIIM_FTYPE;
    // FALSE makes the call look the item up by its command id instead of by position.
    ASSERT_TRUE(GetMenuItemInfoA(file->Handle(), items[1]->Command(), FALSE, &info));
    EXPECT_TRUE(info.fState & MFS_CHECKED);
    EXPECT_TRUE(info.fType & MFT_RADIOCHECK);
    ASSERT_TRUE(GetMenuItemInfoA(file->Handle(), items[0]->Command(), FALSE, &info));
    EXPECT_FALSE(info.fState & MFS_CHECKED);
}

TEST_F(MenusTest, ItemsMadeAndFreedAtRunTimeKeepTheSystemMenuInStep)
{
    // sub is the system pop-up behind File; the later comparisons need it to stay the same handle
    // through every change below.
    HMENU sub = file->Handle();
    EXPECT_EQ(GetMenuItemCount(sub), 3);
    // A separator goes in and Tree is hidden, one entry in and one out, so the system count stays
    // 3.
    file->Insert(0, NewLine(form.get()));
    Item(2)->SetVisible(false);
    EXPECT_EQ(GetMenuItemCount(sub), 3);
    file->Delete(0);
    EXPECT_EQ(file->Count(), 3);
    // After Delete(0) removes the line, the 3 items are New, hidden Tree and Copy; freeing New
    // leaves 2 items with only Copy visible, hence one system entry.
    delete Item(1); // freed by its owner's code: it leaves its menu
    EXPECT_EQ(file->Count(), 2);
    EXPECT_EQ(GetMenuItemCount(sub), 1);
    file->Clear();
    EXPECT_EQ(GetMenuItemCount(sub), 0);
    // An item without sub-items is a plain command on the bar.
    EXPECT_EQ(GetMenuItemCount(GetMenu(form->Handle())), 1);
    // With no children left File is a plain command, so bar position 0 has no sub-menu; adding a
    // child brings back the very same pop-up handle.
    EXPECT_EQ(GetSubMenu(GetMenu(form->Handle()), 0), nullptr);
    file->Add(NewItem(form.get(), "Again"));
    EXPECT_EQ(GetSubMenu(GetMenu(form->Handle()), 0), sub);
}

TEST_F(MenusTest, MenuCommandAndInitPopupReachTheItems)
{
    int opened = 0;
    file->OnClick = [&](TObject *) { ++opened; };
    bool formSawInit = false;
    TWindowProc saved = formProc;
    // Replacing formProc changes the link the fixture's form hook calls, so this lambda sees every
    // message passed on; it notes the File pop-up's WM_INITMENUPOPUP and then calls through.
    formProc = [&, saved](TMessage &Message) {
        if (Message.Msg == WM_INITMENUPOPUP &&
            reinterpret_cast<HMENU>(Message.WParam) == file->Handle())
            formSawInit = true;
        saved(Message);
    };
    // WM_INITMENUPOPUP for the File pop-up must fire File's OnClick once and still reach the
    // form's own procedure.
    SendMessageA(form->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->Handle()), 0);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(formSawInit);
    // WM_COMMAND carries the item's command id in wParam; it must run Tree's handler, tag 2.
    SendMessageA(form->Handle(), WM_COMMAND, Item(2)->Command(), 0);
    EXPECT_EQ(clicks, std::vector<int>{2});
    Item(2)->SetHint("Shows the tree");
    // Highlighting Tree through WM_MENUSELECT must put its hint into the application's hint.
    SendMessageA(form->Handle(), WM_MENUSELECT, MAKEWPARAM(Item(2)->Command(), MF_HILITE),
                 reinterpret_cast<LPARAM>(file->Handle()));
    EXPECT_EQ(Application->Hint(), "Shows the tree");
}

TEST_F(MenusTest, OwnerDrawnMenuBarIsMeasuredAndDrawn)
{
    // The key is the width an OnMeasureItem handler returns; the value is the width of the
    // rectangle later passed to OnDrawItem.
    std::map<int, int> widths; // by the measured width asked for
    auto *help = NewItem(form.get(), "&Help");
    menu->Items()->Add(help);
    menu->SetOwnerDraw(true);
    for (auto [item, width] : {std::pair{file, 77}, {help, 120}})
    {
        item->OnMeasureItem = [width](TObject *, TCanvas *, int &Width, int &Height) {
            EXPECT_GT(Width, 0); // starts from a default measure
            EXPECT_GT(Height, 0);
            Width = width;
        };
        item->OnDrawItem = [&widths, width](TObject *, TCanvas *Canvas, TRect R, bool Selected) {
            EXPECT_NE(Canvas->Handle(), nullptr);
            EXPECT_FALSE(Selected);
            widths[width] = R.right - R.left;
        };
    }
    // DrawMenuBar and a frame redraw make the system measure and paint the owner-drawn bar items;
    // Pump lets any painting left in the queue happen.
    DrawMenuBar(form->Handle());
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    // Both bar items must have been drawn, or the difference below would compare against a default
    // 0; with widths 120 and 77 the expected gap is 120 - 77 = 43.
    ASSERT_EQ(widths.size(), 2u);
    // The system may add a fixed spacing to bar items; the measured difference stays.
    EXPECT_EQ(widths[120] - widths[77], 43);
}

TEST_F(MenusTest, PopupCommandsReachTheirOwnerFromAnyControl)
{
    // A panel has the pop-up only through SetPopupMenu, yet the chosen item's click must still run
    // although the items belong to the form.
    auto *panel = PlaceControl<TPanel>(form.get(), 10, 40, 100, 50);
    auto *popup = new TPopupMenu(form.get());
    popup->SetOwnerDraw(true);
    std::vector<std::pair<int, bool>> draws;
    std::vector<int> heights;
    for (int tag : {10, 11})
    {
        auto *item = NewItem(
            form.get(), "Item", scNone,
            [this](TObject *Sender) { clicks.push_back(static_cast<TMenuItem *>(Sender)->Tag); },
            tag);
        item->OnMeasureItem = [](TObject *, TCanvas *, int &Width, int &Height) {
            Width = 120;
            Height = 23;
        };
        item->OnDrawItem = [&draws, &heights, tag](TObject *, TCanvas *, TRect R, bool Selected) {
            draws.emplace_back(tag, Selected);
            heights.push_back(R.bottom - R.top);
        };
        popup->Items()->Add(item);
    }
    int popups = 0;
    popup->OnPopup = [&](TObject *) { ++popups; };
    panel->SetPopupMenu(popup);
    Pump();
    // Keys waiting in the queue drive the menu loop once it runs: down twice, Enter.
    for (WORD key : {VK_DOWN, VK_DOWN, VK_RETURN})
        PostMessageA(panel->Handle(), WM_KEYDOWN, key, 1);
    TPoint p = panel->ClientToScreen(TPoint{5, 5});
    // WM_CONTEXTMENU takes screen coordinates in lParam, so the panel point is converted first;
    // the menu then reads the queued keys: two downs reach tag 11 and Enter runs it.
    SendMessageA(panel->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(panel->Handle()),
                 MAKELPARAM(p.x, p.y));
    Pump();
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(popup->PopupComponent(), panel);
    EXPECT_EQ(clicks, std::vector<int>{11});
    // Tag 11 must have been drawn highlighted and tag 10 drawn plain at least once, and every
    // drawn height must equal the 23 from OnMeasureItem.
    EXPECT_NE(std::find(draws.begin(), draws.end(), std::pair{11, true}), draws.end());
    EXPECT_NE(std::find(draws.begin(), draws.end(), std::pair{10, false}), draws.end());
    for (int h : heights)
        EXPECT_EQ(h, 23);
}

// A choice answered to the caller runs nothing by itself, now or from the message loop later;
// a menu closed without a choice answers none.
TEST_F(MenusTest, PopupChoiceAnswersTheItemWithoutClickingIt)
{
    auto *popup = new TPopupMenu(form.get());
    for (int tag : {20, 21, 22})
        popup->Items()->Add(NewItem(
            form.get(), "Item", scNone,
            [this](TObject *Sender) { clicks.push_back(static_cast<TMenuItem *>(Sender)->Tag); },
            tag));
    // Hiding tag 21 leaves two visible entries, so down, down lands on tag 22.
    popup->Items()->Items(1)->SetVisible(false);
    for (WORD key : {VK_DOWN, VK_DOWN, VK_RETURN})
        PostMessageA(edit->Handle(), WM_KEYDOWN, key, 1);
    // PopupChoice returns the chosen item instead of running it; the Pump afterwards checks that
    // no click was left waiting in the queue.
    TMenuItem *chosen = popup->PopupChoice(100, 100);
    Pump();
    ASSERT_NE(nullptr, chosen);
    EXPECT_EQ(22, chosen->Tag); // the hidden item is no step of the way
    EXPECT_TRUE(clicks.empty());

    // Escape closes the menu with no choice, which must give nullptr.
    PostMessageA(edit->Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_EQ(nullptr, popup->PopupChoice(100, 100));
    Pump();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(MenusTest, PopupSubMenuOpensThroughItsOwnClick)
{
    auto *popup = new TPopupMenu(form.get());
    auto *sub = NewItem(form.get(), "More");
    popup->Items()->Add(sub);
    int filled = 0;
    // The sub-menu item's OnClick fills it as it opens; the Count check keeps a second call from
    // inserting again, and the placeholder added below is what makes "More" a pop-up at all.
    sub->OnClick = [&](TObject *) {
        ++filled;
        if (sub->Count() == 1)
            sub->Insert(0, NewItem(form.get(), "Late", scNone,
                                   [this](TObject *) { clicks.push_back(99); }));
    };
    sub->Add(NewItem(form.get(), "Placeholder"));
    // Opening a sub-menu from the keyboard selects its first item.
    for (WORD key : {VK_DOWN, VK_RIGHT, VK_RETURN})
        PostMessageA(edit->Handle(), WM_KEYDOWN, key, 1);
    // Down selects More, Right opens it with Late selected at position 0, and Enter runs Late,
    // which records 99.
    popup->Popup(100, 100);
    Pump();
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(clicks, std::vector<int>{99});
}

// Letters typed into a tracked owner-drawn pop-up, as the keyboard sends them: a letter that
// one entry has runs it; a letter several share moves the highlight through them, round to the
// first, and Enter runs the one it is on; a disabled entry's letter runs nothing.
TEST_F(MenusTest, SharedMenuLettersMoveTheHighlightAndEnterRunsIt)
{
    // Keys go to the menu as WM_CHAR, or as WM_KEYDOWN for Enter and Esc; ForwardEnabled sets
    // whether the second entry is enabled, and Clicked lists the tags expected to run.
    struct Case
    {
        const char *Keys; // characters; '\r' is Enter, '\x1b' Esc
        bool ForwardEnabled;
        std::vector<int> Clicked;
    } cases[] = {
        {"b", true, {3}},
        {"ff\r", true, {2}},
        {"fff\r", true, {1}},
        {"fr\r", true, {5}},
        {"rr\r", true, {6}},
        // A disabled entry still takes its place among the letters; Enter on it runs nothing.
        {"ff\r\x1b", false, {}},
        {"u\r\x1b", false, {}},
    };
    auto *popup = new TPopupMenu(form.get());
    popup->SetOwnerDraw(true);
    int tag = 0; // the line counts too: Root is 5, Refresh 6
    // Tags follow the order of addition: 1 to 3 for the first three, 4 for the line, then 5 and 6.
    // Worked case "fff": Favorites, Foward, then round to Favorites, so Enter runs 1; "fr" goes to
    // Favorites then Root, so Enter runs 5.
    for (const char *caption : {"&Favorites", "&Foward", "&Back", "-", "&Root", "&Refresh"})
    {
        ++tag;
        popup->Items()->Add(NewItem(
            form.get(), caption, scNone,
            [this](TObject *Sender) { clicks.push_back(static_cast<TMenuItem *>(Sender)->Tag); },
            tag));
    }
    // Unused has no tag or handler and is disabled below; its own letter 'u' must run nothing, and
    // the trailing Esc closes the menu that then stays open.
    popup->Items()->Add(NewItem(form.get(), "&Unused"));
    popup->Items()->Items(6)->SetEnabled(false);
    for (const Case &c : cases)
    {
        clicks.clear();
        // Set on every pass because the last two cases turn Foward off and later cases could
        // depend on it.
        popup->Items()->Items(1)->SetEnabled(c.ForwardEnabled);
        for (const char *k = c.Keys; *k; ++k)
            if (*k == '\r' || *k == '\x1b')
                PostMessageA(edit->Handle(), WM_KEYDOWN, *k == '\r' ? VK_RETURN : VK_ESCAPE, 1);
            else
                PostMessageA(edit->Handle(), WM_CHAR, static_cast<BYTE>(*k), 1);
        // Popup returns once the queued keys have closed the menu, which is why each case posts
        // all its keys before calling it.
        popup->Popup(100, 100);
        Pump();
        EXPECT_EQ(clicks, c.Clicked) << c.Keys;
    }
}
