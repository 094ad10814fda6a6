/*
 * Checks a curve of keyframes in two stages: its values between, on and outside the keys, and its
 * reading from and writing to JSON. Between two keys the expected values follow the cubic Hermite
 * form, in which the tangents are scaled by the segment length; outside them the end values hold.
 * Keys are expected in time order however they were given. The codec tests use a context that
 * turns a reported failure into an exception, so bad input can be checked for both the error and
 * an untouched curve.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/math/Curve.hpp"
#include "platform/schema/CurveCodec.hpp"
#include "platform/schema/ReadContext.hpp"

namespace av {
namespace {

// Flat keys (0, 1), (0.8, 1), (1, 0): 1 up to 0.8, then 1 - 3s^2 + 2s^3 with s = (x - 0.8) / 0.2.
TEST(Curve, FlatTangentsGiveTheSmoothStepBetweenKeys) {
    const Curve crossover{{0.0f, 1.0f}, {0.8f, 1.0f}, {1.0f, 0.0f}};
    for (float x : {0.0f, 0.3f, 0.79f, 0.8f, 0.85f, 0.9f, 0.95f, 0.99f, 1.0f}) {
        // Clamped to 0 up to x = 0.8, where the formula then gives 1. At 0.85, s is 0.25 and the
        // value 1 - 0.1875 + 0.03125 = 0.84375.
        const float s = std::max(0.0f, (x - 0.8f) / 0.2f);
        EXPECT_NEAR(crossover.evaluate(x), 1.0f - 3.0f * s * s + 2.0f * s * s * s, 1e-5f) << x;
    }
    EXPECT_FLOAT_EQ(crossover.evaluate(0.9f), 0.5f);  // the middle of a flat fall
}

// A key is written as time, value, in tangent, out tangent; tangents left out are 0, which makes
// the key flat.
struct EvaluateCase {
    std::string name;
    std::vector<Keyframe> keys;
    float time;
    float expected;
};

TEST(Curve, EvaluateCases) {
    // Put into the Hermite sum, an infinite tangent would give no finite value, so the segment has
    // to be treated as a step: at 0.99 it still reads the left key.
    const float inf = std::numeric_limits<float>::infinity();
    // Ordering comparisons with NaN are false, so such a time is neither before the first key nor
    // after the last and needs a defined result of its own.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // For the in tangent the term is (s^3 - s^2) * dt * in, which at s = 0.5 is 0.125 - 0.25 =
    // -0.125.
    const std::vector<EvaluateCase> cases{
        {"no keys", {}, 0.5f, 0.0f},
        {"one key holds everywhere", {{3.0f, 7.0f}}, -10.0f, 7.0f},
        {"one key, after it", {{3.0f, 7.0f}}, 10.0f, 7.0f},
        {"before the first key: its value", {{1.0f, 2.0f}, {2.0f, 4.0f}}, 0.0f, 2.0f},
        {"after the last key: its value", {{1.0f, 2.0f}, {2.0f, 4.0f}}, 5.0f, 4.0f},
        {"on a key", {{0.0f, 1.0f}, {1.0f, 5.0f}, {2.0f, -1.0f}}, 1.0f, 5.0f},
        {"constant width", {{0.0f, 2.0f}, {1.0f, 2.0f}}, 0.37f, 2.0f},
        // Tangents equal to the slope give the straight line between the keys.
        {"matching tangents are linear", {{0.0f, 0.0f, 2.0f, 2.0f}, {2.0f, 4.0f, 2.0f, 2.0f}}, 0.5f, 1.0f},
        // h10 * dt * out = (s^3 - 2s^2 + s) * 2 * 1 = 0.25 at s = 0.5; the value terms are 0.
        {"the out tangent scales with the segment length", {{0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 0.0f}}, 1.0f, 0.25f},
        {"the in tangent pulls from the right", {{0.0f, 0.0f}, {1.0f, 0.0f, 1.0f, 0.0f}}, 0.5f, -0.125f},
        {"an infinite tangent holds the left value", {{0.0f, 1.0f, 0.0f, inf}, {1.0f, 3.0f}}, 0.99f, 1.0f},
        {"a NaN time reads the first value", {{0.0f, 1.0f}, {1.0f, 3.0f}}, nan, 1.0f},
        {"keys given out of order are sorted", {{1.0f, 0.0f}, {0.0f, 1.0f}}, 0.5f, 0.5f},
    };
    for (const EvaluateCase& c : cases) EXPECT_NEAR(Curve(c.keys).evaluate(c.time), c.expected, 1e-6f) << c.name;
}

TEST(Curve, AddKeyKeepsTheKeysInOrderAndRefusesATakenTime) {
    Curve c;
    EXPECT_EQ(c.addKey(1.0f, 10.0f), 0);
    // The result is the index where the key ended up, so this earlier time also gets 0 and moves
    // the first key to 1.
    EXPECT_EQ(c.addKey(0.0f, 0.0f), 0);
    EXPECT_EQ(c.addKey(0.5f, 5.0f), 1);
    EXPECT_EQ(c.addKey(2.0f, 20.0f), 3);
    // A taken time gives -1 and changes nothing: the length stays 4 and the key keeps its value 5.
    EXPECT_EQ(c.addKey(0.5f, 99.0f), -1);
    ASSERT_EQ(c.length(), 4u);
    EXPECT_EQ(c.keys()[1].value, 5.0f);
    for (std::size_t i = 1; i < c.length(); ++i) EXPECT_LT(c.keys()[i - 1].time, c.keys()[i].time);
    EXPECT_EQ(c.keys()[2].inTangent, 0.0f);  // added keys are flat
    EXPECT_EQ(c.keys()[2].outTangent, 0.0f);
    EXPECT_FLOAT_EQ(c.evaluate(0.75f), 7.5f);  // halfway between flat keys 5 and 10
}

TEST(Curve, EqualTimesStepAtThatTime) {
    // Two keys at time 1 make a segment of length 0. Just before it the earlier key counts; at
    // exactly 1 the later one does.
    const Curve c{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 5.0f}, {2.0f, 5.0f}};
    EXPECT_FLOAT_EQ(c.evaluate(0.999f), 0.0f);
    EXPECT_FLOAT_EQ(c.evaluate(1.0f), 5.0f);
    EXPECT_FLOAT_EQ(c.evaluate(1.5f), 5.0f);
}

// ---------------------------------------------------------------------------------------------

class ThrowingContext : public ReadContext {
public:
    // No return is needed, because fail is marked noreturn and throws.
    GameObject& resolveObject(std::string_view) override { fail("no objects here"); }
    [[noreturn]] void fail(const std::string& message) override { throw LoadError(where + message); }
    void enter(size_t index) override { path.push_back("/" + std::to_string(index)); }
    void enter(std::string_view key) override { path.push_back("/" + std::string(key)); }
    // Needs a matching enter before it, since pop_back on an empty vector is undefined.
    void leave() override { path.pop_back(); }
    std::vector<std::string> path;
    std::string where;
};

TEST(CurveField, ReadsPairsQuadsAndRecords) {
    ThrowingContext ctx;
    Curve c;
    // The keys are given with time 1 first to show that reading sorts them. A pair is time and
    // value, four numbers add the in and out tangents, and a record may leave out a tangent, which
    // is then 0.
    FieldCodec<Curve>::read(Json::parse(R"([[1, 0], [0, 1, 0.5, -0.5], {"time": 2, "value": 3, "outTangent": 1}])"), c, ctx);
    ASSERT_EQ(c.length(), 3u);
    EXPECT_EQ(c.keys()[0], (Keyframe{0.0f, 1.0f, 0.5f, -0.5f}));
    EXPECT_EQ(c.keys()[1], (Keyframe{1.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(c.keys()[2], (Keyframe{2.0f, 3.0f, 0.0f, 1.0f}));

    Curve back;
    FieldCodec<Curve>::read(FieldCodec<Curve>::write(c), back, ctx);
    EXPECT_EQ(back, c);
    // A flat key is written in the short form, without its zero tangents.
    EXPECT_EQ(FieldCodec<Curve>::write(Curve{{0.0f, 2.0f}}).dump(), "[[0.0,2.0]]");
}

TEST(CurveField, BadKeysAreRefused) {
    // In order: not a list, too few numbers, three numbers, a time that is text, a missing value,
    // an unknown name, and an entry that is no key.
    const std::vector<std::string> bad{
        R"(3)", R"([[1]])", R"([[1, 2, 3]])", R"([["a", 1]])", R"([{"time": 1}])", R"([{"time": 1, "value": 2, "slope": 0}])",
        R"([true])"};
    for (const std::string& text : bad) {
        ThrowingContext ctx;
        // The curve starts with a key of its own, so a read that clears or partly fills it before
        // failing is noticed.
        Curve c{{0.0f, 9.0f}};
        EXPECT_THROW(FieldCodec<Curve>::read(Json::parse(text), c, ctx), LoadError) << text;
        EXPECT_EQ(c, (Curve{{0.0f, 9.0f}})) << text;  // a failed read leaves the curve alone
    }
}

}  // namespace
}  // namespace av
