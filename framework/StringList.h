// String lists: TStrings, the abstract list of strings with an object per string, and
// TStringList, the list that keeps them in memory.
//
// TStrings is what a control hands out for its items (a list box's lines, a combo box's
// entries): the control derives from it and implements the storage primitives (Get, GetCount,
// Insert, Delete, Clear, and where it has them Put, GetItemObject, PutItemObject and
// SetUpdateState); everything else (name=value access, comma and line texts, files, Assign)
// works on top of them.
//
// Objects stored with the strings are not owned: the list never frees them.
// Every index is checked: an index outside 0..Count()-1 raises EListError naming it.
#pragma once

#include "framework/Classes.h"
#include "framework/Handles.h"
#include "framework/SysUtils.h"

#include <functional>
#include <vector>

class TStrings : public TObject
{
  public:
    TStrings() = default;

    int Count() const { return GetCount(); }
    AnsiString Strings(int Index) const { return Get(Index); }
    void SetStrings(int Index, const AnsiString &S) { Put(Index, S); }
    AnsiString operator[](int Index) const { return Get(Index); }
    TObject *Objects(int Index) const { return GetItemObject(Index); }
    void SetObjects(int Index, TObject *AObject) { PutItemObject(Index, AObject); }

    virtual int Add(const AnsiString &S);
    virtual int AddObject(const AnsiString &S, TObject *AObject);
    virtual void Insert(int Index, const AnsiString &S) = 0;
    virtual void InsertObject(int Index, const AnsiString &S, TObject *AObject);
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;
    virtual void Exchange(int Index1, int Index2);
    // The first string equal to S (compared as CompareStrings does), or -1.
    virtual int IndexOf(const AnsiString &S) const;
    int IndexOfObject(TObject *AObject) const;

    // Name=value lines: the name ends at the first "=", the value is the rest (and may hold
    // more "="). A line without "=" has no name.
    AnsiString Names(int Index) const;
    AnsiString ValueFromIndex(int Index) const;
    // The value of the first line named Name (compared as CompareStrings does), or "".
    AnsiString Values(const AnsiString &Name) const;
    // Replaces the value of the first line named Name, or adds "Name=Value"; an empty Value
    // deletes the line.
    void SetValues(const AnsiString &Name, const AnsiString &Value);
    int IndexOfName(const AnsiString &Name) const;

    // The strings separated by commas; a string that is empty or holds blanks, control
    // characters, commas or double quotes is written in double quotes with its quotes doubled.
    // SetCommaText reads that form back: unquoted blanks also separate strings.
    AnsiString CommaText() const;
    void SetCommaText(const AnsiString &Value);
    // Every string followed by CR LF. SetText splits at CR LF, LF or CR.
    AnsiString Text() const;
    void SetText(const AnsiString &Value);

    // Replaces the contents by those of Source (strings and objects).
    virtual void Assign(const TStrings *Source);
    void AddStrings(const TStrings *Source);

    // Update bracket: changes inside it are reported once, at the outer EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // ANSI text with CR LF line ends. LoadFromFile raises EFOpenError and leaves the list as it
    // was when the file cannot be read. SaveToFile writes a new file beside the old one and
    // then puts it in the old one's place, so a failure (EFCreateError) never loses the old
    // content; the old file's hidden and system attributes are kept.
    virtual void LoadFromFile(const AnsiString &FileName);
    virtual void SaveToFile(const AnsiString &FileName) const;

  protected:
    virtual AnsiString Get(int Index) const = 0;
    virtual int GetCount() const = 0;
    // Named so as not to meet <windows.h>'s GetObject macro, which would rename the hook in
    // some translation units and not in others.
    virtual TObject *GetItemObject(int Index) const;
    virtual void Put(int Index, const AnsiString &S);
    virtual void PutItemObject(int Index, TObject *AObject);
    // Told when the outer update bracket opens (true) and closes (false).
    virtual void SetUpdateState(bool Updating);
    // How strings compare for IndexOf and IndexOfName: without case unless a list says so.
    virtual int CompareStrings(const AnsiString &S1, const AnsiString &S2) const;
    // Raises EListError for an index outside 0..Count()-1.
    void CheckIndex(int Index) const;

  private:
    int FUpdateCount = 0;
};

// An update bracket of a string list, closed on every path (see vcl::UpdateScope).
using TStringsUpdate = vcl::UpdateScope<TStrings>;

enum TDuplicates
{
    dupIgnore, // adding a string that is there already keeps the old one (sorted lists)
    dupAccept, // duplicates are kept
    dupError   // adding one raises EListError
};

class TStringList;
// <0 when the string at Index1 belongs before the one at Index2, 0 when equal, >0 after.
using TStringListSortCompare = std::function<int(TStringList *List, int Index1, int Index2)>;

class TStringList : public TStrings
{
  public:
    TStringList() = default;

    int Add(const AnsiString &S) override;
    int AddObject(const AnsiString &S, TObject *AObject) override;
    // Insert and Exchange raise EListError on a sorted list (they would break its order); use
    // Add there. SetStrings on a sorted list moves the new string to its sorted place.
    void Insert(int Index, const AnsiString &S) override;
    void InsertObject(int Index, const AnsiString &S, TObject *AObject) override;
    void Delete(int Index) override;
    void Clear() override;
    void Exchange(int Index1, int Index2) override;
    int IndexOf(const AnsiString &S) const override;

    // Binary search of a sorted list: true when S is there, with Index at its first
    // occurrence; otherwise false with Index where S would be inserted. On an unsorted list
    // it searches one by one, and Index is Count() when S is missing.
    bool Find(const AnsiString &S, int &Index) const;

    bool Sorted() const { return FSorted; }
    // Turning sorting on sorts the list; Add then keeps it sorted.
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    // Changes how strings compare; a sorted list is sorted again.
    void SetCaseSensitive(bool Value);

    // Sorts by CompareStrings (stable: equal strings keep their order).
    virtual void Sort();
    // Sorts by Compare; raises EListError on a sorted list.
    virtual void CustomSort(const TStringListSortCompare &Compare);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

  protected:
    AnsiString Get(int Index) const override;
    int GetCount() const override;
    TObject *GetItemObject(int Index) const override;
    void Put(int Index, const AnsiString &S) override;
    void PutItemObject(int Index, TObject *AObject) override;
    void SetUpdateState(bool Updating) override;
    int CompareStrings(const AnsiString &S1, const AnsiString &S2) const override;
    // Before and after every change: fire OnChanging and OnChange, or, inside an update
    // bracket, OnChanging before the first change and OnChange once at its end.
    virtual void Changing();
    virtual void Changed();

  private:
    struct Item
    {
        AnsiString S;
        TObject *Obj;
    };
    void InsertItem(int Index, const AnsiString &S, TObject *AObject);
    void ExchangeItems(int Index1, int Index2);
    void QuickSort(int L, int R, const TStringListSortCompare &Compare);
    void CheckNotSorted() const;

    std::vector<Item> FList;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = dupIgnore;
    bool FPendingChange = false; // a change happened inside the current update bracket
};
