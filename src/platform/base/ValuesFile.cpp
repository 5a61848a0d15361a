#include "platform/base/ValuesFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/base/Json.h"

namespace base {

// The file read, open for the data texts left in it.
struct ValuesFile::Source {
    explicit Source(int fd)
        : fd(fd)
    {
    }
    ~Source() { ::close(fd); }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    int fd;
};

namespace {

// A stretch of the file (up to its end by default) read a buffer at a time, with the place in it.
class Input {
public:
    static constexpr int64_t kToTheEnd = std::numeric_limits<int64_t>::max();

    Input(int fd, int64_t begin, int64_t end = kToTheEnd)
        : m_fd(fd)
        , m_buffer(64 * 1024)
        , m_base(begin)
        , m_end(end)
    {
    }

    // The bytes buffered from the current place on; empty only at the end of the stretch (or
    // after a failed read).
    std::string_view buffered()
    {
        if (m_at == m_size)
            fill();
        return { m_buffer.data() + m_at, m_size - m_at };
    }
    void advance(size_t count) { m_at += count; }

    // The next byte, or -1 at the end.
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

    int64_t offset() const { return m_base + int64_t(m_at); }
    void seek(int64_t offset)
    {
        m_base = offset;
        m_at = m_size = 0;
        m_ended = false;
    }
    // A read failed, or the file ended before a stretch of a given end did.
    bool failed() const { return m_failed; }
    // A read found the end of the file (of one read to its end) since the last seek.
    bool ended() const { return m_ended; }

private:
    void fill()
    {
        m_base += int64_t(m_size);
        m_at = m_size = 0;
        const int64_t left = m_end - m_base;
        if (left <= 0 || m_failed)
            return;
        ssize_t count;
        do
            count = ::pread(m_fd, m_buffer.data(), size_t(std::min<int64_t>(left, int64_t(m_buffer.size()))), m_base);
        while (count < 0 && errno == EINTR);
        if (count < 0 || (count == 0 && m_end != kToTheEnd))
            m_failed = true;
        else
            m_size = size_t(count);
        m_ended = count == 0 && m_end == kToTheEnd;
    }

    int m_fd;
    std::vector<char> m_buffer;
    int64_t m_base; // the file offset of the buffer's first byte
    int64_t m_end;
    size_t m_at { 0 };
    size_t m_size { 0 };
    bool m_failed { false };
    bool m_ended { false };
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

// Decodes strict base64 (padded groups of four, as Value writes data) fed a part at a time.
class Base64 {
public:
    // Appends the bytes of `digits` to `out`; false once the text fed is not sound base64.
    bool feed(std::string_view digits, Value::Data& out)
    {
        size_t at = 0;
        // The group a part before left open, then whole groups at once.
        while (at < digits.size() && m_count != 0 && !m_bad)
            step(static_cast<unsigned char>(digits[at++]), out);
        if (m_count == 0 && !m_closed && !m_bad) {
            const size_t groups = (digits.size() - at) / 4;
            const size_t start = out.size();
            out.resize(start + groups * 3);
            uint8_t* bytes = out.data() + start;
            size_t done = 0;
            for (; done < groups; ++done) {
                const auto* p = reinterpret_cast<const unsigned char*>(digits.data()) + at + done * 4;
                const int a = kDigit[p[0]], b = kDigit[p[1]], c = kDigit[p[2]], d = kDigit[p[3]];
                if ((a | b | c | d) < 0)
                    break;
                const uint32_t n = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6) | uint32_t(d);
                *bytes++ = uint8_t(n >> 16);
                *bytes++ = uint8_t(n >> 8);
                *bytes++ = uint8_t(n);
            }
            out.resize(start + done * 3);
            at += done * 4;
        }
        for (; at < digits.size() && !m_bad; ++at)
            step(static_cast<unsigned char>(digits[at]), out);
        return !m_bad;
    }

    // The digits fed since the last whole group.
    size_t open() const { return size_t(m_count); }
    // A padded group ended the data: no digit may follow.
    bool closed() const { return m_closed; }
    // The text fed so far is sound base64 that may end here.
    bool finished() const { return !m_bad && m_count == 0; }

private:
    void step(unsigned char c, Value::Data& out)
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
        out.insert(out.end(), bytes, bytes + 3 - m_pads);
        m_closed = m_pads > 0;
        m_count = 0;
        m_group = 0;
    }

