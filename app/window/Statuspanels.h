// The status area below the file list: the panel StatusBar (22 pixels, bottom) with the file
// panel pFileInfo (the focused item), the selection panel pSelInfo (hidden while nothing is
// selected) and, at the right, the disk panel pDiskInfo (drive, usage gauge, free space).
//
// The panels are made here, owned by the main window. What they show comes from the rules in
// Statustexts.h; this unit measures the texts, places the parts and fills them.
#pragma once

#include "framework/Types.h"

#include <cstdint>
#include <functional>

class TCanvas;
class TImage;
class TCommandContext;
class TLabel;
class TMainForm;
class TObject;
class TPanel;
class TFile;
class TXPGauge;

class TStatusPanels
{
  public:
    explicit TStatusPanels(TMainForm &Form);

    TPanel *StatusBar = nullptr;
    TPanel *pFileInfo = nullptr;
    TImage *Image2 = nullptr;
    TLabel *lFileInfo = nullptr;
    TPanel *pSelInfo = nullptr;
    TImage *iCheck = nullptr;
    TLabel *lSelInfo = nullptr;
    TPanel *pDiskInfo = nullptr;
    TImage *iDisk = nullptr;
    TLabel *lDrive = nullptr;
    TXPGauge *DiskUsage = nullptr;
    TLabel *lDiskInfo = nullptr;

    // Fills the file panel for Item (the focused item when nullptr; nothing without one).
    void UpdateFileInfo(const TFile *Item = nullptr);
    // Re-reads the drive's figures when Requery (or none are known yet), refreshes the file
    // panel first when FileInfo, then lays out and fills the disk panel.
    void UpdateStatus(bool Requery, bool FileInfo);
    // The selection panel for the list's selection; then the disk text is fitted again.
    void UpdateSelection();

    void FileViewChange(TObject *Sender);
    void FormResize(TObject *Sender);
    void pDiskInfoClick(TObject *Sender);

    uint64_t DiskTotal() const { return FDiskTotal; }
    uint64_t DiskFree() const { return FDiskFree; }
    // Which disk text is shown: 2 long, 1 medium, 0 short, -1 none.
    int DiskTextChoice() const { return FDiskTextChoice; }

    // The total and free bytes of a drive ("C:"); tests give their own figures.
    std::function<void(const AnsiString &Drive, uint64_t &Total, uint64_t &Free)> DiskSpaceFunc;
    // Opens the shell's properties sheet of a drive's root; tests record the call instead.
    std::function<void(const AnsiString &Root)> ShowPropertiesFunc;

  private:
    int TextWidth(TLabel *Label, const AnsiString &Text);
    void PlaceFileInfo();

    TMainForm &FForm;
    TCommandContext &FContext;
    uint64_t FDiskTotal = 0;
    uint64_t FDiskFree = 0;
    int FDiskTextChoice = -1;
};
