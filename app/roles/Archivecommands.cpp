/*
 * Implements the archive commands: the free functions at the top are pure string and path rules,
 * and TArchiveCommands turns menu clicks into calls on those rules, on the command context and on
 * the prompt callbacks. Every extraction (Extract, Extract To, View or Edit of a member, Install)
 * ends in ExtractArchive, which wires ArchiveProgress, ArchiveChangeVolume and ArchiveFileExists
 * into the extraction routine; only ZIP creation routes CreateArchive's progress through
 * ArchiveProgress too. One conflict-answer int is threaded through each run and filtered by
 * CarriedFlags between archives. Commands that change the disk switch the folder watcher off, and
 * scope guards restore the watcher, refresh the list and close the progress window on every exit.
 * Commands that fill or empty the temporary folder first pass it through IsSafeTempFolder.
 */
#include "app/roles/Archivecommands.h"
#include "app/commands/Commandcontext.h"
#include "app/rules/Functionkeys.h"

#include "controls/Files.h"
#include "framework/Forms.h"
#include "framework/Handles.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "operations/Ace.h"
#include "operations/Archive.h"
#include "operations/Arj.h"
#include "operations/Extraction.h"
#include "operations/Operation.h"
#include "operations/Rar.h"
#include "operations/Sizetext.h"
#include "operations/Zip.h"
#include "operations/windows/Copyprogress.h"
#include "resources/resource.h"
#include "services/Fileutil.h"
#include "services/Folderwalk.h"

#include <cctype>
#include <vector>

namespace
{

// A folder path without its trailing backslash, in upper case, for comparing.
AnsiString FolderKey(const AnsiString &Path)
{
    // Strips every trailing backslash but keeps a lone "\", so "c:\windows\\" becomes
    // "C:\WINDOWS".
    AnsiString key = UpperCase(Path);
    while (key.size() > 1 && key.back() == '\\')
        key.pop_back();
    return key;
}

// Whether Ancestor is Path or a folder above it.
bool IsSameOrAbove(const AnsiString &Ancestor, const AnsiString &Path)
{
    // An empty Windows or profile folder never refuses a path.
    if (Ancestor.empty() || Path.empty())
        return false;
    const AnsiString a = FolderKey(Ancestor);
    const AnsiString p = FolderKey(Path);
    // The character after the shared prefix must be a backslash: with Ancestor "C:\Users",
    // "C:\Users\x" matches but "C:\Users2" does not.
    return p == a || (p.size() > a.size() && p.compare(0, a.size(), a) == 0 && p[a.size()] == '\\');
}

} // namespace

// ---- Rules -------------------------------------------------------------------------------------

bool IsSafeTempFolder(const AnsiString &Path, const AnsiString &WindowsFolder,
                      const AnsiString &ProfileFolder)
{
    // A trailing backslash is accepted: for "C:\Temp\" the loop collects "Temp" and the empty
    // piece at the end is allowed.
    if (Path.empty() || Fileutil::PathTooLong(Path))
        return false;
    // The components after the root: "X:\a\b" gives a, b; "\\server\share\a" gives a.
    size_t start;
    if (Path.size() >= 3 && std::isalpha(static_cast<unsigned char>(Path[0])) && Path[1] == ':' &&
        Path[2] == '\\')
        start = 3;
    else if (Path.size() >= 5 && Path[0] == '\\' && Path[1] == '\\' && Path[2] != '\\')
    {
        // For "\\server\share\a", share is the backslash after "server" and end the one after
        // "share", so start points at "a"; "\\server\\x" (empty share name) is refused.
        const size_t share = Path.find('\\', 2);
        if (share == AnsiString::npos || share + 1 >= Path.size() || Path[share + 1] == '\\')
            return false;
        const size_t end = Path.find('\\', share + 1);
        if (end == AnsiString::npos)
            return false; // the share itself
        start = end + 1;
    }
    else
        return false;
    std::vector<AnsiString> parts;
    AnsiString part;
    // Runs one step past the end so that the last component is flushed without a closing
    // backslash.
    for (size_t i = start; i <= Path.size(); ++i)
    {
        if (i == Path.size() || Path[i] == '\\')
        {
            if (part.empty() && i != Path.size())
                return false; // "a\\b"
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        }
        else if (Path[i] == '/' || Path[i] == '*' || Path[i] == '?' || Path[i] == ':')
            return false;
        else
            part += Path[i];
    }
    if (parts.empty())
        return false; // a root
    // Any component made only of dots and spaces is refused, e.g. "..", "..." or ". ".
    for (const AnsiString &p : parts)
        if (p.find_first_not_of(". ") == AnsiString::npos)
            return false; // "." or "..", which Windows reads as the folders they name
    // Path is the ancestor here: the check refuses a path equal to the Windows or profile folder,
    // or above either of them.
    return !IsSameOrAbove(Path, WindowsFolder) && !IsSameOrAbove(Path, ProfileFolder);
}

