/*
 * Exercises TDropFileTarget, the OLE drop target, by calling its IDropTarget methods directly with
 * a fake IDataObject. The fake serves hand-built CF_HDROP blocks and counts every medium it hands
 * out and every one it gets back. Helpers lay those blocks out byte for byte, the way other
 * programs write them. The fixture tests cover the chosen drop effect, edge scrolling, the order
 * of events and the data each event sees, file lists and name maps, COM reference balance, window
 * registration and pasting from the clipboard. One plain test checks DragDrop::ReadFileList
 * against malformed blocks.
 */
#include "services/Droptarget.h"

#include "framework/Forms.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"
#include "support/WindowTesting.h"

#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <shlobj.h>
#include <string>
#include <vector>

namespace
{

using vcl::GlobalMemoryLock;

// ---- Blocks as other programs write them -----------------------------------------------------

HGLOBAL BlockOf(const std::string &Bytes)
{
    // Movable block that the caller owns: it must be freed with GlobalFree, or handed over to the
    // clipboard or to a medium's release object.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, Bytes.size());
    std::memcpy(GlobalMemoryLock(block).Data(), Bytes.data(), Bytes.size());
    return block;
}

// Zeroed DROPFILES with only the list offset and the wide flag set. Offset counts bytes from the
// start of the block, so sizeof(DROPFILES), which is 20, puts the list right after the header, and
// smaller values point into the header.
std::string Header(DWORD Offset, bool Wide)
{
    DROPFILES header{};
    header.pFiles = Offset;
    header.fWide = Wide;
    return std::string(reinterpret_cast<const char *>(&header), sizeof header);
}

// Double-NUL list: each name ends in a NUL and one more NUL closes the list, so {"a"} gives
// "a\0\0" and an empty list gives a single NUL.
std::string AnsiList(const std::vector<std::string> &Names)
{
    std::string bytes;
    for (const std::string &n : Names)
        bytes += n + std::string(1, '\0');
    return bytes + std::string(1, '\0');
}

// Same layout in UTF-16, copied out as raw bytes at two per character, so {L"x"} gives six bytes.
std::string WideList(const std::vector<std::wstring> &Names)
{
    std::wstring chars;
    for (const std::wstring &n : Names)
        chars += n + std::wstring(1, L'\0');
    chars.push_back(L'\0');
    return std::string(reinterpret_cast<const char *>(chars.data()), chars.size() * 2);
}

// A complete CF_HDROP block in the code page, with the list starting right after the header.
std::string AnsiDrop(const std::vector<std::string> &Names)
{
    return Header(sizeof(DROPFILES), false) + AnsiList(Names);
}

// Copies a TStrings into a vector so EXPECT_EQ can compare whole lists and print them.
std::vector<AnsiString> Lines(TStrings *List)
{
    std::vector<AnsiString> lines;
    for (int i = 0; i < List->Count(); ++i)
        lines.push_back(List->Strings(i));
    return lines;
}

// ---- A data object as another program would offer it ----------------------------------------

// Serves fixed blocks per format and counts what it hands out and what comes back: every
// medium carries a release object, so ReleaseStgMedium reports to it.
class FakeData : public IDataObject
{
  public:
    // Release never frees this object, which lives in the fixture or on the stack. Tests check
    // that Refs is back at 1 to show the target gave back every reference it took.
    LONG Refs = 1; // the test's
    std::map<UINT, std::string> Blocks;
    std::set<UINT> Unreadable; // announced by QueryGetData, refused by GetData
    // Handed counts successful GetData calls and Released counts media given back through
    // Returned::Release; equal counts mean every medium was released.
    int Handed = 0;
    int Released = 0;

