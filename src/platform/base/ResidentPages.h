#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace base {

// Gives pages of files the process maps back to the system's page cache, where they stay: the
// next read of one maps it again at a minor fault. Each first touch of a file's page maps the
// 64 kB around it, so the code and read-only data of the program and its ~150 libraries, and the
// font files, pile up in the process far beyond what it uses after its start or a screen's.
// Only pages nobody can write are given back: the file is their only copy, so nothing is lost.
class ResidentPages {
public:
    // The read-only and code segments of the program and every library loaded now, except a
    // library that writes its own code while loading (text relocations).
    static void releaseLoadedCode();
    // The read-only mappings of these files (full paths, as the process opened them).
    static void releaseMappedFiles(const std::set<std::string>& paths);
    // Called by work as it goes (text layout): a quarter second after the last call, a thread of its own
    // gives back the pages of the files of `paths` (as the first call names them), and
    // the loaded code's too when libraries were loaded since it last did (what ran only to load
    // and start them; about 10 ms of its own). So a pause lets its unused pages go off the work's
    // way, and a busy loop never pays for them.
    static void releaseInPauses(const std::set<std::string>& paths);

    // Loads a library as dlopen(path, flags) does, but the libraries it needs one at a time, each
    // after those it needs, giving back after each the code and read-only pages its loading
    // touched: a library that needs a hundred others never holds the pages of all their loads at
    // once. Its handle, or null and why it failed.
    struct Loaded {
        void* handle { nullptr };
        std::string error;
    };
    static Loaded loadLibrary(const std::filesystem::path& path, int flags);
};

}
