// The main window's split and join commands (Tools > Split File, Join Files) on the focused item
// of the file list. The work is the engine's (operations/Splitfile.h); this role gives it the
// window's operation sink, the split dialog, the questions and the save dialog over the main
// window, and the window's completion sound. Afterwards the list is read again, so that the
// parts or the joined file show up with the focus where it was. The role sees the window only
// through its command context (Commandcontext.h).
//
// Both run in a TCommandScope and do nothing while the list shows an archive.
#pragma once

#include "framework/Types.h"

#include <functional>

class TCommandContext;
class TObject;

class TSplitCommands
{
  public:
    explicit TSplitCommands(TCommandContext &Context);

    void SplitFile1Click(TObject *Sender);
    void JoinFiles1Click(TObject *Sender);

    // --- Hooks ---------------------------------------------------------------------------------
    // The save dialog of the joined file: Name proposed in Folder, Path gets the choice; false
    // when cancelled. The system's save dialog when unset.
    std::function<bool(const AnsiString &Folder, const AnsiString &Name, AnsiString &Path)>
        AskOutputNameFunc;

  private:
    // Runs Command on the focused entry, then reads the list again.
    template <class F> void RunOnFocused(F Command);

    TCommandContext &FContext;
};