    // Serves IUnknown and IDataObject as the same pointer; for any other IID it nulls the out
    // pointer, as COM requires.
    STDMETHODIMP QueryInterface(REFIID Iid, void **Object) override
    {
        if (IsEqualIID(Iid, IID_IUnknown) || IsEqualIID(Iid, IID_IDataObject))
        {
            *Object = static_cast<IDataObject *>(this);
            AddRef();
            return S_OK;
        }
        *Object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++Refs); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--Refs); }

    // Fails for a format missing from Blocks, which includes every Unreadable one, for a
    // non-content aspect, or for a request that excludes HGLOBAL. Each success allocates a fresh
    // copy of the block.
    STDMETHODIMP GetData(FORMATETC *Format, STGMEDIUM *Medium) override
    {
        auto found = Blocks.find(Format->cfFormat);
        if (found == Blocks.end() || Format->dwAspect != DVASPECT_CONTENT ||
            !(Format->tymed & TYMED_HGLOBAL))
            return DV_E_FORMATETC;
        Medium->tymed = TYMED_HGLOBAL;
        Medium->hGlobal = BlockOf(found->second);
        // With pUnkForRelease set, ReleaseStgMedium calls Release on this object and leaves
        // hGlobal alone, so the free and the count both happen in Returned.
        Medium->pUnkForRelease = new Returned(this, Medium->hGlobal);
        ++Handed;
        return S_OK;
    }
    // Also announces the Unreadable formats, so a drag can look acceptable at enter and still fail
    // once the data is fetched.
    STDMETHODIMP QueryGetData(FORMATETC *Format) override
    {
        const bool offered =
            Blocks.count(Format->cfFormat) != 0 || Unreadable.count(Format->cfFormat) != 0;
        return offered && Format->dwAspect == DVASPECT_CONTENT && (Format->tymed & TYMED_HGLOBAL)
                   ? S_OK
                   : DV_E_FORMATETC;
    }
    STDMETHODIMP GetDataHere(FORMATETC *, STGMEDIUM *) override { return E_NOTIMPL; }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC *, FORMATETC *) override { return E_NOTIMPL; }
    STDMETHODIMP SetData(FORMATETC *, STGMEDIUM *, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC **) override { return E_NOTIMPL; }
    STDMETHODIMP DAdvise(FORMATETC *, DWORD, IAdviseSink *, DWORD *) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA **) override { return OLE_E_ADVISENOTSUPPORTED; }

  private:
    // The release object of one medium: frees its block and counts the return.
    struct Returned : IUnknown
    {
        // One object per medium, created in GetData; Owner must outlive it so that Release can
        // count the return.
        Returned(FakeData *AOwner, HGLOBAL ABlock) : Owner(AOwner), Block(ABlock) {}
        virtual ~Returned() = default;
        FakeData *Owner;
        HGLOBAL Block;
        STDMETHODIMP QueryInterface(REFIID, void **Object) override
        {
            *Object = nullptr;
            return E_NOINTERFACE;
        }
        // A constant count: the object's lifetime rests on the single Release made by the medium's
        // holder.
        STDMETHODIMP_(ULONG) AddRef() override { return 2; }
        // Expects exactly one call per medium: it frees the block, counts the return, then deletes
        // itself.
        STDMETHODIMP_(ULONG) Release() override
        {
            GlobalFree(Block);
            ++Owner->Released;
            delete this;
            return 0;
        }
    };
};

// A window control with the scroll bars a test asks for.
class ScrollingControl : public TCustomControl
{
  public:
    // Bars holds window style bits such as WS_VSCROLL and WS_HSCROLL; they decide which edges the
    // scroll tests expect to scroll at.
    ScrollingControl(TComponent *AOwner, DWORD Bars) : TCustomControl(AOwner), FBars(Bars) {}

  protected:
    void CreateParams(TCreateParams &Params) override
    {
        TCustomControl::CreateParams(Params);
        // Style bits take effect only when the window is created, so the bars exist from the first
        // handle.
        Params.Style |= FBars;
    }

  private:
    DWORD FBars;
};

// Collects what the Record handlers see; Shift, Point and FilesSeen hold only the latest event's
// values.
struct EventLog
{
    std::vector<std::string> Events;
    TShiftState Shift;
    TPoint Point{};
    std::vector<AnsiString> FilesSeen;
};

class DropTargetTest : public WindowTest
{
  protected:
    // OLE must be initialized on this thread before drop registration and clipboard data objects
    // work. All three drag types are enabled and the default data offers two code-page paths, so
    // tests start from the full set.
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        form.reset(MakeTestForm(320, 240));
        target = std::make_unique<TDropFileTarget>(nullptr);
        target->Dragtypes = TDragTypes{dtCopy, dtMove, dtLink};
        files.Blocks[CF_HDROP] = AnsiDrop({"C:\\data\\one.txt", "C:\\data\\two.txt"});
    }
    // Reverse of SetUp: the target goes while the form and OLE still exist, and OLE is
    // uninitialized only after every window is gone.
    void TearDown() override
    {
        target.reset();
        form.reset();
        OleUninitialize();
        WindowTest::TearDown();
    }

    // A control on the form, 13-pixel font (so a 13-pixel edge margin), named FileView.
    ScrollingControl *MakeControl(DWORD Bars)
    {
        // The form owns the control, so a control that a test does not delete is freed with the
        // form.
        auto *control = new ScrollingControl(form.get(), Bars);
        control->Name = "FileView";
        control->SetParent(form.get());
        control->SetBounds(10, 10, 220, 160);
        control->SetParentFont(false);
        control->Font()->SetHeight(-13);
        // Forces a real window handle now, so ClientToScreen and registration have a window to
        // work on.
        control->HandleNeeded();
        return control;
    }
    // IDropTarget methods take screen coordinates; this turns a client point of Control into one.
    static POINTL ScreenPoint(TWinControl *Control, int X, int Y)
    {
        POINT p{X, Y};
        ClientToScreen(Control->Handle(), &p);
        return POINTL{p.x, p.y};
    }
    // Sets enter, over and drop handlers that check the sender is the target and record the
    // event's name, shift state, point and a snapshot of target->Files(); the leave handler
    // records only its name. Log must stay alive for as long as the handlers can fire.
    void Record(EventLog &Log)
    {
        // Factory, so the three handlers share one body and differ only by Name.
        auto event = [this, &Log](const char *Name) {
            return [this, &Log, Name](TObject *Sender, TShiftState Shift, TPoint Point, int &) {
                EXPECT_EQ(target.get(), Sender);
                Log.Events.push_back(Name);
                Log.Shift = Shift;
                Log.Point = Point;
                // The snapshot is taken at each event, so tests can tell at which event the data
                // had been read.
                Log.FilesSeen = Lines(target->Files());
            };
        };
        target->OnEnter = event("enter");
        target->OnDragOver = event("over");
        target->OnDrop = event("drop");
        target->OnLeave = [&Log](TObject *) { Log.Events.push_back("leave"); };
    }

    FakeData files; // outlives the target, which may still hold it
    std::unique_ptr<TForm> form;
    std::unique_ptr<TDropFileTarget> target;
};