AnsiString ArchiveExtension(int Format)
{
    static const char *const extensions[] = {".zip", ".rar", ".arj", ".ace"};
    // Out-of-range formats give an empty extension, which makes ArchiveFileNameFor return the name
    // unchanged.
    return Format >= 0 && Format < 4 ? AnsiString(extensions[Format]) : AnsiString();
}

AnsiString ArchiveFileNameFor(const AnsiString &Name, int Format)
{
    const AnsiString extension = ArchiveExtension(Format);
    // "a.ZIP" with format 0 stays "a.ZIP"; "a.tar" becomes "a.tar.zip", since only the last
    // extension is compared.
    if (extension.empty() || SameText(ExtractFileExt(Name), extension))
        return Name;
    return Name + extension;
}

TArchiverPrograms ArchiverPrograms(const TProgramSettings &Programs)
{
    TArchiverPrograms programs;
    programs.RAR = Programs.RAR;
    programs.ARJ = Programs.ARJ;
    programs.ACE = Programs.ACE;
    return programs;
}

std::unique_ptr<TArchive> MakeArchive(std::uint8_t Kind, TOperationSink &Sink,
                                      const TProgramSettings &Programs)
{
    // May return null for a kind the factory does not know; CreateArchive checks for that.
    return NewArchive(Kind, Sink, ArchiverPrograms(Programs));
}

AnsiString ExtractToFolder(const AnsiString &ShownFolder, const AnsiString &ArchivePath)
{
    // ChangeFileExt removes only the last extension: "C:\dl\a.tar.gz" gives the folder "a.tar".
    return Fileutil::AddToPath(ShownFolder, ChangeFileExt(ExtractFileName(ArchivePath), ""));
}

AnsiString InstallProgram(const AnsiString &Folder, const AnsiString &FocusedMember,
                          const std::function<bool(const AnsiString &)> &Exists)
{
    // An exe member is returned without asking Exists; Exists is consulted only in the
    // setup/install search.
    if (!FocusedMember.empty() && SameText(ExtractFileExt(FocusedMember), ".exe"))
        return Fileutil::AddToPath(Folder, FocusedMember);
    for (const char *name : {"setup.exe", "install.exe"})
    {
        const AnsiString program = Fileutil::AddToPath(Folder, name);
        if (Exists(program))
            return program;
    }
    return AnsiString();
}

AnsiString TextFileParameter(const AnsiString &Path)
{
    return "\"" + Path + "\"";
}

AnsiString ProposedArchiveName(const TFile *Focused, const AnsiString &ShownFolder)
{
    AnsiString name;
    // A folder keeps its whole name, while a file loses its extension: "report.txt" proposes
    // "report". Drive items, ".." and no focus fall back to the folder shown, so "C:\dl\" proposes
    // "dl".
    if (Focused && Focused->GetKind() != fkDrive && !Focused->IsParent())
        name = Focused->GetKind() == fkFolder ? Focused->Name()
                                              : ChangeFileExt(Focused->GetFullName(), "");
    else
    {
        const AnsiString folder = ExcludeTrailingBackslash(ShownFolder);
        name = ExtractFileName(folder);
        if (name.empty() && !folder.empty())
            name = folder.substr(0, 1); // "C:\" is named after its letter
    }
    return name.empty() ? AnsiString("Archive") : name;
}

