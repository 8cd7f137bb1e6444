// TXPanel: a panel that draws nothing of its own. OnPaint paints it on the panel's canvas, and
// where the handler draws nothing the parent shows through. The main window's find panel and
// the tree window's drive panel are drawn this way.
#pragma once

#include "framework/ExtCtrls.h"

#include <functional>

using TXPPaintEvent = std::function<void(TCanvas *ACanvas)>;

class TXPanel : public TCustomPanel
{
  public:
    explicit TXPanel(TComponent *AOwner);

    TXPPaintEvent OnPaint;

  protected:
    void Paint() override;
};
