// Laying out an article's body (its chunks, pieces, styled markup, text views fitted with Pango
// and the column stacked) against bare Pango laying out the same words at the same width.
#include "News/Detail/ArticleBody.h"
#include "News/Detail/ArticleMarkup.h"
#include "News/Detail/DetailTextView.h"
#include "platform/gfx/PangoText.h"
#include "platform/gfx/PangoTextMeasurer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr double kSize = 17;

std::string ideographs(uint32_t& seed, int count)
{
    std::string text;
    for (int c = 0; c < count; ++c) {
        seed = seed * 1103515245 + 12345;
        char32_t code = 0x4E00 + (seed >> 8) % 0x5000;
        text += char(0xE0 | (code >> 12));
        text += char(0x80 | ((code >> 6) & 0x3F));
        text += char(0x80 | (code & 0x3F));
    }
    return text;
}

// About 5,000 characters in paragraphs of 120, with a heading, bold stretches and a link in each
// of six chunks, and five pictures between them.
const std::string& article()
{
    static const std::string text = [] {
        uint32_t seed = 2016;
        std::string body;
        for (int chunk = 0; chunk < 6; ++chunk) {
            if (chunk > 0)
                body += "\n　　[QOIMG]\n";
            body += "　　[h3]" + ideographs(seed, 10) + "[h3]\n";
            for (int paragraph = 0; paragraph < 6; ++paragraph)
                body += "　　" + ideographs(seed, 50) + "[b]" + ideographs(seed, 20) + "[/b]" + ideographs(seed, 55) + "\n";
            body += R"(　　[URL]{"s":"专页","t":"http://x.test/a","m":"web"}[URL])" + ideographs(seed, 40);
        }
        return body;
    }();
    return text;
}

// The words the reader sees, without the markup.
std::string plainWords()
{
    std::string words;
    for (const auto& chunk : ArticleBody::chunks(article()))
        for (const auto& piece : ArticleBody::prepare(chunk).pieces)
            words += ArticleMarkup::style(ArticleMarkup::cleanBoundaries(piece), kSize).text.string() + "\n";
    return words;
}

// What the article screen does to lay out the body, with every picture already in the cache.
double layOutBody(ui::TextMeasurer& measurer)
{
    measurer.clearCache(); // every text measured afresh, as for a new article
    const std::vector<ui::Size> pictures(5, ui::Size { 640, 480 });
    const auto chunks = ArticleBody::chunks(article());
    std::vector<ArticleBody::Element> elements;
    for (size_t i = 0; i < chunks.size(); ++i) {
        auto chunk = ArticleBody::prepare(chunks[i]);
        double height = 0;
        for (const auto& piece : chunk.pieces) {
            DetailTextView view({ 0, 0, ArticleBody::kColumnWidth, 1 });
            view.originalString = ArticleMarkup::cleanBoundaries(piece);
            view.setAttributedText(std::make_shared<const ui::AttributedString>(ArticleMarkup::style(view.originalString, kSize).text));
            height += view.sizeThatFits({ ArticleBody::kColumnWidth, 3.4e38 }).height;
        }
        elements.push_back({ chunk.kind == ArticleBody::Chunk::Kind::Block ? ArticleBody::Element::Kind::Block
                                                                           : ArticleBody::Element::Kind::Gap,
            height });
        if (i < pictures.size())
            elements.push_back({ ArticleBody::Element::Kind::Picture, ArticleBody::pictureHeight(pictures[i]) });
    }
    return ArticleBody::stack(elements).height;
}

void BM_ArticleBodyLayout(benchmark::State& state)
{
    auto measurer = std::make_shared<ui::PangoTextMeasurer>();
    ui::TextMeasurer::setCurrent(measurer);
    for (auto _ : state)
        benchmark::DoNotOptimize(layOutBody(*measurer));
    ui::TextMeasurer::setCurrent(nullptr);
    state.counters["characters"] = static_cast<double>(plainWords().size() / 3);
}
BENCHMARK(BM_ArticleBodyLayout)->Unit(benchmark::kMillisecond);

// The same words in the body font, laid out by Pango at the text views' width.
void BM_BarePangoLayout(benchmark::State& state)
{
    const std::string words = plainWords();
    auto context = ui::PangoText::createContext();
    const double width = ArticleBody::kColumnWidth - 2 * ui::TextView::lineFragmentPadding;
    for (auto _ : state) {
        auto layout = ui::PangoText::layoutText(context.get(), words, ui::Font::systemFont(kSize), width);
        benchmark::DoNotOptimize(ui::PangoText::layoutHeight(layout.get()));
    }
}
BENCHMARK(BM_BarePangoLayout)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
