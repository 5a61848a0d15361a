#pragma once

// Checks what the steps of a walk reported by their typed facts: a table of (step, fact, value)
// rows, so that a test says which values a step must have found, not how its line words them.

#include "app/Walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace walkfacts {

// A fact a step must report: a count, a number, a text or a flag, by the type of the value.
struct Expected {
    std::string step; // the first step of this name
    std::string fact;
    std::variant<int64_t, double, std::string, bool> value;
};

namespace detail {

template<typename Map, typename Value>
void expectIn(const Map& facts, const Walk::Step& step, const std::string& fact, const Value& value)
{
    auto found = facts.find(fact);
    if (found == facts.end())
        ADD_FAILURE() << step.name << " reported no \"" << fact << "\": " << step.shown;
    else
        EXPECT_EQ(found->second, value) << step.name << ", \"" << fact << "\": " << step.shown;
}

}

inline void expect(const std::vector<Walk::Step>& steps, const std::vector<Expected>& expected)
{
    for (const auto& row : expected) {
        auto step = std::find_if(steps.begin(), steps.end(), [&](const Walk::Step& s) { return s.name == row.step; });
        if (step == steps.end()) {
            ADD_FAILURE() << "no step \"" << row.step << "\"";
            continue;
        }
        const auto& facts = step->facts;
        if (auto* count = std::get_if<int64_t>(&row.value))
            detail::expectIn(facts.counts, *step, row.fact, *count);
        else if (auto* number = std::get_if<double>(&row.value))
            detail::expectIn(facts.numbers, *step, row.fact, *number);
        else if (auto* text = std::get_if<std::string>(&row.value))
            detail::expectIn(facts.texts, *step, row.fact, *text);
        else
            detail::expectIn(facts.flags, *step, row.fact, std::get<bool>(row.value));
    }
}

// `expected` with each row of `changes` in place of the row of its step and fact, or added.
inline std::vector<Expected> changed(std::vector<Expected> expected, const std::vector<Expected>& changes)
{
    for (const auto& change : changes) {
        auto same = std::find_if(expected.begin(), expected.end(),
            [&](const Expected& row) { return row.step == change.step && row.fact == change.fact; });
        if (same != expected.end())
            *same = change;
        else
            expected.push_back(change);
    }
    return expected;
}

// The names of the steps from `first` on, in the order they were taken.
inline std::vector<std::string> names(const std::vector<Walk::Step>& steps, size_t first = 0)
{
    std::vector<std::string> taken;
    for (size_t i = first; i < steps.size(); ++i)
        taken.push_back(steps[i].name);
    return taken;
}

}
