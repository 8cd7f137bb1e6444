// Win32 error codes as sentences for the user, the error box of the file operations, and the
// grey (disabled) look of a picture.
//
// The texts come from the string table, so a translated resource replaces them. The box goes
// through Application->MessageBox, which tests replace with Application->MessageBoxFunc.
#pragma once

#include "framework/Graphics.h"
#include "framework/Types.h"

// The sentence for a Win32 error code; codes without a sentence of their own (0 included)
// give the general text with the code as a decimal number.
AnsiString GetErrorText(int Code);

// The error text of Code about one item: its path on a line of its own above the sentence, so
// that a box about a file deep inside a folder says which file it was.
AnsiString GetItemErrorText(const AnsiString &Path, int Code);
// The same with a sentence of the caller's own.
AnsiString GetItemErrorText(const AnsiString &Path, const AnsiString &Sentence);

// Shows GetErrorText(Code) with Caption and the stop icon. For an item that is not the last
// of a multi-item operation the box asks whether to go on (Yes/No) and the result is true
// only for Yes; for a single or last item it has only OK and the result is false.
bool ShowError(int Code, const AnsiString &Caption = AnsiString(), bool LastItem = true);

// The grey of a colour: the middle of its largest and smallest component, lifted by 30 and
// capped at 255. System colour constants are resolved first.
TColor GrayColor(TColor Color);

// Turns every pixel of the bitmap that is not its transparent colour into its grey, in place.
// A null or empty bitmap is left alone.
void GrayBitmap(TBitmap *Bitmap);
