// Program entry: the application object, the main window, the message loop.
#include "app/Main.h"
#include "framework/SysUtils.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // The command line is read by the main window when it is shown (GetCommandLineA).
    try
    {
        Application->Initialize();
        Application->SetTitle(LoadStr(1));
        Application->CreateForm(MainForm);
        // The copy and delete progress windows are made here too, once they exist.
        Application->Run();
    }
    catch (const std::exception &E)
    {
        Application->ShowException(E);
    }
    return 0;
}
