/*
 * Decodes, measures, cuts, searches, parses and escapes UTF-8 text. Work on characters goes
 * through one decoder, `decodeNext`, which turns malformed bytes into U+FFFD instead of failing.
 * Functions that cut or search by unit widen the text to UTF-16, work there, and in the case of a
 * cut narrow the result back; trimming, splitting, replacing and escaping stay on the original
 * bytes. The number readers share one white-space skipper and then look at ASCII alone. The sole
 * state kept between calls is a "C" locale, made the first time a decimal number is read.
 */
#include "platform/base/Text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace base {

namespace {

// Stands for both a malformed sequence and a genuine U+FFFD in the text, so a caller that must
// tell them apart has to look at the bytes, as `isValidUtf8` does.
constexpr char32_t kReplacement = 0xFFFD;

// Reads one code point at `pos` and moves past it. A malformed sequence reads as U+FFFD and
// consumes its longest valid-looking start (at least one byte), so the next lead byte is kept.
char32_t decodeNext(std::string_view text, size_t& pos)
{
    // `pos` must be below `text.size()`, as there is no check here; the callers' loops see to it.
    // The cast to unsigned matters because a plain char of 0x80 and up may be negative and would
    // pass for ASCII.
    auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int need = 0;
    // The range allowed for the second byte, narrowed below for four lead bytes. After E0 or F0 a
    // smaller second byte would spell a character that fits a shorter form, so those overlong
    // spellings are refused.
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    char32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0)
            lo = 0xA0;
        else if (b0 == 0xED)
            hi = 0x9F; // no encoded surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0)
            lo = 0x90;
        else if (b0 == 0xF4)
            hi = 0x8F; // nothing above U+10FFFF
    } else {
        // A stray continuation byte, C0, C1, or F5 and above: none of them can start a character,
        // so the one byte is consumed by itself.
        ++pos;
        return kReplacement;
    }
    size_t i = pos + 1;
    for (int k = 0; k < need; ++k, ++i) {
        if (i >= text.size()) {
            pos = i;
            return kReplacement;
        }
        auto b = static_cast<unsigned char>(text[i]);
        unsigned char low = k == 0 ? lo : 0x80;
        unsigned char high = k == 0 ? hi : 0xBF;
        if (b < low || b > high) {
            // The offending byte is left unread, as it may start the next character: E2 82 41
            // gives U+FFFD for the first two bytes, then "A". With ED A0 80 the second byte
            // already fails, so the three bytes give three U+FFFD.
            pos = i;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC,
        // the euro sign.
        cp = (cp << 6) | (b & 0x3F);
    }
    pos = i;
    return cp;
}

// Writes the shortest form, one to four bytes; U+1F600 becomes F0 9F 98 80. It does not check
// `cp`: `fromUtf16` has to replace lone surrogates before calling, or they would be written as
// malformed UTF-8.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Zero-width characters such as U+200B are not in the list, and neither is U+FFFD, so skipping and
// trimming stop at malformed bytes.
bool isSpaceOrNewline(char32_t cp)
{
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680
        || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F
        || cp == 0x205F || cp == 0x3000;
}

// Byte index of the first character that is not white space.
size_t skipSpace(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size()) {
        size_t next = pos;
        if (!isSpaceOrNewline(decodeNext(text, next)))
            break;
        pos = next;
    }
    return pos;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Stops at the first character that is not a digit, so "12px" gives 12. Only one sign is taken:
// "--5" gives 0.
template<typename Int>
Int leadingInteger(std::string_view text)
{
    size_t pos = skipSpace(text);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // Accumulate toward the sign so that the minimum is reachable without overflow.
    Int value = 0;
    constexpr Int max = std::numeric_limits<Int>::max();
    constexpr Int min = std::numeric_limits<Int>::min();
    for (; pos < text.size() && isDigit(text[pos]); ++pos) {
        Int digit = text[pos] - '0';
        if (negative) {
            // Tests before multiplying, since signed overflow is undefined. For 32 bits and a
            // value of -214748364, digit 8 passes and lands exactly on the minimum, while digit 9
            // makes the bound -214748363 and returns the minimum early.
            if (value < (min + digit) / 10)
                return min;
            value = value * 10 - digit;
        } else {
            if (value > (max - digit) / 10)
                return max;
            value = value * 10 + digit;
        }
    }
    return value;
}

bool isValidUtf8(std::string_view bytes)
{
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t start = pos;
        if (decodeNext(bytes, pos) == kReplacement) {
            // A literal U+FFFD (EF BF BD) is valid; a malformed sequence is not.
            if (pos - start != 3 || bytes.substr(start, 3) != "\xEF\xBF\xBD")
                return false;
        }
    }
    return true;
}

}