// ---- Effects ---------------------------------------------------------------------------------

TEST_F(DropTargetTest, EffectFollowsKeysAndDragTypes)
{
    struct Case
    {
        const char *What;
        TDragTypes Types;
        DWORD Keys;
        DWORD Offered;
        DWORD Expected;
    };
    const TDragTypes all{dtCopy, dtMove, dtLink};
    // Offered is what the source allows; 7 is DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK.
    // No key or Ctrl alone gives copy, Shift gives move, and Shift with Ctrl gives link. An effect
    // that the drag types or the source rule out gives way to one they allow, which is copy where
    // copy is allowed. With one type, that type wins whatever the keys.
    const Case cases[] = {
        {"no keys", all, 0, 7, DROPEFFECT_COPY},
        {"Ctrl alone copies", all, MK_CONTROL, 7, DROPEFFECT_COPY},
        {"Shift moves", all, MK_SHIFT, 7, DROPEFFECT_MOVE},
        {"Shift and Ctrl link", all, MK_SHIFT | MK_CONTROL, 7, DROPEFFECT_LINK},
        {"Shift and Ctrl without link", TDragTypes{dtCopy, dtMove}, MK_SHIFT | MK_CONTROL, 7,
         DROPEFFECT_COPY},
        {"move only", TDragTypes{dtMove}, 0, 7, DROPEFFECT_MOVE},
        {"link only", TDragTypes{dtLink}, MK_SHIFT, 7, DROPEFFECT_LINK},
        {"no types", TDragTypes{}, 0, 7, DROPEFFECT_NONE},
        {"source offers move only", all, 0, DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {"Shift where the source offers copy", all, MK_SHIFT, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {"source offers nothing", all, MK_SHIFT, DROPEFFECT_NONE, DROPEFFECT_NONE},
    };
    // One target serves every case; the DragLeave at the end of each case ends the drag, so the
    // next DragEnter starts fresh.
    for (const Case &c : cases)
    {
        target->Dragtypes = c.Types;
        DWORD effect = c.Offered;
        // MK_LBUTTON is added because a real drag holds it. DragOver must give the same answer at
        // a new point.
        EXPECT_EQ(S_OK, target->DragEnter(&files, c.Keys | MK_LBUTTON, POINTL{5, 5}, &effect));
        EXPECT_EQ(c.Expected, effect) << c.What;
        effect = c.Offered;
        EXPECT_EQ(S_OK, target->DragOver(c.Keys | MK_LBUTTON, POINTL{6, 6}, &effect));
        EXPECT_EQ(c.Expected, effect) << c.What;
        EXPECT_EQ(S_OK, target->DragLeave());
    }
    // DragLeave gave back the reference that each DragEnter took on the data.
    EXPECT_EQ(1, files.Refs);
}

TEST_F(DropTargetTest, ScrollBitOnlyNearTheEdgesOfScrollBars)
{
    struct Case
    {
        const char *What;
        DWORD Bars;
        int X, Y; // negative: from the right or bottom edge
        bool Scroll;
    };
    // With a 13-pixel margin, a point scrolls only when it is closer than 13 pixels to an edge
    // that has a bar, so y 12 scrolls and y 13 does not. A vertical bar scrolls at the top and
    // bottom edges, a horizontal bar at the left and right edges.
    const Case cases[] = {
        {"no bars, top edge", 0, 100, 5, false},
        {"no bars, corner", 0, 1, 1, false},
        {"vertical bar, top edge", WS_VSCROLL, 100, 5, true},
        {"vertical bar, bottom edge", WS_VSCROLL, 100, -5, true},
        {"vertical bar, just inside the margin", WS_VSCROLL, 100, 13, false},
        {"vertical bar, one pixel into the margin", WS_VSCROLL, 100, 12, true},
        {"vertical bar, bottom margin line", WS_VSCROLL, 100, -13, false},
        {"vertical bar, left edge", WS_VSCROLL, 5, 60, false},
        {"horizontal bar, left edge", WS_HSCROLL, 5, 60, true},
        {"horizontal bar, right edge", WS_HSCROLL, -5, 60, true},
        {"horizontal bar, top edge", WS_HSCROLL, 100, 5, false},
        {"both bars, middle", WS_HSCROLL | WS_VSCROLL, 100, 60, false},
    };
    for (const Case &c : cases)
    {
        ScrollingControl *control = MakeControl(c.Bars);
        target->Register(control);
        // A negative coordinate counts back from the client size: with X of -5 and a client width
        // W, x is W - 5.
        const int x = c.X < 0 ? control->ClientWidth() + c.X : c.X;
        const int y = c.Y < 0 ? control->ClientHeight() + c.Y : c.Y;
        DWORD effect = 7;
        target->DragEnter(&files, MK_LBUTTON, ScreenPoint(control, x, y), &effect);
        EXPECT_EQ(13, target->EdgeMargin());
        // Scrolling adds DROPEFFECT_SCROLL to the copy that the keys choose.
        EXPECT_EQ(c.Scroll ? (DROPEFFECT_SCROLL | DROPEFFECT_COPY) : DWORD(DROPEFFECT_COPY), effect)
            << c.What;
        target->DragLeave();
        // Each case registers a fresh control, so the old one is unregistered and freed before the
        // next case.
        target->Unregister();
        delete control;
    }
}

TEST_F(DropTargetTest, OnGetDropEffectDecidesAloneWithoutScrollBit)
{
    ScrollingControl *control = MakeControl(WS_VSCROLL | WS_HSCROLL);
    target->Register(control);
    target->Dragtypes = TDragTypes{dtCopy, dtMove};
    int offered = -1;
    // The handler gets the source's effects already narrowed to the drag types, and its answer
    // replaces the effect whole. No scroll bit is added and no scrolling starts, although (2, 2)
    // lies in the margin of both bars.
    target->OnGetDropEffect = [&](TObject *, TShiftState, TPoint, int &Effect) {
        offered = Effect;
        Effect = DROPEFFECT_MOVE;
    };
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    target->DragEnter(&files, MK_LBUTTON, ScreenPoint(control, 2, 2), &effect);
    EXPECT_EQ(DROPEFFECT_COPY | DROPEFFECT_MOVE, offered); // link is not among the types
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_MOVE), effect);
    EXPECT_FALSE(target->Scrolling());
    target->DragLeave();
}

