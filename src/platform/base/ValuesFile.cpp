#include "platform/base/ValuesFile.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/Json.h"

namespace base {

namespace {

// The file read a buffer at a time, with its place in it.
class Input {
public:
    explicit Input(std::FILE* file)
        : m_file(file)
        , m_buffer(64 * 1024)
    {
    }

    // The bytes buffered from the current place on; empty only at the end of the file.
    std::string_view buffered()
    {
        if (m_at == m_end)
            fill();
        return { m_buffer.data() + m_at, m_end - m_at };
    }
    void advance(size_t count) { m_at += count; }

    // The next byte, or -1 at the end of the file (or on a failed read).
    int peek()
    {
        auto bytes = buffered();
        return bytes.empty() ? -1 : static_cast<unsigned char>(bytes[0]);
    }
    int get()
    {
        int c = peek();
        if (c >= 0)
            ++m_at;
        return c;
    }
    void skipSpace()
    {
        for (int c = peek(); c == ' ' || c == '\n' || c == '\r' || c == '\t'; c = peek())
            ++m_at;
    }

    long offset() const { return m_base + long(m_at); }
    bool seek(long offset)
    {
        if (std::fseek(m_file, offset, SEEK_SET) != 0)
            return false;
        m_base = offset;
        m_at = m_end = 0;
        return true;
    }

private:
    void fill()
    {
        m_base += long(m_end);
        m_at = 0;
        m_end = std::fread(m_buffer.data(), 1, m_buffer.size(), m_file);
    }

    std::FILE* m_file;
    std::vector<char> m_buffer;
    long m_base { 0 }; // the file offset of the buffer's first byte
    size_t m_at { 0 };
    size_t m_end { 0 };
};

// The rest of a string whose opening quote was read, up to and with its closing quote, appended
// to `text`. False when the file ends first.
bool captureString(Input& in, std::string& text)
{
    while (true) {
        auto bytes = in.buffered();
        if (bytes.empty())
            return false;
        size_t stop = bytes.find_first_of("\"\\");
        if (stop == std::string_view::npos) {
            text.append(bytes);
            in.advance(bytes.size());
            continue;
        }
        text.append(bytes.substr(0, stop + 1));
        in.advance(stop + 1);
        if (bytes[stop] == '"')
            return true;
        int escaped = in.get();
        if (escaped < 0)
            return false;
        text += char(escaped);
    }
}

// The text of the value at the current place: a string, an array or object (told apart by their
// brackets outside strings, nested at most `maxDepth` deep) or a bare word or number. False when
// the file ends inside it or it nests too deep; whether the text is sound JSON the parser says.
bool captureValue(Input& in, std::string& text, int maxDepth)
{
    int depth = 0;
    while (true) {
        const int c = in.peek();
        if (c < 0)
            return false;
        if (c == '"') {
            in.advance(1);
            text += '"';
            if (!captureString(in, text))
                return false;
        } else if (c == '[' || c == '{') {
            in.advance(1);
            text += char(c);
            if (++depth > maxDepth)
                return false;
        } else if (c == ']' || c == '}') {
            if (depth == 0)
                return true; // the end of the enclosing object
            in.advance(1);
            text += char(c);
            --depth;
        } else if (depth == 0 && (c == ',' || c == ' ' || c == '\n' || c == '\r' || c == '\t')) {
            return true;
        } else {
            in.advance(1);
            text += char(c);
        }
        if (depth == 0 && (c == '"' || c == ']' || c == '}'))
            return true;
    }
}

// Base64 digits as Value writes data; -1 for any other byte.
constexpr auto kDigit = [] {
    std::array<int8_t, 256> digit {};
    digit.fill(-1);
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        digit[static_cast<unsigned char>(alphabet[i])] = int8_t(i);
    return digit;
}();

// Decodes strict base64 (padded groups of four, as Value writes data) fed in pieces, keeping the
// first `bound` bytes; past them it only checks the digits.
class BoundedBase64 {
public:
    explicit BoundedBase64(size_t bound)
        : m_bound(bound)
    {
    }

    void feed(std::string_view text)
    {
        size_t at = 0;
        // The group a piece before left open, then whole groups while bytes are still kept.
        while (at < text.size() && m_count != 0)
            step(static_cast<unsigned char>(text[at++]));
        if (m_count == 0 && !m_closed && m_bytes.size() < m_bound) {
            const size_t groups = std::min((text.size() - at) / 4, (m_bound - m_bytes.size() + 2) / 3);
            const size_t start = m_bytes.size();
            m_bytes.resize(start + groups * 3);
            uint8_t* out = m_bytes.data() + start;
            size_t done = 0;
            for (; done < groups; ++done) {
                const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + at + done * 4;
                const int a = kDigit[p[0]], b = kDigit[p[1]], c = kDigit[p[2]], d = kDigit[p[3]];
                if ((a | b | c | d) < 0)
                    break;
                const uint32_t n = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6) | uint32_t(d);
                *out++ = uint8_t(n >> 16);
                *out++ = uint8_t(n >> 8);
                *out++ = uint8_t(n);
            }
            m_bytes.resize(std::min(start + done * 3, m_bound));
            at += done * 4;
        }
        // Past the bound, a piece of digits only needs counting.
        if (m_bytes.size() >= m_bound && !m_closed) {
            bool digits = true;
            for (size_t i = at; i < text.size(); ++i)
                digits &= kDigit[static_cast<unsigned char>(text[i])] >= 0;
            if (digits) {
                m_count = (m_count + (text.size() - at)) % 4;
                return;
            }
        }
        for (; at < text.size(); ++at)
            step(static_cast<unsigned char>(text[at]));
    }

