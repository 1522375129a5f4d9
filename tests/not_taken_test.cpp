// The overloads a call with a type no operation takes reaches (Core/NotTaken.hpp, for an error
// that says what the call takes) take no call that compiles without them: a class derived from
// a protocol type, or one that converts to one (a final one and a union too), keeps reaching the
// protocol type's operations, and so do lists of derived ones in encode and decode; a class
// derived from a protocol type is written by << as show writes it; a program's own show for its
// base class, beside `using namespace corvane`, keeps its call (tests/own_functions/ has more of
// a program's own functions). A misused call is a plain false where a requires-expression asks
// for it.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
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

TEST(NotTaken, StreamsWriteADerivedValueAsShowDoes) {
    app::Place place;
    place._line = 3;
    place._character = 4;
    std::ostringstream out;
    std::ostream& stream = out;
    out << place << "; ";
    stream << app::FinalPlace{} << "; " << Position{1, 2};
    EXPECT_EQ(out.str(), "Position {_line = 3, _character = 4}; Position {_line = 0, _character = 0}; "
                         "Position {_line = 1, _character = 2}");
}

template <class T>
concept Streamed = requires(std::ostream& os, const T& x) { os << x; };
// A class that converts to a protocol type is not streamed as one: its << is the program's own to
// give (through the conversion, a second candidate could make a call that compiled ambiguous).
static_assert(Streamed<app::Place> && !Streamed<app::ToPosition> && !Streamed<app::Mine>);
// Nor is a class whose namespace has a show for anything.
namespace elsewhere {
struct Mine {};
template <class T>
std::string show(const T&) { return "own show"; }
}  // namespace elsewhere
static_assert(!Streamed<elsewhere::Mine>);

// Equality and order take both, as the protocol type; the codec takes the derived class only.
template <class T>
concept ComparedWithAPosition = requires(const T& x, const Position& p) {
    { x == p } -> std::same_as<bool>;
    x <=> p;
};
static_assert(ComparedWithAPosition<app::Place> && ComparedWithAPosition<app::ToPosition>);
template <class T>
concept Coded = requires(const T& x) { corvane::encode(x); } || requires { corvane::decode<T>(""); };
static_assert(Coded<app::Place> && !Coded<app::ToPosition>);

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
