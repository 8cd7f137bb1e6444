#include "app/roles/Archivebrowsing.h"
#include "app/commands/Commandcontext.h"
#include "app/roles/Archivecommands.h"

#include "app/commands/Commandtable.h"
#include "app/commands/Keymap.h"
#include "app/roles/Commandlinesite.h"
#include "app/roles/Navigation.h"
#include "app/rules/Functionkeys.h"
#include "app/window/Main.h"
#include "controls/Velmorafileview.h"
#include "controls/Xpgauge.h"
#include "framework/Handles.h"
#include "framework/Menus.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "operations/Ace.h"
#include "operations/Arj.h"
#include "operations/Extraction.h"
#include "operations/Rar.h"
#include "operations/Zip.h"
#include "operations/windows/Copyprogress.h"
#include "operations/windows/Fileexists.h"
#include "operations/windows/Opsink.h"
#include "resources/resource.h"
#include "services/Fileutil.h"
#include "services/Programtemp.h"
#include "services/Shellchangenotify.h"
#include "services/Shellutil.h"

#include "framework/StdCtrls.h"

namespace
{

const char *const ParentName = "..";
const char *const RootName = "\\";

// The string-table caption of error boxes.

} // namespace

// --- Rules -----------------------------------------------------------------------------------

AnsiString ArchiveViewFolder(const AnsiString &ArchiveFile, const AnsiString &CurrentFolder)
{
    return CurrentFolder.empty() ? ArchiveFile : Fileutil::AddToPath(ArchiveFile, CurrentFolder);
}

TArchiveAddress SplitArchiveAddress(const AnsiString &Path,
                                    const std::function<bool(const AnsiString &)> &IsFile)
{
    for (std::size_t end = 0;; ++end)
    {
        end = Path.find('\\', end);
        const AnsiString head = Path.substr(0, end);
        if (!head.empty() && Fileutil::IsArchiveName(head) && IsFile(head))
        {
            AnsiString folder = end == AnsiString::npos ? AnsiString() : Path.substr(end + 1);
            while (!folder.empty() && folder.back() == '\\')
                folder.pop_back();
            return {head, folder};
        }
        if (end == AnsiString::npos)
            return {};
    }
}

AnsiString ArchiveTitle(const AnsiString &ArchiveFile, const AnsiString &CurrentFolder)
{
    return ExtractFileName(CurrentFolder.empty() ? ArchiveFile : CurrentFolder);
}

AnsiString ArchiveTargetFolder(const AnsiString &CurrentFolder, const AnsiString &Name)
{
    AnsiString result;
    if (Name.empty() || Name == RootName)
        result = "";
    else if (Name == ParentName)
        result = MemberFolder(CurrentFolder);
    else if (Name[0] == '\\')
        result = Name.substr(1, 255);
    else
        result = CurrentFolder.empty() ? Name : CurrentFolder + "\\" + Name;
    if (!result.empty() && result.back() == '\\')
        result.pop_back();
    return result;
}

bool LeavesArchive(const AnsiString &CurrentFolder, const AnsiString &Name)
{
    return CurrentFolder.empty() && Name == ParentName;
}

AnsiString ArchiveFocusAfter(const AnsiString &CurrentFolder, const AnsiString &Name)
{
    if (Name == ParentName)
        return MemberName(CurrentFolder);
    if (Name == RootName)
    {
        const size_t slash = CurrentFolder.find('\\');
        // A folder one level below the root is itself the top-level folder left.
        if (slash == AnsiString::npos)
            return CurrentFolder;
        return slash == 0 ? AnsiString() : CurrentFolder.substr(0, slash);
    }
    return "";
}

TArchiveOpenAction ArchiveOpenAction(int Kind, const AnsiString &Name,
                                     const AnsiString &CurrentFolder)
{
    switch (Kind)
    {
    case fkFile:
        return aoOpenMember;
    case fkFolder:
        return LeavesArchive(CurrentFolder, Name) ? aoClose : aoChangeFolder;
    case fkDrive:
        return aoCloseAndDrive;
    default:
        return aoNothing;
    }
}

AnsiString MemberPathOf(const AnsiString &CurrentFolder, const AnsiString &EntryName)
{
    return CurrentFolder.empty() ? EntryName : Fileutil::AddToPath(CurrentFolder, EntryName);
}

