// The command table: every command of the main window in one place, by id (Commandids.h).
// Each entry gives what runs (the role's handler), what the menu bar shows (caption, picture),
// the tag the handler reads from the item, the radio group of the item and the rules that check
// or enable it from the menu state. Adding a command is one id, one entry here and its handler
// in its role; its keys are lines of the key table (Keymap.h).
//
// How it binds: the menu bar and the pop-up menus are built from layouts that name each item's
// command (Mainmenu.cpp); TCommands gives every such item, and every tool button bound to a
// command, the command's handler, and the menu bar's items their keys from the key table. The
// file list's keys and the function keys' internal commands (FunctionCommandTarget) name
// commands by id too and run them through TCommands::Run, which clicks the menu bar's item (the
// handler sees the item as its Sender, with its tag).
#pragma once

#include "app/commands/Commandids.h"
#include "app/rules/Viewrules.h"
#include "dialogs/Functionstring.h"
#include "framework/Menus.h"

#include <array>
#include <map>
#include <span>
#include <utility>
#include <vector>

class TComponent;
class TMainForm;
class TObject;
class TToolButton;

// Pictures of the menus' image list (the order of makeimages.py).
enum TMenuImage
{
    miNone = -1,
    miOpen,
    miCopy,
    miMove,
    miDelete,
    miRename,
    miProperties,
    miExit,
    miBack,
    miForward,
    miUp,
    miRoot,
    miRefresh,
    miFavorites,
    miNewFolder,
    miClipboardCopy,
    miCut,
    miPaste,
    miSelectAll,
    miFind,
    miList,
    miLargeIcon,
    miDesktop,
    miDocuments,
    miRecycleBin,
    miHelp,
    miCheck, // fixed: 25
    miRadio  // fixed: 26
};
static_assert(miCheck == 25 && miRadio == 26);

// Radio groups of the View menu, its sub-menus and their pop-up twins.
enum TMenuGroup
{
    mgNone,
    mgViewStyle,
    mgSort,
    mgColumn,
    mgFilter
};

using TCommandHandler = void (*)(TMainForm &Form, TObject *Sender);
// A check or enable rule: the state of the menus and the tag of the item.
using TCommandRule = bool (*)(const TMenuState &State, int Tag);

struct TCommandInfo
{
    TCommandId Id = ciNone;
    TCommandHandler Handler = nullptr;
    // As the menu bar shows it; a pop-up item may show its own (its layout says).
    const char *Caption = "";
    int Image = miNone;
    int Tag = 0;
    TMenuGroup Group = mgNone;
    TCommandRule Checked = nullptr;
    TCommandRule Enabled = nullptr;
    // When not 0, the caption comes from the string table when the window is shown, followed
    // by CaptionSuffix.
    int CaptionId = 0;
    const char *CaptionSuffix = "";
};

// Every entry, in id order: CommandTable()[Id].Id == Id.
std::span<const TCommandInfo> CommandTable();
const TCommandInfo &CommandInfo(TCommandId Id);

// The command an internal function-key command runs; ciNone for refresh, which the command site
// does itself, and for fcNone.
TCommandId FunctionCommandTarget(TFunctionCommand Command);

// One item of a menu layout.
struct TMenuLayoutItem
{
    int Level;                     // 0 the menu's own items; 1 the items of the sub-menu above; ...
    const char *Name;              // the item's component name; nullptr for a line
    TCommandId Command;            // ciNone for an item that opens a sub-menu
    const char *Caption = nullptr; // the command's caption when nullptr
};

// The main window's binding of items and buttons to the command table.
class TCommands
{
  public:
    explicit TCommands(TMainForm &Form);
    TCommands(const TCommands &) = delete;
    TCommands &operator=(const TCommands &) = delete;

    // An item for the command, owned by the form and bound to it: Name, the caption (Caption
    // when given), picture, tag and radio group.
    TMenuItem *NewItem(TCommandId Id, const char *Name, const char *Caption = nullptr);
    // Builds Layout under Parent; the items of the menu bar carry their keys (ApplyShortCuts).
    // Returns the items made, in layout order (nullptr for lines).
    std::vector<TMenuItem *> Build(TMenuItem *Parent, std::span<const TMenuLayoutItem> Layout,
                                   bool MenuBar);

    void Bind(TMenuItem *Item, TCommandId Id);
    void Bind(TToolButton *Button, TCommandId Id);
    // The command an item or button is bound to; ciNone when none.
    TCommandId CommandOf(const TComponent *Component) const;

    // The menu bar's item of a command (else the first pop-up item bound to it); nullptr when
    // no item shows it.
    TMenuItem *Item(TCommandId Id) const;
    // Whether the command's enable rule allows it in the window's present state (true for a
    // command without one).
    bool IsEnabled(TCommandId Id) const;
    // Runs a command as a click on its item; without an item, its handler with no sender.
    // Nothing while its enable rule holds it disabled, as its item would show it.
    void Run(TCommandId Id);
    // Sets the enabled state of the menu bar's item that answers Key from its command's rule:
    // the menus set their items' states only as they open, and a shortcut must find its item as
    // the menu would show it now.
    void PrepareShortCut(TShortCut Key);

    // Every item of the menu bar gets its command's key of the key table under [Option] CtrlX;
    // an item whose key is among Taken (held by an edit box for its text) shows and answers none.
    void ApplyShortCuts(bool CtrlX, std::span<const TShortCut> Taken = {});

    // The checks and enabled states of Parent's items from their commands' rules; the tool
    // buttons of a command with an enable rule follow it.
    void ApplyRules(TMenuItem *Parent, const TMenuState &State);
    // The captions that come from the string table.
    void ApplyCaptions();

  private:
    TMainForm &FForm;
    std::array<TMenuItem *, ciCount> FItems{};
    std::array<bool, ciCount> FMenuBarItem{};
    std::map<const TComponent *, TCommandId> FBound;
    std::vector<std::pair<TToolButton *, TCommandId>> FButtons;
};