TEST_F(DropTargetTest, ScrollTimerScrollsTowardsThePointerUntilItMovesAway)
{
    ScrollingControl *control = MakeControl(WS_VSCROLL);
    std::vector<WPARAM> scrolls;
    TWindowProc old = control->WindowProc;
    // Records each WM_VSCROLL request code, then passes the message on. The old procedure is put
    // back at the end because this one refers to locals.
    control->WindowProc = [&scrolls, old](TMessage &Message) {
        if (Message.Msg == WM_VSCROLL)
            scrolls.push_back(Message.WParam);
        old(Message);
    };
    target->Register(control);
    const int bottom = control->ClientHeight();

    DWORD effect = DROPEFFECT_COPY;
    // Enter alone picks the scroll direction from the bars; scrolling is running only after
    // DragOver.
    target->DragEnter(&files, MK_LBUTTON, ScreenPoint(control, 100, 5), &effect);
    EXPECT_EQ(TScrollDirections{sdVertical}, target->ScrollDirections());
    effect = DROPEFFECT_COPY;
    target->DragOver(MK_LBUTTON, ScreenPoint(control, 100, 5), &effect);
    EXPECT_TRUE(target->Scrolling());
    // The scroll lines come from a timer, so the test waits with messages pumping until two lines
    // have arrived.
    ASSERT_TRUE(PumpUntil([&] { return scrolls.size() >= 2; }));
    EXPECT_EQ((std::vector<WPARAM>{SB_LINEUP, SB_LINEUP}),
              std::vector<WPARAM>(scrolls.begin(), scrolls.begin() + 2));

    // The pointer went to the bottom edge: the next lines go down.
    effect = DROPEFFECT_COPY;
    target->DragOver(MK_LBUTTON, ScreenPoint(control, 100, bottom - 3), &effect);
    // Clears the earlier lines so only lines sent after the move are checked.
    scrolls.clear();
    ASSERT_TRUE(PumpUntil([&] { return !scrolls.empty(); }));
    EXPECT_EQ(static_cast<WPARAM>(SB_LINEDOWN), scrolls.back());

    effect = DROPEFFECT_COPY;
    // Out of the margin, the scroll bit goes away and the timer stops.
    target->DragOver(MK_LBUTTON, ScreenPoint(control, 100, 60), &effect);
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_COPY), effect);
    EXPECT_FALSE(target->Scrolling());
    target->DragLeave();
    control->WindowProc = old;
}

