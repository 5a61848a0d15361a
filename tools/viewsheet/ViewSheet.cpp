/*
 * Builds a contact sheet in two stages. First each group's function fills a fresh Sheet, and the
 * resulting entries hold only functions that can make views, so listing them creates none. Then
 * writeSheet calls those functions, snapshots each view, passes the sizes to layOut and paints
 * pictures and labels into the returned rectangles. Pictures, sizes and rectangles are matched to
 * entries by index alone, so every entry must yield one of each, even when it has no view.
 */
#include "tools/viewsheet/ViewSheet.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/ImageSurface.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/View.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace viewsheet {

void Sheet::add(std::string label, std::function<std::shared_ptr<ui::View>()> make)
{
    m_entries.push_back({ m_group, std::move(label), std::move(make) });
}

std::vector<Entry> entries(std::string_view onlyGroup)
{
    // Each group gets its own Sheet, which stamps the group's name on whatever is added. The
    // entries are copied out because that Sheet dies at the end of the pass.
    std::vector<Entry> all;
    for (const Group& group : groups()) {
        if (!onlyGroup.empty() && onlyGroup != group.name)
            continue;
        Sheet sheet(group.name);
        group.add(sheet);
        all.insert(all.end(), sheet.entries().begin(), sheet.entries().end());
    }
    return all;
}

// Needs a current ProcessContext, since it is that context's loop that advances.
void settle(double seconds)
{
    base::ProcessContext::current().loop().advance(seconds);
}

Layout layOut(const std::vector<ui::Size>& viewSizes, double width)
{
    Layout layout;
    double x = Layout::Margin;
    double y = Layout::Margin;
    double rowHeight = 0;
    double widest = 0;
    for (const ui::Size& size : viewSizes) {
        const double cellWidth = std::max(size.width, Layout::MinimumCellWidth);
        const double cellHeight = size.height + Layout::LabelHeight;
        // The first test keeps a view wider than the sheet in the row it starts, instead of
        // leaving an empty row above it. At width 1000, cells of 150 start at 12, 174 and so on to
        // 822; a seventh at 984 would need 1146, so it wraps.
        if (x > Layout::Margin && x + cellWidth + Layout::Margin > width) {
            x = Layout::Margin;
            y += rowHeight + Layout::Margin;
            rowHeight = 0;
        }
        // The view centred over its label.
        layout.viewRects.push_back({ x + (cellWidth - size.width) / 2, y, size.width, size.height });
        layout.labelRects.push_back({ x, y + size.height, cellWidth, Layout::LabelHeight });
        x += cellWidth + Layout::Margin;
        widest = std::max(widest, x);
        rowHeight = std::max(rowHeight, cellHeight);
    }
    // x has already moved past a margin, so widest includes the right-hand one: a single
    // 1200-point view gives 1224. With no views the result is 24 by 24.
    layout.size = { std::max(widest, 2 * Layout::Margin), y + rowHeight + Layout::Margin };
    return layout;
}

namespace {

// A checkerboard under each view, so that what it leaves transparent shows.
void drawChecks(ui::Painter& painter, ui::Rect rect)
{
    constexpr double side = 6;
    painter.fillRect(rect, ui::Color::whiteColor());
    painter.save();
    painter.clipToRect(rect);
    for (double y = 0; y < rect.size.height; y += side) {
        // Odd rows start one square in, which staggers the pattern. Squares may run past the right
        // and bottom edges, where the clip cuts them.
        for (double x = (int(y / side) % 2) * side; x < rect.size.width; x += 2 * side)
            painter.fillRect({ rect.minX() + x, rect.minY() + y, side, side }, ui::Color::fromWhite(0.9));
    }
    painter.restore();
}

std::string sizeText(ui::Size size)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g × %g", size.width, size.height);
    return text;
}

}

bool writeSheet(const std::vector<Entry>& entries, const std::filesystem::path& file, double scale)
{
    std::vector<std::shared_ptr<ui::Image>> pictures;
    std::vector<ui::Size> sizes;
    for (const Entry& entry : entries) {
        // Calling an empty std::function would throw, so a missing maker is treated like one that
        // returns null. Either way the placeholders below keep the indexes aligned, and the cell
        // reads "(no view)".
        std::shared_ptr<ui::View> view = entry.make ? entry.make() : nullptr;
        if (!view) {
            pictures.push_back(nullptr);
            sizes.push_back({ 0, 0 });
            continue;
        }
        pictures.push_back(ui::Renderer::snapshot(*view, scale));
        sizes.push_back(view->bounds().size);
    }
    const Layout layout = layOut(sizes);

    // Serves only to turn the size in points into whole pixel counts for the surface.
    ui::Image blank(layout.size, scale);
    cairo_surface_t* surface = ui::ImageSurface::create(blank.pixelWidth(), blank.pixelHeight());
    if (!surface)
        return false;
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    {
        // The inner scope ends the painter's life before the cairo context it draws with is
        // destroyed.
        ui::Painter painter(cr);
        painter.fillRect({ { 0, 0 }, layout.size }, ui::Color::fromWhite(0.78));
        const ui::Font labelFont = ui::Font::systemFont(11);
        const ui::Font sizeFont = ui::Font::systemFont(9);
        for (size_t i = 0; i < entries.size(); ++i) {
            const ui::Rect viewRect = layout.viewRects[i];
            if (pictures[i]) {
                drawChecks(painter, viewRect);
                painter.drawImage(*pictures[i], viewRect);
            }
            ui::Rect labelRect = layout.labelRects[i];
            // The group and name on up to two lines, the size under them.
            ui::TextOptions options { .alignment = ui::TextAlignment::Center, .lineBreakMode = ui::LineBreakMode::WordWrap,
                .numberOfLines = 2, .centreVertically = false };
            const std::string label = entries[i].group + ": " + entries[i].label;
            painter.drawText(label, labelFont, ui::Color::blackColor(),
                { labelRect.minX(), labelRect.minY() + 2, labelRect.size.width, 34 }, options);
            options.numberOfLines = 1;
            painter.drawText(pictures[i] ? sizeText(sizes[i]) : "(no view)", sizeFont, ui::Color::darkGrayColor(),
                { labelRect.minX(), labelRect.minY() + 36, labelRect.size.width, 14 }, options);
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::shared_ptr<ui::Image> sheet = ui::ImageSurface::toImage(surface, layout.size, scale);
    cairo_surface_destroy(surface);
    const std::string png = sheet ? sheet->pngData() : std::string();
    // An empty encoding counts as failure and leaves the target file untouched.
    return !png.empty() && base::AtomicFile::write(file, png);
}

}