std::u16string Text::toUtf16(std::string_view text)
{
    std::u16string out;
    // A character never has more units than bytes (one for one at most, two for four), so this
    // reservation suffices for the whole result.
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = decodeNext(text, pos);
        if (cp >= 0x10000) {
            // The 20 bits left after the subtraction are split in two halves: U+1F600 leaves
            // 0xF600, giving D83D and DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

// Text that came through `toUtf16` returns unchanged if it was valid; malformed bytes come back as
// EF BF BD, so the round trip can change the byte count.
std::string Text::fromUtf16(std::u16string_view units)
{
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t u = units[i];
        if (isHighSurrogate(u) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            char32_t cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
            appendUtf8(out, cp);
            ++i;
        } else if (isHighSurrogate(u) || isLowSurrogate(u)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

// Counts what `toUtf16` would produce without building it; the two must agree, because callers may
// use this count as an index.
size_t Text::length(std::string_view text)
{
    size_t units = 0;
    size_t pos = 0;
    while (pos < text.size())
        units += decodeNext(text, pos) >= 0x10000 ? 2 : 1;
    return units;
}

std::string Text::substring(std::string_view text, size_t location, size_t length)
{
    // In valid UTF-8 a unit comes from one to three bytes (four for the two of a pair), so the
    // units up to the end asked for, and the one after it, lie within three bytes a unit and one
    // more character: the rest of a long text is not read.
    const size_t last = length > SIZE_MAX - location ? SIZE_MAX : location + length;
    // The first test keeps the multiplication from overflowing, which matters for `substringFrom`,
    // whose length is the largest size_t. Asking for units 0 to 10 sets the limit at 37 bytes, and
    // a shorter text is simply read whole.
    if (last < (SIZE_MAX - 8) / 3 && 3 * (last + 1) + 4 < text.size()) {
        size_t bytes = 3 * (last + 1) + 4;
        // `text[bytes]` is the first byte left out. Stepping back while it is a continuation byte
        // makes the prefix end between two characters. If the prefix is still malformed, the whole
        // text is decoded instead.
        while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
            --bytes;
        if (isValidUtf8(text.substr(0, bytes)))
            text = text.substr(0, bytes);
    }
    std::u16string units = toUtf16(text);
    size_t n = units.size();
    size_t start = std::min(location, n);
    // Compares with what remains rather than adding first, so a huge length cannot wrap around.
    size_t end = length > n - start ? n : start + length;
    // For "a", U+1F600, "b" the units are a, D83D, DE00, b. A start of 2 falls inside the pair and
    // moves to 3; an end of 2 moves back to 1. The end was fixed before the start moved, so a
    // range within the pair can cross over, and the test below returns it as empty.
    if (start > 0 && start < n && isHighSurrogate(units[start - 1]) && isLowSurrogate(units[start]))
        ++start;
    if (end > 0 && end < n && isHighSurrogate(units[end - 1]) && isLowSurrogate(units[end]))
        --end;
    if (end <= start)
        return {};
    return fromUtf16(std::u16string_view(units).substr(start, end - start));
}

std::string Text::substringFrom(std::string_view text, size_t index)
{
    return substring(text, index, std::numeric_limits<size_t>::max());
}

std::string Text::substringTo(std::string_view text, size_t index)
{
    return substring(text, 0, index);
}

std::string Text::cut(std::string_view text, size_t n)
{
    return substring(text, 0, n);
}

std::optional<size_t> Text::find(std::string_view text, std::string_view needle, size_t fromUnit)
{
    if (needle.empty())
        return std::nullopt;
    // Both sides pass through the same decoder, so the result is an index in units, and a U+FFFD
    // in the needle also matches malformed bytes in the text.
    std::u16string units = toUtf16(text);
    if (fromUnit >= units.size())
        return std::nullopt;
    size_t at = units.find(toUtf16(needle), fromUnit);
    if (at == std::u16string::npos)
        return std::nullopt;
    return at;
}

std::string Text::trim(std::string_view text)
{
    // These starting values are crossed on purpose: if no visible character turns up, `first`
    // stays at or above `last` and the result is empty. For " a b " they end as 1 and 4, keeping
    // the inner space. The cut is made on the original bytes, so malformed ones inside survive.
    size_t first = text.size();
    size_t last = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t start = pos;
        if (!isSpaceOrNewline(decodeNext(text, pos))) {
            first = std::min(first, start);
            last = pos;
        }
    }
    if (first >= last)
        return {};
    return std::string(text.substr(first, last - first));
}

int32_t Text::intValue(std::string_view text)
{
    return leadingInteger<int32_t>(text);
}

int64_t Text::longLongValue(std::string_view text)
{
    return leadingInteger<int64_t>(text);
}

double Text::doubleValue(std::string_view text)
{
    size_t pos = skipSpace(text);
    size_t begin = pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    // Counted on both sides of the point, so ".5" and "5." are numbers while "." and "-" are not.
    size_t digits = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos)
        ++digits;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        for (; pos < text.size() && isDigit(text[pos]); ++pos)
            ++digits;
    }
    if (digits == 0)
        return 0.0;
    // An exponent counts only when it has digits: "2e" reads as 2.
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        size_t e = pos + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            ++e;
        if (e < text.size() && isDigit(text[e])) {
            while (e < text.size() && isDigit(text[e]))
                ++e;
            pos = e;
        }
    }
    // The number is plain decimal by now, so strtod in the "C" locale reads exactly it
    // (and gives ±HUGE_VAL or 0 when it is out of range).
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    // Copying just the scanned part gives strtod its terminating null and hides what it would
    // otherwise accept: "0x10" reads as 0 and "inf" never gets here.
    std::string number(text.substr(begin, pos - begin));
    return strtod_l(number.c_str(), nullptr, cLocale);
}