// ---- Events and data -------------------------------------------------------------------------

TEST_F(DropTargetTest, EventsSeeTheDroppedFilesAtTheClientPoint)
{
    ScrollingControl *control = MakeControl(0);
    target->Register(control);
    // Makes the target fetch the file list at DragEnter, so the enter handler already sees it.
    target->GetDataOnEnter = true;
    EventLog log;
    Record(log);
    const std::vector<AnsiString> expected = {"C:\\data\\one.txt", "C:\\data\\two.txt"};

    DWORD effect = 7;
    // Shift with the left button maps to ssShift and ssLeft, and the screen point reaches the
    // handler as the client point (40, 50).
    ASSERT_EQ(S_OK, target->DragEnter(&files, MK_LBUTTON | MK_SHIFT, ScreenPoint(control, 40, 50),
                                      &effect));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_MOVE), effect);
    EXPECT_EQ(expected, log.FilesSeen); // read on enter
    EXPECT_TRUE(log.Shift.Contains(ssShift) && log.Shift.Contains(ssLeft));
    EXPECT_EQ(40, log.Point.x);
    EXPECT_EQ(50, log.Point.y);
    EXPECT_EQ(2, files.Refs); // held during the drag

    effect = 7;
    target->DragOver(MK_LBUTTON, ScreenPoint(control, 41, 52), &effect);
    EXPECT_EQ(41, log.Point.x);

    // Replaces the recorded drop handler with one that still logs but answers with a link.
    target->OnDrop = [&](TObject *, TShiftState, TPoint Point, int &Effect) {
        log.Events.push_back("drop");
        log.Point = Point;
        log.FilesSeen = Lines(target->Files());
        Effect = DROPEFFECT_LINK; // the handler's answer goes back to the source
    };
    effect = 7;
    ASSERT_EQ(S_OK, target->Drop(&files, MK_CONTROL, ScreenPoint(control, 42, 53), &effect));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_LINK), effect);
    EXPECT_EQ((std::vector<std::string>{"enter", "over", "drop"}), log.Events);
    EXPECT_EQ(expected, log.FilesSeen);
    EXPECT_EQ(expected, Lines(target->Files())); // kept for the owner until ClearData
    // After the drop, the target keeps the file names but holds no reference to the data and no
    // medium.
    EXPECT_EQ(1, files.Refs);
    EXPECT_EQ(files.Handed, files.Released);
    EXPECT_EQ(2, target->RefCount()); // its own and the registration's
}

TEST_F(DropTargetTest, DataIsReadAtTheDropUnlessAskedForOnEnter)
{
    EventLog log;
    Record(log);
    DWORD effect = 7;
    // Without GetDataOnEnter no list is read at enter, and DragLeave leaves Files empty.
    target->DragEnter(&files, MK_LBUTTON, POINTL{0, 0}, &effect);
    EXPECT_TRUE(log.FilesSeen.empty());
    target->DragLeave();
    EXPECT_EQ(0, target->Files()->Count());
    EXPECT_EQ((std::vector<std::string>{"enter", "leave"}), log.Events);
    EXPECT_EQ(1, files.Refs);
}

TEST_F(DropTargetTest, DragsWithoutAFileListAreRefused)
{
    FakeData text;
    text.Blocks[CF_TEXT] = std::string("hello", 6);
    EventLog log;
    Record(log);
    // A drag offering only CF_TEXT and a null data object both get effect 0 from every call, yet
    // every call still returns S_OK.
    for (IDataObject *data :
         {static_cast<IDataObject *>(&text), static_cast<IDataObject *>(nullptr)})
    {
        log.Events.clear();
        DWORD effect = 7;
        EXPECT_EQ(S_OK, target->DragEnter(data, MK_LBUTTON, POINTL{0, 0}, &effect));
        EXPECT_EQ(0u, effect);
        effect = 7;
        EXPECT_EQ(S_OK, target->DragOver(MK_LBUTTON, POINTL{1, 1}, &effect));
        EXPECT_EQ(0u, effect);
        effect = 7;
        EXPECT_EQ(S_OK, target->Drop(data, 0, POINTL{1, 1}, &effect));
        EXPECT_EQ(0u, effect);
        EXPECT_EQ(S_OK, target->DragLeave());
        // None of enter, over or drop fires for a refused drag; leave still does.
        EXPECT_EQ(std::vector<std::string>{"leave"}, log.Events);
    }
    EXPECT_EQ(1, text.Refs);
    // GetData was never called, so the refusal rests on the format check alone.
    EXPECT_EQ(0, text.Handed);
}

