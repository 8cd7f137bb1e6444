/*
 * Tests for forms and the application object: creating forms, modal loops, closing and freeing,
 * focus and tab order, key routing, error reporting, message boxes, window state and bounds,
 * constraints, positioning, and Run. AnswerForm turns the posted WM_TEST_ANSWER message into a
 * modal result, so a modal loop can end without user input. Field is a focusable control for the
 * tab and focus tests. CreateForm stores a new form in the global fAnswer, and the tests expect
 * deleting or freeing that form to set it back to null, so each test leaves it null. The fixture's
 * exceptions and boxes lists record errors and message boxes that were shown.
 */
#include "framework/Forms.h"
#include "framework/StringList.h"

#include "support/WindowTesting.h"

#include <memory>

namespace
{

// A private message in the WM_APP range. Its WParam carries the TModalResult to end with.
constexpr UINT WM_TEST_ANSWER = WM_APP + 40;

// A focusable control for tab-order tests.
class Field : public TCustomControl
{
  public:
    // Tab stop is set on construction, so every Field takes part in the tab order with no further
    // setup.
    explicit Field(TComponent *AOwner) : TCustomControl(AOwner) { SetTabStop(true); }
};

// A dialog whose answer comes from a posted message, as a timer or a worker would send it.
class AnswerForm : public TForm
{
  public:
    using TForm::TForm;

