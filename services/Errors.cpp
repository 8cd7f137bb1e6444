#include "services/Errors.h"

#include "framework/Forms.h"
#include "framework/Handles.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"

#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{

struct ErrorText
{
    int Code;
    int Ident;
};

const ErrorText ErrorTexts[] = {
    {ERROR_FILE_NOT_FOUND, IDS_ERROR_FILE_NOT_FOUND},
    {ERROR_PATH_NOT_FOUND, IDS_ERROR_FILE_NOT_FOUND},
    {ERROR_ACCESS_DENIED, IDS_ERROR_ACCESS_DENIED},
    // The engine reports a copy into the source itself with this code.
    {ERROR_INVALID_ACCESS, IDS_ERROR_ONTO_ITSELF},
    {ERROR_WRITE_PROTECT, IDS_ERROR_WRITE_PROTECTED},
    {ERROR_NOT_READY, IDS_ERROR_NOT_READY},
    {ERROR_READ_FAULT, IDS_ERROR_READ_FAULT},
    {ERROR_SHARING_VIOLATION, IDS_ERROR_SHARING_VIOLATION},
    {ERROR_INVALID_PASSWORD, IDS_ERROR_INVALID_PASSWORD},
    {ERROR_DISK_FULL, IDS_ERROR_DISK_FULL},
    {ERROR_INVALID_NAME, IDS_ERROR_INVALID_NAME},
    {ERROR_DIR_NOT_EMPTY, IDS_ERROR_FOLDER_NOT_EMPTY},
    {ERROR_ALREADY_EXISTS, IDS_ERROR_ALREADY_EXISTS},
    {ERROR_UNRECOGNIZED_VOLUME, IDS_ERROR_UNRECOGNIZED_VOLUME},
};

} // namespace

AnsiString GetErrorText(int Code)
{
    for (const ErrorText &entry : ErrorTexts)
        if (entry.Code == Code)
            return LoadStr(entry.Ident);
    // The code goes in by replacement, not as a format string: a translated text with some
    // other '%' in it must not make the formatter read arguments that are not there.
    AnsiString text = LoadStr(IDS_ERROR_OTHER);
    std::size_t at = text.find("%d");
    if (at != AnsiString::npos)
        text.replace(at, 2, IntToStr(Code));
    return text;
}

AnsiString GetItemErrorText(const AnsiString &Path, int Code)
{
    return GetItemErrorText(Path, GetErrorText(Code));
}

AnsiString GetItemErrorText(const AnsiString &Path, const AnsiString &Sentence)
{
    return Path.empty() ? Sentence : Path + "\n\n" + Sentence;
}

bool ShowError(int Code, const AnsiString &Caption, bool LastItem)
{
    AnsiString text = GetErrorText(Code);
    if (LastItem)
    {
        Application->MessageBox(text, Caption, MB_ICONSTOP | MB_OK);
        return false;
    }
    text += "\n\n" + LoadStr(IDS_ERROR_PROCESS_REST);
    return Application->MessageBox(text, Caption, MB_ICONSTOP | MB_YESNO) == IDYES;
}

TColor GrayColor(TColor Color)
{
    COLORREF rgb = static_cast<COLORREF>(ColorToRGB(Color));
    int red = GetRValue(rgb), green = GetGValue(rgb), blue = GetBValue(rgb);
    int high = std::max({red, green, blue});
    int low = std::min({red, green, blue});
    int gray = std::min(high - (high - low) / 2 + 30, 255);
    return static_cast<TColor>(RGB(gray, gray, gray));
}

void GrayBitmap(TBitmap *Bitmap)
{
    if (!Bitmap || Bitmap->Empty())
        return;
    // Read before taking the handle: the automatic transparent colour is a pixel of the canvas.
    COLORREF transparent = static_cast<COLORREF>(ColorToRGB(Bitmap->TransparentColor()));
    int width = Bitmap->Width(), height = Bitmap->Height();
    // Handle() takes the bitmap out of the canvas's DC; GetDIBits and SetDIBits want it free.
    HBITMAP handle = Bitmap->Handle();

    // All pixels in one pass as 32-bit top-down rows (0x00RRGGBB), whatever the bitmap's own
    // format, instead of a GetPixel and SetPixel call each.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    vcl::WindowDc screen(nullptr);
    if (GetDIBits(screen.get(), handle, 0, height, pixels.data(), &info, DIB_RGB_COLORS) != height)
        return;
    for (std::uint32_t &pixel : pixels)
    {
        COLORREF color = RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
        if (color == transparent)
            continue;
        std::uint32_t gray =
            static_cast<std::uint32_t>(GrayColor(static_cast<TColor>(color))) & 0xFF;
        pixel = gray << 16 | gray << 8 | gray;
    }
    SetDIBits(screen.get(), handle, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
}
