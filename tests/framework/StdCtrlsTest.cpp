/*
 * Exercises standard controls on a real form: buttons with Enter, Esc and modal results, edits,
 * combo boxes, check boxes, radio buttons, group boxes, labels and hint tooltips. Each test makes
 * its controls with the fixture's Add on a 400 by 300 form, shows the form when keys or focus
 * matter, and drives the controls with messages either sent at once or posted and then pumped.
 * Checks read back both the control's properties and the window's own state through Win32
 * messages, so the two must agree.
 */
#include "framework/StdCtrls.h"

#include "support/WindowTesting.h"

#include <memory>

namespace
{

// EnumThreadWindows callback: compares each window's class name, without case, to the tooltip
// class and stores a match in the HWND that Data points to; it returns TRUE so the enumeration
// goes on, which leaves the last match found.
BOOL CALLBACK FindTooltip(HWND Wnd, LPARAM Data)
{
    char name[64];
    GetClassNameA(Wnd, name, sizeof(name));
    if (lstrcmpiA(name, TOOLTIPS_CLASSA) == 0)
        *reinterpret_cast<HWND *>(Data) = Wnd;
    return TRUE;
}

class StdCtrlsTest : public FormTest
{
  protected:
    // Every test here gets a 400 by 300 form from FormTest.
    StdCtrlsTest() : FormTest(400, 300) {}
};

// --- Buttons and the dialog keyboard ----------------------------------------------------------

struct DialogKeyCase
{
    WORD key;
    bool focusOnOther; // the focus sits on a third button instead of the edit
    const char *pressed;
};

class DialogKeyTest : public StdCtrlsTest, public ::testing::WithParamInterface<DialogKeyCase>
{
};

// With the focus on the edit, Enter goes to the default button; with it on a third, non-default
// button, Enter presses that button while Esc still goes to the cancel button. Exactly one press
// is expected in every case.
TEST_P(DialogKeyTest, EnterAndEscPressTheRightButton)
{
    const DialogKeyCase &c = GetParam();
    auto *edit = Add<TEdit>(10, 10);
    auto *ok = Add<TButton>(10, 50);
    auto *cancel = Add<TButton>(100, 50);
    auto *other = Add<TButton>(190, 50);
    ok->SetDefault(true);
    cancel->SetCancel(true);
    std::vector<AnsiString> pressed;
    ok->OnClick = [&](TObject *) { pressed.push_back("ok"); };
    cancel->OnClick = [&](TObject *) { pressed.push_back("cancel"); };
    other->OnClick = [&](TObject *) { pressed.push_back("other"); };
    ShowForm();
    (c.focusOnOther ? static_cast<TWinControl *>(other) : edit)->SetFocus();
    // GetFocus is used instead of the chosen control so the key goes wherever the focus really
    // ended up.
    PressKey(GetFocus(), c.key);
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0], c.pressed);
}

INSTANTIATE_TEST_SUITE_P(Keys, DialogKeyTest,
                         ::testing::Values(DialogKeyCase{VK_RETURN, false, "ok"},
                                           DialogKeyCase{VK_ESCAPE, false, "cancel"},
                                           DialogKeyCase{VK_RETURN, true, "other"},
                                           DialogKeyCase{VK_ESCAPE, true, "cancel"}));

TEST_F(StdCtrlsTest, ButtonModalResultEndsTheModalLoop)
{
    auto *ok = Add<TButton>(10, 10);
    auto *cancel = Add<TButton>(100, 10);
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    // The key is posted from OnShow so it waits in the queue until ShowModal's loop runs; Esc sent
    // to OK ends the loop with the cancel button's mrCancel, and BM_CLICK on OK then gives mrOk.
    form->OnShow = [&](TObject *) { PostMessageA(ok->Handle(), WM_KEYDOWN, VK_ESCAPE, 1); };
    EXPECT_EQ(form->ShowModal(), mrCancel);
    form->OnShow = [&](TObject *) { PostMessageA(ok->Handle(), BM_CLICK, 0, 0); };
    EXPECT_EQ(form->ShowModal(), mrOk);
}