TEST_F(DropTargetTest, ADropWhoseDataCannotBeReadHasNoEffect)
{
    struct Case
    {
        const char *What;
        bool Unreadable;
        std::string Block;
    };
    // Each block passes the format check at enter, so enter offers copy, but none gives a name at
    // the drop: GetData fails, the offset of 400 lies past the block, or the list holds no name.
    const Case cases[] = {
        {"GetData refuses", true, ""},
        {"list offset beyond the block", false, Header(400, false) + AnsiList({"a"})},
        {"empty list", false, AnsiDrop({})},
    };
    for (const Case &c : cases)
    {
        FakeData data;
        if (c.Unreadable)
            data.Unreadable.insert(CF_HDROP);
        else
            data.Blocks[CF_HDROP] = c.Block;
        EventLog log;
        Record(log);
        DWORD effect = 7;
        target->DragEnter(&data, MK_LBUTTON, POINTL{0, 0}, &effect);
        EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_COPY), effect) << c.What;
        effect = 7;
        target->Drop(&data, 0, POINTL{0, 0}, &effect);
        EXPECT_EQ(0u, effect) << c.What;
        // The drop handler does not run when no names were read.
        EXPECT_EQ(std::vector<std::string>{"enter"}, log.Events) << c.What;
        EXPECT_EQ(1, data.Refs) << c.What;
        // Media handed out during a failed read are all given back too.
        EXPECT_EQ(data.Handed, data.Released) << c.What;
    }
}

TEST_F(DropTargetTest, AnExceptionInOnDropIsReportedAndDropsNothing)
{
    // The exception ends up in the fixture's exceptions record. Drop still returns S_OK, but with
    // effect 0.
    target->OnDrop = [](TObject *, TShiftState, TPoint, int &) { throw Exception("copy failed"); };
    DWORD effect = 7;
    target->DragEnter(&files, MK_LBUTTON, POINTL{0, 0}, &effect);
    effect = 7;
    EXPECT_EQ(S_OK, target->Drop(&files, 0, POINTL{0, 0}, &effect));
    EXPECT_EQ(0u, effect);
    EXPECT_EQ(std::vector<AnsiString>{"copy failed"}, exceptions);
    EXPECT_EQ(1, files.Refs);
    EXPECT_EQ(files.Handed, files.Released);
}

TEST_F(DropTargetTest, NameMapsAreKeptOnlyWithANameForEveryFile)
{
    struct Case
    {
        const char *What;
        std::map<UINT, std::string> Maps;
        std::vector<AnsiString> Expected;
    };
    // Each map is a double-NUL list of new names, one for each dropped file: code-page names in
    // CF_FILENAMEMAP and UTF-16 names in CF_FILENAMEMAPW.
    const UINT ansi = DragDrop::CF_FILENAMEMAP;
    const UINT wide = DragDrop::CF_FILENAMEMAPW;
    // Names are kept only when their count matches the two files. The code-page map is read first
    // and wins when both are present, and UTF-16 names come back as code-page text.
    const Case cases[] = {
        {"system code page",
         {{ansi, AnsiList({"new1.txt", "new2.txt"})}},
         {"new1.txt", "new2.txt"}},
        {"UTF-16 only",
         {{wide, WideList({L"\u00DCber.txt", L"zwei.txt"})}},
         {"\xDC"
          "ber.txt",
          "zwei.txt"}},
        {"the code-page map first",
         {{ansi, AnsiList({"a", "b"})}, {wide, WideList({L"x", L"y"})}},
         {"a", "b"}},
        {"fewer names than files", {{ansi, AnsiList({"only.txt"})}}, {}},
        {"more names than files", {{wide, WideList({L"1", L"2", L"3"})}}, {}},
        {"no map", {}, {}},
    };
    for (const Case &c : cases)
    {
        FakeData data;
        data.Blocks = c.Maps;
        // Every case drops the fixture's two code-page paths, so Files always holds two names.
        data.Blocks[CF_HDROP] = files.Blocks[CF_HDROP];
        DWORD effect = 7;
        target->DragEnter(&data, MK_LBUTTON, POINTL{0, 0}, &effect);
        effect = 7;
        target->Drop(&data, 0, POINTL{0, 0}, &effect);
        EXPECT_EQ(2, target->Files()->Count()) << c.What;
        EXPECT_EQ(c.Expected, Lines(target->MappedNames())) << c.What;
        EXPECT_EQ(data.Handed, data.Released) << c.What;
    }
}

