#include "operations/Extraction.h"

#include "framework/Handles.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "operations/Ace.h"
#include "operations/Arj.h"
#include "operations/Rar.h"
#include "operations/Zip.h"
#include "resources/resource.h"
#include "services/Fileutil.h"

#include <exception>

namespace
{

// The members the box names one by one; the rest are counted in its last line, so that the box
// still fits on the screen when a whole damaged archive failed.
constexpr size_t NamedFailures = 30;

// While one of the caller's questions (a name conflict, the next volume) waits for the user, the
// progress window's time estimate stands still: the wait is no part of the work's rate. The
// sink's own boxes and password prompt pause it themselves.
class TQuestionPause
{
  public:
    TQuestionPause(TOperationSink &Sink, bool WindowUp) : FSink(WindowUp ? &Sink : nullptr)
    {
        if (FSink)
            FSink->PauseCopy();
    }
    ~TQuestionPause()
    {
        if (FSink)
            FSink->RestartCopy();
    }
    TQuestionPause(const TQuestionPause &) = delete;
    TQuestionPause &operator=(const TQuestionPause &) = delete;

  private:
    TOperationSink *FSink;
};

// The sink of a listing whose messages the user has seen already: the last one is kept (the
// reason, should nothing be readable now) instead of shown. The busy cursor, the questions and
// everything else go on to the caller's sink.
class THeldListingSink : public TOperationSink
{
  public:
    explicit THeldListingSink(TOperationSink &Sink) : FSink(Sink) {}

    AnsiString LastMessage;

    void ShowMessage(const AnsiString &Text) override { LastMessage = Text; }
    void ShowArchiveError(const AnsiString &, const AnsiString &Text) override
    {
        LastMessage = Text;
    }
    bool AskPassword(AnsiString &Out, const AnsiString &Note) override
    {
        return FSink.AskPassword(Out, Note);
    }
    void ProcessMessages() override { FSink.ProcessMessages(); }
    void BeginBusy() override { FSink.BeginBusy(); }
    void EndBusy() override { FSink.EndBusy(); }
    void BeginDelete(HWND Owner, int Total) override { FSink.BeginDelete(Owner, Total); }
    void EndDelete() override { FSink.EndDelete(); }
    bool CancelRequested() override { return FSink.CancelRequested(); }
    void SetDeleteItem(const AnsiString &Name) override { FSink.SetDeleteItem(Name); }
    void StepDelete() override { FSink.StepDelete(); }
    int ConfirmDelete(HWND Owner, const AnsiString &Text) override
    {
        return FSink.ConfirmDelete(Owner, Text);
    }
    bool ShowError(int Code, bool LastItem) override { return FSink.ShowError(Code, LastItem); }
    HWND MainWindow() override { return FSink.MainWindow(); }

  private:
    TOperationSink &FSink;
};

} // namespace

std::unique_ptr<TArchive> NewArchive(uint8_t Kind, TOperationSink &Sink,
                                     const TArchiverPrograms &Programs)
{
    std::unique_ptr<TArchive> archive;
    switch (Kind)
    {
    case 0:
        archive = std::make_unique<TZip>(Sink);
        break;
    case 1:
        archive = std::make_unique<TRar>(Sink);
        archive->ArchiverPath = Programs.RAR;
        break;
    case 2:
        archive = std::make_unique<TArj>(Sink);
        archive->ArchiverPath = Programs.ARJ;
        break;
    case 3:
        archive = std::make_unique<TAce>(Sink);
        archive->ArchiverPath = Programs.ACE;
        break;
    default:
        break;
    }
    return archive;
}

AnsiString ExtractionFailureText(const AnsiString &Archive,
                                 const std::vector<TExtractFailure> &Failures)
{
    AnsiString text =
        Format(LoadStr(IDS_EXTRACT_FAILED_MEMBERS).c_str(), ExtractFileName(Archive).c_str());
    for (size_t i = 0; i < Failures.size() && i < NamedFailures; ++i)
        text += "\n" + (Failures[i].Member.empty() ? AnsiString() : Failures[i].Member + ": ") +
                Failures[i].Reason;
    if (Failures.size() > NamedFailures)
        text += "\n" + Format(LoadStr(IDS_EXTRACT_FAILED_MORE).c_str(),
                              static_cast<int>(Failures.size() - NamedFailures));
    return text;
}

