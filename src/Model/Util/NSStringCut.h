#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splits a long article text into pieces of at most n units (UTF-16 code units) each, cutting
// just before a line break where there is one, so that the article screen can show one text
// view per piece. Every unit of the text lands in exactly one piece, in order; only a single
// character longer than n makes a longer piece.
class NSStringCut {
public:
    // The pieces of the text; resultArray is made anew. A limit below 1 gives the text whole.
    const std::vector<std::string>& String_totalNum(std::string_view text, int n);
    // Appends the pieces of the text to resultArray. While the rest is longer than n, the piece
    // ends before the last "\n" or "\r" at an index from n down to 1 (the next piece starts with
    // that break), or else at n. No cut falls inside a user-perceived character (a letter and its
    // accents, an emoji sequence, a flag, "\r\n"): it moves back to where that character starts,
    // and a character that alone exceeds n forms its own piece.
    void cutString_totalNumber(std::string_view text, int n);

    std::vector<std::string> resultArray;
};
