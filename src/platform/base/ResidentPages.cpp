#include "platform/base/ResidentPages.h"

#include "platform/base/Text.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace base {

namespace {

// Whether the object's dynamic section asks for text relocations (its code written at load).
bool hasTextRelocations(const dl_phdr_info& info)
{
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const auto& header = info.dlpi_phdr[i];
        if (header.p_type != PT_DYNAMIC)
            continue;
        for (auto* entry = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + header.p_vaddr); entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_TEXTREL || (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL)))
                return true;
        }
    }
    return false;
}

int releaseObject(dl_phdr_info* info, size_t, void*)
{
    // The kernel's own page of code is no file's.
    const char* name = info->dlpi_name ? info->dlpi_name : "";
    if (std::strncmp(name, "linux-vdso", 10) == 0 || std::strncmp(name, "linux-gate", 10) == 0 || hasTextRelocations(*info))
        return 0;
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    // The ranges first: the segment headers lie in the object's first page, which a release
    // would otherwise bring back (with the 64 kB around it) as the next header is read.
    std::vector<std::pair<uintptr_t, uintptr_t>> ranges;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& header = info->dlpi_phdr[i];
        // A writable segment holds the relocated data (its read-only part after relocation too).
        if (header.p_type != PT_LOAD || (header.p_flags & PF_W))
            continue;
        // Whole pages inside the segment only: a page shared with another segment stays.
        const uintptr_t start = (info->dlpi_addr + header.p_vaddr + page - 1) & ~(page - 1);
        const uintptr_t end = (info->dlpi_addr + header.p_vaddr + header.p_memsz) & ~(page - 1);
        if (end > start)
            ranges.emplace_back(start, end);
    }
    for (const auto& [start, end] : ranges)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
    return 0;
}

// The number of objects the loader has loaded into the process so far (unloads do not count down).
unsigned long long loadsSoFar()
{
    unsigned long long loads = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t size, void* count) {
            if (size >= offsetof(dl_phdr_info, dlpi_adds) + sizeof(info->dlpi_adds))
                *static_cast<unsigned long long*>(count) = info->dlpi_adds;
            return 1; // the first object tells
        },
        &loads);
    return loads;
}

// The folders of a colon-separated list, empty ones left out.
std::vector<std::filesystem::path> folderList(std::string_view list)
{
    std::vector<std::filesystem::path> folders;
    for (auto& folder : Text::split(list, ":")) {
        if (!folder.empty())
            folders.emplace_back(std::move(folder));
    }
    return folders;
}

// What an ELF file asks of the loader: the libraries it needs and where to look for them first
// (DT_RPATH before the environment's folders, DT_RUNPATH after them).
struct Needs {
    std::vector<std::string> needed;
    std::vector<std::filesystem::path> runPath;
    bool beforeEnvironment { false };
};

