// Shows one of the small dialogs filled with sample values, for looking at them
// (scripts/screenshot). The argument names the dialog: rename, arename (the advanced rename),
// preview (the rename preview with names), attrib, charcase, split, editfunc (the program page),
// editfunc-command (the internal-command page), archive-add (the add dialog, preset for RAR),
// arcprop (the archive properties), password (the box asking an archive's password), tree (the
// folder tree window picking a folder on C:), drive (the drive chooser with two work folders),
// network (the network browser; Wine's neighbourhood is empty, so it shows the folders of drive
// C: instead), preferences N (page N from 0, filled from sample settings and colour-set files;
// "fresh" leaves the colour-set file out) or organizefav.
#include "app/settings/Preferencespages.h"
#include "controls/Xpcheckbox.h"
#include "controls/Xpcombobox.h"
#include "controls/Xpedit.h"
#include "controls/Xpgauge.h"
#include "dialogs/Arename.h"
#include "dialogs/Attrib.h"
#include "dialogs/Charcase.h"
#include "dialogs/Common.h"
#include "dialogs/Editfunc.h"
#include "dialogs/Network.h"
#include "dialogs/Organizefav.h"
#include "dialogs/Preferences.h"
#include "dialogs/Preview.h"
#include "dialogs/Rename.h"
#include "framework/ComCtrls.h"
#include "framework/Forms.h"
#include "framework/StdCtrls.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "operations/Archive.h"
#include "operations/windows/Archiveadd.h"
#include "operations/windows/Arcprop.h"
#include "operations/windows/Splitdialog.h"

#include <windows.h>
#include <cstdlib>
#include <cstring>

