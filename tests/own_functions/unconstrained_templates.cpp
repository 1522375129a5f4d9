// A program's own templates of the library's names, taking any type (any class, for <<), beside
// `using namespace corvane;`: they take every call the library's own functions do not take as
// they are, and a protocol value, or a list of one, keeps the library's.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "Language/LSP/Protocol/Types.hpp"

using namespace corvane;

template <class T>
static std::string show(const T&) { return "own show"; }
template <class T>
static std::string pretty(const T&) { return "own pretty"; }
template <class T>
static std::uint64_t hash(const T&) { return 1; }
template <class T>
static std::uint64_t hashWithSalt(std::uint64_t, const T&) { return 2; }
template <class T>
static int toJSON(const T&) { return 3; }
// For classes only, as texts already have the standard library's.
template <class T>
    requires std::is_class_v<T>
static std::ostream& operator<<(std::ostream& os, const T&) { return os << "own <<"; }

struct Mine {};
struct Place : Position {};

TEST(OwnFunctions, UnconstrainedTemplatesTakeWhatTheLibraryDoesNot) {
    for (const auto& [got, expected] : std::vector<std::pair<std::string, std::string>>{
             {show(Mine{}), "own show"},
             {show(5), "own show"},
             {show(Place{}), "own show"},
             {pretty(Mine{}), "own pretty"},
             {show(Position{1, 2}), "Position {_line = 1, _character = 2}"},
             {show(std::vector<Position>{{1, 2}}), "[Position {_line = 1, _character = 2}]"},
         })
        EXPECT_EQ(got, expected);
    EXPECT_EQ(hash(Mine{}), 1u);
    EXPECT_EQ(hashWithSalt(0, Mine{}), 2u);
    EXPECT_EQ(toJSON(Mine{}), 3);
    EXPECT_EQ(hash(Position{1, 2}), corvane::hash(Position{1, 2}));

    std::ostringstream out;
    std::ostream& stream = out;
    out << Mine{} << " " << Place{} << " ";
    stream << Place{};
    EXPECT_EQ(out.str(), "own << own << own <<");
}
