/*
 * Pins down a map from text keys to integers, doubles, text and booleans that keeps insertion
 * order, and its form as a flat JSON object. The tests change a map through Set, Remove and Clear,
 * then compare typed getters, entry order and the written text. Round trips must preserve the kind
 * of a value as well as the value itself. The fixture listens to the log, because a refused
 * FromJson both returns nothing and reports one error line.
 */
#include "engine/json/ParamMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace engine {
namespace {

class ParamMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        mId = Log::AddListener([this](const std::string& message, const std::string&, LogType type) {
            if (type == LogType::Error) errors.push_back(message);
        });
    }
    // The listener captures this fixture, so it has to be removed before the fixture is destroyed.
    void TearDown() override {
        Log::RemoveListener(mId);
        Log::SetConsoleEnabled(true);
    }
    std::vector<std::string> errors;

private:
    std::uint64_t mId = 0;
};

TEST_F(ParamMapTest, KeepsInsertionOrderAndReplacesInPlace) {
    ParamMap map;
    map.Set("level", 12);
    map.Set("result", "win");
    map.Set("first", true);
    // Replacing keeps the key's first position and adds no entry, so level still comes first and
    // the size stays 3.
    map.Set("level", 13);
    ASSERT_EQ(map.Size(), 3u);
    EXPECT_EQ(map.Entries()[0].first, "level");
    EXPECT_EQ(map.GetInt("level"), 13);
    EXPECT_EQ(map.GetString("result"), "win");
    EXPECT_EQ(map.GetBool("first"), true);
    // Getters do not convert: a value of another kind reads as no value, just like a missing key.
    EXPECT_FALSE(map.GetString("level").has_value());  // another type
    EXPECT_FALSE(map.GetInt("missing").has_value());
    EXPECT_TRUE(map.Remove("result"));
    EXPECT_FALSE(map.Remove("result"));
    EXPECT_EQ(map.ToJson(), R"({"level":13,"first":true})");
}

TEST_F(ParamMapTest, RoundTripIsLossless) {
    ParamMap map;
    map.Set("text", "Hello \"world\"\n\xC3\xA9");
    map.Set("empty", "");
    map.Set("int", 42);
    map.Set("negative", std::int64_t{-7});
    map.Set("big", std::numeric_limits<std::int64_t>::max());
    map.Set("small", std::numeric_limits<std::int64_t>::min());
    map.Set("yes", true);
    map.Set("no", false);
    map.Set("one", 1.0);
    map.Set("zero", 0.0);
    // Compares equal to 0.0, so the map comparison cannot notice a lost sign; the signbit check
    // below does.
    map.Set("minusZero", -0.0);
    map.Set("third", 1.0 / 3.0);
    // The smallest positive double, a subnormal; the entry after it is the largest finite one.
    map.Set("tiny", 5e-324);
    map.Set("huge", 1.7976931348623157e308);
    map.Set("revenue", 0.0123);
    // Stored as the double 0.10000000149011612 and must return as exactly that, not as 0.1.
    map.Set("widened", 0.1f);
    const std::string json = map.ToJson();
    const auto back = ParamMap::FromJson(json);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, map);
    EXPECT_EQ(back->ToJson(), json);
    // The value kinds survive: an integer stays an integer, 1.0 stays a double.
    EXPECT_TRUE(back->GetInt("int").has_value());
    EXPECT_TRUE(back->GetDouble("one").has_value());
    EXPECT_TRUE(std::signbit(*back->GetDouble("minusZero")));
    EXPECT_NE(json.find(R"("one":1.0)"), std::string::npos);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ParamMapTest, ReadsIntegersDoublesTextAndBooleans) {
    // One unusable member refuses the whole map, although the five before it are fine.
    const auto map = ParamMap::FromJson(R"({"a":1,"b":1.0,"c":"1","d":true,"e":1e2,"f":18446744073709551615})");
    EXPECT_FALSE(map.has_value());  // f does not fit in 64 signed bits
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'f'"), std::string::npos);

    // The same text with g at exactly the signed 64-bit maximum, which still fits. A fraction or
    // an exponent makes a number a double, so 1e2 is read by GetDouble and not by GetInt.
    const auto ok = ParamMap::FromJson(R"({"a":1,"b":1.0,"c":"1","d":true,"e":1e2,"g":9223372036854775807})");
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->GetInt("a"), 1);
    EXPECT_EQ(ok->GetDouble("b"), 1.0);
    EXPECT_EQ(ok->GetString("c"), "1");
    EXPECT_EQ(ok->GetBool("d"), true);
    EXPECT_EQ(ok->GetDouble("e"), 100.0);
    EXPECT_EQ(ok->GetInt("g"), std::numeric_limits<std::int64_t>::max());
}