TEST_F(StdCtrlsTest, AltLetterPressesTheButtonAndLabelFocusesItsControl)
{
    auto *edit = Add<TEdit>(10, 40);
    auto *name = Add<TLabel>(10, 10);
    name->SetCaption("&Name:");
    name->SetFocusControl(edit);
    auto *button = Add<TButton>(10, 80);
    button->SetCaption("&Go");
    int clicks = 0;
    button->OnClick = [&](TObject *) { ++clicks; };
    ShowForm();
    button->SetFocus();
    // WM_SYSCHAR with bit 29 set is Alt plus the letter; 'n' matches the label's mnemonic and
    // moves focus to its FocusControl, and 'G' matches the button's without regard to case.
    PostMessageA(GetFocus(), WM_SYSCHAR, 'n', 0x20000001);
    Pump();
    EXPECT_TRUE(edit->Focused());
    PostMessageA(GetFocus(), WM_SYSCHAR, 'G', 0x20000001);
    Pump();
    EXPECT_EQ(clicks, 1);
    // Typing into the edit is text, not an accelerator.
    PostMessageA(edit->Handle(), WM_CHAR, 'g', 1);
    Pump();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(edit->Text(), "g");
}

// --- Edit -------------------------------------------------------------------------------------

TEST_F(StdCtrlsTest, EditSelectionAndLimits)
{
    auto *edit = Add<TEdit>(10, 10);
    edit->SetText("Hello world");
    // Selecting 5 characters from position 6 of "Hello world" picks "world"; replacing it gives
    // "Hello there", whose 11 characters SelectAll then covers.
    edit->SetSelStart(6);
    edit->SetSelLength(5);
    EXPECT_EQ(edit->SelStart(), 6);
    EXPECT_EQ(edit->SelLength(), 5);
    EXPECT_EQ(edit->SelText(), "world");
    edit->SetSelText("there");
    EXPECT_EQ(edit->Text(), "Hello there");
    edit->SelectAll();
    EXPECT_EQ(edit->SelLength(), 11);
    edit->SetMaxLength(4);
    EXPECT_EQ(SendMessageA(edit->Handle(), EM_GETLIMITTEXT, 0, 0), 4);
    edit->SetPasswordChar('*');
    EXPECT_EQ(SendMessageA(edit->Handle(), EM_GETPASSWORDCHAR, 0, 0), '*');
    EXPECT_EQ(edit->Text(), "Hello there"); // re-made for the style, text kept
    edit->SetReadOnly(true);
    EXPECT_TRUE(GetWindowLongA(edit->Handle(), GWL_STYLE) & ES_READONLY);
    // The window has the control's font.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(edit->Handle(), WM_GETFONT, 0, 0)),
              edit->Font()->Handle());
}

TEST_F(StdCtrlsTest, EditOnChangeAndKeyPressByReference)
{
    auto *edit = Add<TEdit>(10, 10);
    std::vector<AnsiString> changes;
    edit->OnChange = [&](TObject *) { changes.push_back(edit->Text()); };
    // Key is passed by reference: 'x' set to 0 is dropped and 'a' becomes 'b'. From "1" with the
    // caret at 1, typing a, x, c leaves "1bc"; OnChange fires for SetText and for each character
    // that reached the control, hence three entries.
    edit->OnKeyPress = [](TObject *, char &Key) {
        if (Key == 'x')
            Key = 0; // swallowed
        else if (Key == 'a')
            Key = 'b';
    };
    ShowForm();
    edit->SetText("1");
    edit->SetFocus();
    SendMessageA(edit->Handle(), EM_SETSEL, 1, 1);
    for (char ch : {'a', 'x', 'c'})
        PostMessageA(edit->Handle(), WM_CHAR, static_cast<BYTE>(ch), 1);
    Pump();
    EXPECT_EQ(edit->Text(), "1bc");
    EXPECT_EQ(changes, (std::vector<AnsiString>{"1", "1b", "1bc"}));
}

TEST_F(StdCtrlsTest, EditCharCaseConvertsTypedAndPresentText)
{
    auto *edit = Add<TEdit>(10, 10);
    edit->SetText("Mixed");
    // Switching CharCase converts the text already present as well as characters typed afterwards.
    edit->SetCharCase(ecUpperCase);
    EXPECT_EQ(edit->Text(), "MIXED");
    SendMessageA(edit->Handle(), EM_SETSEL, 5, 5);
    SendMessageA(edit->Handle(), WM_CHAR, 'q', 1);
    EXPECT_EQ(edit->Text(), "MIXEDQ");
    edit->SetCharCase(ecLowerCase);
    EXPECT_EQ(edit->Text(), "mixedq");
}

