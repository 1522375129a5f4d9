// The overloads a call with a type no operation takes reaches (Core/NotTaken.hpp, for an error
// that says what the call takes) take no call that compiles without them: a class derived from
// a protocol type, or one that converts to one (a final one and a union too), keeps reaching the
// protocol type's operations, and so do lists, optionals, maps, pairs and unions of derived ones
// in encode and decode, which refuse any of them that holds a program's own type; a program's
// own show for its base class, beside `using namespace corvane`, keeps its call
// (tests/own_functions/ has more of a program's own functions). A misused call is a plain false
// where a requires-expression asks for it.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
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

template <class T>
concept Streamed = requires(std::ostream& os, const T& x) { os << x; };
// << takes protocol types as they are: a class derived from one or converting to one is left to
// the program's own << (tests/own_functions/stream_shapes.hpp), which an overload of the
// library's for it would take calls from; it is written as os << show(x).
static_assert(Streamed<Position> && !Streamed<app::Place> && !Streamed<app::ToPosition> && !Streamed<app::Mine>);

TEST(NotTaken, ADerivedValueIsWrittenThroughShow) {
    app::Place place;
    place._line = 3;
    place._character = 4;
    std::ostringstream out;
    out << show(place);
    EXPECT_EQ(out.str(), "Position {_line = 3, _character = 4}");
}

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

template <class T>
concept Encodes = requires(const T& x) { corvane::encode(x); };
template <class T>
concept Decodes = requires { corvane::decode<T>(""); } && requires(const Value& v) { corvane::parseJSON<T>(v); };
// Every slot of a container asked: a derived class in any of them is coded as its protocol type,
// a program's own type in any refuses the whole (encode, decode and parseJSON then give their hint).
using app::Mine, app::Place;
static_assert(Encodes<std::optional<Place>> && Encodes<std::map<Text, Place>> && Encodes<std::pair<Place, Position>> &&
              Encodes<std::pair<Position, Place>> && Encodes<Or<Place, Range>> && Encodes<Or<Range, Place>>);
static_assert(Decodes<std::optional<Place>> && Decodes<std::map<Text, Place>> && Decodes<std::pair<Place, Position>> &&
              Decodes<std::pair<Position, Place>> && Decodes<Or<Place, Range>> && Decodes<Or<Range, Place>>);
static_assert(!Encodes<std::vector<Mine>> && !Encodes<std::optional<Mine>> && !Encodes<std::map<Text, Mine>> &&
              !Encodes<std::map<Mine, Position>> && !Encodes<std::pair<Mine, Position>> &&
              !Encodes<std::pair<Position, Mine>> && !Encodes<Or<Mine, Position>> && !Encodes<Or<Position, Mine>>);
static_assert(!Decodes<std::vector<Mine>> && !Decodes<std::optional<Mine>> && !Decodes<std::map<Text, Mine>> &&
              !Decodes<std::map<Mine, Position>> && !Decodes<std::pair<Mine, Position>> &&
              !Decodes<std::pair<Position, Mine>> && !Decodes<Or<Mine, Position>> && !Decodes<Or<Position, Mine>>);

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

// Each container of a derived value, written and read back as the same text.
template <class T>
void expectRoundTrip(const T& x, std::string_view text) {
    EXPECT_EQ(corvane::encode(x), text);
    const auto back = corvane::decode<T>(text);
    ASSERT_TRUE(back.ok()) << text;
    EXPECT_EQ(corvane::encode(back.value()), text);
    const auto value = json::parse(text);
    ASSERT_TRUE(std::holds_alternative<Value>(value)) << text;
    const auto parsed = corvane::parseJSON<T>(std::get<Value>(value));
    ASSERT_TRUE(parsed.ok()) << text;
    EXPECT_EQ(corvane::encode(parsed.value()), text);
}

TEST(NotTaken, TheCodecKeepsContainersOfDerivedValues) {
    Place place;
    place._line = 3;
    place._character = 4;
    const std::string written = R"({"character":4,"line":3})";
    expectRoundTrip(std::optional<Place>{place}, written);
    expectRoundTrip(std::optional<Place>{}, "null");
    expectRoundTrip(std::map<Text, Place>{{"at", place}}, R"({"at":)" + written + "}");
    expectRoundTrip(std::pair<Place, Position>{place, Position{1, 2}}, "[" + written + R"(,{"character":2,"line":1}])");
    expectRoundTrip(std::pair<Position, Place>{Position{1, 2}, place}, R"([{"character":2,"line":1},)" + written + "]");
    expectRoundTrip(Or<Place, Range>{InL(place)}, written);
    expectRoundTrip(Or<Range, Place>{InR(place)}, written);
}

TEST(NotTaken, AProgramsOwnShowForItsBaseClassKeepsItsCall) {
    EXPECT_EQ(show(Derived{}), "own show");
}

}  // namespace