// Read from the file itself, as the loader will: the dynamic section's DT_NEEDED names and its
// DT_RUNPATH (or DT_RPATH) folders, $ORIGIN made the file's folder. Nothing for what is not an
// ELF object of this process's kind.
std::optional<Needs> readNeeds(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    ElfW(Ehdr) header {};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) || header.e_phentsize != sizeof(ElfW(Phdr)))
        return std::nullopt;
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!in.seekg(std::streamoff(header.e_phoff)) || !in.read(reinterpret_cast<char*>(segments.data()), std::streamsize(segments.size() * sizeof(ElfW(Phdr)))))
        return std::nullopt;
    // The file's offset of an address the loaded object would have.
    auto offsetOf = [&](ElfW(Addr) address) -> std::optional<std::streamoff> {
        for (const auto& segment : segments) {
            if (segment.p_type == PT_LOAD && address >= segment.p_vaddr && address < segment.p_vaddr + segment.p_filesz)
                return std::streamoff(address - segment.p_vaddr + segment.p_offset);
        }
        return std::nullopt;
    };
    std::vector<ElfW(Dyn)> dynamic;
    constexpr size_t kMostBytes = 16 << 20; // of the dynamic section and of its strings
    for (const auto& segment : segments) {
        if (segment.p_type != PT_DYNAMIC || segment.p_filesz > kMostBytes)
            continue;
        dynamic.resize(segment.p_filesz / sizeof(ElfW(Dyn)));
        if (!in.seekg(std::streamoff(segment.p_offset)) || !in.read(reinterpret_cast<char*>(dynamic.data()), std::streamsize(dynamic.size() * sizeof(ElfW(Dyn)))))
            return std::nullopt;
    }
    ElfW(Addr) stringsAt = 0;
    size_t stringsSize = 0;
    for (const auto& entry : dynamic) {
        if (entry.d_tag == DT_STRTAB)
            stringsAt = entry.d_un.d_ptr;
        else if (entry.d_tag == DT_STRSZ)
            stringsSize = entry.d_un.d_val;
    }
    const auto stringsOffset = offsetOf(stringsAt);
    if (!stringsOffset || stringsSize == 0 || stringsSize > kMostBytes)
        return Needs {};
    std::string strings(stringsSize, '\0');
    if (!in.seekg(*stringsOffset) || !in.read(strings.data(), std::streamsize(strings.size())))
        return std::nullopt;
    auto text = [&](ElfW(Xword) at) { return at < strings.size() ? std::string(strings.c_str() + at) : std::string(); };
    Needs needs;
    std::string rpath;
    std::string runPath;
    for (const auto& entry : dynamic) {
        if (entry.d_tag == DT_NEEDED) {
            if (auto name = text(entry.d_un.d_val); !name.empty())
                needs.needed.push_back(std::move(name));
        } else if (entry.d_tag == DT_RUNPATH) {
            runPath = text(entry.d_un.d_val);
        } else if (entry.d_tag == DT_RPATH) {
            rpath = text(entry.d_un.d_val);
        }
    }
    // The loader reads DT_RPATH only when there is no DT_RUNPATH.
    needs.beforeEnvironment = runPath.empty() && !rpath.empty();
    if (runPath.empty())
        runPath = rpath;
    const std::string origin = file.parent_path().string();
    needs.runPath = folderList(Text::replaceAll(Text::replaceAll(runPath, "${ORIGIN}", origin), "$ORIGIN", origin));
    return needs;
}

// Where libraries are looked for besides a library's own run path: LD_LIBRARY_PATH's folders,
// then those of the objects loaded now, in the loader's order (where the system's libraries are).
struct Search {
    std::vector<std::filesystem::path> environment;
    std::vector<std::filesystem::path> loaded;
};

Search librarySearch()
{
    const char* environment = std::getenv("LD_LIBRARY_PATH");
    Search search { folderList(environment ? environment : ""), {} };
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            auto& list = *static_cast<std::vector<std::filesystem::path>*>(found);
            if (info->dlpi_name && info->dlpi_name[0] == '/') {
                auto folder = std::filesystem::path(info->dlpi_name).parent_path();
                if (std::find(list.begin(), list.end(), folder) == list.end())
                    list.push_back(std::move(folder));
            }
            return 0;
        },
        &search.loaded);
    return search;
}

bool isLoaded(const std::string& name)
{
    void* handle = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// The files of the libraries `file` needs that are not loaded yet, each after those it needs
// itself. A library found in none of the folders is left out: the load of what needs it finds it.
void addNeededFirst(const std::filesystem::path& file, const Search& search, std::set<std::string>& seen,
    std::vector<std::filesystem::path>& order)
{
    const auto needs = readNeeds(file);
    if (!needs)
        return;
    // Where the loader looks, in its order, then where the loaded libraries came from.
    std::vector<std::filesystem::path> where = search.environment;
    where.insert(needs->beforeEnvironment ? where.begin() : where.end(), needs->runPath.begin(), needs->runPath.end());
    where.insert(where.end(), search.loaded.begin(), search.loaded.end());
    for (const auto& name : needs->needed) {
        if (!seen.insert(name).second || isLoaded(name))
            continue;
        for (const auto& folder : where) {
            std::error_code error;
            auto candidate = name.find('/') == std::string::npos ? folder / name : std::filesystem::path(name);
            if (std::filesystem::is_regular_file(candidate, error)) {
                addNeededFirst(candidate, search, seen, order);
                order.push_back(std::move(candidate));
                break;
            }
        }
    }
}

size_t loadedObjects()
{
    size_t count = 0;
    dl_iterate_phdr([](dl_phdr_info*, size_t, void* n) { return ++*static_cast<size_t*>(n), 0; }, &count);
    return count;
}

// Gives back the code and read-only pages of the objects loaded after the first `kept`, under the
// loader's lock: no library leaves while its segments are released.
void releaseObjectsAfter(size_t kept)
{
    struct Walk {
        size_t kept;
        size_t index { 0 };
    } walk { kept };
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t size, void* data) {
            auto& walk = *static_cast<Walk*>(data);
            if (walk.index++ >= walk.kept)
                releaseObject(info, size, nullptr);
            return 0;
        },
        &walk);
}

}

