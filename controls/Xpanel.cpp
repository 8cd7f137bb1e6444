#include "controls/Xpanel.h"

TXPanel::TXPanel(TComponent *AOwner) : TCustomPanel(AOwner)
{
    // Not opaque: the background is erased (in the parent's colour) before OnPaint draws.
    ControlStyle >> csOpaque;
    SetBounds(0, 0, 100, 100);
}

void TXPanel::Paint()
{
    if (OnPaint)
        OnPaint(Canvas());
}
