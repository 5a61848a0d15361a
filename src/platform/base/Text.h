#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// Helpers over UTF-8 texts that count, index and cut in UTF-16 code units ("units"), as the
// phone platform's strings do: a character outside the BMP counts 2. Invalid UTF-8 reads as
// U+FFFD. Nothing here throws; indexes past the end are clamped.
//
// Surrogate pairs are never split. When a cut falls between the two units of a pair, the
// boundary moves so that the whole character is left out: a start moves forward past it, an
// end moves back before it.
class Text {
public:
    static std::u16string toUtf16(std::string_view text);
    static std::string fromUtf16(std::u16string_view units);

    static size_t length(std::string_view text);
    // Units [location, location + length), clamped to the text.
    static std::string substring(std::string_view text, size_t location, size_t length);
    // Units from index to the end.
    static std::string substringFrom(std::string_view text, size_t index);
    // Units before index; the same as cut.
    static std::string substringTo(std::string_view text, size_t index);
    // The first n units; n - 1 when unit n - 1 starts a surrogate pair.
    static std::string cut(std::string_view text, size_t n);
    // Unit index of the first needle at or after fromUnit; an empty needle is never found.
    static std::optional<size_t> find(std::string_view text, std::string_view needle, size_t fromUnit = 0);

    // Strips Unicode white space (category Zs) and line breaks from both ends.
    static std::string trim(std::string_view text);

    // Leading white space, an optional sign and the leading decimal digits; 0 when there are
    // none; out-of-range values clamp to the type's limits.
    static int32_t intValue(std::string_view text);
    static int64_t longLongValue(std::string_view text);
    // The leading decimal number (with fraction and exponent), read without the C locale's
    // help; 0 when the text does not start with one.
    static double doubleValue(std::string_view text);
    // True when, after white space, a sign and zeros, the text starts with Y, y, T, t or 1-9.
    static bool boolValue(std::string_view text);

    // The value of a hexadecimal digit (either case), or -1.
    static int hexDigitValue(char c);
    // Every byte except ASCII letters, digits and "-_.~" becomes "%XX" (upper-case hex).
    static std::string percentEncode(std::string_view text);
    // Decodes "%XX" escapes ("+" stays "+"); nullopt for a broken escape or a result that is
    // not valid UTF-8.
    static std::optional<std::string> percentDecode(std::string_view text);
    // Decodes every well-formed "%XX" escape into its byte and leaves a "%" without two hex
    // digits as it stands; the result's bytes are not checked.
    static std::string replacePercentEscapes(std::string_view text);
    // Whether the bytes are well-formed UTF-8.
    static bool isValidUtf8(std::string_view bytes);

    // An empty `from` leaves the text unchanged.
    static std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
    // "" gives {""}; "a,,b" at "," gives {"a", "", "b"}; an empty separator gives {text}.
    static std::vector<std::string> split(std::string_view text, std::string_view separator);
    // Like the platform, an empty prefix or suffix does not match.
    static bool hasPrefix(std::string_view text, std::string_view prefix);
    static bool hasSuffix(std::string_view text, std::string_view suffix);
    // Lower-cases ASCII letters only.
    static std::string lowercase(std::string_view text);

    static std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
};

}
