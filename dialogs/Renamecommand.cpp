#include "dialogs/Renamecommand.h"

#include "controls/Treeinfo.h"
#include "dialogs/Batchrename.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"
#include "services/Fileutil.h"

#include <exception>

namespace
{

class TRenameRun
{
  public:
    TRenameRun(TRenameCommandSite &Site, const TRenameCommandParams &Params)
        : FSite(Site), FParams(Params), FRenamed(Params.Operands.size(), false)
    {
    }

    void Run(TStringList &Trace)
    {
        FSite.Begin();
        TStringList names, newNames;
        for (const TRenameOperand &operand : FParams.Operands)
            names.Add(operand.Name);
        for (int i = 0; i < names.Count(); ++i)
            newNames.Add(AnsiString());
        Trace.Add(IntToStr(names.Count()));
        Trace.Add(IntToStr(newNames.Count()));

        RenameEntries(Trace, names, newNames);

        Trace.Add(AnsiString());
        if (FSite.HasDescript())
            FSite.SaveDescript();
        Trace.Add("SaveDescript Done");
        UpdateTreeFile(names, newNames);
        Trace.Add("Update TreeInfo Done");
        try
        {
            FSite.WriteChangeExt(FSite.ExtensionChecked());
        }
        catch (const std::exception &)
        {
            // An unwritable settings file only loses the check box's state.
        }
        Trace.Add("Free Rename Form");
        Trace.Add("Free Lists");
    }

  private:
    void RenameEntries(TStringList &Trace, TStringList &Names, TStringList &NewNames)
    {
        int answer = 0;
        std::vector<TBatchRenameResult> batch; // results of entries BatchStart.. after All
        int batchStart = 0;
        for (int i = 0; i < Names.Count();)
        {
            Trace.Add(IntToStr(i) + "=" + Names[i]);
            // Each dialog starts from the saved setting, not from the previous dialog's box.
            FSite.SetExtensionChecked(FSite.ReadChangeExt());
            if (answer != RenameAllNames)
            {
                answer = FSite.ExecuteItem(i, &Names, &NewNames);
                if (answer == RenameAllNames)
                {
                    batchStart = i;
                    std::vector<TBatchRenameItem> items;
                    for (int j = i; j < Names.Count(); ++j)
                        items.push_back({Names[j], NewNames[j]});
                    batch = BatchRename(FParams.Folder, items, true);
                }
            }
            Trace.Add("ExecuteSuccess=" + IntToStr(answer));
            if (answer != RenameOneName && answer != RenameAllNames)
                break;

            TBatchRenameResult result = answer == RenameAllNames
                                            ? batch[i - batchStart]
                                            : RenameEntry(FParams.Folder, Names[i], NewNames[i]);
            Trace.Add(AnsiString("Move=") + (result.Succeeded() ? "1" : "0"));
            if (result.Succeeded())
            {
                FRenamed[i] = result.State == brsRenamed;
                FSite.ItemRenamed(i, result.CurrentName);
                Trace.Add(IntToStr(i) + "SetName&Deselect Done");
                ++i;
                continue;
            }
            if (result.CurrentName != Names[i])
                FSite.ItemRenamed(i, result.CurrentName); // kept under a temporary name
            ShowRefusal(result.Error, Names[i], NewNames[i]);
            if (answer == RenameAllNames)
            {
                ShowWhereTheRestEnded(Names, batch, batchStart, i + 1);
                break;
            }
        }
    }

    // The box for an entry that was not renamed. A name refused because the system would use
    // another one in its place (the entry's listed name, or the new name typed: "abc." would
    // become "abc") is named in the box, which says why; other failures, a typed '?' among
    // them, get their code's text.
    void ShowRefusal(DWORD Error, const AnsiString &OldName, const AnsiString &NewName)
    {
        const bool oldUnusable =
            OldName.find('?') != AnsiString::npos || Fileutil::IsReservedFileName(OldName);
        if (Error == ERROR_INVALID_NAME && (oldUnusable || Fileutil::IsReservedFileName(NewName)))
            FSite.ShowErrorText(Format(LoadStr(IDS_COPY_UNREADABLE_NAME).c_str(),
                                       (oldUnusable ? OldName : NewName).c_str()));
        else
            FSite.ShowError(static_cast<int>(Error));
    }

    // After a batch stopped: entries that could not go back to their old names (because an
    // earlier entry of the batch took it) were finished or kept aside; the list must show them.
    void ShowWhereTheRestEnded(const TStringList &Names,
                               const std::vector<TBatchRenameResult> &Batch, int BatchStart,
                               int From)
    {
        for (int j = From; j < Names.Count(); ++j)
        {
            const TBatchRenameResult &result = Batch[j - BatchStart];
            if (result.CurrentName == Names[j])
                continue;
            FRenamed[j] = result.State == brsRenamed;
            FSite.ItemRenamed(j, result.CurrentName);
        }
    }

    void UpdateTreeFile(const TStringList &Names, const TStringList &NewNames)
    {
        if (FParams.TreeFile.empty() ||
            GetFileAttributesA(FParams.TreeFile.c_str()) == INVALID_FILE_ATTRIBUTES)
            return;
        TStringList renames;
        for (int i = 0; i < Names.Count(); ++i)
            if (FRenamed[i] && FParams.Operands[i].Folder)
                renames.Add(Fileutil::AddToPath(FParams.Folder, Names[i]) + "=" + NewNames[i]);
        RenameTreeInfo(FParams.TreeFile, &renames);
    }

    TRenameCommandSite &FSite;
    const TRenameCommandParams &FParams;
    std::vector<bool> FRenamed; // renamed to its new name (not merely unchanged)
};

} // namespace

std::vector<AnsiString> RunRenameCommand(TRenameCommandSite &Site,
                                         const TRenameCommandParams &Params)
{
    TStringList trace;
    try
    {
        TRenameRun(Site, Params).Run(trace);
        Site.Finish();
        trace.Add("Invalidate & Notify Active");
    }
    catch (...)
    {
        trace.Add("Error Occurred");
        // The watcher must not stay off because something went wrong.
        try
        {
            Site.Finish();
        }
        catch (...)
        {
        }
    }
    try
    {
        trace.SaveToFile(Params.LogFile);
    }
    catch (...)
    {
        // A program folder that cannot be written to: the trace is lost, nothing else.
    }
    std::vector<AnsiString> lines;
    for (int i = 0; i < trace.Count(); ++i)
        lines.push_back(trace[i]);
    return lines;
}
