// The View menu's commands and Find: view style, sort key and direction, columns, the file-name
// filter, hidden files, long names, automatic refresh, tool bar and status area, and the name
// search of Find / Find Next. None of them writes the settings file: they last until the next
// change, the next folder with its own settings, or the next start.
//
// Items that share a handler carry their value in their Tag (see Viewrules.h for the filter
// table); the handlers read it from the Sender.
//
// How the list looks is the list control's own state (its view style, sort, columns, filter and
// the rest), so the role holds the control itself and sets it there.
#pragma once

#include "app/rules/Viewrules.h"
#include "framework/Types.h"

#include <functional>

class TMainForm;
class TObject;
class TVelmoraFileView;

class TViewCommands
{
  public:
    TViewCommands(TMainForm &Form, TVelmoraFileView &List) : FForm(Form), FList(List) {}

    void List1Click(TObject *Sender); // tag 0 list, 1 large icons
    void pmiListClick(TObject *Sender) { List1Click(Sender); }
    void byName1Click(TObject *Sender); // tag = sort key 0..4
    void Descend1Click(TObject *Sender);
    void Auto1Click(TObject *Sender);  // tag 0 automatic, 1..6 columns
    void FilterClick(TObject *Sender); // tag 0..5, the filter table
    void CustomFilter1Click(TObject *Sender);
    void ShowHiddenFile1Click(TObject *Sender);
    void ShowLongFilename1Click(TObject *Sender);
    void AutoRefreshList1Click(TObject *Sender);
    void Toolbars1Click(TObject *Sender);
    void StatusBar1Click(TObject *Sender);
    void Find1Click(TObject *Sender);
    void FindNext1Click(TObject *Sender);
    void FileViewFindChange(TObject *Sender, const AnsiString &Text);

    // The filter item checked: 0..5 a fixed filter, -1 the custom one.
    int FilterTag() const { return FFilterTag; }
    bool FindActive() const { return FFindActive; }
    const AnsiString &FindText() const { return FFindText; }

  private:
    // One line of text through the command context's text-input box; true on OK.
    bool Ask(const AnsiString &Caption, const AnsiString &Prompt, AnsiString &Text);
    // From the item after the focused one: focuses the first name part containing the find
    // text and sets FFindActive when there is one.
    void FindFromFocused();

    TMainForm &FForm;
    TVelmoraFileView &FList;
    int FFilterTag = 0;
    bool FFindActive = false;
    AnsiString FFindText;
};