void ResidentPages::releaseLoadedCode()
{
    releaseObjectsAfter(0);
}

void ResidentPages::releaseMappedFiles(const std::set<std::string>& paths)
{
    if (paths.empty())
        return;
    // "start-end perms offset device inode path" per mapping.
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash == std::string::npos || !paths.contains(line.substr(slash)))
            continue;
        unsigned long start = 0;
        unsigned long end = 0;
        char perms[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &start, &end, perms) != 3 || perms[0] != 'r' || perms[1] != '-')
            continue;
        madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
    }
}

void ResidentPages::releaseInPauses(const std::set<std::string>& paths)
{
    using Clock = std::chrono::steady_clock;
    // What work and the releasing thread share; left to the process's end, as is the thread.
    struct Releaser {
        std::set<std::string> paths; // a copy: the caller's may go at the process's exit first
        std::atomic<Clock::rep> lastWork { 0 };
        std::atomic<bool> pending { false }; // work came since the last release
        std::mutex mutex;
        std::condition_variable wake;
        unsigned long long releasedAtLoads { 0 };

        void run()
        {
            std::unique_lock lock(mutex);
            for (;;) {
                wake.wait(lock, [&] { return pending.load(); });
                // A quarter second after the last work, however much more came meanwhile.
                for (;;) {
                    const Clock::time_point due = Clock::time_point(Clock::duration(lastWork.load())) + std::chrono::milliseconds(250);
                    if (Clock::now() >= due)
                        break;
                    wake.wait_until(lock, due);
                }
                pending = false;
                lock.unlock();
                releaseMappedFiles(paths);
                // The code only after libraries were loaded since the last time (the program's
                // start, the media module's first video): what ran only to load and start them
                // goes. At every pause, the code in use would come back at once, at a few
                // milliseconds' cost to the work after it.
                const unsigned long long loads = loadsSoFar();
                if (std::exchange(releasedAtLoads, loads) != loads)
                    releaseLoadedCode();
                lock.lock();
            }
        }
    };
    static Releaser* releaser = [&paths] {
        auto* made = new Releaser;
        made->paths = paths;
        std::thread([made] { made->run(); }).detach();
        return made;
    }();
    releaser->lastWork = Clock::now().time_since_epoch().count();
    if (!releaser->pending.load()) {
        std::lock_guard lock(releaser->mutex);
        releaser->pending = true;
        releaser->wake.notify_one();
    }
}

ResidentPages::Loaded ResidentPages::loadLibrary(const std::filesystem::path& path, int flags)
{
    std::vector<std::filesystem::path> order;
    std::set<std::string> seen;
    addNeededFirst(path, librarySearch(), seen, order);
    // Each on its own and kept from other libraries' sight; one that cannot be loaded alone
    // (it leans on a sibling's symbols) comes with the load of what needs it.
    std::vector<void*> staged;
    const size_t first = loadedObjects();
    for (const auto& file : order) {
        const size_t before = loadedObjects();
        if (void* handle = dlopen(file.c_str(), (flags & ~RTLD_GLOBAL) | RTLD_LOCAL)) {
            staged.push_back(handle);
            releaseObjectsAfter(before);
        }
    }
    dlerror();
    Loaded loaded;
    loaded.handle = dlopen(path.c_str(), flags);
    if (!loaded.handle) {
        const char* reason = dlerror();
        loaded.error = reason ? reason : "unknown reason";
    }
    // What the library needs stays loaded for it; when it failed, it all goes.
    for (void* handle : staged)
        dlclose(handle);
    if (loaded.handle)
        releaseObjectsAfter(first);
    return loaded;
}

}