    void Dispatch(TMessage &Message) override
    {
        // The answer is caught before the form's own handling. Setting the modal result is what
        // the ShowModal tests expect to end the loop. Every other message passes through
        // unchanged.
        if (Message.Msg == WM_TEST_ANSWER)
        {
            SetModalResult(static_cast<TModalResult>(Message.WParam));
            return;
        }
        TForm::Dispatch(Message);
    }
};

AnswerForm *fAnswer = nullptr;

using FormsTest = WindowTest;

TEST_F(FormsTest, CreateFormSetsTheGlobalPointerAndDeletionClearsIt)
{
    int created = 0;
    // CreateForm can make this form the main form, so the test detaches it before deleting it.
    Application->CreateForm(fAnswer);
    ASSERT_NE(fAnswer, nullptr);
    EXPECT_EQ(fAnswer->Owner(), Application);
    fAnswer->OnCreate = [&](TObject *) { ++created; };
    fAnswer->DoCreate(); // already fired by the factory: not again
    EXPECT_EQ(created, 0);
    if (Application->MainForm() == fAnswer)
        Application->SetMainForm(nullptr);
    delete fAnswer;
    EXPECT_EQ(fAnswer, nullptr);
}

TEST_F(FormsTest, ShowModalEndsWithTheResultAPostedMessageSets)
{
    // Every answer, mrAll included, must come back unchanged from ShowModal.
    for (TModalResult answer : {mrOk, mrCancel, mrRetry, mrYes, mrNo, mrAll})
    {
        AnswerForm form(nullptr);
        int taken = 0;
        Application->OnMessage = [&](MSG &Msg, bool &) {
            if (Msg.message == WM_TEST_ANSWER)
                ++taken;
        };
        // Posted before ShowModal, so it waits in the queue until the modal loop fetches it.
        PostMessageA(form.Handle(), WM_TEST_ANSWER, static_cast<WPARAM>(answer), 0);
        EXPECT_EQ(form.ShowModal(), answer);
        EXPECT_EQ(taken, 1); // the modal loop hands its messages to OnMessage
        EXPECT_FALSE(form.Visible());
        // After the loop ends, the form is both hidden and no longer modal.
        EXPECT_FALSE(form.Modal());
    }
}

TEST_F(FormsTest, ShowModalReEnablesOnlyTheWindowsItDisabled)
{
    std::unique_ptr<TForm> owner(MakeTestForm()), blocked(MakeTestForm());
    owner->Show();
    blocked->Show();
    // Someone else (a progress window) keeps this one disabled.
    EnableWindow(blocked->Handle(), FALSE);
    AnswerForm dialog(nullptr);
    bool ownerDisabledMeanwhile = false;
    // Posted from OnShow, so it is handled only after the modal loop has started and disabled the
    // other windows.
    dialog.OnShow = [&](TObject *) { PostMessageA(dialog.Handle(), WM_TEST_ANSWER, mrOk, 0); };
    Application->OnMessage = [&](MSG &, bool &) {
        // Sampled while the loop runs. This records that the owner was disabled during the modal
        // state.
        ownerDisabledMeanwhile = !IsWindowEnabled(owner->Handle());
    };
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_TRUE(ownerDisabledMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(owner->Handle()));
    // blocked was disabled before ShowModal started, so the loop must not enable it on exit.
    EXPECT_FALSE(IsWindowEnabled(blocked->Handle()));
}

TEST_F(FormsTest, CloseAsksOnCloseQueryAndFollowsTheCloseAction)
{
    std::unique_ptr<TForm> form(MakeTestForm());
    form->Show();
    bool allow = false;
    TCloseAction action = caHide;
    form->OnCloseQuery = [&](TObject *, bool &CanClose) { CanClose = allow; };
    form->OnClose = [&](TObject *, TCloseAction &Action) { Action = action; };
    // The first Close is refused by OnCloseQuery. The second is allowed, but caNone keeps the form
    // shown.
    form->Close();
    EXPECT_TRUE(form->Visible());
    allow = true;
    action = caNone;
    form->Close();
    EXPECT_TRUE(form->Visible());
    action = caHide;
    SendMessageA(form->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(form->Visible());
    // WM_CLOSE takes the same path as Close. caHide hides the form but keeps its window handle.
    EXPECT_TRUE(IsWindow(form->Handle()));
}

TEST_F(FormsTest, FreeOnCloseIsSafeWhenTheCallerDeletesTheFormFirst)
{
    // The form frees itself from the loop...
    Application->CreateForm(fAnswer);
    if (Application->MainForm() == fAnswer)
        Application->SetMainForm(nullptr);
    fAnswer->OnClose = [](TObject *, TCloseAction &Action) { Action = caFree; };
    fAnswer->Show();
    fAnswer->Close();
    EXPECT_NE(fAnswer, nullptr);
    // caFree does not delete the form inside Close. fAnswer stays set until the message loop runs,
    // and only then turns null.
    Pump();
    EXPECT_EQ(fAnswer, nullptr);

    // ...and a modal front end that deletes it at once leaves nothing for the loop to free.
    Application->CreateForm(fAnswer);
    fAnswer->OnClose = [](TObject *, TCloseAction &Action) { Action = caFree; };
    PostMessageA(fAnswer->Handle(), WM_TEST_ANSWER, mrOk, 0);
    EXPECT_EQ(fAnswer->ShowModal(), mrOk);
    // The form is deleted right after ShowModal, while caFree may still have a free queued. The
    // Pump that follows must then find nothing to free and report no error.
    delete fAnswer;
    EXPECT_EQ(fAnswer, nullptr);
    Pump();
    EXPECT_TRUE(exceptions.empty());
}

TEST_F(FormsTest, OnDestroyRunsWhileTheChildWindowsExist)
{
    auto *form = MakeTestForm();
    auto *field = new Field(form);
    field->SetParent(form);
    HWND fieldWnd = field->Handle();
    bool alive = false;
    // The handler checks both the child's window and the control's handle flag at the moment the
    // form is destroyed.
    form->OnDestroy = [&](TObject *) { alive = IsWindow(fieldWnd) && field->HandleAllocated(); };
    delete form;
    EXPECT_TRUE(alive);
    // Once delete returns, the child's window is gone too.
    EXPECT_FALSE(IsWindow(fieldWnd));
}

TEST_F(FormsTest, TabAndShiftTabFollowTabOrder)
{
    std::unique_ptr<TForm> form(MakeTestForm());
    Field *fields[3];
    for (int i = 0; i < 3; ++i)
    {
        fields[i] = new Field(form.get());
        fields[i]->SetBounds(10, 10 + 30 * i, 50, 20);
        fields[i]->SetParent(form.get());
    }
    fields[2]->SetTabOrder(0); // order now: 2, 0, 1
    std::vector<AnsiString> entered;
    for (Field *f : fields)
        f->OnEnter = [&entered, f, &fields](TObject *) {
            entered.push_back(
                IntToStr(static_cast<int>(std::find(fields, fields + 3, f) - fields)));
        };
    form->Show();
    Pump();
    ASSERT_TRUE(fields[2]->Focused()); // the first in tab order gets the focus on showing
    PressKey(GetFocus(), VK_TAB);
    EXPECT_TRUE(fields[0]->Focused());
    PressKey(GetFocus(), VK_TAB);
    EXPECT_TRUE(fields[1]->Focused());
    PressKey(GetFocus(), VK_TAB);
    // Tab from field 1, the last in tab order, wraps round to field 2.
    EXPECT_TRUE(fields[2]->Focused());
    SetKey(VK_SHIFT, true);
    // Shift is held through SetKey, so this Tab moves backwards.
    PressKey(GetFocus(), VK_TAB);
    SetKey(VK_SHIFT, false);
    EXPECT_TRUE(fields[1]->Focused());
    EXPECT_EQ(form->ActiveControl(), fields[1]);
    // Showing the form enters 2, the three Tabs enter 0, 1 and 2, and Shift+Tab enters 1.
    EXPECT_EQ(entered, (std::vector<AnsiString>{"2", "0", "1", "2", "1"}));
}

TEST_F(FormsTest, TabSkipsDisabledAndNonTabStopControls)
{
    std::unique_ptr<TForm> form(MakeTestForm());
    Field *fields[3];
    for (int i = 0; i < 3; ++i)
    {
        fields[i] = new Field(form.get());
        fields[i]->SetParent(form.get());
    }
    fields[1]->SetEnabled(false);
    form->Show();
    Pump();
    ASSERT_TRUE(fields[0]->Focused());
    PressKey(GetFocus(), VK_TAB);
    // The disabled field 1 is skipped.
    EXPECT_TRUE(fields[2]->Focused());
    fields[0]->SetTabStop(false);
    PressKey(GetFocus(), VK_TAB);
    // With field 0 no longer a tab stop and field 1 disabled, Tab finds only field 2 and stays on
    // it.
    EXPECT_TRUE(fields[2]->Focused());
}

// A form activated while it was disabled (a dialog over it closed while a progress window
// still kept it locked) gets the focus on its own window; once it is enabled again the focus
// must go back to its control, or typed keys reach nothing.
TEST_F(FormsTest, AFormEnabledWhileActiveGivesTheFocusBackToItsControl)
{
    std::unique_ptr<TForm> form(MakeTestForm());
    Field *field = new Field(form.get());
    field->SetParent(form.get());
    form->Show();
    Pump();
    ASSERT_TRUE(field->Focused());
    std::unique_ptr<TForm> other(MakeTestForm());
    other->Show();
    SetActiveWindow(other->Handle());
    Pump();
    EnableWindow(form->Handle(), FALSE);
    SetActiveWindow(form->Handle());
    Pump();
    ASSERT_EQ(GetActiveWindow(), form->Handle());
    // Another form was active first. The form is then activated while disabled, so it is the
    // active window but its control has no focus.
    EXPECT_FALSE(field->Focused());
    EnableWindow(form->Handle(), TRUE);
    Pump();
    // Enabling the form again is on its own enough to move the focus back to the field.
    EXPECT_TRUE(field->Focused());
    // The focus set on the form's own window goes on to its control as well.
    SetFocus(form->Handle());
    Pump();
    EXPECT_TRUE(field->Focused());
}

TEST_F(FormsTest, KeyPreviewGivesTheFormTheKeyFirst)
{
    std::unique_ptr<TForm> form(MakeTestForm());
    auto *field = new Field(form.get());
    field->SetParent(form.get());
    std::vector<AnsiString> order;
    form->OnKeyDown = [&](TObject *, WORD &Key, TShiftState) {
        order.push_back("form");
        if (Key == VK_F2)
            Key = 0;
    };
    field->OnKeyDown = [&](TObject *, WORD &, TShiftState) { order.push_back("field"); };
    form->SetKeyPreview(true);
    form->Show();
    Pump();
    PressKey(field->Handle(), VK_F3);
    PressKey(field->Handle(), VK_F2);
    // F3 reaches the form and then the field. For F2 the form sets Key to 0, so the field never
    // sees it.
    EXPECT_EQ(order, (std::vector<AnsiString>{"form", "field", "form"}));
}

TEST_F(FormsTest, ShortCutEventSeesKeysAndAHandledKeyGoesNoFurther)
{
    std::unique_ptr<TForm> form(MakeTestForm());
    auto *field = new Field(form.get());
    field->SetParent(form.get());
    int fieldKeys = 0;
    field->OnKeyDown = [&](TObject *, WORD &, TShiftState) { ++fieldKeys; };
    // The form's shortcut handler takes only F5.
    form->OnShortCut = [&](TWMKey &Msg, bool &Handled) { Handled = Msg.CharCode == VK_F5; };
    bool appKey = false;
    Application->OnMessage = [&](MSG &Msg, bool &) {
        appKey = appKey || Msg.message == CM_APPKEYDOWN;
    };
    form->Show();
    Pump();
    PressKey(field->Handle(), VK_F5);
    EXPECT_EQ(fieldKeys, 0);
    EXPECT_TRUE(appKey); // the application's notice that a key was taken
    PressKey(field->Handle(), VK_F6);
    // F6 is not handled as a shortcut, so it reaches the field's OnKeyDown.
    EXPECT_EQ(fieldKeys, 1);
}

TEST_F(FormsTest, ExceptionInOnMessageIsShownAndTheLoopGoesOn)
{
    AnswerForm form(nullptr);
    Application->OnMessage = [&](MSG &Msg, bool &) {
        if (Msg.message == WM_TEST_ANSWER && Msg.wParam == 99)
            throw Exception("hook failed");
    };
    PostMessageA(form.Handle(), WM_TEST_ANSWER, 99, 0);
    PostMessageA(form.Handle(), WM_TEST_ANSWER, mrOk, 0);
    // The first posted message throws inside OnMessage. The loop still goes on to the mrOk answer.
    EXPECT_EQ(form.ShowModal(), mrOk);
    ASSERT_EQ(exceptions.size(), 1u);
    // The hook's error is recorded once, with its message, in the fixture's list.
    EXPECT_EQ(exceptions[0], "hook failed");
}

// The end of an update bracket fires the change event; an error from it is shown, not lost,
// and one raised while another is already on its way leaves the first to reach the caller.
TEST_F(FormsTest, AnErrorFromTheEndOfAnUpdateBracketIsShown)
{
    TStringList list;
    list.OnChange = [](TObject *) { throw Exception("change failed"); };
    {
        // Leaving this scope ends the bracket and fires OnChange. Its error must land in the list
        // and not escape.
        TStringsUpdate update(list);
        list.Add("a");
    }
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_EQ(exceptions[0], "change failed");

    try
    {
        TStringsUpdate update(list);
        list.Add("b");
        // The bracket ends during unwinding. Its change error must neither replace "first" nor be
        // added to the list, so the count stays 1.
        throw Exception("first");
    }
    catch (const Exception &E)
    {
        EXPECT_EQ(E.Message(), "first");
    }
    EXPECT_EQ(exceptions.size(), 1u);
}

TEST_F(FormsTest, MessageBoxReturnsTheButtonAndShowMessageUsesTheTitle)
{
    // boxAnswer is the canned reply. boxes records each box as "title|text".
    boxAnswer = IDNO;
    EXPECT_EQ(Application->MessageBox("Go on?", "Question", MB_YESNO), IDNO);
    ShowMessage("Done");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Question|Go on?");
    // ShowMessage takes its title from the application.
    EXPECT_EQ(boxes[1], Application->Title() + "|Done");
}

TEST_F(FormsTest, MinimisedFormKeepsItsLastBounds)
{
    std::unique_ptr<TForm> form(MakeTestForm());
    form->SetBounds(60, 70, 300, 200);
    form->Show();
    form->SetWindowState(wsMinimized);
    Pump();
    EXPECT_EQ(form->WindowState(), wsMinimized);
    EXPECT_EQ(form->Left(), 60);
    EXPECT_EQ(form->Top(), 70);
    EXPECT_EQ(form->Width(), 300);
    form->SetWindowState(wsNormal);
    Pump();
    EXPECT_EQ(form->Left(), 60);
    // While minimised, and again after restoring, the form reports the bounds it had in the normal
    // state.
    EXPECT_EQ(form->Height(), 200);
}

TEST_F(FormsTest, ConstraintsSetTheMinimumTrackSize)
{
    std::unique_ptr<TForm> form(MakeTestForm());
    form->Constraints.MinWidth = 250;
    form->Constraints.MinHeight = 180;
    MINMAXINFO info{};
    SendMessageA(form->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 250);
    // The minimum constraints come back through WM_GETMINMAXINFO as the minimum tracking size.
    EXPECT_EQ(info.ptMinTrackSize.y, 180);
}

TEST_F(FormsTest, ShowModalOfAVisibleFormIsRefused)
{
    std::unique_ptr<TForm> form(MakeTestForm());
    form->Show();
    // ShowModal on a form that is already visible throws.
    EXPECT_THROW(form->ShowModal(), Exception);
}

TEST_F(FormsTest, PositionCentresOnTheScreenOrTheOwner)
{
    std::unique_ptr<TForm> owner(MakeTestForm());
    owner->SetBounds(100, 100, 400, 300);
    auto *form = new TForm(owner.get());
    form->SetBounds(0, 0, 200, 100);
    form->SetPosition(poOwnerFormCenter);
    form->Show();
    // Owner 400x300 at (100, 100), form 200x100: left = 100 + (400 - 200) / 2 = 200 and top = 100
    // + (300 - 100) / 2 = 200.
    EXPECT_EQ(form->Left(), 200);
    EXPECT_EQ(form->Top(), 200);
    TForm centred(nullptr);
    centred.SetBounds(0, 0, 200, 100);
    centred.SetPosition(poScreenCenter);
    centred.Show();
    TRect area = Screen->WorkAreaRect();
    // Centring on the screen uses the work area.
    EXPECT_EQ(centred.Left(), area.left + (area.right - area.left - 200) / 2);
}

TEST_F(FormsTest, RunShowsTheMainFormAndEndsWhenItCloses)
{
    // A fresh application object, so that its ended loop does not touch the shared one.
    TApplication *shared = Application;
    auto *app = new TApplication(nullptr);
    Application = app;
    // The exception hook is copied, so errors in the new application still reach the fixture.
    app->OnException = shared->OnException;
    app->CreateForm(fAnswer);
    ASSERT_EQ(app->MainForm(), fAnswer);
    bool shown = false;
    fAnswer->OnShow = [&](TObject *) {
        shown = true;
        // Closing the main form from OnShow is what ends Run.
        PostMessageA(fAnswer->Handle(), WM_CLOSE, 0, 0);
    };
    app->Run();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(fAnswer, nullptr); // the loop's end frees the forms
    // The shared application is restored before the temporary one is deleted.
    Application = shared;
    delete app;
}

} // namespace