    uint32_t m_group { 0 };
    int m_count { 0 }; // digits of the open group
    int m_pads { 0 };
    bool m_closed { false };
    bool m_bad { false };
};

// The digits of a data text in the file, its escapes read as the characters they stand for.
class Digits {
public:
    Digits(int fd, int64_t begin, int64_t end)
        : m_in(fd, begin, end)
    {
    }

    // The next digits, at most `most` of them, in `chunk`: empty at the end of the text. False
    // for an escape that stands for no ASCII character (none that can be a digit), or when the
    // file cannot be read.
    bool next(size_t most, std::string_view& chunk)
    {
        const auto bytes = m_in.buffered();
        if (bytes.empty()) {
            chunk = {};
            return !m_in.failed();
        }
        if (bytes[0] != '\\') {
            size_t count = std::min(bytes.size(), most);
            if (const void* escape = std::memchr(bytes.data(), '\\', count))
                count = size_t(static_cast<const char*>(escape) - bytes.data());
            chunk = bytes.substr(0, count);
            m_in.advance(count);
            return true;
        }
        m_in.advance(1);
        const int c = m_in.get();
        if (c == 'u') {
            int code = 0;
            for (int i = 0; i < 4; ++i) {
                const int h = m_in.get();
                const int value = h >= '0' && h <= '9' ? h - '0'
                    : h >= 'a' && h <= 'f'             ? h - 'a' + 10
                    : h >= 'A' && h <= 'F'             ? h - 'A' + 10
                                                       : -1;
                if (value < 0)
                    return false;
                code = code * 16 + value;
            }
            if (code >= 0x80)
                return false;
            m_char = char(code);
        } else if (c == '/') {
            m_char = '/';
        } else {
            return false; // a quote, backslash or control character: no digit
        }
        chunk = { &m_char, 1 };
        return true;
    }
    bool atEnd() { return m_in.buffered().empty(); }

private:
    Input m_in;
    char m_char { 0 };
};

// Finds the data value at the current place, {"$data": "<text>"} in any JSON form, and the
// stretch of its text between the quotes, leaving the place after the value. The text is not
// looked at beyond finding its closing quote. Nothing for a value written any other way.
std::optional<std::pair<int64_t, int64_t>> findDataText(Input& in)
{
    if (in.get() != '{')
        return std::nullopt;
    in.skipSpace();
    std::string keyText = "\"";
    if (in.get() != '"' || !captureString(in, keyText))
        return std::nullopt;
    if (keyText != R"("$data")") {
        // The key written with escapes.
        auto key = Json::parse(keyText);
        if (!key || !key->is_string() || key->get_ref<const std::string&>() != "$data")
            return std::nullopt;
    }
    in.skipSpace();
    if (in.get() != ':')
        return std::nullopt;
    in.skipSpace();
    if (in.get() != '"')
        return std::nullopt;
    const int64_t begin = in.offset();
    // The closing quote is the first one after an even run of backslashes (the run may reach
    // back into the parts read before).
    size_t backslashes = 0;
    while (true) {
        const auto bytes = in.buffered();
        if (bytes.empty())
            return std::nullopt;
        const void* quote = std::memchr(bytes.data(), '"', bytes.size());
        const size_t stop = quote ? size_t(static_cast<const char*>(quote) - bytes.data()) : bytes.size();
        size_t run = 0;
        while (run < stop && bytes[stop - 1 - run] == '\\')
            ++run;
        backslashes = run == stop ? backslashes + run : run;
        if (!quote) {
            in.advance(bytes.size());
            continue;
        }
        in.advance(stop + 1);
        if (backslashes % 2 == 0)
            break;
        backslashes = 0;
    }
    const int64_t end = in.offset() - 1;
    in.skipSpace();
    if (in.get() != '}')
        return std::nullopt;
    return std::pair { begin, end - begin };
}

// The values of the object at the current place, and nothing after it.
// `text` makes the data text of a stretch of the file.
bool readObject(Input& in, const ValuesFile::DataBounds& bounds,
    const std::function<ValuesFile::DataText(int64_t offset, int64_t length)>& text, Value::Dictionary& values,
    ValuesFile::DataTexts& texts)
{
    // A byte-order mark may open the file, as the whole text's parse passes one over.
    if (in.buffered().starts_with("\xEF\xBB\xBF"))
        in.advance(3);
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
            const std::string& name = key->get_ref<const std::string&>();
            in.skipSpace();
            if (in.get() != ':')
                return false;
            in.skipSpace();

            auto bound = bounds.find(name);
            const int64_t start = in.offset();
            std::optional<std::pair<int64_t, int64_t>> found;
            if (bound != bounds.end() && in.peek() == '{')
                found = findDataText(in);
            // A key whose value is cut keeps no earlier value either: the last one counts.
            auto fail = [&] {
                values.erase(name);
                texts.erase(name);
                return false;
            };
            if (found) {
                values.erase(name);
                texts.insert_or_assign(name, text(found->first, found->second));
            } else {
                if (in.offset() != start)
                    in.seek(start);
                // The whole file nests at most Json::maxDepth deep, the object one level of it.
                std::string valueText;
                if (!captureValue(in, valueText, Json::maxDepth - 1))
                    return fail();
                auto json = Json::parse(valueText);
                if (!json)
                    return fail();
                Value value = Value::fromJson(*json);
                // Data written some other way keeps no more than the bound either.
                if (const auto* whole = value.asData(); whole && bound != bounds.end() && whole->size() > bound->second)
                    value = Value::Data(whole->begin(), whole->begin() + std::ptrdiff_t(bound->second));
                texts.erase(name);
                if (value.isNull())
                    values.erase(name);
                else
                    values.insert_or_assign(name, std::move(value));
            }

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

std::optional<Value::Data> ValuesFile::DataText::read(size_t bound) const
{
    Digits digits(m_source->fd, m_offset, m_offset + m_length);
    Base64 decoder;
    Value::Data bytes;
    while (bytes.size() < bound) {
        // No more digits than complete the groups still wanted, so that little is read past them.
        const size_t most = (bound - bytes.size() + 2) / 3 * 4 - decoder.open();
        std::string_view chunk;
        if (!digits.next(most, chunk))
            return std::nullopt;
        if (chunk.empty())
            return decoder.finished() ? std::optional(std::move(bytes)) : std::nullopt;
        if (!decoder.feed(chunk, bytes))
            return std::nullopt;
    }
    // Data that ends where the text goes on is not sound.
    if (decoder.closed() && !digits.atEnd())
        return std::nullopt;
    bytes.resize(bound);
    return bytes;
}

bool ValuesFile::DataText::readWhole(const std::function<bool(std::string_view bytes)>& out) const
{
    Digits digits(m_source->fd, m_offset, m_offset + m_length);
    Base64 decoder;
    Value::Data bytes;
    while (true) {
        std::string_view chunk;
        if (!digits.next(std::numeric_limits<size_t>::max(), chunk))
            return false;
        if (chunk.empty())
            return decoder.finished();
        if (!decoder.feed(chunk, bytes))
            return false;
        if (!bytes.empty() && !out({ reinterpret_cast<const char*>(bytes.data()), bytes.size() }))
            return false;
        bytes.clear();
    }
}

bool ValuesFile::DataText::copyText(const std::function<bool(std::string_view text)>& out) const
{
    Input in(m_source->fd, m_offset, m_offset + m_length);
    while (true) {
        const auto bytes = in.buffered();
        if (bytes.empty())
            return !in.failed();
        if (!out(bytes))
            return false;
        in.advance(bytes.size());
    }
}

ValuesFile::Outcome ValuesFile::read(const std::filesystem::path& file, const DataBounds& bounds, Value::Dictionary& values, DataTexts& texts)
{
    values.clear();
    texts.clear();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Outcome::Missing;
    // Closes the file when the read keeps none of its texts.
    const auto source = std::make_shared<const Source>(fd);
    auto text = [&source](int64_t offset, int64_t length) {
        DataText found;
        found.m_source = source;
        found.m_offset = offset;
        found.m_length = length;
        return found;
    };
    Input in(fd, 0);
    const bool whole = readObject(in, bounds, text, values, texts);
    if (!in.failed() && (whole || in.ended()))
        return whole ? Outcome::Read : Outcome::Cut;
    values.clear();
    texts.clear();
    return Outcome::Unreadable;
}

}
