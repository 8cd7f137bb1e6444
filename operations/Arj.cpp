#include "operations/Arj.h"

#include "controls/Files.h"
#include "framework/Forms.h" // TScreenCursor
#include "services/Checksum.h"
#include "services/Fileutil.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ArjFormat
{

namespace
{

uint16_t Get16(const uint8_t *p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Get32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool ReadAll(ZipDirectory::TByteSource &Source, uint64_t Offset, void *Buffer, uint32_t Count)
{
    if (Offset > Source.Size() || Count > Source.Size() - Offset)
        return false;
    uint32_t got = 0;
    return Source.ReadAt(Offset, Buffer, Count, got) && got == Count;
}

uint32_t Crc32(const uint8_t *Data, size_t Count)
{
    return ~Fileutil::UpdateCRC32(0xFFFFFFFF, Data, Count);
}

// Reads the basic header at Offset (id, size, header, CRC) into Basic; false unless it is a
// whole header with a matching CRC.
bool ReadBasic(ZipDirectory::TByteSource &Source, uint64_t Offset, std::vector<uint8_t> &Basic)
{
    uint8_t start[4];
    if (!ReadAll(Source, Offset, start, sizeof start) || Get16(start) != HeaderId)
        return false;
    const uint16_t size = Get16(start + 2);
    if (size == 0 || size > MaxBasicHeader)
        return false;
    Basic.resize(size + 4u);
    if (!ReadAll(Source, Offset + 4, Basic.data(), size + 4u))
        return false;
    if (Crc32(Basic.data(), size) != Get32(Basic.data() + size))
        return false;
    Basic.resize(size);
    return true;
}

} // namespace

bool IsDosHost(uint8_t Host)
{
    // MS-DOS, OS/2, Windows 95 and Windows NT keep the DOS attribute byte in the mode.
    return Host == 0 || Host == 5 || Host == 10 || Host == 11;
}

int64_t FindFirstHeader(ZipDirectory::TByteSource &Source)
{
    const uint64_t size = Source.Size();
    if (size < 2)
        return -1;
    const uint32_t end = static_cast<uint32_t>(std::min<uint64_t>(size - 2, MaxSearch));
    std::vector<uint8_t> head(end + 2u);
    uint32_t got = 0;
    if (!Source.ReadAt(0, head.data(), end + 2u, got))
        return -1;
    std::vector<uint8_t> basic;
    for (uint32_t p = 0; p + 1 < got && p < end; ++p)
        if (head[p] == 0x60 && head[p + 1] == 0xEA && ReadBasic(Source, p, basic))
            return p;
    return -1;
}

bool ReadHeader(ZipDirectory::TByteSource &Source, uint64_t Offset, THeader &Header)
{
    std::vector<uint8_t> b;
    if (!ReadBasic(Source, Offset, b) || b.size() < MinBasicHeader)
        return false;
    Header = THeader{};
    Header.FirstSize = b[0];
    Header.Version = b[1];
    Header.MinVersion = b[2];
    Header.HostOS = b[3];
    Header.Flags = b[4];
    Header.Method = b[5];
    Header.FileType = b[6];
    Header.Time = Get32(&b[8]);
    Header.Compressed = Get32(&b[12]);
    Header.Original = Get32(&b[16]);
    Header.Crc = Get32(&b[20]);
    Header.Mode = Get16(&b[26]);
    // The name starts inside the header and ends at its NUL or at the header's end.
    if (Header.FirstSize < MinBasicHeader || Header.FirstSize > b.size())
        return false;
    const uint8_t *name = b.data() + Header.FirstSize;
    const size_t room = b.size() - Header.FirstSize;
    size_t length = strnlen(reinterpret_cast<const char *>(name), room);
    Header.Name.assign(reinterpret_cast<const char *>(name), std::min<size_t>(length, 512));
    if (Header.Flags & 0x10)
        std::replace(Header.Name.begin(), Header.Name.end(), '/', '\\');

    // Extended headers: each a size, that many bytes and a CRC, until a size of 0.
    uint64_t at = Offset + 4 + b.size() + 4;
    for (;;)
    {
        uint8_t s[2];
        if (!ReadAll(Source, at, s, 2))
            return false;
        at += 2;
        const uint16_t ext = Get16(s);
        if (ext == 0)
            break;
        at += ext + 4u;
        if (at > Source.Size())
            return false;
    }
    Header.DataOffset = at;
    return true;
}

bool ReadArchive(ZipDirectory::TByteSource &Source,
                 const std::function<void(const THeader &)> &OnMember)
{
    const int64_t first = FindFirstHeader(Source);
    if (first < 0)
        return false;
    THeader h;
    if (!ReadHeader(Source, static_cast<uint64_t>(first), h))
        return false;
    // The main header may carry a comment but no data.
    uint64_t at = h.DataOffset;
    while (ReadHeader(Source, at, h))
    {
        // Sizes are unsigned and the next header must still lie in the file: a member whose
        // data runs past the end is cut, and the listing ends before it.
        if (h.Compressed > Source.Size() - h.DataOffset)
            return false;
        at = h.DataOffset + h.Compressed;
        if (h.FileType != ftLabel && h.FileType != ftChapter && h.FileType != ftMain)
            OnMember(h);
    }
    // A whole archive ends with the id and a header size of 0.
    uint8_t end[4];
    return ReadAll(Source, at, end, sizeof end) && Get16(end) == HeaderId && Get16(end + 2) == 0;
}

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

// --- TArj ------------------------------------------------------------------------------------

void TArj::List()
{
    ClearEntries();
    FMembers.clear();
    {
        TScreenCursor hourglass;
        vcl::KernelHandle file(CreateFileA(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file)
        {
            ZipDirectory::TFileSource source(file.get());
            try
            {
                ListFailed = !ArjFormat::ReadArchive(source, [this](const ArjFormat::THeader &h) {
                    AnsiString stored = h.Name;
                    std::replace(stored.begin(), stored.end(), '/', '\\');
                    bool safe = true;
                    AnsiString key = SafeMemberPath(stored, safe);
                    auto entry = std::make_unique<TArchiveEntry>(); // zero-filled
                    SetEntryName(*entry, MemberName(key));
                    entry->OriginalSize = h.Original;
                    entry->PackedSize = h.Compressed;
                    entry->Attributes = ArjFormat::EntryAttributes(h);
                    if (!DosDateTimeToFileTime(HIWORD(h.Time), LOWORD(h.Time), &entry->Time))
                        entry->Time = FILETIME{0, 0};
                    const bool folder = (entry->Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                    if (!AddMember(key, std::move(entry), folder))
                        key.clear();
                    FMembers.push_back(TMember{stored, key, safe && !key.empty(), folder});
                });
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
    const AnsiString target = ExtractTargetFolder(Target);
    if (!ForceFolder(target))
    {
        Sink().ShowMessage(ZipMessageText(zeTargetNotCreated) + target);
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

    // The program is told -y, so conflicts are settled here, against the listed members: a
    // member the user keeps is left out of an explicit list of names.
    std::vector<AnsiString> chosen;
    bool explicitList = false;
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
        const AnsiString full = target + (withPaths ? m.Key : MemberName(m.Key));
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
                member.WriteTime = Files.Entries(known)->Time;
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
        chosen.push_back(m.Stored);
    }
    if (refused != 0)
        Sink().ShowMessage(ZipMessageText(zeUnsafeNamesSkipped));
    if (explicitList && chosen.empty())
    {
        Names.Clear();
        return;
    }

    TStringList list;
    if (explicitList)
        for (const AnsiString &name : chosen)
            list.Add(name);
    else
        for (int i = 0; i < Names.Count(); ++i)
            list.Add(Names.Strings(i));
    // The list file goes to the temporary folder: the browsed folder may be read-only, and a
    // file there would show up in the list.
    const AnsiString listFile = Fileutil::GetTempDir() + "velmoratmp.$$$";
    LastCommand = Format("%c -v -y %s %s", withPaths ? 'x' : 'e', ShortOrQuoted(FileName).c_str(),
                         ShortOrQuoted(target).c_str());
    if (list.Count() != 0)
    {
        if (!SaveNameList(list, listFile))
        {
            Names.Clear();
            return;
        }
        LastCommand += " !" + ShortOrQuoted(listFile);
    }
    ArchiverRun(ArchiverPath, LastCommand);
    if (list.Count() != 0)
        DeleteFileA(listFile.c_str());
    Names.Clear();
}

void TArj::Add()
{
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
    command += Level == clFast ? " -m0" : " -m1";
    if (!SaveNameList(Names, listFile))
        return;
    command += " " + QuotedPath(FileName) + " !" + ShortOrQuoted(listFile);
    LastCommand = command;
    ArchiverRun(ArchiverPath, command);
    DeleteFileA(listFile.c_str());
}
