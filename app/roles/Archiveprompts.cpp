// The archive commands' questions, dialogs and progress in the program's windows.
#include "app/roles/Archivecommands.h"
#include "app/rules/Functionkeys.h"

#include "controls/Xpcheckbox.h"
#include "controls/Xpcombobox.h"
#include "controls/Xpedit.h"
#include "controls/Xpgauge.h"
#include "dialogs/Common.h"
#include "framework/Forms.h"
#include "framework/StdCtrls.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "operations/Operation.h"
#include "operations/windows/Archiveadd.h"
#include "operations/windows/Arcprop.h"
#include "operations/windows/Copyprogress.h"
#include "operations/windows/Delwarning.h"
#include "operations/windows/Fileexists.h"
#include "operations/windows/Opsink.h"
#include "operations/windows/Opwindow.h"
#include "services/Fileutil.h"
#include "services/Shellutil.h"

#include <algorithm>
#include <shlobj.h>

namespace
{

// The progress window fCopying, made at start-up and kept for the run.
class TWindowArchiveProgress : public TArchiveProgressView
{
  public:
    // Fills in both paths, opens the window for Count members with progress counted in bytes, then
    // starts the gauge.
    void Show(TCustomForm *Owner, const AnsiString &Caption, const AnsiString &Source,
              const AnsiString &Target, int Count) override
    {
        // Every method checks fCopying first: without the window each call does nothing, and
        // Cancelled answers false.
        if (!fCopying)
            return;
        fCopying->SetSource(Source);
        fCopying->SetTarget(Target);
        ShowCopyProgress(Owner, Caption, Count, 0, cpmBytes);
        fCopying->Gauge->Start();
    }
    void SetSource(const AnsiString &Text) override
    {
        if (fCopying)
            fCopying->SetSource(Text);
    }
    void StartMember(const AnsiString &Text) override
    {
        if (!fCopying)
            return;
        fCopying->FileName->SetCaption(Text);
        // The done count goes up as a member starts, so it includes the member still being worked
        // on.
        fCopying->SetDoneCount(fCopying->DoneCount() + 1);
    }
    void Advance(std::uint64_t Bytes) override
    {
        if (!fCopying)
            return;
        // The gauge ignores a value beyond its maximum: a total that was low fills it instead.
        const std::uint64_t max = fCopying->Gauge->MaxValue();
        const std::uint64_t now = std::min(fCopying->Gauge->Progress(), max);
        fCopying->Gauge->SetProgress(Bytes >= max - now ? max : now + Bytes);
    }
    void SetTotalCount(int Count) override
    {
        if (fCopying)
            fCopying->SetTotalCount(Count);
    }
    void SetTotalBytes(std::uint64_t Bytes) override
    {
        if (!fCopying)
            return;
        // The caption and the gauge's maximum take the same total, so the gauge is full once
        // Advance has counted that many bytes.
        fCopying->TotalSize->SetCaption(FormatNumber(static_cast<std::int64_t>(Bytes)) + " bytes");
        fCopying->Gauge->SetMaxValue(Bytes);
    }
    void Close() override
    {
        // Closing the window enables the form it disabled.
        if (fCopying && fCopying->Visible())
            fCopying->Close();
    }
    bool Cancelled() override { return fCopying && fCopying->Cancelled(); }
    void ProcessMessages() override
    {
        // Pumps pending messages while the archive work runs; skipped when there is no
        // Application.
        if (Application)
            Application->ProcessMessages();
    }
};

// The one progress view of the process, made on the first call and shared by every prompt set that
// WindowArchivePrompts builds.
TWindowArchiveProgress &WindowArchiveProgress()
{
    static TWindowArchiveProgress progress;
    return progress;
}

// Answer supplies the dialog's starting values and is changed only on OK. Volume and Password are
// read back but not put in, and any other result leaves Answer as it was.
bool AskAddDialog(TCustomForm *Owner, TIniFile *IniFile, TAddArchiveAnswer &Answer)
{
    const TModalResult result = RunModalForm(
        fArchive,
        [&](TfArchive *Dialog) {
            Dialog->IniFile = IniFile;
            Dialog->SetCaption(Answer.Caption);
            Dialog->FileName->SetText(Answer.FileName);
            Dialog->Recursive->SetChecked(Answer.Recursive);
            Dialog->Format->SetItemIndex(Answer.Format);
            Dialog->Compression->SetItemIndex(Answer.Compression);
            CenterForm(Dialog, Owner);
        },
        [&](TfArchive *Dialog, TModalResult Result) {
            if (Result != mrOk)
                return;
            Answer.FileName = Dialog->FileName->Text();
            Answer.Format = Dialog->Format->ItemIndex();
            Answer.Compression = Dialog->Compression->ItemIndex();
            Answer.Recursive = Dialog->Recursive->Checked();
            Answer.Volume = Dialog->Volume->Text();
            Answer.Password = Dialog->Password->Text();
        });
    return result == mrOk;
}

void ShowPropertiesDialog(TCustomForm *Owner, const TArchiveTotals &Totals)
{
    // The form frees itself when it closes; deleting it here as well covers an exception and
    // a close that never came (a stale release of a deleted form does nothing).
    RunModalForm(
        fArcProp,
        [&](TfArcProp *Dialog) {
            Dialog->FileName->SetCaption(Totals.FileName);
            Dialog->SetFileIcon(Totals.Path);
            Dialog->Count->SetCaption(Totals.Count);
            Dialog->OriginalSize->SetCaption(Totals.OriginalSize);
            Dialog->PackedSize->SetCaption(Totals.PackedSize);
            // Ratio is clamped before the unsigned cast so an out-of-range value still lands on
            // the gauge: -5 shows 0, and 130 shows 100.
            Dialog->Ratio->SetProgress(
                static_cast<std::uint64_t>(std::clamp(Totals.Ratio, 0, 100)));
            CenterForm(Dialog, Owner);
        },
        [](TfArcProp *, TModalResult) {});
}

AnsiString WindowsFolderPath()
{
    // GetWindowsDirectoryA answers 0 on failure and the needed size when the buffer is too small,
    // so only a length between them means a whole path; anything else gives an empty string.
    char path[MAX_PATH] = "";
    const UINT length = GetWindowsDirectoryA(path, sizeof path);
    return length > 0 && length < sizeof path ? AnsiString(path) : AnsiString();
}

AnsiString ProfileFolderPath()
{
    char path[MAX_PATH] = "";
    // The shell's profile folder comes first; an error or an empty answer falls back to
    // USERPROFILE, whose length test likewise rejects a missing variable or a value too long for
    // the buffer.
    if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_PROFILE, nullptr, 0, path)) && path[0])
        return path;
    const DWORD length = GetEnvironmentVariableA("USERPROFILE", path, sizeof path);
    return length > 0 && length < sizeof path ? AnsiString(path) : AnsiString();
}

} // namespace

