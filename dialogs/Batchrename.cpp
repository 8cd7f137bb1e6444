#include "dialogs/Batchrename.h"

#include "framework/SysUtils.h"
#include "services/Fileutil.h"

#include <cstring>

namespace
{

// Windows compares file names without regard to letter case.
bool SameName(const AnsiString &A, const AnsiString &B)
{
    return A.size() == B.size() && UpperCase(A) == UpperCase(B);
}

bool Exists(const AnsiString &Path)
{
    return GetFileAttributesA(Path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Whether the file functions reach the entry by its listed name: not when the listing had to
// show characters as '?', nor when the name ends in a dot or blank ("name." would rename the
// file "name") or is a device name.
bool CanAddress(const AnsiString &Name)
{
    return Name.find('?') == AnsiString::npos && !Fileutil::IsReservedFileName(Name);
}

// A new name the system would not give the entry as typed: a device name ("nul.txt"), which
// it refuses or, worse, takes for the device; and one ending in a dot or blank, which it drops,
// so that "abc." would become "abc" (or fail only because "abc" is there).
bool CannotTake(const AnsiString &Name)
{
    return Fileutil::IsReservedFileName(Name);
}

struct TEntry
{
    TBatchRenameResult Result;
    bool Pending = false; // still to be renamed
    bool InTemp = false;  // Result.CurrentName is a temporary name
};

class TBatch
{
  public:
    TBatch(const AnsiString &Folder, const std::vector<TBatchRenameItem> &Items, bool Stop)
        : FFolder(Folder), FItems(Items), FStop(Stop), FEntries(Items.size())
    {
    }

    std::vector<TBatchRenameResult> Run()
    {
        Plan();
        MoveAsideWhatOthersWant();
        RenameInOrder();
        std::vector<TBatchRenameResult> results;
        for (const TEntry &entry : FEntries)
            results.push_back(entry.Result);
        return results;
    }

  private:
    AnsiString Path(const AnsiString &Name) const { return Fileutil::AddToPath(FFolder, Name); }
    int Count() const { return static_cast<int>(FItems.size()); }

    void Fail(int Index, DWORD Error)
    {
        TEntry &entry = FEntries[Index];
        entry.Pending = false;
        entry.Result.State = brsFailed;
        entry.Result.Error = Error;
    }

    // Entries after the first failure are not touched when the caller wants to stop there.
    bool CutAfterFirstFailure()
    {
        if (!FStop)
            return false;
        bool changed = false;
        bool failedBefore = false;
        for (TEntry &entry : FEntries)
        {
            if (failedBefore && entry.Pending)
            {
                entry.Pending = false;
                entry.Result.State = brsNotAttempted;
                changed = true;
            }
            failedBefore = failedBefore || entry.Result.State == brsFailed;
        }
        return changed;
    }

    // The pending entry other than Except whose old name is Name, or -1.
    int PendingHolderOf(const AnsiString &Name, int Except) const
    {
        for (int j = 0; j < Count(); ++j)
            if (j != Except && FEntries[j].Pending && SameName(FItems[j].OldName, Name))
                return j;
        return -1;
    }

    void Plan()
    {
        for (int i = 0; i < Count(); ++i)
        {
            TEntry &entry = FEntries[i];
            entry.Result.CurrentName = FItems[i].OldName;
            if (FItems[i].NewName == FItems[i].OldName)
                entry.Result.State = brsUnchanged;
            else if (!IsValidFileName(FItems[i].NewName) || !CanAddress(FItems[i].OldName) ||
                     CannotTake(FItems[i].NewName))
                Fail(i, ERROR_INVALID_NAME);
            else
                entry.Pending = true;
        }
        // A refusal keeps an entry where it is, which may block another entry's target: go
        // on until nothing changes.
        for (bool changed = true; changed;)
        {
            changed = CutAfterFirstFailure();
            std::vector<int> refused;
            for (int i = 0; i < Count(); ++i)
            {
                if (!FEntries[i].Pending)
                    continue;
                const AnsiString &target = FItems[i].NewName;
                bool taken = false;
                for (int j = 0; j < Count() && !taken; ++j)
                    taken = j != i && FEntries[j].Pending && SameName(FItems[j].NewName, target);
                if (!taken && !SameName(target, FItems[i].OldName) && Exists(Path(target)))
                    taken = PendingHolderOf(target, i) < 0;
                if (taken)
                    refused.push_back(i);
            }
            for (int i : refused)
                Fail(i, ERROR_ALREADY_EXISTS);
            changed = changed || !refused.empty();
        }
    }

    // A name in the folder that nothing has; MoveFileA refuses an existing one, so a race
    // with another program only costs a retry.
    bool MoveToTemporary(int Index)
    {
        TEntry &entry = FEntries[Index];
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            AnsiString temp = "velmora-rename-" +
                              IntToStr(static_cast<unsigned>(GetCurrentProcessId())) + "-" +
                              IntToStr(FNextTemp++) + ".$$$";
            if (Exists(Path(temp)))
                continue;
            if (MoveFileA(Path(entry.Result.CurrentName).c_str(), Path(temp).c_str()))
            {
                entry.Result.CurrentName = temp;
                entry.InTemp = true;
                return true;
            }
            if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS)
                break;
        }
        Fail(Index, GetLastError());
        return false;
    }

    void MoveAsideWhatOthersWant()
    {
        for (int i = 0; i < Count(); ++i)
        {
            if (!FEntries[i].Pending)
                continue;
            bool caseOnly = SameName(FItems[i].NewName, FItems[i].OldName);
            bool wanted = false;
            for (int j = 0; j < Count() && !wanted; ++j)
                wanted =
                    j != i && FEntries[j].Pending && SameName(FItems[j].NewName, FItems[i].OldName);
            if (caseOnly || wanted)
                MoveToTemporary(i);
        }
        if (FStop)
            for (int i = 0; i < Count(); ++i)
                if (FEntries[i].Result.State == brsFailed)
                {
                    StopAfter(i);
                    break;
                }
    }

    // Moves an entry that waits under a temporary name back to its old name; when another
    // entry has taken that meanwhile, on to its new one; failing both, it keeps the temporary
    // name and the failure is reported.
    void PutBack(int Index)
    {
        TEntry &entry = FEntries[Index];
        if (!entry.InTemp)
            return;
        AnsiString temp = Path(entry.Result.CurrentName);
        if (MoveFileA(temp.c_str(), Path(FItems[Index].OldName).c_str()))
            entry.Result.CurrentName = FItems[Index].OldName;
        else if (entry.Result.State != brsFailed &&
                 MoveFileA(temp.c_str(), Path(FItems[Index].NewName).c_str()))
        {
            entry.Result.CurrentName = FItems[Index].NewName;
            entry.Result.State = brsRenamed;
        }
        else if (entry.Result.State != brsFailed)
            Fail(Index, GetLastError());
        entry.InTemp = false;
    }

    void StopAfter(int Failed)
    {
        for (int k = Failed + 1; k < Count(); ++k)
            if (FEntries[k].Pending)
            {
                FEntries[k].Pending = false;
                FEntries[k].Result.State = brsNotAttempted;
                PutBack(k);
            }
    }

    void RenameInOrder()
    {
        for (int i = 0; i < Count(); ++i)
        {
            TEntry &entry = FEntries[i];
            if (!entry.Pending)
            {
                PutBack(i); // a failed entry that was moved aside
                continue;
            }
            entry.Pending = false;
            if (MoveFileA(Path(entry.Result.CurrentName).c_str(), Path(FItems[i].NewName).c_str()))
            {
                entry.Result.State = brsRenamed;
                entry.Result.CurrentName = FItems[i].NewName;
                entry.InTemp = false;
                continue;
            }
            Fail(i, GetLastError());
            PutBack(i);
            if (FStop)
                StopAfter(i);
        }
    }

    AnsiString FFolder;
    const std::vector<TBatchRenameItem> &FItems;
    bool FStop;
    std::vector<TEntry> FEntries;
    unsigned FNextTemp = 0;
};

} // namespace

bool IsValidFileName(const AnsiString &Name)
{
    if (Name.empty() || Name == "." || Name == "..")
        return false;
    for (unsigned char c : Name)
        if (c < 32 || std::strchr("\\/:*?\"<>|", c))
            return false;
    return true;
}

std::vector<TBatchRenameResult> BatchRename(const AnsiString &Folder,
                                            const std::vector<TBatchRenameItem> &Items,
                                            bool StopAtFirstFailure)
{
    return TBatch(Folder, Items, StopAtFirstFailure).Run();
}

TBatchRenameResult RenameEntry(const AnsiString &Folder, const AnsiString &OldName,
                               const AnsiString &NewName)
{
    return BatchRename(Folder, {{OldName, NewName}}, false).front();
}
