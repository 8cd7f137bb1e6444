// Mouse input to the main window's file list, as the mouse gives it to the list.
#pragma once

#include "controls/Velmorafileview.h"

#include <windows.h>

// A right click at the middle of the item named Name.
inline void RightClickItem(TVelmoraFileView &View, const AnsiString &Name)
{
    const TRect r = View.ItemRect(View.Files()->Get(View.Files()->IndexOfName(Name)));
    const LPARAM at = MAKELPARAM(r.left + 30, (r.top + r.bottom) / 2);
    SendMessageA(View.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, at);
    SendMessageA(View.Handle(), WM_RBUTTONUP, 0, at);
}
