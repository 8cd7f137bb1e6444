// TfAbout: the about box. A white band with the program's icon, name and version over a dark
// body; Escape closes it. The main window's About command makes it, shows it modally and
// deletes it.
#pragma once

#include "framework/Forms.h"

class TBevel;
class TLabel;
class TVelmoraLabel;
class TXPanel;

class TfAbout : public TForm
{
  public:
    explicit TfAbout(TComponent *AOwner);

    TXPanel *TopPanel = nullptr;
    TVelmoraLabel *Title = nullptr;
    TLabel *Subtitle = nullptr;
    TBevel *Separator = nullptr;
    TLabel *Description = nullptr;
    TLabel *CloseHint = nullptr;

    void FormKeyDown(TObject *Sender, WORD &Key, TShiftState Shift);

  private:
    void PaintTop(TCanvas *Canvas);
};

extern TfAbout *fAbout;