// The lambdas keep Owner and IniFile as pointers, so the form and the settings file must outlive
// the returned prompts.
TArchivePrompts WindowArchivePrompts(TCustomForm *Owner, TIniFile *IniFile)
{
    TArchivePrompts prompts;
    prompts.AskAdd = [Owner, IniFile](TAddArchiveAnswer &Answer) {
        return AskAddDialog(Owner, IniFile, Answer);
    };
    prompts.ShowProperties = [Owner](const TArchiveTotals &Totals) {
        ShowPropertiesDialog(Owner, Totals);
    };
    prompts.Confirm = [Owner](const AnsiString &Text, int DefaultButton) {
        return ConfirmDialog(Owner, Text, DefaultButton, false);
    };
    prompts.ShowMessageBox = [](const AnsiString &Text, const AnsiString &Caption, UINT Flags) {
        return Application->MessageBox(Text, Caption, Flags);
    };
    prompts.AskFileExists = [Owner](const TFile *Member, char *Path) {
        return AskFileExists(Owner, Member, Path);
    };
    prompts.Run = [](const AnsiString &File, const AnsiString &Parameters) {
        return LaunchProgram(File, Parameters);
    };
    prompts.DeleteItems = [Owner](const TStringList &Paths, bool Recycle) {
        // A new deleter for each call, on Owner's window, reporting through the operation sink;
        // the paths are added in list order and handled by one Execute.
        TFileDelete deleter(WindowOfForm(Owner), WindowOperationSink());
        deleter.SetRecycle(Recycle);
        for (int i = 0; i < Paths.Count(); ++i)
            deleter.Selection->Add(Paths.Strings(i));
        deleter.Execute();
    };
    prompts.TempFolder = [] { return Fileutil::GetTempDir(); };
    prompts.WindowsFolder = WindowsFolderPath;
    prompts.ProfileFolder = ProfileFolderPath;
    prompts.Progress = &WindowArchiveProgress();
    return prompts;
}
