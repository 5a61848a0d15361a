#include "platform/base/ValuesFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/base/Json.h"
#include "support/TestFiles.h"
#include "support/TestProcess.h"

using base::Value;
using base::ValuesFile;

namespace {

// What the file holds read as one JSON text, then each bounded data value cut to its bound.
std::optional<Value::Dictionary> readWhole(const std::string& text, const ValuesFile::DataBounds& bounds)
{
    auto json = base::Json::parseObject(text);
    if (!json)
        return std::nullopt;
    Value::Dictionary values;
    for (auto it = json->begin(); it != json->end(); ++it) {
        Value value = Value::fromJson(it.value());
        auto bound = bounds.find(it.key());
        if (const auto* data = value.asData(); data && bound != bounds.end() && data->size() > bound->second)
            value = Value::Data(data->begin(), data->begin() + long(bound->second));
        if (!value.isNull())
            values.emplace(it.key(), std::move(value));
    }
    return values;
}

std::string base64Of(const Value::Data& bytes)
{
    std::string text;
    Value(bytes).appendJson(text);
    return text;
}

// `size` bytes that differ from one place to the next.
Value::Data sampleBytes(size_t size)
{
    Value::Data bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 7 + i / 251);
    return bytes;
}

}

// Each file reads as the whole text parsed at once would give it, only a data value under a
// bounded key ("b", 4 bytes; "big", 1000) cut to its bound; a file that is not one object of
// values is unreadable.
TEST(ValuesFile, ReadsAsTheWholeTextParsedAtOnceWithBoundedDataCut)
{
    // Larger than the reader's buffer, so that its groups of digits cross the buffers' ends.
    const std::string big = base64Of(sampleBytes(300'000));
    std::string badTail = big;
    badTail[badTail.size() - 100] = '!';
    const std::string deepest(base::Json::maxDepth - 1, '[');
    const ValuesFile::DataBounds bounds { { "b", 4 }, { "big", 1000 } };
    const std::string files[] = {
        "{}",
        " \n{ \t}\r\n",
        R"({"a":1,"s":"x\"y\\","c":[1,{"d":"]},"}],"n":null,"f":{"$date":5},"g":{"$data":"AAEC"},"z":-1.5e3})",
        R"({ "k\u00e9y" : true , "huge" : 1e999, "a":1, "a":2, "t":"\ud83d\ude00" })",
        R"({"a":{"$$x":[true,false,null]},"e":"","o":{},"l":[]})",
        // Bounded keys.
        R"({"b":{"$data":"AAECAwQF"},"a":1})",
        R"({"b":{"$data":"AAEC"}})",
        R"({"b":{"$data":""}})",
        R"({"b":{"$data":"AAECAw=="},"c":{"$data":"AAECAw=="}})",
        R"({"b":{"$data":"AAECAwQ="}})",
        R"({"b":{"$data":"AAECAwQ"}})",
        R"({"b":{"$data":"AA=="AAAA"}})",
        R"({"b":{"$data":"AA==AAAA"}})",
        R"({"b":{"$data":"AAE=AAAA"}})",
        R"({"b":{"$data":"A==="}})",
        R"({"b":{"$data":"AA=A"}})",
        R"({"b":{"$data":"AAEC\/wQF"}})",
        R"({"b" : { "$data" : "AAECAwQF" } })",
        R"({"b":{"$data":"AAECAwQF","x":1}})",
        R"({"b":"AAECAwQF","big":[1,2]})",
        R"({"b":{"$data":"AAECAwQF"}  ,"b":{"$data":"AAEC"}})",
        "{\"a\":0,\"big\":" + big + ",\"z\":\"after\"}",
        "{\"big\":" + badTail + ",\"z\":\"after\"}",
        "{\"big\":" + big + ",\"b\":" + base64Of(sampleBytes(2)) + "}",
        "{\"a\":" + deepest + std::string(deepest.size(), ']') + "}",
        // Unreadable.
        "",
        "not json",
        "[1]",
        R"("text")",
        R"({"a":1)",
        R"({"a":1}x)",
        R"({"a":1,})",
        R"({"a" 1})",
        R"({"a":})",
        R"({"a":tru})",
        R"({"a":"x})",
        R"({"a":1 2})",
        R"({"b":{"$data":"AAEC"})",
        R"({"b":{"$data":"AAEC)",
        R"({"b":{"$data":"AAEC"},})",
        std::string("{\"a\":\"\xff\"}"),
        "{\"a\":[" + deepest + std::string(deepest.size(), ']') + "]}",
        "{\"big\":" + big.substr(0, big.size() / 2),
        "{\"big\":" + big + ",\"z\":\"after\"",
    };
    testsupport::TestProcess process;
    const auto file = process.home() / "values.json";
    for (const auto& text : files) {
        SCOPED_TRACE(text.substr(0, 80));
        testsupport::writeFile(file, text);
        Value::Dictionary values { { "left", 1 } };
        const auto outcome = ValuesFile::read(file, bounds, values);
        const auto expected = readWhole(text, bounds);
        ASSERT_EQ(outcome, expected ? ValuesFile::Outcome::Read : ValuesFile::Outcome::Unreadable);
        EXPECT_EQ(values, expected.value_or(Value::Dictionary {}));
    }

    // The bounds do cut: the data above is longer than its bound.
    testsupport::writeFile(file, "{\"big\":" + big + "}");
    Value::Dictionary values;
    ASSERT_EQ(ValuesFile::read(file, bounds, values), ValuesFile::Outcome::Read);
    const auto sample = sampleBytes(1000);
    EXPECT_EQ(values["big"], Value(sample));
    ASSERT_EQ(ValuesFile::read(file, {}, values), ValuesFile::Outcome::Read);
    EXPECT_EQ(values["big"], Value(sampleBytes(300'000)));

    std::filesystem::remove(file);
    EXPECT_EQ(ValuesFile::read(file, bounds, values), ValuesFile::Outcome::Missing);
    EXPECT_TRUE(values.empty());
}
