// Program entry: the application object, the main window, the message loop.
#include "app/window/Main.h"
#include "framework/SysUtils.h"
#include "operations/windows/Copyprogress.h"
#include "operations/windows/Delprogress.h"
#include "resources/resource.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // The command line is read by the main window when it is shown (GetCommandLineA).
    try
    {
        Application->Initialize();
        Application->SetTitle(LoadStr(IDS_APP_TITLE));
        Application->CreateForm(MainForm);
        // The progress windows live for the whole run, hidden until an operation shows them.
        Application->CreateForm(fCopying);
        Application->CreateForm(fDeleting);
        Application->Run();
    }
    catch (const std::exception &E)
    {
        Application->ShowException(E);
    }
    return 0;
}