int CarriedFlags(int Flags)
{
    // feAll|feOverwrite is kept; feAll|feOverwrite|feCancel, or feOverwrite without feAll, becomes
    // 0 and the next archive asks again.
    if ((Flags & feAll) && (Flags & (feOverwrite | feSkip)) && !(Flags & feCancel))
        return Flags;
    return 0;
}

// ---- The role ----------------------------------------------------------------------------------

TArchiveCommands::TArchiveCommands(TCommandContext &Context, TArchivePrompts Prompts,
                                   TOperationSink &Sink)
    : FContext(Context), FPrompts(std::move(Prompts)), FSink(Sink)
{
}

// Context and Sink are held by reference and must outlive the role; the prompts are a moved-in
// copy owned here.
TArchiveCommands::~TArchiveCommands() = default;

bool TArchiveCommands::ExtractArchive(const AnsiString &Path, const AnsiString &Target, int &Flags,
                                      const TStringList *Names)
{
    TExtractionHooks hooks;
    const TArchive *shown = FContext.ShownArchive();
    // Set only when the archive shown in the list is this same file and its listing had failed,
    // which the extraction routine is told through the hooks.
    hooks.ListingFailureShown = shown && shown->ListFailed && SameText(shown->FileName, Path);
    hooks.OnFileExists = [this](TObject *Sender, TFile *Member, int *AFlags, char *APath) {
        ArchiveFileExists(Sender, Member, AFlags, APath);
    };
    hooks.OnProgress = [this](TObject *Sender, std::uint8_t Kind, std::int64_t Value,
                              const char *Name) { ArchiveProgress(Sender, Kind, Value, Name); };
    hooks.OnChangeVolume = [this](const char *VolumeName, int *Mode) {
        ArchiveChangeVolume(VolumeName, Mode);
    };
    if (FPrompts.Progress)
    {
        // Captures Path and Target by reference, so the hook may only run while this call is in
        // progress.
        hooks.ShowProgress = [&] {
            FPrompts.Progress->Show(FContext.Owner(), LoadStr(IDS_EXTRACTING),
                                    ExtractFileName(Path),
                                    ExtractFileName(ExcludeTrailingBackslash(Target)), 0);
        };
        hooks.HideProgress = [this] { FPrompts.Progress->Close(); };
    }
    // Flags is passed by reference, so the caller sees the conflict answers given during this
    // extraction.
    return !ExtractArchiveFile(Path, Target, Flags, Names, FSink,
                               ArchiverPrograms(FContext.Programs()), hooks)
                .Failed;
}

void TArchiveCommands::ArchiveProgress(TObject *Sender, std::uint8_t Kind, std::int64_t Value,
                                       const char *Name)
{
    TArchiveProgressView *view = FPrompts.Progress;
    if (view)
    {
        // Kinds without a case are ignored; without a view, no kind is shown, Cancel is not read
        // and no messages are pumped.
        switch (Kind)
        {
        case pkMemberStart:
            // Value is the member's size here, shown as "name (1,234 bytes)" with the folder part
            // of Name dropped.
            view->StartMember(
                Format("%s (%s bytes)", ExtractFileName(AnsiString(Name)).c_str(),
                       FormatNumber(static_cast<std::int64_t>(static_cast<std::uint64_t>(Value)))
                           .c_str()));
            break;
        case pkBlock:
            view->Advance(static_cast<std::uint64_t>(Value));
            break;
        case pkFinished:
            view->Close();
            break;
        case pkCount:
            view->SetTotalCount(static_cast<int>(Value));
            break;
        case pkTotal:
            view->SetTotalBytes(static_cast<std::uint64_t>(Value));
            break;
        default:
            break;
        }
    }
    // The window's Cancel is added to the archive's own: a stop the archive decided on (the user
    // cancelled its password or conflict question) must not be undone by the report it sends.
    if (auto *archive = dynamic_cast<TArchive *>(Sender); archive && view && view->Cancelled())
        archive->Cancel = true;
    // Once the progress window has closed, the main window takes input again: pumping now
    // would run whatever the user types as a new command in the middle of this one, before
    // the list shows what it made.
    if (view && Kind != pkFinished)
        view->ProcessMessages();
}