bool Text::boolValue(std::string_view text)
{
    size_t pos = skipSpace(text);
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    // Zeros are skipped to find a later digit: "007" is true, "0" runs out and is false, and "0.5"
    // is false because the point follows.
    while (pos < text.size() && text[pos] == '0')
        ++pos;
    if (pos >= text.size())
        return false;
    char c = text[pos];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::string Text::percentEncode(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char c : text) {
        // Unsigned, so that the shift below gives an index from 0 to 15 for bytes of 0x80 and up.
        // Non-ASCII characters are escaped byte by byte: C3 A9 becomes "%C3%A9".
        auto b = static_cast<unsigned char>(c);
        bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')
            || b == '-' || b == '_' || b == '.' || b == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

int Text::hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

namespace {

// Decodes the escapes of `text`; a broken escape ends the decoding with nullopt when `strict`,
// and stays as it stands otherwise.
std::optional<std::string> decodePercentEscapes(std::string_view text, bool strict)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // `lo` ends up non-negative only for a "%" followed by two hex digits; ordinary characters
        // and broken or cut-off escapes both take the branch below.
        int hi = text[i] == '%' && i + 2 < text.size() ? Text::hexDigitValue(text[i + 1]) : -1;
        int lo = hi >= 0 ? Text::hexDigitValue(text[i + 2]) : -1;
        if (lo < 0) {
            if (text[i] == '%' && strict)
                return std::nullopt;
            out += text[i];
            continue;
        }
        // Output is not scanned again, so "%2541" becomes "%41" and not "A".
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

}

std::optional<std::string> Text::percentDecode(std::string_view text)
{
    auto out = decodePercentEscapes(text, true);
    // Checked after decoding, since one character may be spread over several escapes.
    if (!out || !isValidUtf8(*out))
        return std::nullopt;
    return out;
}

std::string Text::replacePercentEscapes(std::string_view text)
{
    // Without `strict` the decoder has no path to nullopt, so the result can be dereferenced
    // unchecked.
    return *decodePercentEscapes(text, false);
}

bool Text::isValidUtf8(std::string_view bytes)
{
    // The qualification is needed: inside the class the plain name means this member, which would
    // call itself without end.
    return ::base::isValidUtf8(bytes);
}

std::string Text::replaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    // An empty needle would match at the same position forever and the loop below would not
    // advance.
    if (from.empty())
        return std::string(text);
    std::string out;
    size_t pos = 0;
    while (true) {
        size_t at = text.find(from, pos);
        if (at == std::string_view::npos)
            break;
        out.append(text.substr(pos, at - pos));
        out.append(to);
        // Moves past the match in the source, so inserted text is never searched: "aaa" with "aa"
        // replaced by "b" gives "ba".
        pos = at + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::vector<std::string> Text::split(std::string_view text, std::string_view separator)
{
    if (separator.empty())
        return { std::string(text) };
    std::vector<std::string> parts;
    size_t pos = 0;
    while (true) {
        size_t at = text.find(separator, pos);
        if (at == std::string_view::npos)
            break;
        parts.emplace_back(text.substr(pos, at - pos));
        pos = at + separator.size();
    }
    // The rest is added even when empty, so a trailing separator yields a last empty part and the
    // result has at least one element.
    parts.emplace_back(text.substr(pos));
    return parts;
}

bool Text::hasPrefix(std::string_view text, std::string_view prefix)
{
    return !prefix.empty() && text.substr(0, prefix.size()) == prefix;
}

bool Text::hasSuffix(std::string_view text, std::string_view suffix)
{
    // The size test must come before the subtraction, which would wrap around for a text shorter
    // than the suffix.
    return !suffix.empty() && text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string Text::lowercase(std::string_view text)
{
    std::string out(text);
    // Bytes of multi-byte characters lie outside A to Z, so UTF-8 stays intact and the length does
    // not change.
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string Text::format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    // The measuring pass uses up its argument list, so it gets a copy and `args` stays fresh for
    // the writing pass.
    va_list copy;
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (size > 0) {
        // vsnprintf's count leaves out the terminating null but its buffer must hold it: "42"
        // needs 3 bytes, and the string is then cut back to 2. A formatting error gives a negative
        // size and so an empty string.
        out.resize(static_cast<size_t>(size) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, args);
        out.resize(static_cast<size_t>(size));
    }
    va_end(args);
    return out;
}

}
