// The system's standard dialogs as components: open and save file, colour and font. Execute shows
// the dialog modally and returns true only when the user chose OK; on Cancel (or a failure) it
// returns false and leaves every property as it was. OnShow runs once the dialog's window exists
// (Handle() is then the dialog), which is also how a test drives one: it posts the keys or commands
// a user would give.
#pragma once

#include "framework/Classes.h"
#include "framework/Graphics.h"

#include <commdlg.h>

#include <memory>

class TCommonDialog : public TComponent
{
  public:
    explicit TCommonDialog(TComponent *AOwner) : TComponent(AOwner) {}
    // The dialog's window while it is shown, else nullptr.
    HWND Handle() const { return FHandle; }
    virtual bool Execute() = 0;

    TNotifyEvent OnShow;
    TNotifyEvent OnClose;

  protected:
    // The owner window of a dialog: the active window of the program.
    static HWND OwnerWindow();
    // Called by the dialogs' hooks when their window is ready.
    void DoShow(HWND Dialog);
    void DoClose();

  private:
    HWND FHandle = nullptr;
};

enum TOpenOption
{
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofNoChangeDir,
    ofShowHelp,
    ofNoValidate,
    ofAllowMultiSelect,
    ofExtensionDifferent,
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
    ofShareAware,
    ofNoReadOnlyReturn,
    ofNoTestFileCreate,
    ofNoNetworkButton,
    ofNoLongNames,
    ofOldStyleDialog,
    ofNoDereferenceLinks,
    ofEnableSizing
};
using TOpenOptions = TSet<TOpenOption>;

// Filter is "Text(*.txt)|*.txt|All(*.*)|*.*"; FilterIndex counts its pairs from 1.
class TOpenDialog : public TCommonDialog
{
  public:
    explicit TOpenDialog(TComponent *AOwner) : TCommonDialog(AOwner) {}

    AnsiString FileName;
    AnsiString Filter;
    int FilterIndex = 1;
    AnsiString DefaultExt;
    AnsiString InitialDir;
    AnsiString Title;
    TOpenOptions Options{ofHideReadOnly, ofEnableSizing};

    bool Execute() override;

  protected:
    virtual bool Run(OPENFILENAMEA &Params) { return GetOpenFileNameA(&Params) != FALSE; }

  private:
    static UINT_PTR CALLBACK Hook(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);
};

class TSaveDialog : public TOpenDialog
{
  public:
    using TOpenDialog::TOpenDialog;

  protected:
    bool Run(OPENFILENAMEA &Params) override { return GetSaveFileNameA(&Params) != FALSE; }
};

enum TColorDialogOption
{
    cdFullOpen,
    cdPreventFullOpen,
    cdShowHelp,
    cdSolidColor,
    cdAnyColor
};
using TColorDialogOptions = TSet<TColorDialogOption>;

// Color is the colour chosen; CustomColors are the 16 custom colours, kept between runs.
class TColorDialog : public TCommonDialog
{
  public:
    explicit TColorDialog(TComponent *AOwner);

    TColor Color = clBlack;
    TColorDialogOptions Options;
    COLORREF CustomColors[16];

    bool Execute() override;

  private:
    static UINT_PTR CALLBACK Hook(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);
};

enum TFontDialogOption
{
    fdAnsiOnly,
    fdTrueTypeOnly,
    fdEffects,
    fdFixedPitchOnly,
    fdForceFontExist,
    fdNoFaceSel,
    fdNoOEMFonts,
    fdNoSimulations,
    fdNoSizeSel,
    fdNoStyleSel,
    fdNoVectorFonts,
    fdShowHelp,
    fdWysiwyg,
    fdLimitSize,
    fdScalableOnly
};
using TFontDialogOptions = TSet<TFontDialogOption>;

// Font starts the dialog and takes the choice; sizes are limited to MinFontSize..MaxFontSize
// with fdLimitSize.
class TFontDialog : public TCommonDialog
{
  public:
    explicit TFontDialog(TComponent *AOwner) : TCommonDialog(AOwner) {}

    TFont *Font() { return &FFont; }
    void SetFont(const TFont *Value) { FFont.Assign(Value); }
    int MinFontSize = 0;
    int MaxFontSize = 0;
    TFontDialogOptions Options{fdEffects};

    bool Execute() override;

  private:
    static UINT_PTR CALLBACK Hook(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);
    TFont FFont;
};
