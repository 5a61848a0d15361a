#pragma once

#include <filesystem>

namespace testsupport {

// Tests that run the app as a sequence of "processes" on one home folder use these two steps
// between them.

// Drops every object that lives for a process (the app delegate, the shared managers and
// platform clients, the screen registry, caches, observers), as the end of a process would.
// The caller ends the app first (ApplicationMain::terminate) and keeps its own run loop.
void endAppProcess();

// Makes the settings store of a new process on `home`: it reads the settings file afresh and
// has no registered defaults (the store is pointed away and back).
void openProcessSettings(const std::filesystem::path& home);

}