TExtractionResult ExtractArchiveFile(const AnsiString &Path, const AnsiString &Target, int &Flags,
                                     const TStringList *Names, TOperationSink &Sink,
                                     const TArchiverPrograms &Programs,
                                     const TExtractionHooks &Hooks)
{
    TExtractionResult result;
    const uint8_t kind = Fileutil::GetArcType(Path);
    std::unique_ptr<TArchive> archive = NewArchive(kind, Sink, Programs);
    if (!archive)
    {
        result.Failed = true;
        return result;
    }
    // The progress window goes however the extraction ends: a missing library or an unreadable
    // archive never sends the finished report, and an exception may pass.
    bool shown = false;
    auto hide = [&] {
        if (shown && Hooks.HideProgress)
            Hooks.HideProgress();
        shown = false;
    };
    vcl::ScopeExit hideAtEnd([&] { hide(); });

    const bool seen = Hooks.ListingFailureShown;
    try
    {
        AnsiString listingReason;
        {
            THeldListingSink held(Sink);
            if (seen)
                archive->SetSink(held);
            vcl::ScopeExit back([&] { archive->SetSink(Sink); });
            archive->Open(Path.c_str());
            listingReason = held.LastMessage;
        }
        if (archive->FileName.empty() || (seen && archive->ListFailed && archive->GetCount() == 0))
        {
            // The reader could not read the archive and said why; nothing to extract. When it
            // said so before, what was asked for is named with that reason instead.
            result.Failed = true;
            if (!seen)
                return result;
            const AnsiString reason =
                listingReason.empty() ? LoadStr(IDS_ARCHIVE_READ_FAILED) : listingReason;
            for (int i = 0; Names && i < Names->Count(); ++i)
                result.Failures.push_back({Names->Strings(i), reason});
            if (result.Failures.empty())
                result.Failures.push_back({AnsiString(), reason});
            Sink.ShowMessage(ExtractionFailureText(Path, result.Failures));
            return result;
        }
        if (Names)
            for (int i = 0; i < Names->Count(); ++i)
                archive->Names.AddObject(Names->Strings(i), Names->Objects(i));
        // Every kind asks before it replaces a file; the ARJ program is given only the members
        // the user let through, and shows its own progress.
        if (Hooks.OnFileExists)
            archive->OnFileExists = [&](TObject *Sender, TFile *Member, int *AFlags, char *APath) {
                TQuestionPause pause(Sink, shown);
                Hooks.OnFileExists(Sender, Member, AFlags, APath);
            };
        if (kind != 2)
        {
            archive->OnProgress = [&](TObject *Sender, uint8_t Kind, int64_t Value,
                                      const char *Name) {
                if (Hooks.OnProgress)
                    Hooks.OnProgress(Sender, Kind, Value, Name);
                if (Kind == pkFinished)
                    shown = false;
            };
            // Mode 0 asks for the next volume; mode 1 only announces the one being opened.
            if (Hooks.OnChangeVolume)
                archive->OnChangeVolume = [&](const char *VolumeName, int *Mode) {
                    TQuestionPause pause(Sink, shown && *Mode == 0);
                    Hooks.OnChangeVolume(VolumeName, Mode);
                };
            if (Hooks.ShowProgress)
            {
                Hooks.ShowProgress();
                shown = true;
            }
        }
        if ((Flags & feAll) && (Flags & (feOverwrite | feSkip)))
            archive->OverwriteFlags = Flags;
        archive->Failures.clear();
        archive->ArchiverFailed = false;
        archive->ExtractFailed = false;
        archive->Extract(Target.c_str());
        Flags = archive->OverwriteFlags;
        result.Failures = archive->Failures;
        // Read again, the archive met its damage where the listing did: the members it offered
        // all came before the break.
        const bool brokeOff = archive->ExtractFailed && !(seen && archive->ListFailed);
        result.Failed = archive->ArchiverFailed || brokeOff || !result.Failures.empty();
    }
    catch (const std::exception &E)
    {
        hide();
        Flags |= feCancel;
        result.Failed = true;
        Sink.ShowMessage(E.what());
        return result;
    }
    hide();
    if (!result.Failures.empty())
        Sink.ShowMessage(ExtractionFailureText(Path, result.Failures));
    return result;
}
