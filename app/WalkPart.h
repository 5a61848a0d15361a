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

// One step of an area's list, written once: whether the area's own walk takes it, whether the
// reader's main road takes it too, and how the road acts when it comes to the step another way.
struct AreaStep {
    std::string name;
    WalkPart::Act act {}; // the area's own walk; none for a step only the road takes
    bool road = false; // the main road takes it too
    WalkPart::Act roadAct {}; // the road's act, when not `act`
};

namespace walkpart {

// The area's own steps, in the list's order.
inline std::vector<WalkPart::Step> areaSteps(const std::vector<AreaStep>& list)
{
    std::vector<WalkPart::Step> steps;
    for (const auto& step : list) {
        if (step.act)
            steps.push_back({ step.name, step.act });
    }
    return steps;
}

// The steps the road takes of the area's list, in its order, added to `steps`.
inline void addRoadSteps(const std::vector<AreaStep>& list, std::vector<WalkPart::Step>& steps)
{
    for (const auto& step : list) {
        if (step.road)
            steps.push_back({ step.name, step.roadAct ? step.roadAct : step.act });
    }
}

}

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
