#pragma once

#include <chrono>

// The size of each step of the database's upkeep (rows deleted, pages given back), so that one
// step holds the file's writer no longer than a frame: each step's time sets the next one's
// size, aiming at a third of a frame, so that a step that meets the disk (pages not in memory)
// still ends within one. The size grows at most twice a step, so that one quick step does not
// make the next one long, and shrinks at once. The first step is small for the same reason.
class UpkeepPace {
public:
    // What a step aims to hold the writer for.
    static constexpr std::chrono::microseconds kStepTime { 5000 };

    UpkeepPace(int first, int least, int most);

    // How much the next step does.
    int size() const { return m_size; }
    // A step did `done` of its work in `time`.
    void took(int done, std::chrono::microseconds time);

private:
    int m_size;
    int m_least;
    int m_most;
};
