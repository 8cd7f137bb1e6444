// TfScan: the small "Scanning..." window shown while the folder tree window scans a drive. The
// tree window makes it before a scan, shows the folder being read and the number of folders
// read so far, and closes it afterwards; it frees itself when closed.
#pragma once

#include "framework/Forms.h"

class TImage;
class TLabel;
class TPanel;

class TfScan : public TForm
{
  public:
    explicit TfScan(TComponent *AOwner);

    TPanel *Panel1 = nullptr; // "Scanning folders for making folder tree"
    TImage *Image1 = nullptr;
    TLabel *FolderName = nullptr;
    TLabel *Count = nullptr; // its Tag holds the number of folders read

    // One more folder read: the count goes up and the name is shown.
    void Step(const AnsiString &Folder);
};

// The window while a scan runs.
extern TfScan *fScan;
