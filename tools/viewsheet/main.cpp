// viewsheet: draws the app's views in named states into one labelled contact sheet.
//
//     viewsheet [--out FILE] [--group NAME] [--list]
//
// The views are made in a process of their own on a temporary home with a manual clock, so that
// animations stand still unless an entry lets them run (viewsheet::settle), and text is measured
// with Pango as the renderer draws it.

#include "tools/viewsheet/ViewSheet.h"

#include "platform/base/Clock.h"
#include "platform/base/ProcessContext.h"
#include "platform/gfx/PangoTextMeasurer.h"
#include "platform/gfx/TextMeasurer.h"

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

int usage(std::FILE* out, int status)
{
    std::fprintf(out, "usage: viewsheet [--out FILE] [--group NAME] [--list]\n"
                      "  --out FILE    the PNG to write (default viewsheet.png)\n"
                      "  --group NAME  only the entries of this group\n"
                      "  --list        print the entries instead of drawing them\n");
    return status;
}

}

int main(int argc, char** argv)
{
    std::filesystem::path out = "viewsheet.png";
    std::string group;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (arg == "--group" && i + 1 < argc)
            group = argv[++i];
        else if (arg == "--list")
            list = true;
        else if (arg == "--help")
            return usage(stdout, 0);
        else
            return usage(stderr, 2);
    }

    std::string pattern = (std::filesystem::temp_directory_path() / "viewsheet-home-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("viewsheet: mkdtemp");
        return 1;
    }
    const std::filesystem::path home = pattern;
    int status = 0;
    {
        base::ProcessContext process({ .home = home, .clock = std::make_shared<base::ManualClock>(), .server = {} });
        ui::TextMeasurer::setCurrent(std::make_shared<ui::PangoTextMeasurer>());
        const auto entries = viewsheet::entries(group);
        if (entries.empty()) {
            std::fprintf(stderr, "viewsheet: no entries%s%s\n", group.empty() ? "" : " in group ", group.c_str());
            status = 2;
        } else if (list) {
            for (const auto& entry : entries)
                std::printf("%s: %s\n", entry.group.c_str(), entry.label.c_str());
        } else if (viewsheet::writeSheet(entries, out)) {
            std::printf("viewsheet: %zu views in %s\n", entries.size(), out.c_str());
        } else {
            std::fprintf(stderr, "viewsheet: cannot write %s\n", out.c_str());
            status = 1;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return status;
}