TEST_F(ParamMapTest, RefusesWhatItCannotHold) {
    // Values must be flat: null, arrays and objects are refused as members, and the text itself
    // has to be an object.
    const char* cases[] = {
        "", "{", "[]", "\"text\"", R"({"a":null})", R"({"a":[1]})", R"({"a":{"b":1}})", R"({"a":1} x)",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // The fixture lives through the whole loop, so lines from the previous case must go before
        // counting.
        errors.clear();
        EXPECT_FALSE(ParamMap::FromJson(text, "GameEventsAnalyticsManager").has_value());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("[GameEventsAnalyticsManager] ", 0), 0u);
    }
}

TEST_F(ParamMapTest, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    ParamMap map;
    // The literal is split because b is a hex digit, and \xFFb would be read as one escape.
    map.Set("name", "bad\xFF" "byte");
    const auto back = ParamMap::FromJson(map.ToJson());
    ASSERT_TRUE(back.has_value());
    // The single bad byte becomes U+FFFD, which is EF BF BD in UTF-8; the text around it is
    // untouched.
    EXPECT_EQ(back->GetString("name"), "bad\xEF\xBF\xBD" "byte");
}

TEST_F(ParamMapTest, DeeplyNestedInputIsRefusedWithoutCrashing) {
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    EXPECT_FALSE(ParamMap::FromJson(deep).has_value());
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ParamMapTest, ALargeMapFindsReplacesAndRemovesLikeASmallOne) {
    // Past a few dozen entries the map looks keys up through an index; it must behave as before.
    ParamMap map;
    for (int i = 0; i < 500; ++i) map.Set("k" + std::to_string(i), i);
    // Changes the kind from integer to text as well, without a new entry.
    map.Set("k7", "seven");
    EXPECT_EQ(map.Size(), 500u);
    EXPECT_EQ(map.GetString("k7"), "seven");
    EXPECT_EQ(map.Entries()[7].first, "k7") << "a replaced key keeps its place";
    EXPECT_TRUE(map.Remove("k3"));
    EXPECT_FALSE(map.Has("k3"));
    EXPECT_EQ(map.GetInt("k499"), 499);
    // Removing k3 moves later entries down by one, so positions remembered for them have to follow
    // or lookups would hit a neighbour.
    EXPECT_EQ(map.Entries()[3].first, "k4");
    // A key that was removed counts as new and goes to the end, not back to its old place.
    map.Set("k3", 3);
    EXPECT_EQ(map.Entries().back().first, "k3");
    ParamMap copy = map;
    EXPECT_EQ(copy, map);
    copy.Set("k0", 1);
    EXPECT_EQ(copy.GetInt("k0"), 1);
    EXPECT_EQ(map.GetInt("k0"), 0) << "a copy has its own index";
    // Shrinking below the index size and growing again.
    std::vector<std::string> keys;
    // Keys are copied first, since removing entries while iterating over the map would disturb the
    // loop.
    for (const auto& [key, value] : map) keys.push_back(key);
    for (const std::string& key : keys)
        if (key != "k499") {
            EXPECT_TRUE(map.Remove(key)) << key;
        }
    EXPECT_EQ(map.Size(), 1u);
    EXPECT_EQ(map.GetInt("k499"), 499);
    map.Clear();
    // Fills the map again after Clear, so stale positions from the earlier 500 keys would surface
    // here.
    for (int i = 0; i < 40; ++i) map.Set("n" + std::to_string(i), i);
    EXPECT_EQ(map.GetInt("n39"), 39);

    const auto back = ParamMap::FromJson(map.ToJson());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, map);
}

TEST_F(ParamMapTest, EmptyMapIsAnEmptyObject) {
    ParamMap map;
    EXPECT_EQ(map.ToJson(), "{}");
    const auto back = ParamMap::FromJson("{}");
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->Empty());
}

}  // namespace
}  // namespace engine
