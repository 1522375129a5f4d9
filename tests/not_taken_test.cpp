// The overloads a call with a type no operation takes reaches (Core/NotTaken.hpp, for an error
// that names the type) take no call that compiles without them: a class derived from a protocol
// type, or one that converts to one (a final one and a union too), keeps reaching the protocol
// type's operations, and so do lists of derived ones in encode and decode; a program's own show
// for its base class, beside `using namespace corvane`, keeps its call. A misused call is a
// plain false where a requires-expression asks for it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Language/LSP/Protocol/Types.hpp"

namespace app {
struct Mine {
    int a = 0;
};
struct Place : corvane::Position {};
struct FinalPlace final : corvane::Position {};
struct ToPosition {
    operator corvane::Position() const { return {3, 4}; }
};
union UnionToPosition {
    int unused;
    operator corvane::Position() const { return {3, 4}; }
};
}  // namespace app

using namespace corvane;

struct Base {};
struct Derived : Base {};
static std::string show(const Base&) { return "own show"; }

namespace {

template <class T>
concept AnyOperation = requires(const T& x) { corvane::show(x); } || requires(const T& x) { corvane::pretty(x); } ||
                       requires(const T& x) { corvane::hash(x); } || requires(const T& x) { corvane::hashWithSalt(1, x); } ||
                       requires(const T& x) { corvane::toJSON(x); } || requires(const T& x) { corvane::encode(x); } ||
                       requires { corvane::decode<T>(""); } || requires(const Value& v) { corvane::parseJSON<T>(v); };
static_assert(!AnyOperation<app::Mine>);
static_assert(!AnyOperation<const Position*>);
static_assert(!AnyOperation<std::vector<app::Mine>>);

template <class T>
concept EveryOwnOperation = requires(const T& x) {
    corvane::show(x);
    corvane::pretty(x);
    corvane::hash(x);
    corvane::hashWithSalt(1, x);
    corvane::toJSON(x);
};
static_assert(EveryOwnOperation<app::Place> && EveryOwnOperation<app::FinalPlace> &&
              EveryOwnOperation<app::ToPosition> && EveryOwnOperation<app::UnionToPosition>);

// Each operation of a value that is a Position {3, 4} by a conversion, as of that Position.
template <class T>
void expectAsPosition(const T& x) {
    const Position p{3, 4};
    EXPECT_EQ(corvane::show(x), corvane::show(p));
    EXPECT_EQ(corvane::pretty(x), corvane::pretty(p));
    EXPECT_EQ(corvane::hash(x), corvane::hash(p));
    EXPECT_EQ(corvane::hashWithSalt(5, x), corvane::hashWithSalt(5, p));
    EXPECT_EQ(json::write(corvane::toJSON(x)), R"({"character":4,"line":3})");
}

TEST(NotTaken, ConvertedValuesKeepTheProtocolTypesOperations) {
    app::Place place;
    place._line = 3;
    place._character = 4;
    expectAsPosition(place);
    app::FinalPlace finalPlace;
    finalPlace._line = 3;
    finalPlace._character = 4;
    expectAsPosition(finalPlace);
    expectAsPosition(app::ToPosition{});
    expectAsPosition(app::UnionToPosition{});
}

TEST(NotTaken, TheCodecKeepsDerivedValuesAndListsOfThem) {
    app::Place place;
    place._line = 3;
    place._character = 4;
    EXPECT_EQ(corvane::encode(place), R"({"character":4,"line":3})");
    EXPECT_EQ(corvane::encode(std::vector<app::Place>{place}), R"([{"character":4,"line":3}])");
    const auto one = corvane::decode<app::Place>(R"({"line":1,"character":2})");
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(one.value()._line, 1u);
    EXPECT_EQ(one.value()._character, 2u);
    const auto list = corvane::decode<std::vector<app::Place>>(R"([{"line":1,"character":2}])");
    ASSERT_TRUE(list.ok());
    ASSERT_EQ(list.value().size(), 1u);
    EXPECT_EQ(list.value()[0]._character, 2u);
    const auto parsed = corvane::parseJSON<app::Place>(json::Object{{"line", 5}, {"character", 6}});
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed.value()._line, 5u);
}

TEST(NotTaken, AProgramsOwnShowForItsBaseClassKeepsItsCall) {
    EXPECT_EQ(show(Derived{}), "own show");
}

}  // namespace