TEST(DropFileList, ReadingStaysInsideTheBlock)
{
    struct Case
    {
        const char *What;
        std::string Block;
        std::vector<AnsiString> Expected;
    };
    const std::wstring korean = L"\uAC00\uAC01.txt"; // low bytes of the first char are zero
    // An offset of 20 equals sizeof(DROPFILES), so those lists start right after the header.
    const Case cases[] = {
        {"code-page names", AnsiDrop({"C:\\a.txt", "C:\\b.txt"}), {"C:\\a.txt", "C:\\b.txt"}},
        {"wide names",
         Header(20, true) + WideList({L"C:\\a.txt", L"C:\\\u00E9.txt"}),
         {"C:\\a.txt", "C:\\\xE9.txt"}},
        {"wide name starting with U+AC00",
         Header(20, true) + WideList({korean, L"C:\\b.txt"}),
         {"??.txt", "C:\\b.txt"}},
        {"wide list at an odd offset",
         Header(21, true) + "x" + WideList({L"C:\\odd.txt"}),
         {"C:\\odd.txt"}},
        {"list offset beyond the block", Header(100, false) + AnsiList({"a"}), {}},
        {"list offset inside the header", Header(4, false) + AnsiList({"a"}), {}},
        {"shorter than the header", Header(20, false).substr(0, 12), {}},
        {"no list end", Header(20, false) + std::string("C:\\a\0C:\\b", 10), {"C:\\a", "C:\\b"}},
        {"last name without terminator",
         Header(20, false) + std::string("C:\\a\0C:\\b", 9),
         {"C:\\a"}},
        {"wide name without terminator",
         Header(20, true) + WideList({L"C:\\a"}).substr(0, 10) + std::string("C\0:\0", 4),
         {"C:\\a"}},
        {"half a wide character at the end", Header(20, true) + std::string("A\0B", 3), {}},
    };
    for (const Case &c : cases)
    {
        HGLOBAL block = BlockOf(c.Block);
        TStringList list;
        // ReadFileList returns true exactly when it read at least one name. Every complete,
        // terminated name is kept. A trailing unterminated name or half character is dropped, and
        // a list without its closing NUL still gives its names. An offset inside the header or
        // past the end rejects the block. Wide names are read two bytes at a time, even at an odd
        // offset, and characters the code page lacks become '?'.
        EXPECT_EQ(!c.Expected.empty(), DragDrop::ReadFileList(block, &list)) << c.What;
        EXPECT_EQ(c.Expected, Lines(&list)) << c.What;
        GlobalFree(block);
    }
    TStringList list;
    // A null block is refused as well.
    EXPECT_FALSE(DragDrop::ReadFileList(nullptr, &list));
}

TEST_F(DropTargetTest, FilesFromTheProgramsOwnDragSource)
{
    fwtest::TempFolder folder;
    folder.WriteFile("x.txt", "1");
    folder.WriteFile("y.txt", "2");
    TDropFileSource source(nullptr);
    source.Files()->Add(folder / "x.txt");
    source.Files()->Add(folder / "y.txt");
    // One mapped name for each file, so the target keeps the names.
    source.MappedNames()->Add("Copy of x.txt");
    source.MappedNames()->Add("Copy of y.txt");
    // The source itself serves as the data object; no window is involved, because the IDropTarget
    // methods are called directly.
    IDataObject *data = &source;
    DWORD effect = 7;
    target->DragEnter(data, MK_LBUTTON, POINTL{0, 0}, &effect);
    effect = 7;
    target->Drop(data, 0, POINTL{0, 0}, &effect);
    EXPECT_EQ((std::vector<AnsiString>{folder / "x.txt", folder / "y.txt"}),
              Lines(target->Files()));
    EXPECT_EQ((std::vector<AnsiString>{"Copy of x.txt", "Copy of y.txt"}),
              Lines(target->MappedNames()));
    // The target gave back every reference it took on the source.
    EXPECT_EQ(1, source.RefCount());
}

// ---- Registration ----------------------------------------------------------------------------

TEST_F(DropTargetTest, InterfacesShareOneIdentityAndBalanceTheirReferences)
{
    IDropTarget *asTarget = nullptr;
    IUnknown *unknown = nullptr;
    IUnknown *again = nullptr;
    ASSERT_EQ(S_OK, target->QueryInterface(IID_IDropTarget, reinterpret_cast<void **>(&asTarget)));
    ASSERT_EQ(S_OK, asTarget->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&unknown)));
    ASSERT_EQ(S_OK, target->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&again)));
    // IUnknown reached by either path is the same pointer, as COM identity requires.
    EXPECT_EQ(unknown, again);
    // Each successful QueryInterface adds a reference: the component's own plus three makes 4.
    EXPECT_EQ(4, target->RefCount());
    // Starts non-null to show that a refused interface clears the out pointer.
    void *none = reinterpret_cast<void *>(1);
    EXPECT_EQ(E_NOINTERFACE, target->QueryInterface(IID_IDataObject, &none));
    EXPECT_EQ(nullptr, none);
    again->Release();
    unknown->Release();
    EXPECT_EQ(1u, asTarget->Release()); // never 0: the component's own reference stays
    EXPECT_EQ(1, target->RefCount());
}