void TArchiveCommands::ArchiveChangeVolume(const char *VolumeName, int *Mode)
{
    // Mode 0 asks whether the next volume is inserted; only Yes turns it to 1. With no message box
    // the mode stays 0. A mode that already came in as 1 skips the question and only updates the
    // source label.
    if (*Mode == 0 && FPrompts.ShowMessageBox &&
        FPrompts.ShowMessageBox(Format(LoadStr(IDS_INSERT_DISK).c_str(), VolumeName),
                                LoadStr(IDS_ERROR_CAPTION), MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
        *Mode = 1;
    if (*Mode == 1 && FPrompts.Progress)
        FPrompts.Progress->SetSource(ExtractFileName(AnsiString(VolumeName)));
}

void TArchiveCommands::ArchiveFileExists(TObject *, TFile *Member, int *Flags, char *Path)
{
    // An earlier All answer is reused for every later conflict without asking again.
    if (*Flags & feAll)
        return;
    *Flags = FPrompts.AskFileExists ? FPrompts.AskFileExists(Member, Path) : feSkip;
}

void TArchiveCommands::ExtractSelection(bool ToFolders)
{
    if (!FContext.HasOperands())
        return;
    TArchive *shown = FContext.ShownArchive();
    // On disk with nothing selected, only a focused file with an archive name is extracted;
    // anything else ends the command silently.
    if (!shown && FContext.SelectedCount() == 0)
    {
        TFile *focused = FContext.FocusedItem();
        if (!focused || focused->GetKind() != fkFile ||
            !Fileutil::IsArchiveName(focused->GetFullName()))
            return;
    }
    // Inside an archive there is no folder of its own to extract to: without a target chosen
    // earlier, Extract To asks like Extract (else the members would land in whatever folder is
    // current).
    if ((!ToFolders || (shown && FContext.LastDestination.empty())) && !FContext.SelectTarget())
        return;

    // Starts with no conflict answers, so the first conflict of the run is always asked.
    int flags = 0;
    TStringList operands;
    FContext.GetSelection(operands, true);
    TFile *focused = FContext.FocusedItem();
    // Taken before extraction so that the refresh on exit puts the focus back on the same item.
    const AnsiString focusName = focused ? focused->GetFullName() : AnsiString();
    vcl::ScopeExit refresh([&] { FContext.Refresh(focusName, false); });

    // Inside an archive, all selected members go in one call to the shown archive, into the chosen
    // destination.
    if (shown)
    {
        ExtractArchive(shown->FileName, FContext.LastDestination, flags, &operands);
        return;
    }
    const AnsiString folder = FContext.DiskFolder();
    for (int i = 0; i < operands.Count(); ++i)
    {
        const AnsiString &operand = operands.Strings(i);
        if (!Fileutil::IsArchiveName(operand))
            continue;
        // Extract uses the destination chosen for all the archives; Extract To replaces it with a
        // folder per archive next to the archives.
        AnsiString target = FContext.LastDestination;
        if (ToFolders)
        {
            // An existing folder is used as it is; one that cannot be made is not reported:
            // the archive class says so when it cannot write there.
            target = ExtractToFolder(folder, operand);
            CreateDirectoryA(target.c_str(), nullptr);
        }
        ExtractArchive(operand, target, flags, nullptr);
        // Each archive after the first sees only the All answers of the one before.
        flags = CarriedFlags(flags);
    }
}

AnsiString TArchiveCommands::CreateArchive(const AnsiString &FileName, int Format, bool Move,
                                           const TStringList &Names, bool Recurse, int Level,
                                           int VolumeSize, const AnsiString &Password, bool *Failed)
{
    if (Failed)
        *Failed = false;
    // The extension is added before the path is built, so "b" of format 0 in "C:\x" becomes
    // "C:\x\b.zip".
    const AnsiString finalName = ArchiveFileNameFor(FileName, Format);
    const AnsiString folder = FContext.DiskFolder();
    // The names are relative to the folder shown; so is a typed archive name.
    const AnsiString path = ExtractFileDrive(finalName).empty() && !finalName.starts_with("\\")
                                ? Fileutil::AddToPath(folder, finalName)
                                : finalName;
    std::unique_ptr<TArchive> archive =
        MakeArchive(static_cast<std::uint8_t>(Format), FSink, FContext.Programs());
    if (!archive)
        return finalName;
    bool shown = false;
    vcl::ScopeExit closeProgress([&] {
        if (shown && FPrompts.Progress)
            FPrompts.Progress->Close();
    });
    // Names are relative to the shown folder, so the archiver must run with that folder current.
    SetCurrentDir(folder);
    // Only ZIP reports progress through ArchiveProgress and shows the progress window.
    if (Format == 0)
    {
        archive->OnProgress = [this](TObject *Sender, std::uint8_t Kind, std::int64_t Value,
                                     const char *Name) {
            ArchiveProgress(Sender, Kind, Value, Name);
        };
        if (FPrompts.Progress)
        {
            FPrompts.Progress->Show(FContext.Owner(), LoadStr(IDS_COMPRESSING), folder, path, 1);
            shown = true;
        }
    }
    archive->Open(path.c_str());
    archive->AddFlags |= afAdd;
    if (Move)
        archive->AddFlags |= afMove;
    if (Recurse)
        archive->AddFlags |= afRecurse;
    if (!Password.empty())
        archive->Password = Password;
    // A size of 0 leaves the archive's own volume setting as it is.
    if (VolumeSize != 0)
        archive->VolumeSize = VolumeSize;
    archive->Level = static_cast<std::uint8_t>(Level);
    // Each name keeps its attached object as it is passed to the archive.
    for (int i = 0; i < Names.Count(); ++i)
        archive->Names.AddObject(Names.Strings(i), Names.Objects(i));
    archive->Add();
    // Failed reflects the archiver program's result, not whether Add threw.
    if (Failed)
        *Failed = archive->ArchiverFailed;
    return path;
}

void TArchiveCommands::AddToArchive(bool Move)
{
    if (FContext.ShownArchive() || !FContext.HasOperands() || !FPrompts.AskAdd)
        return;
    TStringList operands;
    FContext.GetSelection(operands, false);

    TAddArchiveAnswer answer;
    answer.Caption = LoadStr(Move ? IDS_COMPRESS_MOVE : IDS_COMPRESS_COPY);
    // The dialog proposes recursion when any selected item is a folder.
    for (int i = 0; i < operands.Count(); ++i)
        if (auto *item = dynamic_cast<TFile *>(operands.Objects(i));
            item && item->GetKind() == fkFolder)
            answer.Recursive = true;
    answer.FileName = ProposedArchiveName(FContext.FocusedItem(), FContext.DiskFolder());
    const TArchiveSettings settings = FContext.ArchiveSettings();
    answer.Format = settings.Type;
    answer.Compression = settings.Compression;
    if (!FPrompts.AskAdd(answer))
        return;

    // Set before the archive is made so that the refresh on exit has a name even when
    // CreateArchive does not return.
    AnsiString finalName = ArchiveFileNameFor(answer.FileName, answer.Format);
    FContext.SetWatcherActive(false);
    // The completion sound is for an archive that was made: not after a failure.
    bool done = false;
    vcl::ScopeExit after([&] {
        FContext.Refresh(ExtractFileName(finalName), false);
        FContext.SetWatcherActive(true);
        if (done)
            FContext.PlayCompletionSound();
    });
    bool failed = false;
    // Replaced by the full path that was built; the refresh keeps only its name part.
    finalName =
        CreateArchive(answer.FileName, answer.Format, Move, operands, answer.Recursive,
                      answer.Compression, ParseSizeText(answer.Volume), answer.Password, &failed);
    done = !failed;
}

AnsiString TArchiveCommands::CheckedTempFolder()
{
    // A missing callback gives an empty path, which the check refuses, and the box then names an
    // empty folder.
    const AnsiString temp = FPrompts.TempFolder ? FPrompts.TempFolder() : AnsiString();
    const AnsiString windows = FPrompts.WindowsFolder ? FPrompts.WindowsFolder() : AnsiString();
    const AnsiString profile = FPrompts.ProfileFolder ? FPrompts.ProfileFolder() : AnsiString();
    if (IsSafeTempFolder(temp, windows, profile))
        return temp;
    ShowUnsafeTempFolder(temp);
    return AnsiString();
}

void TArchiveCommands::ShowUnsafeTempFolder(const AnsiString &Path)
{
    if (FPrompts.ShowMessageBox)
        FPrompts.ShowMessageBox(Format(LoadStr(IDS_TEMP_FOLDER_UNSAFE).c_str(), Path.c_str()),
                                LoadStr(IDS_ERROR_CAPTION), MB_OK | MB_ICONERROR);
}

void TArchiveCommands::ViewOrEditText(bool Edit)
{
    TFile *focused = FContext.FocusedItem();
    if (!focused || focused->GetKind() != fkFile)
        return;
    AnsiString file;
    if (TArchive *shown = FContext.ShownArchive())
    {
        // Members are unpacked into the program's temporary folder; without one, View and Edit do
        // nothing.
        const AnsiString temp = FContext.ProgramTempFolder();
        if (temp.empty())
            return;
        const AnsiString member = Fileutil::AddToPath(shown->CurrentFolder, focused->GetFullName());
        TStringList names;
        names.AddObject(member, focused);
        // A copy there is the program's own, from an earlier View or Edit: replaced without a
        // question.
        int flags = feAll | feOverwrite;
        // A member that was not extracted was named in the box: nothing to show.
        if (!ExtractArchive(shown->FileName, temp, flags, &names))
            return;
        file = Fileutil::AddToPath(temp, member);
    }
    else
        file = Fileutil::AddToPath(FContext.DiskFolder(), focused->GetFullName());
    const TProgramSettings programs = FContext.Programs();
    const AnsiString program = Edit ? programs.Edit : programs.View;
    // Without a launcher nothing is started and nothing is shown.
    if (!FPrompts.Run)
        return;
    if (const unsigned long error = FPrompts.Run(program, TextFileParameter(file));
        error != 0 && FPrompts.ShowMessageBox)
        FPrompts.ShowMessageBox(LaunchFailureText(program, error), LoadStr(IDS_ERROR_CAPTION),
                                MB_ICONERROR);
}

void TArchiveCommands::Extract1Click(TObject *)
{
    ExtractSelection(false);
}

void TArchiveCommands::Extract3Click(TObject *)
{
    ExtractSelection(false);
}

void TArchiveCommands::Extractto2Click(TObject *)
{
    ExtractSelection(true);
}

void TArchiveCommands::AddToArchive1Click(TObject *Sender)
{
    const auto *item = dynamic_cast<const TComponent *>(Sender);
    // A sender that is not a component counts as Tag 0, i.e. Add rather than Move.
    AddToArchive(item && item->Tag != 0);
}

void TArchiveCommands::ViewText1Click(TObject *Sender)
{
    const auto *item = dynamic_cast<const TComponent *>(Sender);
    // Tag 0 opens the viewer, any other tag the editor.
    ViewOrEditText(item && item->Tag != 0);
}

void TArchiveCommands::Install1Click(TObject *)
{
    TFile *focused = FContext.FocusedItem();
    if (!focused || focused->GetKind() != fkFile)
        return;
    TArchive *shown = FContext.ShownArchive();
    // Inside an archive, the whole shown archive is unpacked whatever member is focused; on disk,
    // only the focused file is unpacked and it must have an archive name.
    const AnsiString archive =
        shown ? shown->FileName
              : Fileutil::AddToPath(FContext.DiskFolder(), focused->GetFullName());
    if (!shown && !Fileutil::IsArchiveName(archive))
        return;
    const AnsiString temp = CheckedTempFolder();
    if (temp.empty())
        return;

    FContext.SetWatcherActive(false);
    vcl::ScopeExit watcherOn([&] { FContext.SetWatcherActive(true); });
    const AnsiString folder = Fileutil::AddToPath(temp, "$Velmora$");
    // An already existing folder is fine; only a folder that still does not exist after the
    // attempt stops the command.
    CreateDirectoryA(folder.c_str(), nullptr);
    if (!Fileutil::DirExists(folder))
        return;
    {
        // The unpacked package goes on every path, an exception included.
        vcl::ScopeExit cleanUp([&] {
            // Moves the process out of the unpacked folder before it is deleted, since Windows
            // does not remove a folder that is some process's current directory.
            SetCurrentDir(FContext.DiskFolder());
            if (FPrompts.DeleteItems)
            {
                TStringList paths;
                paths.Add(folder);
                // Recycle is false: the unpacked package is deleted for good, not sent to the
                // recycle bin.
                FPrompts.DeleteItems(paths, false);
            }
        });
        // Leftovers from an earlier Install are overwritten without a question.
        int flags = feAll | feOverwrite;
        // A package that did not unpack whole is not set up from: what failed was shown.
        if (!ExtractArchive(archive, folder, flags, nullptr))
            return;

        // Only inside an archive can a focused member name the program; on disk the search for
        // setup.exe or install.exe decides.
        const AnsiString member =
            shown ? Fileutil::AddToPath(shown->CurrentFolder, focused->GetFullName())
                  : AnsiString();
        const AnsiString program =
            InstallProgram(folder, member, [](const AnsiString &Path) { return FileExists(Path); });
        if (!program.empty())
        {
            const unsigned long error =
                FPrompts.Run ? FPrompts.Run(program, AnsiString()) : ERROR_FILE_NOT_FOUND;
            if (!FPrompts.ShowMessageBox)
                return;
            // The box that waits for the end of the setup comes only when it really started.
            if (error == 0)
                FPrompts.ShowMessageBox(LoadStr(IDS_INSTALL_DONE), LoadStr(IDS_INSTALL_CAPTION),
                                        MB_OK | MB_ICONINFORMATION);
            else
                FPrompts.ShowMessageBox(
                    Format(LoadStr(IDS_INSTALL_NOT_STARTED).c_str(), program.c_str(),
                           Fileutil::ReplaceString(SysErrorMessage(error), "%1", program).c_str()),
                    LoadStr(IDS_INSTALL_CAPTION), MB_OK | MB_ICONERROR);
        }
        else if (FPrompts.ShowMessageBox)
            FPrompts.ShowMessageBox(LoadStr(IDS_INSTALL_NOTHING), LoadStr(IDS_INSTALL_CAPTION),
                                    MB_OK | MB_ICONERROR);
    }
}

void TArchiveCommands::Properties2Click(TObject *)
{
    TArchive *shown = FContext.ShownArchive();
    // Only the archive shown in the list has properties; on disk the command does nothing.
    if (!shown || !FPrompts.ShowProperties)
        return;
    TArchiveTotals totals;
    totals.Path = shown->FileName;
    totals.FileName = ExtractFileName(shown->FileName);
    totals.Count = IntToStr(shown->GetCount());
    // Byte counts read as everywhere else in the program: "1,234 bytes".
    totals.OriginalSize =
        FormatNumber(static_cast<std::int64_t>(shown->GetOriginalSize())) + " bytes";
    totals.PackedSize = FormatNumber(static_cast<std::int64_t>(shown->GetPackedSize())) + " bytes";
    // The ratio is passed through as the archive reports it.
    totals.Ratio = shown->GetRatio();
    FPrompts.ShowProperties(totals);
}

void TArchiveCommands::EmptyTempFolder1Click(TObject *)
{
    const AnsiString temp = CheckedTempFolder();
    if (temp.empty())
        return;
    // The question names the folder: the user sees what is about to go.
    const int answer = FPrompts.Confirm
                           ? FPrompts.Confirm(LoadStr(IDS_EMPTY_TEMP_QUESTION) + "\n\n" + temp,
                                              FContext.Options().DelBtn)
                           : mrCancel;
    // A missing Confirm counts as Cancel, so nothing is deleted.
    if (answer != mrAll && answer != mrYes)
        return;
    TStringList paths;
    // Only the top-level entries of temp are collected; DeleteItems removes the folders among them
    // whole.
    Fileutil::ForEachEntry(temp, [&](const Fileutil::TFolderEntry &Entry) {
        paths.Add(Fileutil::AddToPath(temp, Entry.Name()));
        return true;
    });
    if (paths.Count() != 0 && FPrompts.DeleteItems)
        FPrompts.DeleteItems(paths, answer != mrAll);
    // Runs even when nothing was found to delete.
    FContext.UpdateStatus(true, false);
}
