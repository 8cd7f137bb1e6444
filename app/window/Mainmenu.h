// The main window's menus and tool bar: the menu bar MainMenu1 with every item, the pop-up
// menus made in code, the owner drawing of both, the check marks and enabled states applied
// when a menu opens, the tool bar ToolBar1 (with the nested ToolBar2 for Back and Forward) and
// its find panel pFind, and the Back/Forward history menus.
//
// The menus are built from layouts that name each item's command (Commandtable.h): the command
// table gives the item its handler, caption, shortcut, picture, tag and the rules of its check
// mark and enabled state, applied when a menu opens. Each item is a component of the main window
// under its own name ("Copy1"); the program reaches the menu bar's item of a command by its id,
// Commands().Item(ciCopy). This unit holds the layouts, the drawing and the tool bar; the
// commands themselves live with their roles.
#pragma once

#include "app/rules/Viewrules.h"
#include "framework/ComCtrls.h"
#include "framework/Menus.h"

#include <vector>

class TImageList;
class TMainForm;
class TXPanel;

class TMenusAndToolBar
{
  public:
    explicit TMenusAndToolBar(TMainForm &Form);

    // --- Images --------------------------------------------------------------------------------
    TImageList *ilMenu = nullptr;       // menu pictures; 25 the check mark, 26 the radio mark
    TImageList *ilToolbar = nullptr;    // tool-bar pictures, 16 x 16
    TImageList *ilAdjustSize = nullptr; // gives the tool bars their button size; never drawn

    // --- Menu bar ------------------------------------------------------------------------------
    TMainMenu *MainMenu1 = nullptr;
    TMenuItem *File1 = nullptr, *Folder1 = nullptr, *Edit1 = nullptr, *View1 = nullptr,
              *System1 = nullptr, *Archive1 = nullptr, *Tools1 = nullptr, *Help1 = nullptr;
    TMenuItem *SetWorkFolder1 = nullptr, *GotoWorkFolder1 = nullptr;
    TMenuItem *Back1 = nullptr, *Foward1 = nullptr; // enabled with their tool buttons
    TMenuItem *Sort1 = nullptr, *Column1 = nullptr, *Filter1 = nullptr;

    // --- Pop-up menus --------------------------------------------------------------------------
    TPopupMenu *pmViews = nullptr;                     // view style, on ToolButton12
    TPopupMenu *pmBack = nullptr, *pmFoward = nullptr; // the history, on tbBack and tbFoward
    TPopupMenu *pmFavorites = nullptr; // favourites, on tbFavorites (Favoritescommands)
    TPopupMenu *pmArrange = nullptr, *pmColumn = nullptr; // sort key and columns
    TPopupMenu *pmFolder = nullptr;                       // the list's empty area
    TPopupMenu *pmDrop = nullptr;                         // the end of a right-button drag
    // The file list's own context menu, and the items prepared each time it is shown.
    TPopupMenu *PopupMenu = nullptr;
    TMenuItem *Paste2 = nullptr, *OpenWith1 = nullptr, *Extract2 = nullptr, *Extractto2 = nullptr;

    // --- Tool bar ------------------------------------------------------------------------------
    TToolBar *ToolBar1 = nullptr;
    TToolBar *ToolBar2 = nullptr;
    TToolButton *tbBack = nullptr, *tbFoward = nullptr;
    TToolButton *ToolButton4 = nullptr, *ToolButton5 = nullptr; // Up One Level, Root
    TToolButton *tbFavorites = nullptr;
    TToolButton *ToolButton8 = nullptr, *ToolButton11 = nullptr; // My Documents, Desktop
    TToolButton *ToolButton12 = nullptr;                         // Views
    TXPanel *pFind = nullptr;

    // --- Handlers ------------------------------------------------------------------------------
    void DrawMenuItem(TObject *Sender, TCanvas *ACanvas, TRect ARect, bool Selected);
    void MainMenuDrawItem(TObject *Sender, TCanvas *ACanvas, TRect ARect, bool Selected);
    void MeasureMenuItem(TObject *Sender, TCanvas *ACanvas, int &Width, int &Height);
    void WorkFolder32MeasureItem(TObject *Sender, TCanvas *ACanvas, int &Width, int &Height);
    // WM_INITMENUPOPUP: the checks and enabled states of the menu that opens.
    void InitMenuPopup(HMENU Menu);
    void pmViewsPopup(TObject *Sender);
    void ToolBar1AdvancedCustomDraw(TToolBar *Sender, const TRect &ARect, TCustomDrawStage Stage,
                                    bool &DefaultDraw);
    void ToolBar1AdvancedCustomDrawButton(TToolBar *Sender, TToolButton *Button,
                                          TCustomDrawState State, TCustomDrawStage Stage,
                                          TTBCustomDrawFlags &Flags, bool &DefaultDraw);
    void ToolBar1Resize(TObject *Sender);
    void pFindPaint(TCanvas *ACanvas);

    // --- Operations ----------------------------------------------------------------------------
    // The seven captions that come from the string table.
    void SetMenuCaptions();
    // The history menus' items: Back oldest first, Forward next first; each shows its folder.
    void RebuildHistoryMenus(const std::vector<AnsiString> &Back,
                             const std::vector<AnsiString> &Forward);
    // Back and Forward, menu items and tool buttons alike.
    void EnableBackForward(bool CanBack, bool CanForward);
    // The find panel's text (the type-ahead text in capitals).
    void ShowFindText(const AnsiString &Text);
    // Cuts every link from the components to this object and the roles (the form is going).
    void Disconnect();

  private:
    void BuildImages();
    void BuildMainMenu();
    void BuildPopupMenus();
    void BuildToolBar();
    void OwnerDrawItems(TMenuItem *Item);

    TMainForm &FForm;
};