namespace
{

// A folder of its own in the temporary folder, for the sample files.
AnsiString SampleFolder()
{
    // A fixed name below the temporary folder, so every run reuses the same place;
    // CreateDirectoryA just fails when the folder already exists, and the folder is returned
    // either way.
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const AnsiString folder = IncludeTrailingBackslash(temp) + "velmora-show\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

void WriteLines(const AnsiString &FileName, std::initializer_list<const char *> Lines)
{
    // Each entry of Lines becomes one line of the saved file.
    TStringList list;
    for (const char *line : Lines)
        list.Add(line);
    list.SaveToFile(FileName);
}

void ShowPreferences(int Page, bool Fresh)
{
    // Both sample files go into the folder the dialog is pointed at below: the settings file gives
    // fonts, start folders and function-key commands, and the colour-set file gives basic and
    // per-extension colours.
    const AnsiString folder = SampleFolder();
    WriteLines(folder + "velmora.ini",
               {"[Option]", "FFont=\"Tahoma\",9,0", "TFont=\"Courier New\",10,1", "CharCase=0",
                "Start=C:\\Work", "StartDir=1", "TreePath=C:\\Velmora\\Trees", "Esc=3",
                "[Function]", "F2=[Notepad]\"notepad.exe\" !.!", "F3=[Edit]#textedit",
                "F5=\"C:\\Tools\\diff.exe\" !.! %P", "^F1=[Zip]\"zip.exe\" -r !,.zip !..!",
                "^F4=#refresh"});
    WriteLines(folder + "velmora.col",
               {"[Basic]", "BACK=16777215", "NORMAL=0", "FOLDER=8388608", "TBACK=15790320", "",
                "[Ext]", "EXE=255", "COM=255", "ZIP=32768", "RAR=32768", "ARJ=32768", "TXT=8421376",
                "DOC=16711680", "HTM=8388736"});
    // A fresh install has no colour-set file: the Color page shows the controls' defaults.
    if (Fresh)
        DeleteFileA((folder + "velmora.col").c_str());
    // ProgramFolder is set to the sample folder before ConnectPreferences, which gets a callback
    // that does nothing, and before the page is chosen and the dialog shown.
    Application->CreateForm(fPreferences);
    fPreferences->ProgramFolder = folder;
    ConnectPreferences(fPreferences, [] {});
    fPreferences->PageControl1->SetActivePageIndex(Page);
    fPreferences->CenterOn(nullptr);
    fPreferences->ShowModal();
}

void ShowOrganizeFav()
{
    // Lines of name=folder; one name holds spaces and an ampersand, and one folder path is long.
    const AnsiString file = SampleFolder() + "favorite.dat";
    WriteLines(file, {"Projects=C:\\Work\\Projects", "Downloads=C:\\Users\\Public\\Downloads",
                      "Photos & Videos=D:\\Media\\Photos & Videos",
                      "Tools=C:\\Program Files\\Velmora Tools\\Command line utilities\\bin",
                      "Temp=C:\\Windows\\Temp"});
    Application->CreateForm(fOrganizeFav);
    fOrganizeFav->FileName = file;
    fOrganizeFav->CenterOn(nullptr);
    fOrganizeFav->ShowModal();
}

} // namespace

// Picks the dialog by plain substring search over the whole command line, and the first match
// wins, so the order of the tests matters: "editfunc-command" reaches the editfunc branch, and
// anything unmatched, "rename" included, falls through to the simple rename dialog at the end.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR CommandLine, int)
{
    Application->Initialize();
    Application->SetTitle("Velmora 4.2");
    // atoi reads the number after the word and skips leading spaces: "preferences 3" opens page 3,
    // while "preferences" alone or followed by non-digits gives 0; "fresh" may appear anywhere on
    // the line.
    if (const char *page = std::strstr(CommandLine, "preferences"))
        ShowPreferences(std::atoi(page + std::strlen("preferences")),
                        std::strstr(CommandLine, "fresh") != nullptr);
    else if (std::strstr(CommandLine, "organizefav"))
        ShowOrganizeFav();
    else if (std::strstr(CommandLine, "archive-add"))
    {
        Application->CreateForm(fArchive);
        fArchive->SetCaption("Compress (Copy)");
        fArchive->FileName->SetText("holiday photos");
        fArchive->Recursive->SetChecked(true);
        fArchive->Format->SetItemIndex(1);
        fArchive->CenterOn(nullptr);
        fArchive->ShowModal();
    }
    else if (std::strstr(CommandLine, "password"))
    {
        // The typed password is thrown away; only the box is shown.
        AnsiString password;
        AskArchivePassword(password);
    }
    else if (std::strstr(CommandLine, "arcprop"))
    {
        Application->CreateForm(fArcProp);
        fArcProp->FileName->SetCaption("holiday photos.zip");
        fArcProp->SetFileIcon("holiday photos.zip");
        // Count, sizes and ratio are captions and a gauge set by hand, not computed from any
        // archive; 31,457,280 of 52,428,800 bytes is the 60 percent given to the gauge.
        fArcProp->Count->SetCaption("128");
        fArcProp->OriginalSize->SetCaption("52,428,800 bytes");
        fArcProp->PackedSize->SetCaption("31,457,280 bytes");
        fArcProp->Ratio->SetProgress(60);
        fArcProp->CenterOn(nullptr);
        fArcProp->ShowModal();
    }
    else if (std::strstr(CommandLine, "tree"))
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
        // The owner lives until the end of this block, so the item it holds outlasts ShowModal.
        Pidl::TPIDLOwner folder(Pidl::GetPIDLFromPath("C:\\"));
        fNetwork->Navigate(folder.get());
        fNetwork->ShowModal();
    }
    else if (std::strstr(CommandLine, "editfunc"))
    {
        Application->CreateForm(fEditFunc);
        // The command-page variant is chosen by "command" anywhere on the line.
        fEditFunc->SetFunction(std::strstr(CommandLine, "command") ? "[Edit]#textedit"
                                                                   : "[Notepad]notepad.exe !.!");
        fEditFunc->CenterOn(nullptr);
        fEditFunc->ShowModal();
    }
    else if (std::strstr(CommandLine, "arename") || std::strstr(CommandLine, "preview"))
    {
        // newNames gets one empty entry per name, so the two lists stay the same length.
        TStringList names, newNames;
        for (const char *name : {"holiday 001.jpg", "holiday 002.jpg", "notes.txt", "README"})
        {
            names.Add(name);
            newNames.Add("");
        }
        if (std::strstr(CommandLine, "preview"))
        {
            // A count rule with three digits, put after the name rather than at its head;
            // ComputeNames fills newNames from it before the preview shows both lists.
            TRenameRule rule;
            rule.Action = raCount;
            rule.Digits = 3;
            rule.CountAtHead = false;
            ComputeNames(&names, &newNames, 0, rule);
            Application->CreateForm(fPreview);
            fPreview->CenterOn(nullptr);
            // ShowNames is the only call that shows this dialog; no ShowModal follows.
            fPreview->ShowNames(&names, &newNames, 0);
        }
        else
        {
            Application->CreateForm(fARename);
            fARename->SetLists(&names, &newNames, 0);
            fARename->CenterOn(nullptr);
            fARename->ShowModal();
        }
    }
    else if (std::strstr(CommandLine, "attrib"))
    {
        Application->CreateForm(fAttrib);
        fAttrib->FileName->SetCaption("C:\\Data\\report.txt (1/3)");
        // Two attribute flags combined into one mask.
        fAttrib->SetAttributes(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
        // The third SYSTEMTIME field is the day of the week, which SystemTimeToFileTime ignores.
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
    else if (std::strstr(CommandLine, "split"))
    {
        // A sample file of 123,456,789 bytes that takes no disk space (only its end is set).
        char folder[MAX_PATH];
        GetTempPathA(sizeof folder, folder);
        const AnsiString source = IncludeTrailingBackslash(folder) + "Annual report 2023.doc";
        HANDLE file = CreateFileA(source.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        // The offset fits in the 32-bit low part, so the high-part pointer can be null;
        // SetEndOfFile then makes that offset the file's length.
        SetFilePointer(file, 123456789, nullptr, FILE_BEGIN);
        SetEndOfFile(file);
        CloseHandle(file);
        Application->CreateForm(fSplit);
        fSplit->SetSource(source);
        fSplit->Path->SetText("C:\\Data\\Backup");
        fSplit->CenterOn(nullptr);
        fSplit->ShowModal();
        // Deleted only after the modal loop, so the file exists for as long as the dialog is
        // shown.
        DeleteFileA(source.c_str());
    }
    else
    {
        // One name with two extensions; ExecuteItem(0) runs the dialog for the first and only
        // entry of the lists.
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
