#include "framework/Masks.h"

#include <windows.h>

namespace
{

// Upper and lower case of every ANSI character, taken once from the system.
struct CaseTable
{
    unsigned char upper[256];
    unsigned char lower[256];
    CaseTable()
    {
        for (int i = 0; i < 256; ++i)
            upper[i] = lower[i] = static_cast<unsigned char>(i);
        // Character 0 would end the conversion early; it is its own case anyway.
        CharUpperBuffA(reinterpret_cast<char *>(upper + 1), 255);
        CharLowerBuffA(reinterpret_cast<char *>(lower + 1), 255);
    }
};

const CaseTable &Cases()
{
    static const CaseTable table;
    return table;
}

void AddBothCases(std::bitset<256> &Set, unsigned char c)
{
    Set.set(c);
    Set.set(Cases().upper[c]);
    Set.set(Cases().lower[c]);
}

} // namespace

std::vector<TMask::Token> TMask::Compile(const AnsiString &Mask)
{
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < Mask.size())
    {
        unsigned char c = static_cast<unsigned char>(Mask[i]);
        Token t{Kind::Literal, {}};
        if (c == '*')
        {
            // Runs of stars are one star: keeps the matcher's backtracking short.
            if (tokens.empty() || tokens.back().kind != Kind::AnyRun)
                tokens.push_back({Kind::AnyRun, {}});
            ++i;
            continue;
        }
        if (c == '?')
        {
            t.kind = Kind::AnyChar;
            ++i;
        }
        else if (c == '[')
        {
            size_t j = i + 1;
            bool negate = j < Mask.size() && Mask[j] == '!';
            if (negate)
                ++j;
            // A "]" right after the opening is a member, not the end.
            size_t close = Mask.find(']', j < Mask.size() ? j + 1 : j);
            if (close == AnsiString::npos)
            {
                AddBothCases(t.chars, c);
                ++i;
            }
            else
            {
                t.kind = Kind::Set;
                for (size_t k = j; k < close; ++k)
                {
                    unsigned char first = static_cast<unsigned char>(Mask[k]);
                    if (k + 2 < close && Mask[k + 1] == '-')
                    {
                        unsigned char last = static_cast<unsigned char>(Mask[k + 2]);
                        for (unsigned m = first; m <= last; ++m)
                            AddBothCases(t.chars, static_cast<unsigned char>(m));
                        k += 2;
                    }
                    else
                    {
                        AddBothCases(t.chars, first);
                    }
                }
                if (negate)
                    t.chars.flip();
                i = close + 1;
            }
        }
        else
        {
            AddBothCases(t.chars, c);
            ++i;
        }
        tokens.push_back(t);
    }
    return tokens;
}

TMask::TMask(const AnsiString &Mask) : FTokens(Compile(Mask))
{
    if (Mask.size() >= 2 && Mask.compare(Mask.size() - 2, 2, ".*") == 0)
    {
        FHasDotStar = true;
        FWithoutDotStar = Compile(Mask.substr(0, Mask.size() - 2));
    }
}

bool TMask::MatchTokens(const std::vector<Token> &Tokens, const AnsiString &FileName)
{
    // The tokens after the last star match the name's last characters one for one. They are
    // tried first, so that a mask such as "*.txt" turns most other names down at once; without
    // a star they are the whole mask and decide alone.
    size_t tail = Tokens.size(), end = FileName.size();
    while (tail > 0 && Tokens[tail - 1].kind != Kind::AnyRun)
    {
        const Token &token = Tokens[tail - 1];
        if (end == 0 || (token.kind != Kind::AnyChar &&
                         !token.chars[static_cast<unsigned char>(FileName[end - 1])]))
            return false;
        --tail;
        --end;
    }
    if (tail == 0)
        return end == 0;

    // Greedy matching that remembers the last star: on a mismatch the star takes one more
    // character. Each token matches one character, so this is complete and needs no recursion.
    size_t t = 0, n = 0;
    size_t starToken = AnsiString::npos, starName = 0;
    while (n < FileName.size())
    {
        unsigned char c = static_cast<unsigned char>(FileName[n]);
        if (t < Tokens.size() && Tokens[t].kind == Kind::AnyRun)
        {
            starToken = t++;
            starName = n;
            continue;
        }
        if (t < Tokens.size() && (Tokens[t].kind == Kind::AnyChar || Tokens[t].chars[c]))
        {
            ++t;
            ++n;
            continue;
        }
        if (starToken == AnsiString::npos)
            return false;
        t = starToken + 1;
        n = ++starName;
    }
    while (t < Tokens.size() && Tokens[t].kind == Kind::AnyRun)
        ++t;
    return t == Tokens.size();
}

bool TMask::Matches(const AnsiString &FileName) const
{
    return MatchTokens(FTokens, FileName) ||
           (FHasDotStar && MatchTokens(FWithoutDotStar, FileName));
}

bool MatchesMask(const AnsiString &FileName, const AnsiString &Mask)
{
    return TMask(Mask).Matches(FileName);
}
