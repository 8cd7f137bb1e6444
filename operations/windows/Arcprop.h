// TfArcProp: "Archive Properties", the totals of the archive shown in the list: its name, the
// number of entries, the original and packed sizes and the packed share as a gauge. The main
// window fills the labels and shows it modally; the form frees itself when it closes.
#pragma once

#include "framework/Forms.h"

class TImage;
class TLabel;
class TXPButton;
class TXPGauge;
class TXPGroupBox;

class TfArcProp : public TForm
{
  public:
    explicit TfArcProp(TComponent *AOwner);

    TLabel *FileName = nullptr;
    TImage *Image1 = nullptr;       // the icon of the archive's file type
    TXPButton *XPButton1 = nullptr; // "OK"
    TXPGroupBox *XPGroupBox1 = nullptr;
    TLabel *Label1 = nullptr; // "Total Files : "
    TLabel *Count = nullptr;
    TLabel *Label3 = nullptr; // "Original Size :"
    TLabel *OriginalSize = nullptr;
    TLabel *Label4 = nullptr; // "Packed Size :"
    TLabel *PackedSize = nullptr;
    TXPGauge *Ratio = nullptr; // percent

    // Shows the shell's large icon of Path's file type in Image1.
    void SetFileIcon(const AnsiString &Path);

    void FormClose(TObject *Sender, TCloseAction &Action);
};

extern TfArcProp *fArcProp;
