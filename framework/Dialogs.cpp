/*
 * Wraps the system's common dialogs (open and save file, colour, font) behind `Execute`. Each
 * `Execute` copies the component's properties into the system's parameter structure and puts
 * `this` in its `lCustData`. It points the structure's hook at a static function, runs the dialog
 * modally, calls `DoClose`, and copies the results back only when the user chose OK. Each hook
 * takes the component back out of `lCustData` when the dialog's window is ready and calls
 * `DoShow`, which sets `Handle()` and fires `OnShow`. `TSaveDialog` shares `TOpenDialog::Execute`
 * and differs only in the system call made by `Run`.
 */
#include "framework/Dialogs.h"

#include "framework/Handles.h"

#include <commdlg.h>
#include <vector>

namespace
{

// "Text(*.txt)|*.txt" becomes the system's pairs of zero-terminated strings.
std::vector<char> FilterBuffer(const AnsiString &Filter)
{
    // The vector holds the characters without a terminator, so both NULs are appended. The first
    // ends the last string and the second ends the list: "A|*.a" becomes "A\0*.a\0\0".
    std::vector<char> buffer(Filter.begin(), Filter.end());
    for (char &c : buffer)
        if (c == '|')
            c = '\0';
    buffer.push_back('\0');
    buffer.push_back('\0');
    return buffer;
}

} // namespace

// --- TCommonDialog ----------------------------------------------------------------------------

HWND TCommonDialog::OwnerWindow()
{
    // When the program has no active window, the dialog is created without an owner.
    HWND active = GetActiveWindow();
    return active ? active : nullptr;
}

void TCommonDialog::DoShow(HWND Dialog)
{
    // The handle is stored before `OnShow` runs, so a handler can already send keys or commands to
    // `Handle()`.
    FHandle = Dialog;
    if (OnShow)
        OnShow(this);
}

void TCommonDialog::DoClose()
{
    // Every `Execute` calls this once the system call returns, whether the user chose OK or
    // Cancel. `Handle()` is therefore null again whenever `OnClose` runs.
    FHandle = nullptr;
    if (OnClose)
        OnClose(this);
}

// --- TOpenDialog ------------------------------------------------------------------------------

UINT_PTR CALLBACK TOpenDialog::Hook(HWND Wnd, UINT Msg, WPARAM, LPARAM lParam)
{
    // An explorer-style hook is a child of the dialog; the dialog is its parent.
    if (Msg == WM_NOTIFY && reinterpret_cast<OFNOTIFYA *>(lParam)->hdr.code == CDN_INITDONE)
    {
        // `CDN_INITDONE` arrives once the explorer dialog has been laid out. `lpOFN` points at the
        // structure `Execute` filled, whose `lCustData` carries the component.
        auto *ofn = reinterpret_cast<OFNOTIFYA *>(lParam)->lpOFN;
        reinterpret_cast<TOpenDialog *>(ofn->lCustData)->DoShow(GetParent(Wnd));
    }
    // Returning 0 leaves every message to the dialog's default processing.
    return 0;
}

