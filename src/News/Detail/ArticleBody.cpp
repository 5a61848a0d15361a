#include "News/Detail/ArticleBody.h"

#include "Model/Util/NSStringCut.h"
#include "platform/base/Text.h"

#include <algorithm>

namespace ArticleBody {

std::vector<std::string> chunks(std::string_view text)
{
    return base::Text::split(text, "[QOIMG]");
}

bool isBlank(std::string_view chunk)
{
    return chunk.find_first_not_of(' ') == std::string_view::npos;
}

Chunk prepare(std::string_view chunk)
{
    if (isBlank(chunk))
        return {};
    const std::string trimmed = base::Text::trim(base::Text::replaceAll(chunk, "\n\r\n", "\r"));
    if (trimmed.empty())
        return { .kind = Chunk::Kind::Gap };
    NSStringCut cut;
    return { .kind = Chunk::Kind::Block, .pieces = cut.String_totalNum(trimmed, kPieceLength) };
}

namespace {

// The stretch a cut looks at first, and how far from its end a piece must stand to be kept: the
// characters past it cannot change where a piece that ends before it is cut.
constexpr size_t kStretchUnits = 3 * kPieceLength;
constexpr size_t kMarginUnits = 64;

// The bytes of the character that starts at `at` (one for a byte that starts none).
size_t characterBytes(std::string_view text, size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t bytes = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
    return std::min(bytes, text.size() - at);
}

bool isSpace(std::string_view character)
{
    return base::Text::trim(character).empty();
}

// What Text::trim keeps of `text`, found from its ends: a long text is not read through.
std::string_view trimmedEnds(std::string_view text)
{
    size_t first = 0;
    while (first < text.size()) {
        const size_t bytes = characterBytes(text, first);
        if (!isSpace(text.substr(first, bytes)))
            break;
        first += bytes;
    }
    size_t last = text.size();
    while (last > first) {
        size_t start = last - 1;
        while (start > first && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        if (!isSpace(text.substr(start, last - start)))
            break;
        last = start;
    }
    return text.substr(first, last - first);
}

}

PieceCutter::PieceCutter(std::string_view chunk)
{
    if (isBlank(chunk))
        return;
    // As prepare does, reading the chunk through only where it must.
    if (chunk.find("\n\r\n") != std::string_view::npos)
        m_text = trimmedEnds(base::Text::replaceAll(chunk, "\n\r\n", "\r"));
    else
        m_text = trimmedEnds(chunk);
    m_kind = m_text.empty() ? Chunk::Kind::Gap : Chunk::Kind::Block;
}

std::optional<std::string> PieceCutter::next()
{
    if (m_kind != Chunk::Kind::Block)
        return std::nullopt;
    if (m_ready.empty() && m_offset < m_text.size())
        cutMore();
    if (m_ready.empty())
        return std::nullopt;
    std::string piece = std::move(m_ready.front());
    m_ready.pop_front();
    return piece;
}

void PieceCutter::cutMore()
{
    // A stretch starts where a piece ended, so its cuts go as they do in the whole text; only
    // those near its end could differ, so they are cut again with the next stretch.
    for (size_t units = kStretchUnits;; units *= 2) {
        size_t end = std::min(m_text.size(), m_offset + units * 3); // at most 3 bytes a unit
        while (end < m_text.size() && (static_cast<unsigned char>(m_text[end]) & 0xC0) == 0x80)
            --end; // not inside a character
        const std::string_view stretch = std::string_view(m_text).substr(m_offset, end - m_offset);
        NSStringCut cut;
        const auto& pieces = cut.String_totalNum(stretch, kPieceLength);
        if (end == m_text.size()) {
            m_ready.insert(m_ready.end(), pieces.begin(), pieces.end());
            m_offset = end;
            return;
        }
        const size_t length = base::Text::length(stretch);
        size_t at = 0;
        size_t bytes = 0;
        for (const auto& piece : pieces) {
            const size_t pieceUnits = base::Text::length(piece);
            if (at + std::max<size_t>(pieceUnits, kPieceLength) + kMarginUnits > length)
                break;
            m_ready.push_back(piece);
            at += pieceUnits;
            bytes += piece.size();
        }
        if (!m_ready.empty()) {
            m_offset += bytes;
            return;
        }
    }
}

double pictureHeight(ui::Size image)
{
    if (image.width <= 0 || image.height <= 0)
        return kPlaceholderHeight;
    return static_cast<float>(kColumnWidth * image.height / image.width);
}

Column stack(const std::vector<Element>& elements)
{
    Column column;
    double y = kTop;
    for (const Element& element : elements) {
        column.tops.push_back(y);
        switch (element.kind) {
        case Element::Kind::None:
            break;
        case Element::Kind::Gap:
            y += kGap;
            break;
        case Element::Kind::Block:
            y += element.height + kGap;
            break;
        case Element::Kind::Picture:
            y = static_cast<float>(y + element.height + kGap);
            break;
        }
    }
    column.height = y;
    return column;
}

}
