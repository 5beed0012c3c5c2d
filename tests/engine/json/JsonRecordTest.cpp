/*
 * Checks the mapping between JSON text and plain structs whose Fields template hands a name and a
 * reference for its members to a visitor. Sample and Item supply that mapping here, so reading,
 * writing and round trips run over the same member lists. FromJson is checked together with the
 * error lines it logs, which LogCapture gathers through a log listener, while TryFromJson hands
 * its reason back in a string. The later tests go below the structs to the parser, comparing it
 * with OrderedJson::parse and probing its nesting limit.
 */
#include "engine/json/JsonRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace engine {
namespace {

// The numbers matter because JSON carries the number and not the name: 2 reads as Blue, and Green
// is written as 1.
enum class Tint { Red = 0, Green = 1, Blue = 2 };

// The defaults are neither zero nor empty, so a kept default can be told from a cleared member:
// {"Count":3} has to give Item{3, "item"}.
struct Item {
    int Count = 7;
    std::string Label = "item";
    // The order of the calls is the order of the written members, and each string is the exact
    // name looked up when reading.
    template <class V>
    void Fields(V& v) {
        v("Count", Count);
        v("Label", Label);
    }
    bool operator==(const Item&) const = default;
};

struct Sample {
    int Level = 1;
    std::int64_t Ticks = 2;
    float Speed = 0.5f;
    double Ratio = 0.25;
    bool Tutorial = false;
    std::string Scene = "default";
    Tint Color = Tint::Green;
    Item Main;
    // Not empty by default, so reading "Steps":[] must replace the contents; appending to them
    // would leave 1 and 2 behind.
    std::vector<int> Steps = {1, 2};
    std::vector<Item> Items;
    std::vector<std::string> Names;
    // std::vector<bool> yields proxy objects instead of bool references, so its elements cannot be
    // bound the way those of the other vectors can.
    std::vector<bool> Flags;
    template <class V>
    void Fields(V& v) {
        v("Level", Level);
        v("Ticks", Ticks);
        v("Speed", Speed);
        v("Ratio", Ratio);
        v("Tutorial", Tutorial);
        v("Scene", Scene);
        v("Color", Color);
        v("Main", Main);
        v("Steps", Steps);
        v("Items", Items);
        v("Names", Names);
        v("Flags", Flags);
    }
    // Compares floating members exactly, so a round trip passes only if the very same float and
    // double come back.
    bool operator==(const Sample&) const = default;
};

// Collects error lines while a test runs and keeps the console quiet.
class LogCapture {
public:
    LogCapture() {
        Log::SetConsoleEnabled(false);
        mId = Log::AddListener([this](const std::string& message, const std::string&, LogType type) {
            // Other log types are dropped, so a size of 1 in the tests means one error line, not
            // one line of output.
            if (type == LogType::Error) errors.push_back(message);
        });
    }
    // Also runs when a failed ASSERT returns early from a test, so the listener never outlives the
    // vector it writes to.
    ~LogCapture() {
        Log::RemoveListener(mId);
        Log::SetConsoleEnabled(true);
    }
    std::vector<std::string> errors;

private:
    std::uint64_t mId = 0;
};

TEST(JsonRecordTest, AbsentMembersKeepTheirDefaults) {
    LogCapture log;
    struct Case {
        const char* text;
        Sample expected;
    };
    Sample partial;
    partial.Level = 5;
    Sample nested;
    nested.Main.Label = "main";  // Count keeps 7
    // Array elements start from Item's own defaults: the first gives only Count and keeps "item",
    // the second gives only Label and keeps 7.
    nested.Items = {Item{3, "item"}, Item{7, "b"}};
    Sample unknown;
    unknown.Scene = "s";
    // A null member counts as absent, so Level stays 1 and Main stays whole, while unknown members
    // are skipped even when they hold nested values. Neither may log an error.
    const Case cases[] = {
        {"{}", Sample{}},
        {R"({"Level":5})", partial},
        {R"({"Main":{"Label":"main"},"Items":[{"Count":3},{"Label":"b"}]})", nested},
        {R"({"Scene":"s","NotAField":[1,{"x":2}],"level":99})", unknown},  // names match exactly
        {R"({"Level":null,"Main":null})", Sample{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto record = JsonRecord::FromJson<Sample>(c.text);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(*record, c.expected);
    }
    EXPECT_TRUE(log.errors.empty());
}

// Each value differs from Sample's default, so a member the reader skipped would show up. Ticks
// lies above 2^53: passed through a double it would come back as 638712864000000000.
TEST(JsonRecordTest, EveryFieldTypeReads) {
    const auto record = JsonRecord::FromJson<Sample>(
        R"({"Level":-3,"Ticks":638712863999999999,"Speed":1.25,"Ratio":3,"Tutorial":true,"Scene":"lvl_9",)"
        R"("Color":2,"Main":{"Count":0,"Label":""},"Steps":[],"Items":[{}],"Names":["a","b"],"Flags":[true,false]})");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->Level, -3);
    EXPECT_EQ(record->Ticks, 638712863999999999);
    EXPECT_EQ(record->Speed, 1.25f);
    EXPECT_EQ(record->Ratio, 3.0);
    EXPECT_TRUE(record->Tutorial);
    EXPECT_EQ(record->Scene, "lvl_9");
    EXPECT_EQ(record->Color, Tint::Blue);
    EXPECT_EQ(record->Main, (Item{0, ""}));
    EXPECT_TRUE(record->Steps.empty());
    EXPECT_EQ(record->Items, std::vector<Item>{Item{}});
    EXPECT_EQ(record->Names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(record->Flags, (std::vector<bool>{true, false}));
    // A whole number written with a fraction part still fills an integer.
    EXPECT_EQ(JsonRecord::FromJson<Sample>(R"({"Level":3.0})")->Level, 3);
}

// One bad member costs the whole record; it is not quietly left at its default.
TEST(JsonRecordTest, WrongTypesYieldNoRecordAndNameTheMember) {
    struct Case {
        const char* text;
        const char* member;
    };
    // The numbers sit just past a limit: 3000000000 exceeds the int maximum 2147483647,
    // 9223372036854775808 is one more than a 64-bit signed integer holds, and 1e40 fits a double
    // but not a float. The member is named by its path, so a bad Count in the second element reads
    // Items[1].Count. Null inside an array is an error, unlike a null member.
    const Case cases[] = {
        {R"({"Level":"5"})", "'Level'"},
        {R"({"Level":1.5})", "'Level'"},
        {R"({"Level":3000000000})", "'Level'"},
        {R"({"Ticks":9223372036854775808})", "'Ticks'"},
        {R"({"Ticks":1e300})", "'Ticks'"},
        {R"({"Tutorial":1})", "'Tutorial'"},
        {R"({"Scene":5})", "'Scene'"},
        {R"({"Speed":"fast"})", "'Speed'"},
        {R"({"Speed":1e40})", "'Speed'"},
        {R"({"Main":[]})", "'Main'"},
        {R"({"Steps":{}})", "'Steps'"},
        {R"({"Steps":[1,"a"]})", "'Steps[1]'"},
        {R"({"Items":[{},{"Count":"x"}]})", "'Items[1].Count'"},
        {R"({"Flags":[true,null]})", "'Flags[1]'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new capture for each case starts the count at zero.
        LogCapture log;
        EXPECT_FALSE(JsonRecord::FromJson<Sample>(c.text, "LevelsData::CreateFromJSON").has_value());
        // Must be an ASSERT, since reading errors[0] from an empty vector is undefined.
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_EQ(log.errors[0].rfind("[LevelsData::CreateFromJSON] ", 0), 0u) << log.errors[0];
        EXPECT_NE(log.errors[0].find(c.member), std::string::npos) << log.errors[0];
    }
}

TEST(JsonRecordTest, MalformedTextIsOneErrorLineAndNoRecord) {
    // "[1,2]" and "42" are valid JSON but not objects, so they cannot fill a record. The Scene
    // with a raw line break is malformed because JSON requires control characters in strings to be
    // escaped.
    const char* cases[] = {
        "", "   ", "{", R"({"Level":})", "[1,2]", "42", "tru", R"({"Level":1} trailing)", R"({"Level":1,})",
        "{\"Scene\":\"a\nb\"}", R"({"Scene":"SECRET-KEY-123)",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        LogCapture log;
        EXPECT_FALSE(JsonRecord::FromJson<Sample>(text).has_value());
        ASSERT_EQ(log.errors.size(), 1u);
        const std::string& line = log.errors[0];
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << "the text must not be quoted: " << line;
    }
}

// The caller gets the reason through the pointer, whether a member has the wrong type or the text
// is malformed, and the log stays untouched.
TEST(JsonRecordTest, TryFromJsonReportsWithoutLogging) {
    LogCapture log;
    std::string error;
    EXPECT_FALSE(JsonRecord::TryFromJson<Sample>(R"({"Level":"x"})", &error).has_value());
    EXPECT_NE(error.find("Level"), std::string::npos);
    EXPECT_FALSE(JsonRecord::TryFromJson<Sample>("{", &error).has_value());
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(log.errors.empty());
}

TEST(JsonRecordTest, WritesMembersInFieldOrder) {
    Sample s;
    // Widened to double this is 0.10000000149011612, so the expected 0.1 needs the shortest digits
    // that identify the float.
    s.Speed = 0.1f;
    s.Items = {Item{1, "a"}};
    s.Flags = {true};
    // Empty vectors are written as [] and members still at their defaults are written too; nothing
    // is left out.
    EXPECT_EQ(JsonRecord::ToJson(s),
              R"({"Level":1,"Ticks":2,"Speed":0.1,"Ratio":0.25,"Tutorial":false,"Scene":"default","Color":1,)"
              R"("Main":{"Count":7,"Label":"item"},"Steps":[1,2],"Items":[{"Count":1,"Label":"a"}],"Names":[],"Flags":[true]})");
}

TEST(JsonRecordTest, WrittenRecordsReadBackEqual) {
    Sample s;
    s.Level = 123456;
    s.Ticks = -638712863999999999;
    s.Speed = 3.14159f;
    // Has no finite decimal form, so equality needs enough digits written to restore the same
    // double.
    s.Ratio = 1.0 / 3.0;
    s.Tutorial = true;
    s.Scene = "quote \" and unicode \xC3\xA9";
    s.Color = Tint::Red;
    s.Main = {-1, "m"};
    s.Steps = {5, -6};
    s.Items = {Item{}, Item{2, "two"}};
    s.Names = {"", "x"};
    s.Flags = {false, true, true};
    // The indent may change only the layout, so both forms have to read back to an equal record.
    for (int indent : {-1, 2}) {
        const auto back = JsonRecord::FromJson<Sample>(JsonRecord::ToJson(s, indent));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, s);
    }
}

TEST(JsonRecordTest, ParsesAsTheLibraryDoesInOneLinearPass) {
    // The same document through the engine's parser and the library's own: identical values, member
    // order and the treatment of a repeated member (first place, last value), small and large objects.
    std::string large = "{";
    // Builds "k0":0,"k1":1 and so on; the comma goes before every entry except the first.
    for (int i = 0; i < 5000; ++i) large += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    large += ",\"k17\":\"again\",\"k4999\":[1,{\"x\":null}]}";
    // In the first document the second b replaces the value 1 but stays ahead of a. Its
    // 18446744073709551615 is the largest unsigned 64-bit number, which a signed one could not
    // hold.
    const char* cases[] = {
        R"({"b":1,"a":[true,false,null,1.5,-2,18446744073709551615,"t\u00e9"],"b":{"z":{},"y":[]}})",
        R"([{"a":1,"a":2,"a":3}, [[[]]], "", 0])",
        R"("just text")",
        R"(  42  )",
    };
    std::vector<std::string> docs(std::begin(cases), std::end(cases));
    docs.push_back(large);
    for (const std::string& doc : docs) {
        const auto ours = JsonRecord::Parse(doc);
        ASSERT_TRUE(ours.has_value()) << doc.substr(0, 60);
        const OrderedJson theirs = OrderedJson::parse(doc);
        EXPECT_EQ(ours->dump(), theirs.dump()) << doc.substr(0, 60);
    }
    const auto parsed = JsonRecord::Parse(large);
    // The two repeated keys, k17 and k4999, add no entries, so 5000 remain of 5002 written
    // members.
    ASSERT_EQ(parsed->size(), 5000u);
    EXPECT_EQ((*parsed)["k17"], "again");
    EXPECT_EQ(parsed->begin().key(), "k0");
}

TEST(JsonRecordTest, RefusesTrailingTextAndNestingBeyondTheBound) {
    struct Case {
        std::string text;
        bool ok;
    };
    // The bound is inclusive: MaxDepth brackets pass and one more fails. The 300000 braces must
    // end in an ordinary refusal, not in a stack overflow.
    const std::vector<Case> cases = {
        {"{} {}", false},
        {"[1,]", false},
        {std::string(JsonRecord::MaxDepth, '[') + std::string(JsonRecord::MaxDepth, ']'), true},
        {std::string(JsonRecord::MaxDepth + 1, '[') + std::string(JsonRecord::MaxDepth + 1, ']'), false},
        {std::string(300000, '{'), false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(JsonRecord::Parse(c.text, &why).has_value(), c.ok) << c.text.substr(0, 20);
        if (!c.ok) {
            EXPECT_FALSE(why.empty());
        }
    }
    std::string why;
    // This text also lacks its closing brackets, so the reason shows that the depth is reported
    // ahead of the missing end.
    JsonRecord::Parse(std::string(JsonRecord::MaxDepth + 1, '['), &why);
    EXPECT_NE(why.find("nests deeper than"), std::string::npos) << why;
}

TEST(JsonRecordTest, NestingIsCountedOutsideStringsOnly) {
    EXPECT_FALSE(JsonRecord::NestsDeeperThan(R"({"a":"[[[[[[[[[["})", 3));
    // The escaped quote does not end the string; if it did, the brackets after it would count as
    // six levels.
    EXPECT_FALSE(JsonRecord::NestsDeeperThan(R"({"a":"\"[[[[[["})", 3));
    EXPECT_TRUE(JsonRecord::NestsDeeperThan("[[[[", 3));
    // Siblings do not add up: the depth returns to zero after each pair and never passes 1.
    EXPECT_FALSE(JsonRecord::NestsDeeperThan("[][][][]", 1));
}

TEST(JsonRecordTest, AppendMemberAddsWithoutASearch) {
    OrderedJson object = OrderedJson::object();
    JsonRecord::AppendMember(object, "b", 1);
    JsonRecord::AppendMember(object, "a", "x");
    // Output follows the order of the calls, b before a, and is not sorted.
    EXPECT_EQ(JsonRecord::Dump(object), R"({"b":1,"a":"x"})");
}

}  // namespace
}  // namespace engine
