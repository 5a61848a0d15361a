#pragma once

#include "app/WalkReader.h"
#include "app/WalkStep.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One part of a walk: a name, a line that says what it walks through, and its steps, each a name
// and what the step does with the reader the walk hands it. Each named walk's own part is defined
// in the file of its area (app/Walk*.cpp); the table below lists the parts each walk runs.
struct WalkPart {
    using Act = std::function<WalkStep::Result(WalkReader&, WalkStep&)>;
    struct Step {
        std::string name;
        Act act;
    };

    std::string_view name;
    std::string_view description; // one line
    std::vector<Step> steps {};
    // Steps that only the launch can tell (the first-run guide's pages or the launch ad), added to
    // the walk's list once the launch step ran; none when empty.
    std::function<void(const WalkReader&, std::vector<Step>&)> afterLaunch {};
};

// A named walk: the parts it runs in order, the last one its own, whose name and description are
// the walk's.
struct WalkRoute {
    std::vector<const WalkPart*> parts;
    const WalkPart& own() const { return *parts.back(); }
};

namespace walkpart {

// Every named walk, in the order the program's help lists them.
const std::vector<WalkRoute>& walks();
// The walk named `name`, or null.
const WalkRoute* findWalk(std::string_view name);

}
