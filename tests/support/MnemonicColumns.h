// Where an owner-drawn menu caption's hot-key underline lands, compared with the letter it
// belongs to, found from what a drawing function puts on a bitmap:
//   the underline is what the caption with its "&" adds to the same caption without it;
//   the letter is what the shown text up to and with the letter adds to the text before it.
// Both are drawn the same way (same rectangle, same state), so only those pixels differ.
#pragma once

#include "framework/Graphics.h"
#include "framework/SysUtils.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace fwtest
{

struct Columns
{
    int Left = -1;
    int Right = -1; // inclusive; -1 when nothing differs
    bool Empty() const { return Left < 0; }
    int Middle() const { return (Left + Right) / 2; }
};

// Draw draws a caption (with its "&") on the whole of a Width x Height canvas.
class MnemonicColumns
{
  public:
    using TDraw = std::function<void(TCanvas *Canvas, const AnsiString &Caption)>;

    MnemonicColumns(TDraw Draw, int Width = 300, int Height = 22)
        : FDraw(std::move(Draw)), FWidth(Width), FHeight(Height)
    {
    }

    // The columns the underline of Caption's "&" letter covers.
    Columns Underline(const AnsiString &Caption) { return Differing(Caption, Plain(Caption)); }

    // The columns the "&" letter's own pixels cover.
    Columns Letter(const AnsiString &Caption)
    {
        const AnsiString plain = Plain(Caption);
        const size_t at = Caption.find('&');
        return Differing(plain.substr(0, at + 1), plain.substr(0, at));
    }

  private:
    static AnsiString Plain(const AnsiString &Caption)
    {
        AnsiString plain = Caption;
        plain.erase(plain.find('&'), 1);
        return plain;
    }
    std::vector<TColor> Pixels(const AnsiString &Caption)
    {
        TBitmap bitmap;
        bitmap.SetSize(FWidth, FHeight);
        FDraw(bitmap.Canvas(), Caption);
        std::vector<TColor> pixels;
        for (int y = 0; y < FHeight; ++y)
            for (int x = 0; x < FWidth; ++x)
                pixels.push_back(bitmap.Canvas()->Pixels(x, y));
        return pixels;
    }
    Columns Differing(const AnsiString &A, const AnsiString &B)
    {
        const std::vector<TColor> a = Pixels(A), b = Pixels(B);
        Columns columns;
        for (int y = 0; y < FHeight; ++y)
            for (int x = 0; x < FWidth; ++x)
                if (a[y * FWidth + x] != b[y * FWidth + x])
                {
                    if (columns.Left < 0 || x < columns.Left)
                        columns.Left = x;
                    columns.Right = std::max(columns.Right, x);
                }
        return columns;
    }

    TDraw FDraw;
    int FWidth;
    int FHeight;
};

} // namespace fwtest
