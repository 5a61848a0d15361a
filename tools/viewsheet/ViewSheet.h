#pragma once

// The view contact sheet: views in named states, each drawn by the platform renderer with its
// label under it, in one PNG. Each group of views adds its entries from its own file (a function
// `void addXxx(viewsheet::Sheet&)`), listed once in Groups.cpp.

#include "platform/gfx/Rect.h"
#include "platform/gfx/Size.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class View;
}

namespace viewsheet {

// One cell: the view is made when the sheet is drawn, in the sheet's process (manual clock).
struct Entry {
    std::string group;
    std::string label;
    std::function<std::shared_ptr<ui::View>()> make;
};

class Sheet {
public:
    explicit Sheet(std::string group = {}) : m_group(std::move(group)) { }
    void add(std::string label, std::function<std::shared_ptr<ui::View>()> make);
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::string m_group;
    std::vector<Entry> m_entries;
};

// A group of entries and the function that adds them.
struct Group {
    const char* name;
    void (*add)(Sheet&);
};
// Every group, in the order of the sheet (Groups.cpp).
const std::vector<Group>& groups();
// The entries of every group, or of the one named (none for an unknown name).
std::vector<Entry> entries(std::string_view onlyGroup = {});

// Runs the sheet process's main loop for `seconds` of its manual clock, so that an entry can show
// a view after (or during) its animations.
void settle(double seconds);

// Where the cells go: rows filled left to right up to `width` points, each cell as wide as its
// view (at least MinimumCellWidth) with a label band under it.
struct Layout {
    static constexpr double Margin = 12;
    static constexpr double MinimumCellWidth = 150;
    static constexpr double LabelHeight = 52;
    ui::Size size;
    std::vector<ui::Rect> viewRects;
    std::vector<ui::Rect> labelRects;
};
Layout layOut(const std::vector<ui::Size>& viewSizes, double width = 1000);

// Makes every entry's view, draws the sheet at `scale` pixels per point and writes it as a PNG.
// False when the file cannot be written.
bool writeSheet(const std::vector<Entry>& entries, const std::filesystem::path& file, double scale = 2);

}
