#pragma once

#include "Shell/App/AppDelegate.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What a step found, typed, by name ("rows", "votes after"...): what its line says in words, for
// a reader of the walk (the end-to-end tests) that needs the values themselves.
struct WalkFacts {
    std::map<std::string, int64_t> counts;
    std::map<std::string, double> numbers;
    std::map<std::string, std::string> texts;
    std::map<std::string, bool> flags;
};

// One step of a walk as it is reported: its number and name, what the app showed, how long it
// took, how it ended and the picture of the window it left.
struct WalkStep {
    enum class Result {
        Passed,
        Failed, // the walk stops here
        WentOn, // something failed, and the app goes on from what it had stored
    };

    int number = 0;
    std::string name;
    std::string shown; // what the app showed, or what failed
    double seconds = 0; // real time the step took
    Result result = Result::Failed;
    std::filesystem::path picture; // empty when none was written
    uint64_t pictureDigest = 0; // pictureDigestOf the picture's pixels as drawn, when one was written
    WalkFacts facts;

    // "03 channels            8 channels stored                      0.041 s  out/.../03-channels.png",
    // with "FAILED" or "FAILED, went on" after the time of a step that saw a failure.
    std::string line() const;

    // FNV-1a over a picture's RGBA pixels: what a reader of the written PNG compares with the
    // pixels it decodes.
    static uint64_t pictureDigestOf(const std::vector<uint8_t>& pixels);
};

// What a walk is told when it is made.
struct WalkOptions {
    std::filesystem::path screens; // where pictures go; none when empty
    double stepLimit = 20.0; // real seconds a step may wait for the app
    double startedAt = -1; // run-loop time of the cold start; the walk's start when negative
    AppDelegate::LaunchOptions launchOptions {};
    std::string openUrl {}; // an address the app is opened with once it runs; none when empty
    std::optional<base::Value> pushPayload {}; // a push notification that arrives while the app is in use
    std::function<void(const WalkStep&)> report;
};
