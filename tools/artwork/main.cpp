// artwork OUT_DIR: draws every picture of the artwork table at two pixels per point into OUT_DIR
// as "<name>@2x.png" (ArtworkTable.h, fileName), removing the PNG files of earlier runs first,
// and writes contact-sheet.png beside them: every picture with its name and size, by area.
// Run by the build; every picture is drawn here, nothing is copied.

#include "artwork/ArtworkDrawing.h"
#include "artwork/ArtworkTable.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace artwork;

namespace {

constexpr double Scale = 2;

struct Surface {
    cairo_surface_t* surface { nullptr };
    explicit Surface(cairo_surface_t* s)
        : surface(s)
    {
    }
    Surface(Surface&& other) noexcept
        : surface(std::exchange(other.surface, nullptr))
    {
    }
    Surface(const Surface&) = delete;
    ~Surface()
    {
        if (surface)
            cairo_surface_destroy(surface);
    }
};

Surface drawEntry(const Entry& entry)
{
    const int width = int(std::lround(entry.width * Scale));
    const int height = int(std::lround(entry.height * Scale));
    Surface result(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(result.surface);
    cairo_scale(cr, Scale, Scale);
    draw(cr, entry);
    cairo_destroy(cr);
    cairo_surface_flush(result.surface);
    return result;
}

// True when the picture lets the ground show through and its visible pixels are mostly light,
// so that the sheet shows it on a dark ground.
bool showsOnDark(cairo_surface_t* surface)
{
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    double weight = 0, light = 0;
    long clear = 0;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const double a = (p >> 24) / 255.0;
            if (a < 1)
                ++clear;
            if (a == 0)
                continue;
            // Premultiplied: divide the alpha back out.
            const double r = ((p >> 16) & 255) / 255.0 / a, g = ((p >> 8) & 255) / 255.0 / a, b = (p & 255) / 255.0 / a;
            weight += a;
            light += a * (0.3 * r + 0.59 * g + 0.11 * b);
        }
    }
    return clear > 0 && weight > 0 && light / weight > 0.82;
}

// Writes the picture as PNG with straight alpha, as cairo would, but unfiltered and quickly
// compressed: the program decodes these files at every start, about twice as fast as with the
// usual filters, and their size does not matter.
bool writePicture(cairo_surface_t* surface, const fs::path& file)
{
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || width <= 0 || height <= 0)
        return false;
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = row[x];
            const uint32_t alpha = pixel >> 24;
            auto straight = [alpha](uint32_t channel) { return alpha == 0 ? 0u : (channel * 255 + alpha / 2) / alpha; };
            uint8_t* out = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            out[0] = uint8_t(straight((pixel >> 16) & 0xff));
            out[1] = uint8_t(straight((pixel >> 8) & 0xff));
            out[2] = uint8_t(straight(pixel & 0xff));
            out[3] = uint8_t(alpha);
        }
    }
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    image.format = PNG_FORMAT_RGBA;
    image.flags = PNG_IMAGE_FLAG_FAST;
    const bool written = png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

void writeContactSheet(const std::vector<Entry>& entries, const std::vector<Surface>& pictures, const fs::path& file)
{
    // At one pixel per point: cells of 150 pt, each picture at its size in points or shrunk to
    // fit a 130-pt box; a heading over each area's first row.
    const int columns = 8;
    const double cell = 150, box = 130, margin = 20, label = 34, heading = 34;
    struct Place {
        double x, y;
        bool heading;
    };
    std::vector<Place> places;
    double top = margin;
    int column = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const bool newArea = i == 0 || entries[i].area != entries[i - 1].area;
        if (i > 0 && (newArea || column == columns)) {
            top += box + label;
            column = 0;
        }
        if (newArea)
            top += heading;
        places.push_back({ margin + column * cell, top, newArea });
        ++column;
    }
    const double width = margin * 2 + columns * cell;
    const double height = top + box + label + margin;
    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(std::ceil(height))));
    cairo_t* cr = cairo_create(sheet.surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const auto [x, y, newArea] = places[i];
        if (newArea) {
            drawText(cr, entry.area, margin, y - heading + 4, 400, 26, 18, TextWeight::Bold, Red, TextAlign::Left);
            cairo_set_source_rgb(cr, 0.87, 0.87, 0.87);
            cairo_rectangle(cr, margin, y - 4, width - 2 * margin, 1);
            cairo_fill(cr);
        }
        cairo_surface_t* picture = pictures[i].surface;
        const double ground = showsOnDark(picture) ? 0.42 : 0.95;
        cairo_set_source_rgb(cr, ground, ground, ground);
        cairo_rectangle(cr, x + (cell - box) / 2, y, box, box);
        cairo_fill(cr);
        const double fit = std::min({ 1.0, box / entry.width, box / entry.height });
        const double w = entry.width * fit, h = entry.height * fit;
        cairo_save(cr);
        cairo_translate(cr, x + (cell - w) / 2, y + (box - h) / 2);
        cairo_scale(cr, fit / Scale, fit / Scale);
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);

        char size[64];
        std::snprintf(size, sizeof size, "%g × %g", entry.width, entry.height);
        drawText(cr, entry.name, x + 2, y + box + 2, cell - 4, 16, 11, TextWeight::Regular, { 40, 40, 40 });
        drawText(cr, size, x + 2, y + box + 17, cell - 4, 14, 10, TextWeight::Regular, { 140, 140, 140 });
    }
    cairo_destroy(cr);
    cairo_surface_flush(sheet.surface);
    if (cairo_surface_write_to_png(sheet.surface, file.c_str()) != CAIRO_STATUS_SUCCESS)
        std::fprintf(stderr, "artwork: cannot write %s\n", file.c_str());
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: artwork OUT_DIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    std::error_code error;
    fs::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "artwork: cannot make %s\n", out.c_str());
        return 1;
    }
    // A picture whose row was removed must not linger.
    for (const auto& file : fs::directory_iterator(out, error)) {
        if (file.path().extension() == ".png")
            fs::remove(file.path(), error);
    }

    const auto& entries = table();
    std::vector<Surface> pictures;
    pictures.reserve(entries.size());
    for (const auto& entry : entries) {
        pictures.push_back(drawEntry(entry));
        const fs::path file = out / fileName(entry.name);
        if (!writePicture(pictures.back().surface, file)) {
            std::fprintf(stderr, "artwork: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    writeContactSheet(entries, pictures, out / "contact-sheet.png");
    std::printf("artwork: %zu pictures and contact-sheet.png in %s\n", entries.size(), out.c_str());
    return 0;
}
