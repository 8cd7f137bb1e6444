/*
 * Builds the rename preview window in code and fills it on demand. A borderless panel aligned to
 * the bottom holds the Close button, and a read-only report-style list view fills the rest.
 * ShowNames adds one row per old name from Start on, pairs it with the new name at the same index,
 * and then runs the window modally.
 */
#include "dialogs/Preview.h"

#include "controls/Xpbutton.h"
#include "framework/ComCtrls.h"
#include "framework/ExtCtrls.h"
#include "framework/Handles.h"
#include "framework/StringList.h"

TfPreview *fPreview = nullptr;

namespace
{

constexpr int ColumnWidth = 180;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int PanelHeight = 41;

} // namespace

TfPreview::TfPreview(TComponent *AOwner) : TForm(AOwner)
{
    SetCaption("Rename Preview");
    SetBorderIcons(TBorderIcons{biSystemMenu, biMaximize});
    // 2 * 180 + 24 = 384 pixels, so both 180-pixel columns fit side by side.
    SetClientSize(2 * ColumnWidth + 24, 300);

    Panel1 = PlaceControl<TPanel>(this, this, 0, 0, ClientWidth(), PanelHeight);
    Panel1->SetBevelOuter(bvNone);
    Panel1->SetAlign(alBottom);
    bClose = PlaceControl<TXPButton>(Panel1, this, 0, 8, ButtonWidth, ButtonHeight);
    bClose->SetCaption("&Close");
    bClose->SetDefault(true);
    bClose->SetCancel(true);
    bClose->SetModalResult(mrOk);
    // The button keeps to the bottom right corner when the window is sized or maximised.
    Panel1->OnResize = [this](TObject *) {
        bClose->SetLeft(Panel1->ClientWidth() - ButtonWidth - 8);
    };
    // Placed once now as well, before any resize happens, so the button starts 8 pixels from the
    // panel's right edge.
    bClose->SetLeft(Panel1->ClientWidth() - ButtonWidth - 8);

    NameList = PlaceControl<TListView>(this, this, 0, 0, ClientWidth(), 100);
    NameList->SetAlign(alClient);
    NameList->SetViewStyle(TListView::vsReport);
    NameList->SetGridLines(true);
    NameList->SetReadOnly(true);
    NameList->SetRowSelect(true);
    NameList->AddColumn("Original Name", ColumnWidth);
    NameList->AddColumn("New Name", ColumnWidth);

    SetActiveControl(NameList);
}

TModalResult TfPreview::ShowNames(const TStrings *OldNames, const TStrings *NewNames, int Start)
{
    {
        // The list view does not redraw while rows are added.
        vcl::UpdateScope update(*NameList->Items());
        // Rows are added after whatever the list already holds, beginning at index Start of
        // OldNames.
        for (int i = Start; i < OldNames->Count(); ++i)
        {
            TListItem *row = NameList->Items()->Add();
            row->SetCaption(OldNames->Strings(i));
            // When NewNames is shorter than OldNames, the second column is left empty instead of
            // reading past the list.
            row->SubItems()->Add(i < NewNames->Count() ? NewNames->Strings(i) : AnsiString());
        }
    }
    return ShowModal();
}