AnsiString ExtractedMemberPath(const AnsiString &Target, const AnsiString &MemberPath)
{
    return Fileutil::AddToPath(Target, MemberPath);
}

bool MemberWasExtracted(bool ExistedBefore, bool ExistsAfter, int ConflictFlags)
{
    if (!ExistsAfter || (ConflictFlags & feCancel))
        return false;
    return !ExistedBefore || (ConflictFlags & feOverwrite) != 0;
}

// --- The role --------------------------------------------------------------------------------

TArchiveBrowsing::TArchiveBrowsing(TMainForm &Form, TVelmoraFileView &List)
    : Sink(&WindowOperationSink()), FForm(Form), FContext(Form.Context()), FList(List)
{
    LaunchFunc = [](const AnsiString &File) { return LaunchProgram(File, AnsiString()); };
    TempFolderFunc = [&Form] { return Form.ProgramTemp().Path(); };
    AskFileExistsFunc = [this](const TFile *Member, char *Path) {
        return AskFileExists(&FForm, Member, Path);
    };
    AskVolumeFunc = [](const AnsiString &Text) {
        return Application && Application->MessageBox(Text, LoadStr(IDS_ERROR_CAPTION),
                                                      MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
    };

    pmArchive = new TPopupMenu(&Form);
    pmArchive->Name = "pmArchive";
    TCommands &commands = Form.Commands();
    Open2 = commands.NewItem(ciArchiveOpen, "Open2");
    Extract3 = commands.NewItem(ciArchiveExtract, "Extract3");
    Close1 = commands.NewItem(ciArchiveClose, "Close1");
    for (TMenuItem *item : {Open2, Extract3, Close1})
        pmArchive->Items()->Add(item);
}

TArchiveBrowsing::~TArchiveBrowsing() = default;

// --- Opening and leaving ----------------------------------------------------------------------

bool TArchiveBrowsing::OpenArchive(const AnsiString &Path, const AnsiString &Folder)
{
    const uint8_t kind = Fileutil::GetArcType(Path);
    if (kind == Fileutil::NotAnArchive)
        return false;
    std::unique_ptr<TArchive> archive = NewArchive(
        kind, *Sink, ArchiverPrograms(ReadSettings(IniSettingSource(*FForm.IniFile())).Program));
    try
    {
        archive->Open(Path.c_str());
    }
    catch (const std::exception &E)
    {
        // What was read before stays listed; an archive that cannot be read shows only "..".
        Sink->ShowMessage(E.what());
    }
    // The readers clear the file name of an archive they could not read; the list still
    // names the file, so that ".." and the title lead back to it.
    archive->FileName = Path;
    archive->ChangeFolder(RootName);
    // A folder the archive does not hold leaves the list as it was.
    if (!Folder.empty() && !archive->ChangeFolder((RootName + Folder).c_str()))
        return false;
    FForm.SHChangeNotify->SetActive(false);
    FForm.SetArchive(std::move(archive));
    FList.SetOwnerData(true);
    // The selection of the disk folder means nothing among the members.
    FContext.Refresh("", false);
    // Entering an archive is a visit of the history; moving inside it is not.
    FForm.Navigation().EnteringArchive();
    FContext.SetFolder(ArchiveViewFolder(Path, FForm.Archive()->CurrentFolder));
    return true;
}

void TArchiveBrowsing::CloseArchive()
{
    const AnsiString archiveFile = FForm.Archive() ? FForm.Archive()->FileName : AnsiString();
    {
        TFilesUpdate update(FContext.Files());
        // The archive goes first: the folder change below is then an ordinary one of the disk.
        FForm.CloseArchiveObject();
        // Back to the folder that holds the archive (the archive may have been entered from
        // elsewhere: by its address or through the history); when that went away meanwhile,
        // to the last folder of the disk shown.
        TNavigation &navigation = FForm.Navigation();
        if (archiveFile.empty() || !navigation.LeaveArchiveFor(ExtractFilePath(archiveFile)))
            navigation.ShowFolderUnrecorded(navigation.LastFolder());
        FContext.Focus(FContext.Files().IndexOfName(ExtractFileName(archiveFile)));
    }
    FForm.SHChangeNotify->SetActive(true);
}

// --- Walking ----------------------------------------------------------------------------------

void TArchiveBrowsing::ChangeArchiveFolder(const AnsiString &Name)
{
    TArchive *archive = FForm.Archive();
    if (!archive)
        return;
    if (LeavesArchive(archive->CurrentFolder, Name))
    {
        CloseArchive();
        return;
    }
    const AnsiString focus = ArchiveFocusAfter(archive->CurrentFolder, Name);
    if (!archive->ChangeFolder(Name.c_str()))
        return;
    // Selections belong to the folder they were made in: the entries of another folder of the
    // archive are never kept selected by name.
    FContext.Refresh(focus, false);
    FContext.SetFolder(ArchiveViewFolder(archive->FileName, archive->CurrentFolder));
}

void TArchiveBrowsing::OpenFocused()
{
    TArchive *archive = FForm.Archive();
    const TFile *item = FContext.FocusedItem();
    if (!archive || !item)
        return;
    const AnsiString name = item->GetFullName();
    switch (ArchiveOpenAction(item->GetKind(), name, archive->CurrentFolder))
    {
    case aoChangeFolder:
        ChangeArchiveFolder(name);
        break;
    case aoClose:
        CloseArchive();
        break;
    case aoCloseAndDrive: {
        const AnsiString drive = item->Name();
        CloseArchive();
        FContext.SetDrive(drive);
        break;
    }
    case aoOpenMember:
        OpenArchiveMember();
        break;
    case aoNothing:
        break;
    }
}

// --- Members ----------------------------------------------------------------------------------

void TArchiveBrowsing::OpenArchiveMember()
{
    TArchive *archive = FForm.Archive();
    TFile *item = FContext.FocusedItem();
    if (!archive || !item || item->GetKind() != fkFile)
        return;
    const AnsiString target = TempFolderFunc();
    if (target.empty())
        return;
    const AnsiString member = MemberPathOf(archive->CurrentFolder, item->GetFullName());
    const AnsiString extracted = ExtractedMemberPath(target, member);
    const bool existedBefore = FileExists(extracted);
    TStringList names;
    names.AddObject(member, item);
    // A copy there is the program's own, from an earlier opening: replaced without a question.
    int flags = feAll | feOverwrite;
    // A fresh object of the same kind does the work; the one shown stays as it is. A member
    // that was not extracted was named in a box: nothing is started.
    if (!ExtractArchive(archive->FileName, target, flags, &names) ||
        !MemberWasExtracted(existedBefore, FileExists(extracted), flags))
        return;
    if (const unsigned long error = LaunchFunc(extracted); error != 0)
        FForm.CommandSite().ShowErrorMessage(LaunchFailureText(extracted, error));
}

bool TArchiveBrowsing::ExtractArchive(const AnsiString &Path, const AnsiString &Target, int &Flags,
                                      const TStringList *Names)
{
    TExtractionHooks hooks;
    const TArchive *shown = FForm.Archive();
    hooks.ListingFailureShown = shown && shown->ListFailed && SameText(shown->FileName, Path);
    // Every kind asks before it replaces a file; the ARJ program is given only the members the
    // user let through.
    hooks.OnFileExists = [this](TObject *Sender, TFile *Member, int *FlagsOut, char *P) {
        ArchiveFileExists(Sender, Member, FlagsOut, P);
    };
    hooks.OnProgress = [this](TObject *Sender, uint8_t Kind, int64_t Value, const char *Name) {
        ArchiveProgress(Sender, Kind, Value, Name);
    };
    hooks.OnChangeVolume = [this](const char *VolumeName, int *Mode) {
        ArchiveChangeVolume(VolumeName, Mode);
    };
    hooks.ShowProgress = [&] {
        Sink->BeginCopy(FForm.Handle(), LoadStr(IDS_EXTRACTING), 0, 0, cpmBytes,
                        ExtractFileName(Path), ExtractFileName(Fileutil::StripLastSlash(Target)));
    };
    hooks.HideProgress = [this] { Sink->EndCopy(); };
    const TProgramSettings programs = ReadSettings(IniSettingSource(*FForm.IniFile())).Program;
    return !ExtractArchiveFile(Path, Target, Flags, Names, *Sink, ArchiverPrograms(programs), hooks)
                .Failed;
}

// --- Handlers ---------------------------------------------------------------------------------

void TArchiveBrowsing::FileViewOwnerData(TObject *, bool &Handled)
{
    TArchive *archive = FForm.Archive();
    if (!archive)
    {
        // Nothing to list: back to the disk, whose listing has its own drive entries.
        CloseArchive();
        Handled = false;
        return;
    }
    TFiles *files = FList.Files();
    files->Clear();
    // ".." leads back to the archive file: it shows that file's time.
    WIN32_FILE_ATTRIBUTE_DATA archiveFile{};
    if (!GetFileAttributesExA(archive->FileName.c_str(), GetFileExInfoStandard, &archiveFile))
        archiveFile.ftLastWriteTime = FILETIME{};
    files->Add(ParentName, "", FILE_ATTRIBUTE_DIRECTORY, archiveFile.ftLastWriteTime, 0);
    archive->FillFiles(files);
    if (FList.SortType() != fstNone)
        files->Sort(FList.SortType(), FList.Descend());
}

void TArchiveBrowsing::FileViewGetTitle(TObject *, AnsiString &TextInfo)
{
    if (const TArchive *archive = FForm.Archive())
        TextInfo = ArchiveTitle(archive->FileName, archive->CurrentFolder);
}

void TArchiveBrowsing::FileViewKeyDown(TObject *, WORD &Key, TShiftState Shift)
{
    if (!FForm.InArchive())
        return;
    const TKeyAction action = FileViewKeyAction(Key, Shift, IsWindowsKeyDown());
    if (action.Command == ciUp)
    {
        // While a type-ahead search is being typed the key belongs to it.
        if (!FContext.TypeAheadText().empty())
            return;
        Key = 0;
        ChangeArchiveFolder(ParentName);
    }
    else if (action.Command == ciRoot)
    {
        Key = 0;
        ChangeArchiveFolder(RootName);
    }
    else if (action.Deed == kdEscape)
    {
        Key = 0;
        CloseArchive();
    }
}

void TArchiveBrowsing::Open2Click(TObject *)
{
    OpenArchiveMember();
}

void TArchiveBrowsing::Close1Click(TObject *)
{
    CloseArchive();
}

void TArchiveBrowsing::ArchiveProgress(TObject *Sender, uint8_t Kind, int64_t Value,
                                       const char *Name)
{
    switch (Kind)
    {
    case pkMemberStart:
        Sink->SetCopyItem(Format("%s (%s bytes)", ExtractFileName(Name ? Name : "").c_str(),
                                 FormatNumber(Value).c_str()));
        Sink->AddCopyDone(1);
        break;
    case pkBlock:
        Sink->AddCopyProgress(static_cast<uint64_t>(Value));
        break;
    case pkFinished:
        Sink->EndCopy();
        break;
    case pkCount:
        if (fCopying)
            fCopying->SetTotalCount(static_cast<int>(Value));
        break;
    case pkTotal:
        if (fCopying)
        {
            fCopying->TotalSize->SetCaption(FormatNumber(Value) + " bytes");
            fCopying->Gauge->SetMaxValue(static_cast<uint64_t>(Value));
        }
        break;
    default:
        break;
    }
    if (auto *archive = dynamic_cast<TArchive *>(Sender))
        archive->Cancel = Sink->CopyCancelRequested();
    // After the progress window has closed, typed keys belong to the next command.
    if (Kind != pkFinished)
        Sink->ProcessMessages();
}

void TArchiveBrowsing::ArchiveChangeVolume(const char *VolumeName, int *Mode)
{
    const AnsiString volume = VolumeName ? VolumeName : "";
    if (*Mode == 0 && AskVolumeFunc(Format(LoadStr(IDS_INSERT_DISK).c_str(), volume.c_str())))
        *Mode = 1;
    if (*Mode == 1 && fCopying)
        fCopying->SetSource(ExtractFileName(volume));
}

void TArchiveBrowsing::ArchiveFileExists(TObject *, TFile *Member, int *Flags, char *Path)
{
    if (*Flags & feAll)
        return;
    *Flags = AskFileExistsFunc(Member, Path);
}
