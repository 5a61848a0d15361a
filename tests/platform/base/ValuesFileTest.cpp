#include "platform/base/ValuesFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "support/TestFiles.h"
#include "support/TestProcess.h"

using base::Value;
using base::ValuesFile;

namespace {

// What a data value under a bounded key reads as when its text is not sound base64 where it is
// read (a dictionary no value of the file can be, as its key is no escaped one).
const Value kUnsound = Value::Dictionary { { "$unsound data text", true } };

// A data value's text `digits` read as far as `bound` bytes: the whole text when it gives no
// more, else just the digits of the groups that give them (data that ends among them while the
// text goes on is not sound).
Value readAsFarAsTheBound(const std::string& digits, size_t bound)
{
    const size_t needed = (bound + 2) / 3 * 4;
    std::string read = digits.substr(0, needed);
    if (digits.size() > needed && read.find('=') != std::string::npos)
        return kUnsound;
    const Value value = Value::fromJson(nlohmann::json { { "$data", read } });
    const auto* data = value.asData();
    if (!data)
        return kUnsound;
    return Value::Data(data->begin(), data->begin() + long(std::min(bound, data->size())));
}

// What the file holds read as one JSON text, then each bounded data value read as far as its
// bound, and data written otherwise under a bounded key cut to its bound.
std::optional<Value::Dictionary> readWhole(const std::string& text, const ValuesFile::DataBounds& bounds)
{
    auto json = base::Json::parseObject(text);
    if (!json)
        return std::nullopt;
    Value::Dictionary values;
    for (auto it = json->begin(); it != json->end(); ++it) {
        auto bound = bounds.find(it.key());
        const auto& member = it.value();
        Value value;
        if (bound != bounds.end() && member.is_object() && member.size() == 1 && member.begin().key() == "$data"
            && member.begin()->is_string()) {
            value = readAsFarAsTheBound(member.begin()->get<std::string>(), bound->second);
        } else {
            value = Value::fromJson(member);
            if (const auto* data = value.asData(); data && bound != bounds.end() && data->size() > bound->second)
                value = Value::Data(data->begin(), data->begin() + long(bound->second));
        }
        if (!value.isNull())
            values.emplace(it.key(), std::move(value));
    }
    return values;
}

// The file read, each data value left in it read as far as its bound and put with the others.
ValuesFile::Outcome readWithTexts(const std::filesystem::path& file, const ValuesFile::DataBounds& bounds, Value::Dictionary& values)
{
    ValuesFile::DataTexts texts;
    const auto outcome = ValuesFile::read(file, bounds, values, texts);
    for (const auto& [key, text] : texts) {
        auto data = text.read(bounds.at(key));
        values.insert_or_assign(key, data ? Value(std::move(*data)) : kUnsound);
    }
    return outcome;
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
// bounded key ("b", 4 bytes; "big", 1000) read as far as its bound; a file that is not one object
// of values is unreadable.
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
        // A byte-order mark before the object, as the whole text's parse passes it over.
        "\xEF\xBB\xBF{\"a\":1}",
        "\xEF\xBB\xBF \n{\"b\" : {\"$data\" : \"AAECAwQF\"}}",
        // Escapes in a bounded data value's text, and quotes escaped in it, also across the
        // reader's buffers (64 KiB).
        R"({"b":{"$data":"AA\/A"}})",
        R"({"b":{"$data":"AA\u0041A"}})",
        R"({"b":{"$data":"AA\u00e9A"}})",
        R"({"b":{"$data":"AAEC\"AAAA"}})",
        R"({"b":{"$data":"AAEC\\"}})",
        "{\"big\":{\"$data\":\"" + std::string(65536 - 18, 'A') + "\\\"AAAA\"},\"z\":1}",
        "{\"big\":{\"$data\":\"" + std::string(65536 - 19, 'A') + "\\\\\"},\"z\":1}",
        // Unreadable.
        "",
        "not json",
        "[1]",
        R"("text")",
        R"({"a":1)",
        R"({"a":1}x)",
        R"({"a":1,})",
        " \xEF\xBB\xBF{}",
        "\xEF\xBB{}",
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
        const auto outcome = readWithTexts(file, bounds, values);
        const auto expected = readWhole(text, bounds);
        if (expected) {
            ASSERT_EQ(outcome, ValuesFile::Outcome::Read);
            EXPECT_EQ(values, *expected);
        } else if (outcome != ValuesFile::Outcome::Cut) {
            // A text that runs to the end of the file is read as cut (what it keeps, below).
            ASSERT_EQ(outcome, ValuesFile::Outcome::Unreadable);
            EXPECT_EQ(values, Value::Dictionary {});
        }
    }

    // The bounds do cut: the data above is longer than its bound.
    testsupport::writeFile(file, "{\"big\":" + big + "}");
    Value::Dictionary values;
    ASSERT_EQ(readWithTexts(file, bounds, values), ValuesFile::Outcome::Read);
    const auto sample = sampleBytes(1000);
    EXPECT_EQ(values["big"], Value(sample));
    ValuesFile::DataTexts texts;
    ASSERT_EQ(ValuesFile::read(file, {}, values, texts), ValuesFile::Outcome::Read);
    EXPECT_EQ(values["big"], Value(sampleBytes(300'000)));
    EXPECT_TRUE(texts.empty());

    std::filesystem::remove(file);
    EXPECT_EQ(ValuesFile::read(file, bounds, values, texts), ValuesFile::Outcome::Missing);
    EXPECT_TRUE(values.empty());
}

// A file that ends inside its object (a write cut short) keeps every value that ends before the
// cut: not the value the cut may have shortened, nor an earlier value of the key it is under.
// One damaged before its end is unreadable, and keeps nothing.
TEST(ValuesFile, AFileCutShortKeepsEveryValueThatEndsBeforeTheCut)
{
    const std::string big = base64Of(sampleBytes(100'000));
    const ValuesFile::DataBounds bounds { { "b", 4 } };
    const Value::Data fourBytes { 0, 1, 2, 3 };
    const struct {
        std::string text;
        ValuesFile::Outcome outcome;
        Value::Dictionary kept;
    } cases[] = {
        { "", ValuesFile::Outcome::Cut, {} },
        { R"({"a":1)", ValuesFile::Outcome::Cut, {} },
        { R"({"a":1,"s":"x","c":[1,{"d":2}],"n":12)", ValuesFile::Outcome::Cut, { { "a", 1 }, { "s", "x" }, { "c", Value::Array { 1, Value::Dictionary { { "d", 2 } } } } } },
        { R"({"a":1, "fav":[{"id":"1"},{"id")", ValuesFile::Outcome::Cut, { { "a", 1 } } },
        { R"({"a":1,"fav":"x","fav":["y")", ValuesFile::Outcome::Cut, { { "a", 1 } } },
        { R"({"a":1,"s":"whole")", ValuesFile::Outcome::Cut, { { "a", 1 }, { "s", "whole" } } },
        { R"({"a":1,"s":"whol)", ValuesFile::Outcome::Cut, { { "a", 1 } } },
        { R"({"a":1,"ke)", ValuesFile::Outcome::Cut, { { "a", 1 } } },
        { R"({"a":true,"t":tr)", ValuesFile::Outcome::Cut, { { "a", true } } },
        { R"({"b":{"$data":"AAECAwQF"},"a":{"$data":"AAEC)", ValuesFile::Outcome::Cut, { { "b", fourBytes } } },
        { R"({"a":2,"b":{"$data":"AAECAwQF)", ValuesFile::Outcome::Cut, { { "a", 2 } } },
        { "{\"a\":3,\"big\":" + big.substr(0, big.size() / 2), ValuesFile::Outcome::Cut, { { "a", 3 } } },
        { R"({"a":1,"s":"x",})", ValuesFile::Outcome::Unreadable, {} },
        { R"({"a":1,"s":x,"t":2})", ValuesFile::Outcome::Unreadable, {} },
        { R"({"a":1}x)", ValuesFile::Outcome::Unreadable, {} },
    };
    testsupport::TestProcess process;
    const auto file = process.home() / "values.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        testsupport::writeFile(file, c.text);
        Value::Dictionary values { { "left", 1 } };
        EXPECT_EQ(readWithTexts(file, bounds, values), c.outcome);
        EXPECT_EQ(values, c.kept);
    }
}

// A data value under a bounded key is left in the file in every JSON form the file may take
// (whitespace wherever JSON allows it, as an earlier build or a hand may leave it; its key or
// digits written with escapes; a byte-order mark first): the read only finds where its text ends.
// The text then reads as far as the bound, whole, or as the file holds it, also after a write
// replaced the file.
TEST(ValuesFile, LeavesABoundedDataValueInTheFileInEveryJsonFormAndReadsItFromThere)
{
    const Value::Data bytes = sampleBytes(300'000);
    const std::string quoted = base64Of(bytes); // {"$data":"<digits>"}
    const std::string digits = quoted.substr(10, quoted.size() - 12);
    ASSERT_NE(digits.find('/'), std::string::npos);
    std::string escaped = base::Text::format("\\u%04x", unsigned(digits[0]));
    for (char c : digits.substr(1))
        escaped += c == '/' ? std::string("\\/") : std::string(1, c);
    const nlohmann::json members = { { "a", 1 }, { "big", { { "$data", digits } } }, { "z", "after" } };
    const struct {
        const char* what;
        std::string file;
        const std::string& textInFile;
    } forms[] = {
        { "compact", members.dump(), digits },
        { "indented, a space after each colon", members.dump(4), digits },
        { "spaces and tabs around colons and commas, CRLF",
            "{ \"a\" :\t1 ,\r\n \"big\" : {\r\n\t\"$data\" : \"" + digits + "\"\r\n} ,\r\n \"z\" : \"after\" }\r\n", digits },
        { "the key escaped", R"({"a":1,"big":{"\u0024data":")" + digits + R"("},"z":"after"})", digits },
        { "the digits escaped", R"({"a":1,"big":{"$data":")" + escaped + R"("},"z":"after"})", escaped },
        { "a byte-order mark first", "\xEF\xBB\xBF" + members.dump(2), digits },
        { "the value last", R"({"z":"after","a":1,"big":  {"$data":")" + digits + "\"}\n}", digits },
    };
    testsupport::TestProcess process;
    const auto file = process.home() / "values.json";
    const ValuesFile::DataBounds bounds { { "big", 1000 } };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.what);
        testsupport::writeFile(file, form.file);
        Value::Dictionary values;
        ValuesFile::DataTexts texts;
        ASSERT_EQ(ValuesFile::read(file, bounds, values, texts), ValuesFile::Outcome::Read);
        EXPECT_EQ(values, (Value::Dictionary { { "a", 1 }, { "z", "after" } }));
        ASSERT_EQ(texts.size(), 1u) << "the value is left in the file";
        const auto& text = texts.at("big");

        // Replaced by a write since: the text is still read from the file that was read.
        testsupport::writeFile(std::filesystem::path(file) += ".new", "{}");
        std::filesystem::rename(std::filesystem::path(file) += ".new", file);

        EXPECT_EQ(text.read(1000), Value::Data(bytes.begin(), bytes.begin() + 1000));
        EXPECT_EQ(text.read(bytes.size() + 1), bytes);
        std::string whole;
        EXPECT_TRUE(text.readWhole([&](std::string_view part) {
            whole += part;
            return true;
        }));
        EXPECT_TRUE(whole == std::string(bytes.begin(), bytes.end()));
        std::string copied;
        EXPECT_TRUE(text.copyText([&](std::string_view part) {
            copied += part;
            return true;
        }));
        EXPECT_TRUE(copied == form.textInFile);
    }
}
