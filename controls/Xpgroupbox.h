// TXPGroupBox: a group box framed by a rounded line in LineColor, the caption cut into the top
// edge.
#pragma once

#include "framework/StdCtrls.h"

class TXPGroupBox : public TCustomGroupBox
{
  public:
    explicit TXPGroupBox(TComponent *AOwner);

    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor Value);

  protected:
    void Paint() override;
    void WndProc(TMessage &Message) override;

  private:
    TColor FLineColor;
};
