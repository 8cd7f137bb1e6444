// A command site that records what the function keys and the command line ask of the main
// window, with a fixed shown folder, focused item and selection.
#pragma once

#include "app/rules/Commandlinerules.h"

#include <optional>
#include <vector>

// The overrides only record what they are asked into public members. The fields up to LaunchError
// are inputs a test may change first, and the vectors from Commands on are results to read
// afterwards.
class FakeCommandSite : public TCommandLineSite
{
  public:
    struct Launched
    {
        AnsiString Program;
        AnsiString Params;
    };

    AnsiString Folder = "C:\\Data";
    AnsiString FocusedName = "a b.txt";
    AnsiString FocusedBase = "a b";
    AnsiString FocusedExt = "txt";
    std::vector<AnsiString> Selected = {"one.txt", "two words.doc"};
    // The parameter box's answer: nothing = Cancel.
    std::optional<AnsiString> ParameterAnswer;
    std::vector<AnsiString> ParameterQuestions;
    // Returned by every Launch call; zero lets a launch succeed.
    unsigned long LaunchError = 0;

    std::vector<TFunctionCommand> Commands;
    std::vector<Launched> Launches;
    std::vector<AnsiString> Errors;
    std::vector<char> Drives;
    std::vector<AnsiString> Folders;
    std::vector<std::pair<char, bool>> Formats;
    int Closes = 0;

    // A new context is built on each call. Its two callbacks capture this, so they read Selected
    // and ParameterAnswer as they stand when called, and the site must outlive the context.
    TMacroContext MacroContext() override
    {
        TMacroContext context;
        context.Folder = Folder;
        context.FocusedName = FocusedName;
        context.FocusedBase = FocusedBase;
        context.FocusedExt = FocusedExt;
        context.SelectedNames = [this] { return Selected; };
        context.EditParameters = [this](const AnsiString &Text) {
            ParameterQuestions.push_back(Text);
            return ParameterAnswer;
        };
        return context;
    }
    void RunInternalCommand(TFunctionCommand Id) override { Commands.push_back(Id); }
    // Recorded before the result is returned, so a failed launch still appears in Launches.
    unsigned long Launch(const AnsiString &Program, const AnsiString &Params) override
    {
        Launches.push_back({Program, Params});
        return LaunchError;
    }
    void ShowErrorMessage(const AnsiString &Text) override { Errors.push_back(Text); }
    void ChangeDrive(char Letter) override { Drives.push_back(Letter); }
    void ShowFolder(const AnsiString &Path) override { Folders.push_back(Path); }
    void FormatDrive(char Letter, bool Quick) override { Formats.emplace_back(Letter, Quick); }
    void CloseMainWindow() override { ++Closes; }
};
