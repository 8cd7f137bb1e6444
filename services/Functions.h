// TStringHistory: the bounded Back/Forward list of visited folders.
//
// It holds up to Capacity() strings and a current position. Adding after going back discards
// the forward part, as a browser does; adding when full drops the oldest entry. Adding the
// entry that is already current stores it again: the caller decides what counts as a visit.
#pragma once

#include "framework/Classes.h"
#include "framework/Types.h"

#include <vector>

class TStringHistory : public TObject
{
  public:
    // Throws std::invalid_argument when ACapacity is below 1: a history that can hold nothing
    // would have no valid last slot to store into.
    explicit TStringHistory(int ACapacity);

    // Stores a visited folder as the newest entry and makes it current; fires OnChange.
    void Add(const AnsiString &Text);
    // Moves one entry back (or forward) and returns the new current entry; when there is
    // nowhere to go, returns an empty string, changes nothing and fires nothing.
    AnsiString Back();
    AnsiString Forward();
    bool CanBack() const { return FCurrentIndex > 0; }
    bool CanForward() const { return FCurrentIndex < FLastIndex; }
    // The entry at Index; empty when Index is outside 0 .. LastIndex().
    AnsiString Get(int Index) const;
    // Discards every entry after Index (a negative Index counts as 0); nothing when Index is at
    // or after the last entry. A current position that fell off the end moves to the new last
    // entry, and OnChange fires for that move.
    void Truncate(int Index);

    // -1 when empty. Entries 0 .. CurrentIndex() - 1 are the Back menu, CurrentIndex() + 1 ..
    // LastIndex() the Forward menu.
    int LastIndex() const { return FLastIndex; }
    int CurrentIndex() const { return FCurrentIndex; }
    int Capacity() const { return FCapacity; }

    // Fired after every change of the current entry.
    TNotifyEvent OnChange;

  private:
    void Changed();

    int FLastIndex = -1;
    int FCurrentIndex = -1;
    std::vector<AnsiString> FEntries; // Capacity() slots; those after the last entry are empty
    int FCapacity;
};