bool TOpenDialog::Execute()
{
    std::vector<char> filter = FilterBuffer(Filter);
    // The system writes the chosen name into this buffer. A longer `FileName` is cut by
    // `lstrcpynA` to 4095 characters plus the terminator.
    std::vector<char> name(4096, '\0');
    lstrcpynA(name.data(), FileName.c_str(), static_cast<int>(name.size()));
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = OwnerWindow();
    // `filter` and `name` are locals of `Execute`, so the pointers stay valid for the whole modal
    // call.
    ofn.lpstrFilter = Filter.empty() ? nullptr : filter.data();
    ofn.nFilterIndex = static_cast<DWORD>(FilterIndex);
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.lpstrInitialDir = InitialDir.empty() ? nullptr : InitialDir.c_str();
    ofn.lpstrTitle = Title.empty() ? nullptr : Title.c_str();
    ofn.lpstrDefExt = DefaultExt.empty() ? nullptr : DefaultExt.c_str();
    // Without `OFN_ENABLEHOOK` the hook is never called and `OnShow` never fires. With
    // `OFN_EXPLORER` the hook's window is a child of the dialog.
    ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK;
    struct Flag
    {
        TOpenOption Option;
        DWORD Bit;
    } flags[] = {{ofReadOnly, OFN_READONLY},
                 {ofOverwritePrompt, OFN_OVERWRITEPROMPT},
                 {ofHideReadOnly, OFN_HIDEREADONLY},
                 {ofNoChangeDir, OFN_NOCHANGEDIR},
                 {ofShowHelp, OFN_SHOWHELP},
                 {ofNoValidate, OFN_NOVALIDATE},
                 {ofAllowMultiSelect, OFN_ALLOWMULTISELECT},
                 {ofPathMustExist, OFN_PATHMUSTEXIST},
                 {ofFileMustExist, OFN_FILEMUSTEXIST},
                 {ofCreatePrompt, OFN_CREATEPROMPT},
                 {ofShareAware, OFN_SHAREAWARE},
                 {ofNoReadOnlyReturn, OFN_NOREADONLYRETURN},
                 {ofNoTestFileCreate, OFN_NOTESTFILECREATE},
                 {ofNoNetworkButton, OFN_NONETWORKBUTTON},
                 {ofNoDereferenceLinks, OFN_NODEREFERENCELINKS},
                 {ofEnableSizing, OFN_ENABLESIZING}};
    // Options absent from the table add no bit, among them `ofExtensionDifferent`, which is only
    // ever written back from the result.
    for (const Flag &f : flags)
        if (Options.Contains(f.Option))
            ofn.Flags |= f.Bit;
    ofn.lpfnHook = Hook;
    ofn.lCustData = reinterpret_cast<LPARAM>(this);
    // `Run` is virtual: `TOpenDialog` calls `GetOpenFileNameA` and `TSaveDialog` calls
    // `GetSaveFileNameA`, so everything else stays shared.
    bool ok = Run(ofn);
    DoClose();
    if (!ok)
        return false;
    FileName = name.data();
    FilterIndex = static_cast<int>(ofn.nFilterIndex);
    // The system sets this bit on return when the typed extension differs from `lpstrDefExt`. The
    // option mirrors it both ways so a stale value from an earlier run is cleared.
    if (ofn.Flags & OFN_EXTENSIONDIFFERENT)
        Options << ofExtensionDifferent;
    else
        Options >> ofExtensionDifferent;
    return true;
}

// --- TColorDialog -----------------------------------------------------------------------------

TColorDialog::TColorDialog(TComponent *AOwner) : TCommonDialog(AOwner)
{
    // Every one of the 16 custom slots starts out white.
    for (COLORREF &c : CustomColors)
        c = RGB(255, 255, 255);
}

UINT_PTR CALLBACK TColorDialog::Hook(HWND Wnd, UINT Msg, WPARAM, LPARAM lParam)
{
    // For `WM_INITDIALOG` the hook's `lParam` is the `CHOOSECOLORA` that `Execute` passed in,
    // carrying the component in `lCustData`.
    if (Msg == WM_INITDIALOG)
        reinterpret_cast<TColorDialog *>(reinterpret_cast<CHOOSECOLORA *>(lParam)->lCustData)
            ->DoShow(Wnd);
    return 0;
}

bool TColorDialog::Execute()
{
    // The dialog edits a local copy, so a Cancel leaves `CustomColors` exactly as it was.
    COLORREF custom[16];
    std::copy(std::begin(CustomColors), std::end(CustomColors), custom);
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = OwnerWindow();
    // With `CC_RGBINIT` the dialog opens on `rgbResult`, which is why `Color` is converted through
    // `ColorToRGB` first.
    cc.rgbResult = static_cast<COLORREF>(ColorToRGB(Color));
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_ENABLEHOOK;
    if (Options.Contains(cdFullOpen))
        cc.Flags |= CC_FULLOPEN;
    if (Options.Contains(cdPreventFullOpen))
        cc.Flags |= CC_PREVENTFULLOPEN;
    if (Options.Contains(cdShowHelp))
        cc.Flags |= CC_SHOWHELP;
    if (Options.Contains(cdSolidColor))
        cc.Flags |= CC_SOLIDCOLOR;
    if (Options.Contains(cdAnyColor))
        cc.Flags |= CC_ANYCOLOR;
    cc.lpfnHook = Hook;
    cc.lCustData = reinterpret_cast<LPARAM>(this);
    bool ok = ChooseColorA(&cc) != FALSE;
    DoClose();
    if (!ok)
        return false;
    Color = static_cast<TColor>(cc.rgbResult);
    std::copy(std::begin(custom), std::end(custom), CustomColors);
    return true;
}

