// Notification ids of the control layer and the message record that carries them.
//
// Control notifications (CM_*) are window messages that the layer sends to control objects
// (through Perform) when something about them changed; a control reacts in its WndProc.
// Reflected notifications (CN_*) are the parent's WM_COMMAND, WM_NOTIFY, WM_DRAWITEM,
// WM_MEASUREITEM and WM_CTLCOLOR* messages, handed first to the child control that caused
// them, renumbered as CN_BASE + the original message; key messages taken by a message loop
// reach the focused control the same way (CN_KEYDOWN, CN_CHAR...) before they are dispatched.
//
// CM_ACTIVATE, CM_DEACTIVATE, CM_APPKEYDOWN and CM_APPSYSCOMMAND are also posted to the
// application's window, so that every TApplication::OnMessage hook sees them: when the program
// is activated or deactivated, when a key is taken as a form's shortcut, and when a form gets a
// system command.
#pragma once

#include <windows.h>

// One message as the control layer hands it around: the parameters and the result.
struct TMessage
{
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ACTIVATE = CM_BASE + 0x00;   // a form became active
constexpr UINT CM_DEACTIVATE = CM_BASE + 0x01; // a form lost activation
constexpr UINT CM_GOTFOCUS = CM_BASE + 0x02;
constexpr UINT CM_LOSTFOCUS = CM_BASE + 0x03;
constexpr UINT CM_CANCELMODE = CM_BASE + 0x04;
// A key a dialog uses (Tab, arrows, Enter, Esc): WParam the virtual key, LParam the key data.
// Sent to the form, which offers it to its controls; non-zero Result: the key was used.
constexpr UINT CM_DIALOGKEY = CM_BASE + 0x05;
// An accelerator character (Alt+letter, or a letter where the focus takes no characters):
// WParam the character. Non-zero Result: a control took it.
constexpr UINT CM_DIALOGCHAR = CM_BASE + 0x06;
// Sent to a form when the focus moves to another of its controls: LParam the new control.
constexpr UINT CM_FOCUSCHANGED = CM_BASE + 0x07;
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 0x08;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 0x09;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 0x0B;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 0x0C;
constexpr UINT CM_COLORCHANGED = CM_BASE + 0x0D;
constexpr UINT CM_FONTCHANGED = CM_BASE + 0x0E;
constexpr UINT CM_CURSORCHANGED = CM_BASE + 0x0F;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 0x12;
constexpr UINT CM_MOUSEENTER = CM_BASE + 0x13;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 0x14;
constexpr UINT CM_APPKEYDOWN = CM_BASE + 0x16;    // a key was taken as a shortcut
constexpr UINT CM_APPSYSCOMMAND = CM_BASE + 0x17; // a form got WM_SYSCOMMAND
constexpr UINT CM_BUTTONPRESSED = CM_BASE + 0x18; // a grouped speed button went down
constexpr UINT CM_ENTER = CM_BASE + 0x1A;         // the focus came to this control
constexpr UINT CM_EXIT = CM_BASE + 0x1B;          // the focus left this control
// Asks a control whether it wants a key a dialog would take (WParam the key); non-zero: yes.
constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 0x1E;
// Posted to a form by TCustomForm::Release: the form frees itself once the message arrives.
constexpr UINT CM_RELEASE = CM_BASE + 0x21;
constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 0x22;
constexpr UINT CM_TABSTOPCHANGED = CM_BASE + 0x28;
// A key reached a control, offered to its parents first (WParam the key, LParam the control).
constexpr UINT CM_CHILDKEY = CM_BASE + 0x2E;
// A message for the hint window: the control under the mouse changed (LParam the control).
constexpr UINT CM_HINTSHOW = CM_BASE + 0x30;
constexpr UINT CM_BORDERCHANGED = CM_BASE + 0x3B;

constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_CHARTOITEM = CN_BASE + WM_CHARTOITEM;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_COMPAREITEM = CN_BASE + WM_COMPAREITEM;
constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
constexpr UINT CN_CTLCOLORDLG = CN_BASE + WM_CTLCOLORDLG;
constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
constexpr UINT CN_CTLCOLORMSGBOX = CN_BASE + WM_CTLCOLORMSGBOX;
constexpr UINT CN_CTLCOLORSCROLLBAR = CN_BASE + WM_CTLCOLORSCROLLBAR;
constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;
constexpr UINT CN_DELETEITEM = CN_BASE + WM_DELETEITEM;
constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
constexpr UINT CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;
constexpr UINT CN_VKEYTOITEM = CN_BASE + WM_VKEYTOITEM;
constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;
constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
constexpr UINT CN_KEYUP = CN_BASE + WM_KEYUP;
constexpr UINT CN_CHAR = CN_BASE + WM_CHAR;
constexpr UINT CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
constexpr UINT CN_SYSCHAR = CN_BASE + WM_SYSCHAR;