TEST_F(DropTargetTest, RegistrationOnARealWindow)
{
    ScrollingControl *control = MakeControl(0);
    target->Register(control);
    EXPECT_TRUE(target->Registered());
    EXPECT_EQ(control, target->Control());
    EXPECT_EQ(2, target->RefCount()); // the system holds one
    target->Register(control);        // the same control: nothing changes
    EXPECT_EQ(2, target->RefCount());

    // A second target cannot take the window, raises, and does not remember it: freeing it
    // leaves the first registration alone.
    auto second = std::make_unique<TDropFileTarget>(nullptr);
    try
    {
        second->Register(control);
        ADD_FAILURE() << "no exception";
    }
    catch (const EDropTargetError &E)
    {
        // The message names the control by its Name, which MakeControl sets to FileView.
        EXPECT_EQ("Failed to Register FileView", E.Message());
    }
    EXPECT_FALSE(second->Registered());
    EXPECT_EQ(nullptr, second->Control());
    second.reset();
    // The first target still holds the window, so a direct registration attempt is refused.
    EXPECT_EQ(DRAGDROP_E_ALREADYREGISTERED,
              RegisterDragDrop(control->Handle(), static_cast<IDropTarget *>(target.get())));

    target->Unregister();
    EXPECT_FALSE(target->Registered());
    EXPECT_EQ(nullptr, target->Control());
    EXPECT_EQ(1, target->RefCount());
    // Unregistering a second time is harmless.
    EXPECT_NO_THROW(target->Unregister());

    // The window is free again.
    second = std::make_unique<TDropFileTarget>(nullptr);
    EXPECT_NO_THROW(second->Register(control));
    // Registering nullptr unregisters and gives back the system's reference.
    second->Register(nullptr);
    EXPECT_FALSE(second->Registered());
    EXPECT_EQ(1, second->RefCount());
}

TEST_F(DropTargetTest, MovingToAnotherControlRevokesTheFirst)
{
    ScrollingControl *first = MakeControl(0);
    ScrollingControl *other = MakeControl(0);
    target->Register(first);
    // The first window is revoked; the count stays at 2 because only one registration is held.
    target->Register(other);
    EXPECT_EQ(other, target->Control());
    EXPECT_EQ(2, target->RefCount());
    TDropFileTarget probe(nullptr);
    // The first window takes a new target, which shows it was revoked.
    EXPECT_NO_THROW(probe.Register(first));
    probe.Unregister();
}

TEST_F(DropTargetTest, AReCreatedWindowIsNoLongerRegisteredAndThatIsNoError)
{
    ScrollingControl *control = MakeControl(0);
    target->Register(control);
    // The new handle carries no drop registration; Unregister must still succeed and clear the
    // registered state.
    control->RecreateWnd();
    EXPECT_NO_THROW(target->Unregister());
    EXPECT_FALSE(target->Registered());
}

TEST_F(DropTargetTest, AControlFreedFirstIsForgotten)
{
    ScrollingControl *control = MakeControl(0);
    target->Register(control);
    // Destroying the control clears the target's link to it before any Unregister call.
    delete control;
    EXPECT_EQ(nullptr, target->Control());
    EXPECT_FALSE(target->Registered());
    EXPECT_NO_THROW(target->Unregister());
}

// ---- Paste -----------------------------------------------------------------------------------

TEST_F(DropTargetTest, PasteTakesTheClipboardsFilesAndEffect)
{
    fwtest::TempFolder folder;
    folder.WriteFile("p.txt", "1");
    TDropFileSource source(nullptr);
    source.Files()->Add(folder / "p.txt");

    // Cut marks the clipboard data as a move, so the paste reports DROPEFFECT_MOVE and takes the
    // file.
    ASSERT_TRUE(source.CutToClipboard());
    EXPECT_EQ(DROPEFFECT_MOVE, target->PasteFromClipboard());
    EXPECT_EQ(std::vector<AnsiString>{folder / "p.txt"}, Lines(target->Files()));

    ASSERT_TRUE(source.CopyToClipboard());
    EXPECT_EQ(DROPEFFECT_COPY, target->PasteFromClipboard());

    // Another program's copy without a preferred effect: a copy.
    ASSERT_TRUE(OpenClipboard(Application->Handle()));
    EmptyClipboard();
    SetClipboardData(CF_HDROP, BlockOf(AnsiDrop({"C:\\other.txt"})));
    CloseClipboard();
    EXPECT_EQ(DROPEFFECT_COPY, target->PasteFromClipboard());
    EXPECT_EQ(std::vector<AnsiString>{"C:\\other.txt"}, Lines(target->Files()));

    // No file list: nothing, and no stale names either.
    ASSERT_TRUE(OpenClipboard(Application->Handle()));
    EmptyClipboard();
    // A clipboard without CF_HDROP gives 0 and clears the files of the last paste.
    SetClipboardData(CF_TEXT, BlockOf(std::string("text", 5)));
    CloseClipboard();
    EXPECT_EQ(0, target->PasteFromClipboard());
    EXPECT_EQ(0, target->Files()->Count());
}

} // namespace