TEST_F(StdCtrlsTest, EditAutoSelectsWhenTabbedInto)
{
    auto *first = Add<TEdit>(10, 10);
    auto *second = Add<TEdit>(10, 40);
    second->SetText("select me");
    ShowForm();
    first->SetFocus();
    // Tab moves focus to the second edit, and AutoSelect must then select all 9 characters of
    // "select me".
    PressKey(first->Handle(), VK_TAB);
    ASSERT_TRUE(second->Focused());
    EXPECT_EQ(second->SelLength(), 9);
}

TEST_F(StdCtrlsTest, EditHeightFollowsTheFont)
{
    auto *edit = Add<TEdit>(10, 10);
    int before = edit->Height();
    // With AutoSize on, a larger font raises the height; once AutoSize is off, the explicit 50
    // stays whatever the font.
    edit->Font()->SetSize(20);
    EXPECT_GT(edit->Height(), before);
    edit->SetAutoSize(false);
    edit->SetHeight(50);
    edit->Font()->SetSize(8);
    EXPECT_EQ(edit->Height(), 50);
}

// An edit that draws its own border, as the flat-look widgets do.
class FramedEdit : public TEdit
{
  public:
    using TEdit::TEdit;
    int FramePaints = 0;

  protected:
    // Swallows WM_NCPAINT before TEdit sees it and counts how often the frame is asked to paint.
    void WndProc(TMessage &Message) override
    {
        if (Message.Msg == WM_NCPAINT)
        {
            ++FramePaints;
            return;
        }
        TEdit::WndProc(Message);
    }
};

