/*
 * Puts the program's windows behind the operation sink: one static instance is handed out by
 * WindowOperationSink, delete progress goes to the fDeleting window when there is one, an
 * hourglass cursor is held from BeginDelete to EndDelete, and questions and errors go to
 * ConfirmDialog and ::ShowError.
 */
#include "operations/Opsink.h"

#include "controls/Xpgauge.h"
#include "framework/Forms.h"
#include "framework/SysUtils.h"
#include "operations/Delprogress.h"
#include "operations/Delwarning.h"
#include "operations/Opwindow.h"
#include "services/Errors.h"

TOperationSink &WindowOperationSink()
{
    // A function-local static, made on the first call and shared by every caller afterwards.
    static TWindowOperationSink sink;
    return sink;
}

TWindowOperationSink::TWindowOperationSink() = default;
TWindowOperationSink::~TWindowOperationSink() = default;

void TWindowOperationSink::BeginDelete(TCustomForm *Owner, int Total)
{
    // The cursor is made even when there is no progress window, and only once, so a second
    // BeginDelete before EndDelete keeps the first cursor.
    if (!FCursor)
        FCursor = std::make_unique<TScreenCursor>(crHourGlass);
    if (!fDeleting)
        return;
    // A zero or negative Total gives the gauge a maximum of 0.
    fDeleting->Gauge->SetMaxValue(Total > 0 ? static_cast<uint64_t>(Total) : 0);
    fDeleting->ShowOver(Owner);
}

void TWindowOperationSink::EndDelete()
{
    // Closing the window enables its owner again.
    if (fDeleting)
        fDeleting->Close();
    // Dropping the cursor object ends the hourglass.
    FCursor.reset();
}

bool TWindowOperationSink::CancelRequested()
{
    return fDeleting && fDeleting->Cancelled();
}

void TWindowOperationSink::SetDeleteItem(const AnsiString &Name)
{
    if (fDeleting)
        fDeleting->Item->SetCaption(Name);
    if (Application)
        Application->ProcessMessages();
}

void TWindowOperationSink::StepDelete()
{
    if (fDeleting)
        fDeleting->Gauge->SetProgress(fDeleting->Gauge->Progress() + 1);
    if (Application)
        Application->ProcessMessages();
}

int TWindowOperationSink::ConfirmDelete(TCustomForm *Owner, const AnsiString &Text)
{
    return ConfirmDialog(Owner, Text, NoBtn, true);
}

bool TWindowOperationSink::ShowError(int Code, bool LastItem)
{
    return ::ShowError(Code, LoadStr(512), LastItem);
}

HWND TWindowOperationSink::MainWindow()
{
    // Null when there is no Application or it has no main form yet.
    return Application && Application->MainForm() ? Application->MainForm()->Handle() : nullptr;
}
