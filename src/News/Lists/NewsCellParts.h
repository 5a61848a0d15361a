#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>
#include <string>

class ColorLabel;

// Small pieces the news rows share: labels and pictures of a fixed look, the read colour of a
// title, and the search display of a title.
namespace NewsCellParts {

inline ui::Color grey(double n, double alpha = 1.0) { return ui::Color::fromRGB255(n, n, n, alpha); }

// A read title is grey 48 at alpha 0.65, an unread one at alpha 1.
inline ui::Color titleColor(bool read) { return grey(48, read ? 0.65 : 1.0); }

std::shared_ptr<ui::Label> label(const ui::Font& font, ui::Color colour, int lines = 1);
std::shared_ptr<ui::ImageView> picture(const std::string& name);
// A picture view loading `url` with the named placeholder.
void loadPicture(const std::shared_ptr<ui::ImageView>& view, const std::string& url, const std::string& placeholder);

// In a search result the keyword label takes the plain title's frame and shows the title with the
// query's characters highlighted; otherwise the plain title shows.
void showTitle(ui::Label& title, ColorLabel& keywordTitle, const std::string& text, bool fromSearch, const std::string& query);

}
