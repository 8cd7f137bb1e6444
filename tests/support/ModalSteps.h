// A fixture for tests that answer modal dialogs and the common dialogs of a form in place of the
// user. Steps run inside the next modal loop (see ModalTest); common dialogs (colour, font, open,
// save) and the folder picker are answered by the test's functions through the seams
// (ExecuteDialogFunc, FolderPickerSlot), which see what the form hands over.
#pragma once

#include "dialogs/Common.h"
#include "dialogs/Prompts.h"
#include "framework/Dialogs.h"
#include "support/ScopedOverride.h"
#include "support/WindowTesting.h"

#include <deque>
#include <functional>

class ModalStepsTest : public ModalTest
{
  protected:
    void SetUp() override
    {
        ModalTest::SetUp();
        ExecuteDialogFunc = [this](TCommonDialog *Dialog) {
            shownDialogs.push_back(Dialog);
            if (dialogAnswers.empty())
                return false;
            auto answer = std::move(dialogAnswers.front());
            dialogAnswers.pop_front();
            return answer(Dialog);
        };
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
        ExecuteDialogFunc = nullptr;
        ModalTest::TearDown();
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

    std::deque<std::function<bool(TCommonDialog *)>> dialogAnswers;
    std::vector<TCommonDialog *> shownDialogs;
    std::deque<AnsiString> folderAnswers;
    std::vector<TSelectFolderParams> folderPrompts;
    fwtest::ScopedOverride<std::function<void(TSelectFolderParams)>> keepPicker{FolderPickerSlot()};
};
