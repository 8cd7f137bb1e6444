// TfSplit: the split dialog (target folder, size per file) and the window side of the split and
// join commands (TWindowSplitJoinPrompts): that dialog, the Yes/No questions, the save dialog
// for the joined file and the main window's completion sound.
#pragma once

#include "framework/Forms.h"
#include "operations/Splitfile.h"

#include <cstdint>
#include <functional>

class TBevel;
class TEllipsisLabel;
class TLabel;
class TXPButton;
class TXPComboBox;
class TXPEdit;

// The items of the size list, smallest first.
constexpr int SplitSizeCount = 7;
extern const char *const SplitSizeItems[SplitSizeCount];
// The item proposed for a file of Size bytes: the largest size whose threshold the file passes
// (more than 400,000,000 bytes "100 MB", down to "1440 KB" for 10,000,000 and less).
int SplitSizeIndex(std::uint64_t Size);

// Asks for a folder with Caption, starting on the drive StartDrive; empty when cancelled.
using TSplitSelectFolderFunc =
    std::function<AnsiString(const AnsiString &Caption, char StartDrive)>;

class TfSplit : public TForm
{
  public:
    explicit TfSplit(TComponent *AOwner);

    TLabel *Label1 = nullptr;           // "Path to Sa&ve :"
    TXPEdit *Path = nullptr;            // the target folder
    TXPButton *bBrowse = nullptr;       // "..."
    TLabel *Label2 = nullptr;           // "&Size per File :"
    TXPComboBox *FileSize = nullptr;    // a size from the list, or one typed
    TEllipsisLabel *FileName = nullptr; // "<name> (<size> bytes)"
    TLabel *Label3 = nullptr;           // "Compatible with rzJoin"
    TBevel *Bevel1 = nullptr;
    TXPButton *OK = nullptr;     // default, modal result 1
    TXPButton *Cancel = nullptr; // cancel, modal result 2

    // The file to split; FormShow measures it.
    const AnsiString &Source() const { return FSource; }
    void SetSource(const AnsiString &Value) { FSource = Value; }
    // The folder question of "..." (the split command gives the folder picker of the copy and
    // move commands); unset, "..." does nothing.
    TSplitSelectFolderFunc SelectFolder;

    void FormShow(TObject *Sender);
    void bBrowseClick(TObject *Sender);

  private:
    AnsiString FSource;
};

// The dialog while the split command has it up.
extern TfSplit *fSplit;

// The split and join commands' questions in the program's windows, over Owner.
class TWindowSplitJoinPrompts : public TSplitJoinPrompts
{
  public:
    explicit TWindowSplitJoinPrompts(TCustomForm *AOwner) : Owner(AOwner) {}

    TCustomForm *Owner;
    // The main window's completion sound.
    std::function<void()> OnCompletionSound;
    // The split dialog's folder question.
    TSplitSelectFolderFunc SelectFolder;

    bool AskSplit(const AnsiString &Source, AnsiString &Folder, AnsiString &SizeText) override;
    bool Confirm(const AnsiString &Text, TDefaultAnswer Default) override;
    bool AskOutputName(const AnsiString &Folder, const AnsiString &Name, AnsiString &Path) override;
    void PlayCompletionSound() override;
};
