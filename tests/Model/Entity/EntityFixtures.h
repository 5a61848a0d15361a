#pragma once

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/base/Json.h"
#include "support/TestData.h"

// Reply items and stored archives for the record tests, from tests/data/entity.
inline std::string entityFixtureText(const std::string& name)
{
    return testsupport::fixtureText("entity", name);
}

// The parsed fixture; null (and a failed test) when it is missing or broken.
inline nlohmann::json entityFixture(const std::string& name)
{
    auto json = base::Json::parse(entityFixtureText(name));
    if (!json) {
        ADD_FAILURE() << "fixture " << name << " is missing or broken";
        return {};
    }
    return *json;
}

// One item of records.json, the normal reply item of each record kind.
inline nlohmann::json recordFixture(const std::string& kind)
{
    auto records = entityFixture("records.json");
    auto* item = base::Json::object(records, kind);
    if (!item) {
        ADD_FAILURE() << "records.json has no " << kind;
        return {};
    }
    return *item;
}

// An item whose every key has a value of the wrong kind.
inline nlohmann::json wrongKindsFixture()
{
    return entityFixture("wrong_kinds.json");
}
