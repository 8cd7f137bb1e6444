// Shows one of the small dialogs filled with sample values, for looking at them
// (scripts/screenshot). The argument names the dialog: rename, attrib, charcase, editfunc (the
// program page), editfunc-command (the internal-command page), tree (the folder tree window
// picking a folder on C:), drive (the drive chooser with two work folders) or network (the
// network browser; Wine's neighbourhood is empty, so it shows the folders of C:\ instead).
#include "controls/Xpcheckbox.h"
#include "dialogs/Attrib.h"
#include "dialogs/Charcase.h"
#include "dialogs/Common.h"
#include "dialogs/Editfunc.h"
#include "dialogs/Network.h"
#include "dialogs/Rename.h"
#include "framework/Forms.h"
#include "framework/StdCtrls.h"
#include "framework/StringList.h"

#include <cstring>
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR CommandLine, int)
{
    Application->Initialize();
    Application->SetTitle("Velmora 4.2");
    if (std::strstr(CommandLine, "tree"))
    {
        AnsiString folder;
        SelectFolder({&folder, "C:", nullptr, "Select Folder", "C:\\users\\Public"});
    }
    else if (std::strstr(CommandLine, "drive"))
    {
        AnsiString work[3] = {"C:\\users\\Public\\Documents", "", "C:\\windows"};
        AnsiString drive = "C";
        SelectDrive(nullptr, drive, work, 0, 0, nullptr);
    }
    else if (std::strstr(CommandLine, "network"))
    {
        Application->CreateForm(fNetwork);
        fNetwork->CenterOn(nullptr);
        Pidl::TPIDLOwner folder(Pidl::GetPIDLFromPath("C:\\"));
        fNetwork->Navigate(folder.Get());
        fNetwork->ShowModal();
    }
    else if (std::strstr(CommandLine, "editfunc"))
    {
        Application->CreateForm(fEditFunc);
        fEditFunc->SetFunction(std::strstr(CommandLine, "command") ? "[Edit]#textedit"
                                                                   : "[Notepad]notepad.exe !.!");
        fEditFunc->CenterOn(nullptr);
        fEditFunc->ShowModal();
    }
    else if (std::strstr(CommandLine, "attrib"))
    {
        Application->CreateForm(fAttrib);
        fAttrib->FileName->SetCaption("C:\\Data\\report.txt (1/3)");
        fAttrib->SetAttributes(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
        SYSTEMTIME st{2024, 1, 1, 15, 13, 34, 0, 0};
        FILETIME time;
        SystemTimeToFileTime(&st, &time);
        fAttrib->SetFileTime(time);
        fAttrib->CenterOn(nullptr);
        fAttrib->ShowModal();
    }
    else if (std::strstr(CommandLine, "charcase"))
    {
        Application->CreateForm(fCharCase);
        fCharCase->SetCaption("Uppercase Filename");
        fCharCase->Text->SetCaption("Are you sure you want to uppercase filename?");
        fCharCase->CenterOn(nullptr);
        fCharCase->ShowModal();
    }
    else
    {
        TStringList names, newNames;
        names.Add("archive.tar.gz");
        newNames.Add("");
        Application->CreateForm(fRename);
        fRename->SetLists(&names, &newNames);
        fRename->CenterOn(nullptr);
        fRename->ExecuteItem(0);
    }
    return 0;
}