TEST_F(StdCtrlsTest, EditNonClientPaintingCanBeTakenOver)
{
    auto *edit = Add<FramedEdit>(10, 10);
    ShowForm();
    // RDW_FRAME with RDW_UPDATENOW forces an immediate non-client repaint, which must reach the
    // overridden WndProc.
    RedrawWindow(edit->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_GT(edit->FramePaints, 0);
}

// --- Combo box --------------------------------------------------------------------------------

TEST_F(StdCtrlsTest, ComboItemsAreAViewOfTheControl)
{
    // Items works on the combo's window: each change shows in CB_GETCOUNT, IndexOf ignores case
    // and gives -1 when nothing matches, and out-of-range Delete or Strings throw EListError.
    // After "beta" is deleted, Text ends every remaining line with CRLF; an out-of-range
    // SetItemIndex leaves -1.
    auto *combo = Add<TComboBox>(10, 10);
    TStrings *items = combo->Items();
    TObject marker;
    items->Add("beta");
    items->Insert(0, "alpha");
    items->AddObject("gamma", &marker);
    ASSERT_EQ(items->Count(), 3);
    EXPECT_EQ(SendMessageA(combo->Handle(), CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(items->Strings(0), "alpha");
    EXPECT_EQ(items->IndexOf("GAMMA"), 2);
    EXPECT_EQ(items->IndexOf("delta"), -1);
    EXPECT_EQ(items->Objects(2), &marker);
    items->Delete(1);
    EXPECT_EQ(items->Text(), "alpha\r\ngamma\r\n");
    EXPECT_THROW(items->Delete(5), EListError);
    EXPECT_THROW(items->Strings(-1), EListError);
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "gamma");
    combo->SetItemIndex(7);
    EXPECT_EQ(combo->ItemIndex(), -1);
}

TEST_F(StdCtrlsTest, ComboKeepsItemsAndSelectionAcrossAStyleChange)
{
    auto *combo = Add<TComboBox>(10, 10);
    for (const char *s : {"one", "two", "three"})
        combo->Items()->Add(s);
    combo->SetItemIndex(2);
    // The switch to a drop-down list must keep all three items and the selection; SetText then
    // selects the matching item, and sorting reorders to one, three, two while keeping the text.
    combo->SetStyle(csDropDownList);
    EXPECT_EQ(combo->Items()->Count(), 3);
    EXPECT_EQ(combo->ItemIndex(), 2);
    combo->SetText("two");
    EXPECT_EQ(combo->ItemIndex(), 1);
    combo->SetSorted(true);
    EXPECT_EQ(combo->Items()->Strings(0), "one");
    EXPECT_EQ(combo->Items()->Strings(1), "three");
    EXPECT_EQ(combo->Text(), "two");
}

TEST_F(StdCtrlsTest, ComboTextSetBeforeTheWindowExistsIsShown)
{
    auto *combo = PlaceControl<TComboBox>(form.get(), 10, 10, 200, 21);
    // Text set before the window exists must be kept and shown once Show creates the window.
    combo->SetText("C:\\Windows");
    form->Show();
    ASSERT_TRUE(combo->HandleAllocated());
    char shown[64] = {};
    GetWindowTextA(combo->Handle(), shown, sizeof shown);
    EXPECT_STREQ(shown, "C:\\Windows");
    EXPECT_EQ(combo->Text(), "C:\\Windows");
}

TEST_F(StdCtrlsTest, ComboSelectionChangeFiresOnChangeWithTheNewText)
{
    auto *combo = Add<TComboBox>(10, 10);
    for (const char *s : {"red", "green", "blue"})
        combo->Items()->Add(s);
    std::vector<AnsiString> seen;
    combo->OnChange = [&](TObject *) { seen.push_back(combo->Text()); };
    int drops = 0;
    combo->OnDropDown = [&](TObject *) { ++drops; };
    combo->SetItemIndex(0);
    ShowForm();
    combo->SetFocus();
    // Down in the focused combo moves from red to green and fires OnChange, which must already
    // read the new text.
    PressKey(GetFocus(), VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 1);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "green");
    // Opening the list from code must fire OnDropDown exactly once.
    combo->SetDroppedDown(true);
    EXPECT_TRUE(combo->DroppedDown());
    EXPECT_EQ(drops, 1);
    combo->SetDroppedDown(false);
}

TEST_F(StdCtrlsTest, EnterInAnOpenComboDoesNotPressTheDefaultButton)
{
    auto *combo = Add<TComboBox>(10, 10);
    combo->Items()->Add("x");
    auto *ok = Add<TButton>(10, 50);
    ok->SetDefault(true);
    int clicks = 0;
    ok->OnClick = [&](TObject *) { ++clicks; };
    std::vector<char> typed;
    combo->OnKeyPress = [&](TObject *, char &Key) { typed.push_back(Key); };
    ShowForm();
    combo->SetFocus();
    // Posted to the focused window, which is the combo's inner edit; the combo's OnKeyPress must
    // still see it.
    PostMessageA(GetFocus(), WM_CHAR, 'k', 1); // reaches the combo from its inner edit
    Pump();
    EXPECT_EQ(typed, std::vector<char>{'k'});
    combo->SetDroppedDown(true);
    // The first Enter only closes the open list; the second, with the list closed, reaches the
    // default button.
    PressKey(GetFocus(), VK_RETURN);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(combo->DroppedDown());
    PressKey(GetFocus(), VK_RETURN);
    EXPECT_EQ(clicks, 1);
}

TEST_F(StdCtrlsTest, OwnerDrawComboAsksItsEvents)
{
    auto *combo = Add<TComboBox>(10, 10);
    std::vector<int> measured;
    // OnMeasureItem is set before the style switch, so each item added afterwards is measured:
    // indexes 0 and 1, each 30 high.
    combo->OnMeasureItem = [&](TWinControl *, int Index, int &Height) {
        measured.push_back(Index);
        Height = 30;
    };
    combo->SetStyle(csOwnerDrawVariable);
    combo->Items()->Add("first");
    combo->Items()->Add("second");
    EXPECT_EQ(measured, (std::vector<int>{0, 1}));
    EXPECT_EQ(SendMessageA(combo->Handle(), CB_GETITEMHEIGHT, 1, 0), 30);
    int drawn = -1;
    TOwnerDrawState drawnState;
    combo->OnDrawItem = [&](TWinControl *Control, int Index, TRect Rect, TOwnerDrawState State) {
        drawn = Index;
        drawnState = State;
        static_cast<TComboBox *>(Control)->Canvas()->FillRect(Rect);
    };
    TBitmap bitmap;
    bitmap.SetSize(50, 20);
    // A hand-built DRAWITEMSTRUCT aimed at a bitmap's DC is sent to the parent form, which must
    // route WM_DRAWITEM to the combo named in hwndItem and return 1; ODS_SELECTED must arrive as
    // odSelected, and FillRect with the canvas as prepared paints the highlight color.
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_COMBOBOX;
    dis.itemID = 1;
    dis.itemState = ODS_SELECTED;
    dis.hwndItem = combo->Handle();
    dis.hDC = bitmap.Canvas()->Handle();
    dis.rcItem = Rect(0, 0, 50, 20);
    EXPECT_EQ(SendMessageA(form->Handle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis)), 1);
    EXPECT_EQ(drawn, 1);
    EXPECT_TRUE(drawnState.Contains(odSelected));
    EXPECT_EQ(bitmap.Canvas()->Pixels(5, 5), ColorToRGB(clHighlight));
}

