// A program's own operator<< for its classes derived from protocol types, or for what they
// convert to, in each of the shapes a program writes it: each `out << x` reaches the program's
// own function, as the library's << takes protocol types as they are and nothing derived from
// or converting to them. Included beside `using namespace corvane;` and without it: the
// library's << is found by argument-dependent lookup either way.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Language/LSP/Protocol/Types.hpp"

// For a protocol type, at namespace scope; also for a wide stream.
struct Place : corvane::Position {};
static std::ostream& operator<<(std::ostream& os, const corvane::Position&) { return os << "own << of a Position"; }
static std::wostream& operator<<(std::wostream& os, const corvane::Position&) { return os << L"own wide << of a Position"; }
// What converts to a protocol type's reference: a std::reference_wrapper, a holder of the program's.
struct PositionHolder {
    corvane::Position* held;
    operator corvane::Position&() const { return *held; }
};

// For a protocol type, in a namespace of the program's brought in by a using-declaration.
namespace own {
inline std::ostream& operator<<(std::ostream& os, const corvane::Range&) { return os << "own << of a Range"; }
}  // namespace own
using own::operator<<;
struct Span : corvane::Range {};

// For a protocol type, in the library's namespace.
namespace corvane {
inline std::ostream& operator<<(std::ostream& os, const Location&) { return os << "own << of a Location"; }
}  // namespace corvane
struct Spot : corvane::Location {};

// For a class between the protocol type and the one written.
struct MiddleEdit : corvane::TextEdit {};
struct LastEdit : MiddleEdit {};
static std::ostream& operator<<(std::ostream& os, const MiddleEdit&) { return os << "own << of a middle class"; }

// For the protocol type of a final class derived from it.
struct FinalDescription final : corvane::CodeDescription {};
static std::ostream& operator<<(std::ostream& os, const corvane::CodeDescription&) { return os << "own << of a CodeDescription"; }

// For another base of the program's own.
struct Extra {};
struct Tagged : corvane::Diagnostic, Extra {};
static std::ostream& operator<<(std::ostream& os, const Extra&) { return os << "own << of its other base"; }

// Through a conversion of the derived class's own, to what the stream writes itself.
struct Numbered : corvane::Color {
    operator int() const { return 7; }
};
struct Flagged : corvane::Color {
    operator bool() const { return true; }
};
struct Named : corvane::Color {
    operator const char*() const { return "its own name"; }
};

// A template for any stream and any value, in a namespace of the program's.
namespace generic {
template <class S, class T>
S& operator<<(S& s, const T&) {
    s.write("own generic <<", 14);
    return s;
}
struct Heir : corvane::Position {};
static std::string written() {
    std::ostringstream out;
    std::ostream& os = out;
    os << Heir{};
    return out.str();
}
}  // namespace generic

// A template for any basic_ostream and any class, in a namespace of the program's.
namespace anyClass {
template <class C, class Tr, class T>
    requires std::is_class_v<T>
std::basic_ostream<C, Tr>& operator<<(std::basic_ostream<C, Tr>& os, const T&) {
    os.write("own << of any class", 19);
    return os;
}
struct Heir : corvane::Position {};
static std::string written() {
    std::ostringstream out;
    out << Heir{};
    return out.str();
}
}  // namespace anyClass

template <class T>
static std::string written(const T& x) {
    std::ostringstream out;
    out << x;
    return out.str();
}

static void expectEachStreamReachesTheProgramsOwnOperator() {
    corvane::Position position{1, 2};
    for (const auto& [got, expected] : std::vector<std::pair<std::string, std::string>>{
             {written(Place{}), "own << of a Position"},
             {written(std::ref(position)), "own << of a Position"},
             {written(std::cref(position)), "own << of a Position"},
             {written(PositionHolder{&position}), "own << of a Position"},
             {written(Span{}), "own << of a Range"},
             {written(Spot{}), "own << of a Location"},
             {written(LastEdit{}), "own << of a middle class"},
             {written(FinalDescription{}), "own << of a CodeDescription"},
             {written(Tagged{}), "own << of its other base"},
             {written(Numbered{}), "7"},
             {written(Flagged{}), "1"},
             {written(Named{}), "its own name"},
             {generic::written(), "own generic <<"},
             {anyClass::written(), "own << of any class"},
         })
        EXPECT_EQ(got, expected);
    std::wostringstream wide;
    wide << Place{};
    EXPECT_EQ(wide.str(), L"own wide << of a Position");
    // A protocol value the program has a << for, as it is, is written by the program's, which is
    // no template; one it has none for by the library's.
    EXPECT_EQ(written(corvane::Range{position, position}), "own << of a Range");
    EXPECT_EQ(written(corvane::TextEdit{}), "TextEdit {_range = Range {_start = Position {_line = 0, _character = 0}, "
                                            "_end = Position {_line = 0, _character = 0}}, _newText = \"\"}");
}
