// A fixture for tests that answer modal dialogs and the common dialogs of a form in place of the
// user. Steps run inside the next modal loop (each is a thread message that the loop hands to
// Application->OnMessage); common dialogs (colour, font, open, save) and the folder picker are
// answered by the test's functions through the seams (ExecuteDialogFunc, FolderPickerSlot), which
// see what the form hands over.
#pragma once

#include "dialogs/Common.h"
#include "dialogs/Prompts.h"
#include "framework/Dialogs.h"
#include "support/WindowTesting.h"

#include <deque>
#include <functional>

class ModalStepsTest : public WindowTest
{
  protected:
    static constexpr UINT WM_TEST_STEP = WM_APP + 72;

    void SetUp() override
    {
        WindowTest::SetUp();
        Application->OnMessage = [this](MSG &Msg, bool &Handled) {
            if (Msg.message != WM_TEST_STEP || steps.empty())
                return;
            Handled = true;
            auto step = std::move(steps.front());
            steps.pop_front();
            step();
        };
        ExecuteDialogFunc = [this](TCommonDialog *Dialog) {
            shownDialogs.push_back(Dialog);
            if (dialogAnswers.empty())
                return false;
            auto answer = std::move(dialogAnswers.front());
            dialogAnswers.pop_front();
            return answer(Dialog);
        };
        oldPicker = FolderPickerSlot();
        FolderPickerSlot() = [this](TSelectFolderParams Params) {
            folderPrompts.push_back(Params);
            *Params.Folder = AnsiString();
            if (folderAnswers.empty())
                return;
            *Params.Folder = folderAnswers.front();
            folderAnswers.pop_front();
        };
    }
    void TearDown() override
    {
        steps.clear();
        ExecuteDialogFunc = nullptr;
        FolderPickerSlot() = oldPicker;
        WindowTest::TearDown();
    }

    // Action runs once the next modal loop takes its messages.
    void WhenShown(std::function<void()> Action)
    {
        steps.push_back(std::move(Action));
        PostThreadMessageA(GetCurrentThreadId(), WM_TEST_STEP, 0, 0);
    }
    // The next common dialog is answered by Answer (its result is the dialog's).
    void AnswerDialog(std::function<bool(TCommonDialog *)> Answer)
    {
        dialogAnswers.push_back(std::move(Answer));
    }
    void AnswerColor(TColor Color)
    {
        AnswerDialog([Color](TCommonDialog *D) {
            dynamic_cast<TColorDialog &>(*D).Color = Color;
            return true;
        });
    }
    void AnswerFile(const AnsiString &FileName)
    {
        AnswerDialog([FileName](TCommonDialog *D) {
            dynamic_cast<TOpenDialog &>(*D).FileName = FileName;
            return true;
        });
    }
    void CancelDialog()
    {
        AnswerDialog([](TCommonDialog *) { return false; });
    }

    std::deque<std::function<void()>> steps;
    std::deque<std::function<bool(TCommonDialog *)>> dialogAnswers;
    std::vector<TCommonDialog *> shownDialogs;
    std::deque<AnsiString> folderAnswers;
    std::vector<TSelectFolderParams> folderPrompts;
    std::function<void(TSelectFolderParams)> oldPicker;
};