// --- Check box, radio button, group box -------------------------------------------------------

TEST_F(StdCtrlsTest, CheckBoxClickFiresOnEveryChangeOfChecked)
{
    auto *check = Add<TCheckBox>(10, 10);
    int clicks = 0;
    check->OnClick = [&](TObject *) { ++clicks; };
    // Setting Checked to the value it already has does not fire OnClick, so two sets give one
    // click.
    check->SetChecked(true);
    check->SetChecked(true);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(SendMessageA(check->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageA(check->Handle(), BM_CLICK, 0, 0);
    EXPECT_FALSE(check->Checked());
    EXPECT_EQ(clicks, 2);
    // With AllowGrayed, each click steps from unchecked to checked, then grayed, then back to
    // unchecked.
    check->SetAllowGrayed(true);
    for (TCheckBoxState expected : {cbChecked, cbGrayed, cbUnchecked})
    {
        SendMessageA(check->Handle(), BM_CLICK, 0, 0);
        EXPECT_EQ(check->State(), expected);
    }
}

TEST_F(StdCtrlsTest, CheckBoxAcceleratorFocusesAndToggles)
{
    auto *check = Add<TCheckBox>(10, 10);
    check->SetCaption("&Hidden files");
    auto *edit = Add<TEdit>(10, 40);
    ShowForm();
    edit->SetFocus();
    // Alt+H sent to the edit must move focus to the check box and also toggle it.
    PostMessageA(GetFocus(), WM_SYSCHAR, 'h', 0x20000001);
    Pump();
    EXPECT_TRUE(check->Focused());
    EXPECT_TRUE(check->Checked());
}

TEST_F(StdCtrlsTest, RadioButtonsAreExclusiveWithinOneParentOnly)
{
    auto *group = Add<TGroupBox>(10, 10);
    TRadioButton *inGroup[3];
    for (int i = 0; i < 3; ++i)
        inGroup[i] = Add<TRadioButton>(10, 20 + 20 * i, group);
    auto *outside = Add<TRadioButton>(10, 200);
    outside->SetChecked(true);
    int clicks = 0;
    inGroup[2]->OnClick = [&](TObject *) { ++clicks; };
    inGroup[0]->SetChecked(true);
    SendMessageA(inGroup[2]->Handle(), BM_CLICK, 0, 0);
    EXPECT_FALSE(inGroup[0]->Checked());
    EXPECT_FALSE(inGroup[1]->Checked());
    EXPECT_TRUE(inGroup[2]->Checked());
    EXPECT_TRUE(outside->Checked());
    EXPECT_EQ(clicks, 1);
    // Clicking the checked one changes nothing.
    SendMessageA(inGroup[2]->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
    // Only the checked radio of a group is a tab stop.
    EXPECT_TRUE(inGroup[2]->TabStop());
    EXPECT_FALSE(inGroup[0]->TabStop());
    EXPECT_EQ(SendMessageA(inGroup[0]->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(StdCtrlsTest, ArrowsMoveBetweenRadioButtonsAndCheckThem)
{
    TRadioButton *radios[3];
    for (int i = 0; i < 3; ++i)
        radios[i] = Add<TRadioButton>(10, 10 + 20 * i);
    radios[0]->SetChecked(true);
    ShowForm();
    radios[0]->SetFocus();
    // Down moves focus to the next radio and checks it, unchecking the first; Up goes back and
    // checks the first again.
    PressKey(GetFocus(), VK_DOWN);
    EXPECT_TRUE(radios[1]->Focused());
    EXPECT_TRUE(radios[1]->Checked());
    EXPECT_FALSE(radios[0]->Checked());
    PressKey(GetFocus(), VK_UP);
    EXPECT_TRUE(radios[0]->Checked());
}

TEST_F(StdCtrlsTest, GroupBoxPlacesAlignedChildrenBelowItsCaption)
{
    auto *group = Add<TGroupBox>(10, 10);
    group->SetCaption("&Options");
    auto *edit = Add<TEdit>(0, 0, group);
    // Aligned to the top of a captioned group box, the edit must sit below the caption and inside
    // the border: top past 8, left past 0, narrower than the box.
    edit->SetAlign(alTop);
    EXPECT_GT(edit->Top(), 8);
    EXPECT_GT(edit->Left(), 0);
    EXPECT_LT(edit->Width(), group->Width());
    ShowForm();
    // Alt+O, the group box's mnemonic, moves focus to the edit inside it.
    PostMessageA(GetFocus(), WM_SYSCHAR, 'o', 0x20000001);
    Pump();
    EXPECT_TRUE(edit->Focused());
}

// --- Label ------------------------------------------------------------------------------------

TEST_F(StdCtrlsTest, LabelSizesToItsTextAndForgetsAFreedFocusControl)
{
    auto *label = Add<TLabel>(10, 10);
    label->SetCaption("x");
    int narrow = label->Width();
    label->SetCaption("a much longer caption");
    EXPECT_GT(label->Width(), narrow);
    EXPECT_GT(label->Height(), 5);
    label->SetAutoSize(false);
    label->SetWidth(20);
    label->SetCaption("longer still, but the size stays");
    EXPECT_EQ(label->Width(), 20);
    auto *edit = Add<TEdit>(10, 40);
    label->SetFocusControl(edit);
    // Freeing the edit must clear the label's FocusControl so the label holds no pointer to a
    // freed control.
    delete edit;
    EXPECT_EQ(label->FocusControl(), nullptr);
}

TEST_F(StdCtrlsTest, LabelPaintsItsTextInThePartsPaint)
{
    auto *label = Add<TLabel>(5, 5);
    label->SetCaption("WWWW");
    label->Font()->SetColor(clRed);
    TBitmap bitmap;
    bitmap.SetSize(100, 40);
    // WM_PAINT with a DC in wParam paints the form into the bitmap, and the label's text must come
    // out inside that same paint.
    form->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bitmap.Canvas()->Handle()));
    int red = 0;
    for (int x = 5; x < 5 + label->Width(); ++x)
        for (int y = 5; y < 5 + label->Height(); ++y)
            red += bitmap.Canvas()->Pixels(x, y) == clRed;
    EXPECT_GT(red, 10);
    EXPECT_EQ(bitmap.Canvas()->Pixels(5, 5), ColorToRGB(clBtnFace)); // the label's own background
}

TEST_F(StdCtrlsTest, HintOfTheControlUnderTheMouseGoesToTheTooltip)
{
    auto *button = Add<TButton>(10, 10);
    // The part before '|' is the short hint that the tooltip shows, so only "Copy" is expected.
    button->SetHint("Copy|Copies the selected files");
    button->SetShowHint(true);
    ShowForm();
    // A mouse move over the button registers one tool for it in the tooltip; a later move over the
    // bare form must remove it again.
    SendMessageA(button->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    HWND tip = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindTooltip, reinterpret_cast<LPARAM>(&tip));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    char text[80] = {};
    TOOLINFOA ti{};
    // The V1 size together with the button's window and uId 1 names the tool whose text is read.
    ti.cbSize = TTTOOLINFOA_V1_SIZE;
    ti.hwnd = button->Handle();
    ti.uId = 1;
    ti.lpszText = text;
    SendMessageA(tip, TTM_GETTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ(text, "Copy");
    SendMessageA(form->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(300, 250));
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
}

} // namespace
