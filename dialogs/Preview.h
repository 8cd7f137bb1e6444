// TfPreview: the rename preview, old and new names side by side, one row per entry, before the
// user commits. A sizeable window with a list view filling it and a Close button below.
#pragma once

#include "framework/Forms.h"

class TListView;
class TPanel;
class TStrings;
class TXPButton;

class TfPreview : public TForm
{
  public:
    explicit TfPreview(TComponent *AOwner);

    TListView *NameList = nullptr; // columns "Original Name" and "New Name"
    TPanel *Panel1 = nullptr;
    TXPButton *bClose = nullptr; // default and cancel, modal result 1

    // Adds one row per entry from Start on (old name, new name) and shows the window modally.
    TModalResult ShowNames(const TStrings *OldNames, const TStrings *NewNames, int Start);
};

// The preview while the advanced rename dialog has it up.
extern TfPreview *fPreview;
