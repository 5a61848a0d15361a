/*
 * Builds the labels and pictures that news rows share, and switches a row's title between its
 * plain and keyword labels. The caller sets frames, and showTitle relies on the plain title's
 * frame being set already.
 */
#include "News/Lists/NewsCellParts.h"

#include "Views/ColorLabel.h"
#include "platform/gfx/Image.h"
#include "platform/ui/WebImage.h"

namespace NewsCellParts {

std::shared_ptr<ui::Label> label(const ui::Font& font, ui::Color colour, int lines)
{
    auto view = std::make_shared<ui::Label>();
    view->setBackgroundColor(ui::Color::clearColor());
    view->setFont(font);
    view->setTextColor(colour);
    view->setNumberOfLines(lines);
    // Word wrapping is set for any count but one, including 0, which means unlimited lines.
    if (lines != 1)
        view->setLineBreakMode(ui::LineBreakMode::WordWrap);
    return view;
}

std::shared_ptr<ui::ImageView> picture(const std::string& name)
{
    return std::make_shared<ui::ImageView>(ui::Image::named(name));
}

void loadPicture(const std::shared_ptr<ui::ImageView>& view, const std::string& url, const std::string& placeholder)
{
    ui::WebImage::setImageWithURL(view, url, ui::Image::named(placeholder));
}

void showTitle(ui::Label& title, ColorLabel& keywordTitle, const std::string& text, bool fromSearch, const std::string& query)
{
    title.setHidden(fromSearch);
    keywordTitle.setHidden(!fromSearch);
    // The hidden label keeps its old text, which does no harm as each call sets visibility and the
    // shown label's text together.
    if (fromSearch) {
        keywordTitle.setFrame(title.frame());
        keywordTitle.setText(text);
        keywordTitle.setKeyWord(query);
        keywordTitle.showTextAction();
    } else {
        title.setText(text);
    }
}

}