    // The bytes kept, when the text fed was sound base64.
    std::optional<Value::Data> finish()
    {
        if (m_bad || m_count != 0)
            return std::nullopt;
        return std::move(m_bytes);
    }

private:
    void step(unsigned char c)
    {
        const int digit = kDigit[c];
        if (m_closed || (digit < 0 && (c != '=' || m_count < 2)) || (digit >= 0 && m_pads > 0)) {
            m_bad = true;
            return;
        }
        m_group = (m_group << 6) | uint32_t(digit < 0 ? 0 : digit);
        m_pads += digit < 0 ? 1 : 0;
        if (++m_count < 4)
            return;
        const uint8_t bytes[3] = { uint8_t(m_group >> 16), uint8_t(m_group >> 8), uint8_t(m_group) };
        for (int i = 0; i < 3 - m_pads && m_bytes.size() < m_bound; ++i)
            m_bytes.push_back(bytes[i]);
        m_closed = m_pads > 0;
        m_count = 0;
        m_group = 0;
    }

    size_t m_bound;
    Value::Data m_bytes;
    uint32_t m_group { 0 };
    int m_count { 0 }; // digits of the open group
    int m_pads { 0 };
    bool m_closed { false }; // a padded group ended the data
    bool m_bad { false };
};

// A data value as Value writes it, at the current place, kept up to `bound` bytes. Nothing when
// the value is written any other way or is not sound; the caller then reads it whole.
std::optional<Value::Data> readBoundedData(Input& in, size_t bound)
{
    for (char expected : std::string_view(R"({"$data":")")) {
        if (in.get() != static_cast<unsigned char>(expected))
            return std::nullopt;
    }
    BoundedBase64 decoder(bound);
    while (true) {
        auto bytes = in.buffered();
        if (bytes.empty())
            return std::nullopt;
        const size_t quote = bytes.find('"');
        decoder.feed(bytes.substr(0, quote));
        if (quote != std::string_view::npos) {
            in.advance(quote + 1);
            break;
        }
        in.advance(bytes.size());
    }
    in.skipSpace();
    if (in.get() != '}')
        return std::nullopt;
    return decoder.finish();
}

// The values of the object at the current place, and nothing after it.
bool readObject(Input& in, const ValuesFile::DataBounds& bounds, Value::Dictionary& values)
{
    in.skipSpace();
    if (in.get() != '{')
        return false;
    in.skipSpace();
    if (in.peek() == '}') {
        in.advance(1);
    } else {
        while (true) {
            in.skipSpace();
            std::string keyText = "\"";
            if (in.get() != '"' || !captureString(in, keyText))
                return false;
            auto key = Json::parse(keyText);
            if (!key || !key->is_string())
                return false;
            in.skipSpace();
            if (in.get() != ':')
                return false;
            in.skipSpace();

            Value value;
            auto bound = bounds.find(key->get_ref<const std::string&>());
            const long start = in.offset();
            std::optional<Value::Data> data;
            if (bound != bounds.end() && in.peek() == '{')
                data = readBoundedData(in, bound->second);
            if (data) {
                value = std::move(*data);
            } else {
                if (in.offset() != start && !in.seek(start))
                    return false;
                // The whole file nests at most Json::maxDepth deep, the object one level of it.
                std::string text;
                if (!captureValue(in, text, Json::maxDepth - 1))
                    return false;
                auto json = Json::parse(text);
                if (!json)
                    return false;
                value = Value::fromJson(*json);
                // Data written some other way keeps no more than the bound either.
                if (const auto* whole = value.asData(); whole && bound != bounds.end() && whole->size() > bound->second)
                    value = Value::Data(whole->begin(), whole->begin() + std::ptrdiff_t(bound->second));
            }
            if (value.isNull())
                values.erase(key->get_ref<const std::string&>());
            else
                values.insert_or_assign(key->get<std::string>(), std::move(value));

            in.skipSpace();
            const int next = in.get();
            if (next == '}')
                break;
            if (next != ',')
                return false;
        }
    }
    in.skipSpace();
    return in.peek() < 0;
}

}

ValuesFile::Outcome ValuesFile::read(const std::filesystem::path& file, const DataBounds& bounds, Value::Dictionary& values)
{
    values.clear();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> handle(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!handle)
        return Outcome::Missing;
    Input in(handle.get());
    if (!readObject(in, bounds, values) || std::ferror(handle.get())) {
        values.clear();
        return Outcome::Unreadable;
    }
    return Outcome::Read;
}

}
