#pragma once

#include "app/WalkPart.h"
#include "app/WalkReader.h"
#include "app/WalkStep.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A named road through the app, driven as a reader would on the main run loop, on whatever clock
// and transport the process installed (the program: the real ones). Each step does one thing,
// waits within a limit of real time for the app to show its result, and reports one line; with a
// pictures folder it also saves a PNG of the window ("01-launch.png", ...).
//
//     Walk walk({ .screens = "out/screens", .report = print });
//     bool ok = walk.run("main");
//     ... walk.storedChannels(), walk.coldStartToChannels(), walk.coldStartToFirstList() ...
//     bool saved = walk.end();
//
// The walks by name and their parts are listed in walkpart::walks() (app/WalkTable.cpp); each part
// is defined in the file of its area. Into the app, every walk that goes there opens the address
// and delivers the push notification of its options, if any. The walk launches the app itself
// (ApplicationMain::start) and ends it with end(). One walk per process.
class Walk {
public:
    using Step = WalkStep;
    using Options = WalkOptions;

    static constexpr std::string_view defaultName = "main";

    explicit Walk(Options options);
    ~Walk(); // ends the app when end() was not called
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    // Runs the named walk from the launch, stopping at the first step that fails; a step whose
    // failure the app outlives on its stored copies (the server out of reach) lets it go on.
    // True when every step passed and every picture was written; false otherwise or for an
    // unknown name.
    bool run(std::string_view name);
    // Runs the parts of `route` as run(name) runs those of a named walk.
    bool run(const WalkRoute& route);
    // Ends the app as the process ends: it hears the termination and writes its settings. False
    // when the settings could not be written.
    [[nodiscard]] bool end();

    const std::shared_ptr<AppDelegate>& app() const { return m_reader->app(); }
    // Real seconds from the cold start to the channels stored or found current, without the
    // time spent drawing pictures; negative when the walk did not get there.
    double coldStartToChannels() const;
    // Real seconds from the cold start to the home's first list showing rows, without the time
    // spent drawing pictures, the launch-ad screen's standing time and the reader's time on the
    // first-run guide; negative when the walk did not get there.
    double coldStartToFirstList() const;
    // Real seconds the launch-ad screen stood, from its showing to the hand-over to the home, less
    // the pictures' drawing; 0 without one.
    double launchAdSeconds() const { return m_reader->marks.launchAdSeconds; }
    // Real seconds the reader spent on the first-run guide, from its showing to the tap on its
    // start button, less the pictures' drawing; 0 without it.
    double guideSeconds() const { return m_reader->marks.guideSeconds; }
    // The first list showed the stored copy of its page before the server answered.
    bool firstListFromStore() const { return m_reader->marks.firstListStored; }
    // The channel names in the local database, in the stored order.
    static std::vector<std::string> storedChannels();

private:
    WalkStep::Result runStep(const WalkPart::Step& step);
    // Fails a step that left the top screen not whole (wholescreen::faults): a control, picture, bar
    // or scroll view outside the window or what clips it, a control under a bar, a needlessly cut text.
    void checkWhole(WalkStep& step) const;

    Options m_options;
    std::unique_ptr<WalkReader> m_reader;
    int m_stepCount = 0;
    bool m_picturesWritten = true;
    bool m_ended = false;
    bool m_settingsWritten = true;
};
