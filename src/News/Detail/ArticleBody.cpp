#include "News/Detail/ArticleBody.h"

#include "Model/Util/NSStringCut.h"
#include "platform/base/Text.h"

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
