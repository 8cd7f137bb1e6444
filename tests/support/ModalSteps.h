// A fixture for tests that answer modal dialogs and the common dialogs of a form in place of the
// user. Steps run inside the next modal loop (see ModalTest); common dialogs (colour, font, open,
// save) and the folder picker are answered by the test's functions once the form's seams are
// given ScriptedDialogs() and ScriptedFolderPicker(), which see what the form hands over.
#pragma once

#include "dialogs/Common.h"
#include "framework/Dialogs.h"
#include "support/WindowTesting.h"

#include <deque>
#include <functional>

class ModalStepsTest : public ModalTest
{
  protected:
    // Common dialogs answered from dialogAnswers (none left: cancelled), each recorded.
    std::function<bool(TCommonDialog *)> ScriptedDialogs()
    {
        return [this](TCommonDialog *Dialog) {
            shownDialogs.push_back(Dialog);
            if (dialogAnswers.empty())
                return false;
            auto answer = std::move(dialogAnswers.front());
            dialogAnswers.pop_front();
            return answer(Dialog);
        };
    }
    // Folder questions answered from folderAnswers (none left: nothing picked), each recorded.
    TFolderPicker ScriptedFolderPicker()
    {
        return [this](const TSelectFolderParams &Params) {
            folderPrompts.push_back(Params);
            *Params.Folder = AnsiString();
            if (folderAnswers.empty())
                return;
            *Params.Folder = folderAnswers.front();
            folderAnswers.pop_front();
        };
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
};
