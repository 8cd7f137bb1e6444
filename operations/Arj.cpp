#include "operations/Arj.h"

#include "controls/Files.h"
#include "framework/Handles.h"
#include "operations/Filesource.h"
#include "resources/resource.h"
#include "services/Fileutil.h"
#include "services/Programtemp.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ArjFormat
{

uint32_t EntryAttributes(const THeader &Header)
{
    const bool folder = Header.FileType == ftFolder;
    if (IsDosHost(Header.HostOS))
        return (Header.Mode & 0xFF) | (folder ? FILE_ATTRIBUTE_DIRECTORY : 0);
    uint32_t attributes = folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    // A Unix mode without the owner's write bit is a read-only file.
    if (!(Header.Mode & 0200))
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes;
}

} // namespace ArjFormat

namespace
{

// Gives the file the program wrote for a member the member's time as the list shows it: the
// Win32 ARJ program turns a stamp into file time by today's offset from UTC, so a summer stamp
// would come out an hour late in winter.
void SetMemberTime(const TArchiveEntries &Files, const AnsiString &Key, const AnsiString &Path)
{
    const int known = Files.IndexOf(Key);
    if (known == -1)
        return;
    const FILETIME time = EntryTimeToUtc(Files.Entries(known)->Time);
    vcl::KernelHandle file(CreateFileA(Path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
    if (file && (time.dwLowDateTime != 0 || time.dwHighDateTime != 0))
        ::SetFileTime(file.get(), nullptr, nullptr, &time);
}

} // namespace

// --- TArj ------------------------------------------------------------------------------------

void TArj::List()
{
    ClearEntries();
    FMembers.clear();
    FGarbled = false;
    {
        TBusyScope busy(Sink());
        vcl::KernelHandle file(CreateFileA(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file)
        {
            ZipDirectory::TFileSource source(file.get());
            ArjFormat::THeader main;
            try
            {
                ListFailed = !ArjFormat::ReadArchive(
                    source,
                    [this](const ArjFormat::THeader &h) {
                        // The reader gives the name as the ARJ program matches it: '\\' for paths
                        // written with that flag, '/' kept in others (Unix hosts').
                        const AnsiString &stored = h.Name;
                        bool safe = true;
                        AnsiString key = SafeMemberPath(stored, safe);
                        auto entry = std::make_unique<TArchiveEntry>(); // zero-filled
                        SetEntryName(*entry, MemberName(key));
                        entry->OriginalSize = h.Original;
                        entry->PackedSize = h.Compressed;
                        entry->Attributes = ArjFormat::EntryAttributes(h);
                        // Archives made on Unix stamp their members with Unix time; the others
                        // with a DOS date and time.
                        if (h.HostOS == ArjFormat::hoUnix)
                            entry->Time = UnixTimeToEntryTime(h.Time);
                        else if (!DosDateTimeToFileTime(HIWORD(h.Time), LOWORD(h.Time),
                                                        &entry->Time))
                            entry->Time = FILETIME{0, 0};
                        const bool folder = (entry->Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                        if (!AddMember(key, std::move(entry), folder))
                            key.clear();
                        FMembers.push_back(TMember{stored, key, safe && !key.empty(), folder,
                                                   (h.Flags & ArjFormat::hfGarbled) != 0});
                    },
                    &main);
                FGarbled = (main.Flags & ArjFormat::hfGarbled) != 0;
            }
            catch (const std::bad_alloc &)
            {
                // The listing ends with what was read; the program goes on.
                ListFailed = true;
            }
        }
        else
            ListFailed = true;
    }
    try
    {
        TArchive::List();
    }
    catch (const std::bad_alloc &)
    {
        ClearEntries();
        FMembers.clear();
    }
}

void TArj::Extract(const char *Target)
{
    Cancel = false;
    ArchiverFailed = false;
    Failures.clear();
    const AnsiString target = ExtractTargetFolder(Target);
    if (!ForceFolder(target))
    {
        Sink().ShowMessage(ZipMessageText(zeTargetNotCreated) + target);
        ArchiverFailed = true;
        Names.Clear();
        return;
    }
    AppendWildcardToFolders(&Names);
    const bool withPaths = (ExtractFlags & efWithPaths) != 0;
    auto selected = [this](const AnsiString &Key) {
        if (Names.Count() == 0)
            return true;
        for (int i = 0; i < Names.Count(); ++i)
        {
            const AnsiString &n = Names.Strings(i);
            if (n.size() >= 4 && n.compare(n.size() - 4, 4, "\\*.*") == 0)
            {
                const AnsiString prefix = n.substr(0, n.size() - 3);
                if (Key.size() > prefix.size() &&
                    AnsiCompareText(Key.substr(0, prefix.size()), prefix) == 0)
                    return true;
            }
            else if (AnsiCompareText(n, Key) == 0)
                return true;
        }
        return false;
    };
    // Where a member goes, below the target or below the folder the program writes into.
    auto placeOf = [withPaths](const TMember &M) { return withPaths ? M.Key : MemberName(M.Key); };

    // The program is told -y, so conflicts are settled here, against the listed members: a
    // member the user keeps is left out of an explicit list of names. A selection always goes
    // as such a list of whole stored paths, matched by the program on the whole path (-p): a
    // bare name would also pick members of that name in every folder, and "folder\*.*" only
    // the folder's own files.
    std::vector<const TMember *> chosen;
    bool explicitList = Names.Count() != 0;
    int refused = 0;
    for (const TMember &m : FMembers)
    {
        if (m.Folder || !selected(m.Key))
            continue;
        if (!m.Safe)
        {
            ++refused;
            explicitList = true;
            continue;
        }
        if (m.Stored != m.Key)
            explicitList = true;
        const AnsiString full = target + placeOf(m);
        if (OnFileExists && FileExists(full))
        {
            if (!((OverwriteFlags & feAll) && !(OverwriteFlags & feRename)))
                OverwriteFlags = 0;
            TFile member;
            member.SetFileName(m.Key);
            const int known = Files.IndexOf(m.Key);
            if (known != -1)
            {
                member.Size = Files.Entries(known)->OriginalSize;
                member.Attributes = Files.Entries(known)->Attributes;
                member.WriteTime = EntryTimeToUtc(Files.Entries(known)->Time);
            }
            char path[FileExistsPathSize];
            lstrcpynA(path, full.c_str(), sizeof path);
            OnFileExists(this, &member, &OverwriteFlags, path);
            if (OverwriteFlags & feCancel)
            {
                Names.Clear();
                return;
            }
            if (!(OverwriteFlags & feOverwrite))
            {
                explicitList = true;
                continue;
            }
        }
        chosen.push_back(&m);
    }
    if (refused != 0)
        Sink().ShowMessage(ZipMessageText(zeUnsafeNamesSkipped));
    if (explicitList && chosen.empty())
    {
        Names.Clear();
        return;
    }

    // A garbled archive is never opened without a password: the program would ask for one at
    // its console. Cancelling the prompt stops the extraction before anything is written.
    const bool garbled = FGarbled || std::any_of(chosen.begin(), chosen.end(),
                                                 [](const TMember *m) { return m->Garbled; });
    if (garbled && Password.empty())
    {
        AnsiString typed;
        if (!Sink().AskPassword(typed, AnsiString()) || typed.empty())
        {
            for (const TMember *m : chosen)
                AddFailure(m->Key,
                           LoadStr(m->Garbled ? IDS_MEMBER_WRONG_PASSWORD : IDS_MEMBER_CANCELLED));
            Names.Clear();
            return;
        }
        Password = typed;
    }
    if (garbled)
        if (const AnsiString refusal = ArchiverPasswordRefusal(2, Password); !refusal.empty())
        {
            Sink().ShowMessage(refusal);
            ArchiverFailed = true;
            Names.Clear();
            return;
        }

    const AnsiString work = TempFolderIn(target);
    if (work.empty())
    {
        ArchiverNotStarted(::GetLastError());
        Names.Clear();
        return;
    }
    TStringList list;
    if (explicitList)
        for (const TMember *m : chosen)
            list.Add(m->Stored);
    // The list file goes to the temporary folder: the browsed folder may be read-only, and a
    // file there would show up in the list.
    const AnsiString listFile = Fileutil::GetTempDir() + "velmoratmp.$$$";
    LastCommand = Format("%c -v -y%s", withPaths ? 'x' : 'e', explicitList ? " -p" : "");
    // The password is quoted like the paths: a blank in it would end the switch.
    if (garbled)
        LastCommand += " -g" + QuotedPath(Password);
    LastCommand += " " + ShortOrQuoted(FileName) + " " + ShortOrQuoted(work);
    if (list.Count() != 0)
    {
        if (!SaveNameList(list, listFile))
        {
            ArchiverNotStarted(::GetLastError());
            Fileutil::RemoveFolderTree(work);
            Names.Clear();
            return;
        }
        LastCommand += " !" + ShortOrQuoted(listFile);
    }
    const TArchiverOutcome outcome = ArchiverRun(ArchiverPath, LastCommand);
    if (list.Count() != 0)
        DeleteFileA(listFile.c_str());
    if (!outcome.Started)
    {
        ArchiverNotStarted(outcome.Error);
        Fileutil::RemoveFolderTree(work);
        Names.Clear();
        return;
    }

    // What the program wrote whole is moved into place; after a failure the members it left
    // out are named: a garbled one for its password, any other with the program's exit code.
    for (const TMember *m : chosen)
    {
        const AnsiString written = work + placeOf(*m);
        const AnsiString full = target + placeOf(*m);
        const DWORD attributes = GetFileAttributesA(written.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        {
            SetMemberTime(Files, m->Key, written);
            if (!ForceFolder(MemberFolder(full)) || !ReplaceWithExtracted(written, full))
                AddFailure(m->Key, LoadStr(IDS_MEMBER_NOT_WRITTEN));
        }
        else if (outcome.ExitCode != 0)
            AddFailure(m->Key, m->Garbled ? LoadStr(IDS_MEMBER_WRONG_PASSWORD)
                                          : Format(LoadStr(IDS_MEMBER_ARCHIVER_FAILED).c_str(),
                                                   static_cast<int>(outcome.ExitCode)));
    }
    // Folders the archive holds itself, empty ones too.
    if (withPaths)
        for (const TMember &m : FMembers)
            if (m.Folder && m.Safe && selected(m.Key))
                ForceFolder(target + m.Key);
    Fileutil::RemoveFolderTree(work);
    if (outcome.ExitCode != 0)
    {
        ArchiverFailed = true;
        // With every member in place the failure has no member to name: it is told here.
        if (Failures.empty())
            Sink().ShowMessage(Format(LoadStr(IDS_ARCHIVER_FAILED).c_str(),
                                      static_cast<int>(outcome.ExitCode), ArchiverPath.c_str()));
    }
    Names.Clear();
}

void TArj::Add()
{
    ArchiverFailed = false;
    // Refused before anything is written: the program would make the archive unencrypted, or
    // wait at its console for a password.
    if (const AnsiString refusal = ArchiverPasswordRefusal(2, Password); !refusal.empty())
    {
        Sink().ShowMessage(refusal);
        ArchiverFailed = true;
        return;
    }
    AppendWildcardToFolders(&Names);
    const AnsiString listFile = Fileutil::GetTempDir() + "velmoraTempFile.$$$";
    AnsiString command;
    if (AddFlags & afMove)
        command = " m -y";
    else if (AddFlags & afFreshen)
        command = " f -y";
    else if (AddFlags & afUpdate)
        command = " u -y";
    else
        command = " a -y";
    if (AddFlags & afRecurse)
        command += " -r";
    if (VolumeSize != 0)
        command += " -v" + IntToStr(VolumeSize);
    // The password is quoted like the paths: a blank in it would end the switch.
    if (!Password.empty())
        command += " -g" + QuotedPath(Password);
    command += Level == clFast ? " -m0" : " -m1";
    if (!SaveNameList(Names, listFile))
    {
        ArchiverNotStarted(::GetLastError());
        return;
    }
    command += " " + QuotedPath(FileName) + " !" + ShortOrQuoted(listFile);
    LastCommand = command;
    RunArchiver(command);
    DeleteFileA(listFile.c_str());
}