// --- TFontDialog ------------------------------------------------------------------------------

UINT_PTR CALLBACK TFontDialog::Hook(HWND Wnd, UINT Msg, WPARAM, LPARAM lParam)
{
    // Same pattern as the colour hook: `lParam` of `WM_INITDIALOG` is the `CHOOSEFONTA` carrying
    // the component.
    if (Msg == WM_INITDIALOG)
        reinterpret_cast<TFontDialog *>(reinterpret_cast<CHOOSEFONTA *>(lParam)->lCustData)
            ->DoShow(Wnd);
    return 0;
}

bool TFontDialog::Execute()
{
    // `CF_INITTOLOGFONTSTRUCT` makes the dialog start from `lf` and write the choice back into it.
    LOGFONTA lf{};
    GetObjectA(FFont.Handle(), sizeof(lf), &lf);
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof(cf);
    cf.hwndOwner = OwnerWindow();
    cf.lpLogFont = &lf;
    // The dialog shows and returns a colour only when `CF_EFFECTS` is set.
    cf.rgbColors = static_cast<COLORREF>(ColorToRGB(FFont.Color()));
    cf.Flags = CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS | CF_ENABLEHOOK;
    struct Flag
    {
        TFontDialogOption Option;
        DWORD Bit;
    } flags[] = {{fdAnsiOnly, CF_SCRIPTSONLY},
                 {fdTrueTypeOnly, CF_TTONLY},
                 {fdEffects, CF_EFFECTS},
                 {fdFixedPitchOnly, CF_FIXEDPITCHONLY},
                 {fdForceFontExist, CF_FORCEFONTEXIST},
                 {fdNoFaceSel, CF_NOFACESEL},
                 {fdNoOEMFonts, CF_NOOEMFONTS},
                 {fdNoSimulations, CF_NOSIMULATIONS},
                 {fdNoSizeSel, CF_NOSIZESEL},
                 {fdNoStyleSel, CF_NOSTYLESEL},
                 {fdNoVectorFonts, CF_NOVECTORFONTS},
                 {fdShowHelp, CF_SHOWHELP},
                 {fdWysiwyg, CF_WYSIWYG},
                 {fdScalableOnly, CF_SCALABLEONLY}};
    for (const Flag &f : flags)
        if (Options.Contains(f.Option))
            cf.Flags |= f.Bit;
    // A limit applies when the option is set or either bound is positive. A missing maximum
    // becomes 0x7FFF: `MinFontSize` 8 with `MaxFontSize` 0 gives 8..32767.
    if (Options.Contains(fdLimitSize) || MinFontSize > 0 || MaxFontSize > 0)
    {
        cf.Flags |= CF_LIMITSIZE;
        cf.nSizeMin = MinFontSize;
        cf.nSizeMax = MaxFontSize > 0 ? MaxFontSize : 0x7FFF;
    }
    cf.lpfnHook = Hook;
    cf.lCustData = reinterpret_cast<LPARAM>(this);
    bool ok = ChooseFontA(&cf) != FALSE;
    DoClose();
    if (!ok)
        return false;
    // `lf` now holds the chosen font. The colour is taken only when effects were on, since only
    // then could the user pick one.
    FFont.AssignLogFont(lf);
    if (cf.Flags & CF_EFFECTS)
        FFont.SetColor(static_cast<TColor>(cf.rgbColors));
    return true;
}
