#include "app/rules/Statustexts.h"

#include "framework/SysUtils.h"
#include "resources/resource.h"

#include <cstdint>
#include <iterator>

AnsiString SizeText(uint64_t Bytes)
{
    // Beyond 2^63 the signed formatter would show a negative count; no drive is that large, but
    // a damaged archive entry may claim it.
    if (Bytes > static_cast<uint64_t>(INT64_MAX))
        return FloatToStrF(static_cast<double>(Bytes), ffNumber, 12, 0);
    return FormatNumber(static_cast<int64_t>(Bytes));
}

AnsiString DriveTypeName(UINT DriveType)
{
    static const char *const names[] = {
        "Unknown", "", "Floppy Disk", "Local Disk", "Network", "Compact Disc", "Ram Disk"};
    return DriveType < std::size(names) ? names[DriveType] : names[0];
}

AnsiString DriveRowText(UINT DriveType, const AnsiString &Label, char Letter)
{
    return Format(" %s  |  %s (%c:)  ", DriveTypeName(DriveType).c_str(), Label.c_str(), Letter);
}

AnsiString FileLineText(const AnsiString &Size, const AnsiString &Date, const AnsiString &Time,
                        const AnsiString &Attributes)
{
    return Format(" %s  |  %s, %s  |  %s  ", Size.c_str(), Date.c_str(), Time.c_str(),
                  Attributes.c_str());
}

AnsiString DescriptionHint(bool Folder, const AnsiString &Size, const AnsiString &Date,
                           const AnsiString &Time, const AnsiString &Attributes)
{
    if (Folder)
        return Format("%s, %s\n%s", Date.c_str(), Time.c_str(), Attributes.c_str());
    return Format("%s bytes\n%s, %s   %s", Size.c_str(), Date.c_str(), Time.c_str(),
                  Attributes.c_str());
}

AnsiString SelectionText(int Count, uint64_t Bytes)
{
    return Format(LoadStr(IDS_SELECTED_ITEMS).c_str(), Count, SizeText(Bytes).c_str());
}

namespace
{

// A x B / C, truncated, for A <= C and B < C (so the result is below B): long multiplication
// bit by bit, keeping the running remainder below C.
uint64_t MulDivBelow(uint64_t A, uint64_t B, uint64_t C)
{
    uint64_t quotient = 0;
    uint64_t remainder = 0;
    for (int bit = 63; bit >= 0; --bit)
    {
        // (quotient, remainder) of 2 x the partial product, then plus A when B has this bit.
        quotient <<= 1;
        if (remainder >= C - remainder)
        {
            remainder -= C - remainder;
            quotient += 1;
        }
        else
            remainder += remainder;
        if ((B >> bit) & 1)
        {
            if (remainder >= C - A)
            {
                remainder -= C - A;
                quotient += 1;
            }
            else
                remainder += A;
        }
    }
    return quotient;
}

} // namespace

uint64_t DiskGaugeProgress(uint64_t Total, uint64_t Free, uint64_t Max)
{
    if (Total == 0)
        return 0;
    const uint64_t used = Free < Total ? Total - Free : 0;
    // used x Max / Total without overflow: Max = q x Total + r, and used <= Total keeps
    // used x q within Max.
    const uint64_t q = Max / Total;
    const uint64_t r = Max % Total;
    return used * q + MulDivBelow(used, r, Total);
}

TDiskTexts DiskTexts(uint64_t Total, uint64_t Free)
{
    int shift = 10;
    const char *unit = "K";
    if (Total > 0x40000000ull)
    {
        shift = 30;
        unit = "G";
    }
    else if (Total > 0xA00000ull)
    {
        shift = 20;
        unit = "M";
    }
    const AnsiString free = SizeText(Free >> shift);
    const AnsiString total = SizeText(Total >> shift);
    const AnsiString freeWord = LoadStr(IDS_FREE);
    const AnsiString totalWord = LoadStr(IDS_TOTAL);
    TDiskTexts texts;
    texts.Short = Format("%s %s %s", free.c_str(), unit, freeWord.c_str());
    texts.Medium = Format("%s %s %s (%s %s %s)", free.c_str(), unit, freeWord.c_str(),
                          totalWord.c_str(), total.c_str(), unit);
    texts.Long = Format("%s bytes %s (%s %s bytes)", SizeText(Free).c_str(), freeWord.c_str(),
                        totalWord.c_str(), SizeText(Total).c_str());
    return texts;
}

int ChooseDiskText(int ShortWidth, int MediumWidth, int LongWidth, int Room)
{
    if (LongWidth < Room)
        return 2;
    if (MediumWidth < Room)
        return 1;
    if (ShortWidth < Room)
        return 0;
    return -1;
}
