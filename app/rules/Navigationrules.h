// The rules of moving through folders, kept apart from the window so that sequences of moves
// can be checked directly: the Back/Forward history with its "this change is a history move"
// flag, the entries of the two history menus, and the three work folders with the colours of
// their buttons.
#pragma once

#include "framework/Graphics.h"
#include "framework/Types.h"

#include <functional>
#include <memory>
#include <vector>

class TStringHistory;

// The folder history (capacity 12) and the flag that keeps a Back or Forward move from being
// recorded as a new visit.
//
// A move is two steps: Back() or Forward() gives the folder to show (and moves the position),
// the caller tries to show it, and the change-folder handler calls FolderShown. Whatever the
// attempt gave, the caller then calls MoveAttempted, which clears the flag: a folder that could
// not be shown (no change-folder event) must not leave the flag set, or the next real visit
// would go unrecorded.
class TNavigationHistory
{
  public:
    static constexpr int Capacity = 12;

    TNavigationHistory();
    ~TNavigationHistory();

    // The folder one step back (forward), with the flag set; empty (flag clear, nothing moved)
    // at the oldest (newest) entry.
    AnsiString Back();
    AnsiString Forward();
    // After any attempt to show a folder: the flag is cleared.
    void MoveAttempted() { FNavigating = false; }
    // The next folder shown is a return, not a visit: not recorded.
    void SkipNextVisit() { FNavigating = true; }
    // When the entry before the current one is Folder (without regard to case or a trailing
    // backslash): moves there as Back does and reports true. A return to the folder a visit came
    // from (an archive left for the folder that holds it) is then a step back, and Forward leads
    // to the visit again.
    bool StepBackTo(const AnsiString &Folder);
    // A folder is now shown. Recorded as a visit unless it came from Back/Forward or is a move
    // inside an archive (InArchive; entering an archive is a visit); the flag is cleared in every
    // case.
    void FolderShown(const AnsiString &Folder, bool InArchive);

    bool Navigating() const { return FNavigating; }
    bool CanBack() const;
    bool CanForward() const;
    // The entries of the Back menu (oldest first, up to the one before the current) and of the
    // Forward menu (after the current, up to the newest).
    std::vector<AnsiString> BackEntries() const;
    std::vector<AnsiString> ForwardEntries() const;
    AnsiString Current() const;

    // Fired after every change of the entries or the position.
    std::function<void()> OnChange;

  private:
    std::unique_ptr<TStringHistory> FHistory;
    bool FNavigating = false;
};

// Font colours of a work-folder button.
constexpr TColor WorkFolderHereColor = 0xFF00FF; // set, and the folder shown
constexpr TColor WorkFolderSetColor = 0xFFFF00;  // set, another folder
// The colour for a slot (empty = not set) while Current is shown; folders compare without
// regard to case.
TColor WorkFolderColor(const AnsiString &Slot, const AnsiString &Current);
// The colour shows a set slot.
bool IsWorkFolderColor(TColor Color);

// The three work folders (slots 0..2; empty = not set).
class TWorkFolders
{
  public:
    static constexpr int Count = 3;

    AnsiString Get(int Index) const;
    bool IsSet(int Index) const { return !Get(Index).empty(); }
    // Stores Path in an empty slot and reports true; a set slot (or an empty path, or an index
    // outside 0..2) is left alone and gives false.
    bool Assign(int Index, const AnsiString &Path);
    void Clear(int Index);

  private:
    AnsiString FSlots[Count];
};
