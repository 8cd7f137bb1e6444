// File-name masks as the user types them in filters and selection patterns.
//
// "*" matches any run of characters, "?" any one character, "[set]" one character of the set,
// written as single characters and ranges ("[a-z0-9_]"); "[!set]" one character not in it.
// Letters compare without case in the ANSI code page. As in the shell, a mask that ends in
// ".*" also matches names without that dot: "*.*" matches "README". A "[" with no closing
// "]" is an ordinary character, so names holding brackets can still be typed.
#pragma once

#include "framework/Types.h"

#include <bitset>
#include <vector>

class TMask
{
  public:
    explicit TMask(const AnsiString &Mask);
    bool Matches(const AnsiString &FileName) const;

  private:
    enum class Kind
    {
        Literal,
        AnyChar,
        AnyRun,
        Set
    };
    struct Token
    {
        Kind kind;
        std::bitset<256> chars; // Literal: the character in both cases; Set: the members
    };
    static std::vector<Token> Compile(const AnsiString &Mask);
    static bool MatchTokens(const std::vector<Token> &Tokens, const AnsiString &FileName);

    std::vector<Token> FTokens;
    // For a mask ending in ".*": the mask without it, tried as well.
    std::vector<Token> FWithoutDotStar;
    bool FHasDotStar = false;
};

bool MatchesMask(const AnsiString &FileName, const AnsiString &Mask);
