// What a json::Value is built from: a pointer builds none (C++'s conversion of a pointer to bool
// would make each `true`), a pointer to char is a string, and every other argument builds what it
// always built, classes that convert to bool included.
#include <gtest/gtest.h>

#include <atomic>
#include <bitset>
#include <iterator>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Language/LSP/Protocol/Types.hpp"

using corvane::json::Value;
namespace json = corvane::json;

namespace {

struct Switch {
    bool on;
    operator bool() const { return on; }
};
struct Flags {
    bool first : 1;
    bool second : 1;
};
enum Unscoped { zero, seven = 7 };
struct Holder {
    int member;
};
// A program's own class that inherits Value's constructors.
struct MyValue : Value {
    using Value::Value;
};

// No pointer, to a value, to nothing in particular, to a function or to a member, builds a
// Value or converts to one; nor does an array that is not a string, or a text of wider characters.
static_assert(!std::is_constructible_v<Value, const Value*> && !std::is_convertible_v<const Value*, Value>);
static_assert(!std::is_constructible_v<Value, Value*> && !std::is_constructible_v<Value, const int*>);
static_assert(!std::is_constructible_v<Value, void*> && !std::is_constructible_v<Value, const void*>);
static_assert(!std::is_constructible_v<Value, int (*)()> && !std::is_constructible_v<Value, int (&)()>);
static_assert(!std::is_constructible_v<Value, int Holder::*> && !std::is_constructible_v<Value, int (Holder::*)() const>);
static_assert(!std::is_constructible_v<Value, const int (&)[3]> && !std::is_constructible_v<Value, volatile char*>);
static_assert(!std::is_constructible_v<Value, const unsigned char*> && !std::is_constructible_v<Value, const char8_t*> &&
              !std::is_constructible_v<Value, const wchar_t*>);
static_assert(!std::is_constructible_v<Value, const char16_t*> && !std::is_constructible_v<Value, const char32_t*> &&
              !std::is_constructible_v<Value, const signed char*> && !std::is_constructible_v<Value, const volatile char*>);
static_assert(!std::is_constructible_v<Value, const Value (&)[2]> && !std::is_constructible_v<Value, int (&)[2][3]> &&
              !std::is_constructible_v<Value, const char (&)[2][3]> && !std::is_constructible_v<Value, const char16_t (&)[3]>);
// Whatever its qualification or value category: a volatile pointer, an array moved from or of
// unknown bound, and g++'s and clang's arrays of no elements.
static_assert(!std::is_constructible_v<Value, int* volatile&> && !std::is_convertible_v<const Value* const volatile&, Value> &&
              !std::is_constructible_v<Value, int (&&)[2]> && !std::is_constructible_v<Value, int[2]> &&
              !std::is_constructible_v<Value, int (&)[]> && !std::is_constructible_v<Value, int (&)[0]>);
// The class that inherits them refuses the same with g++. clang 14 does not carry a refusal over
// to an inherited constructor for a trait to see (its use fails to compile, with the hint).
#if !defined(__clang__)
static_assert(!std::is_constructible_v<MyValue, const Value*> && !std::is_constructible_v<MyValue, int Holder::*> &&
              !std::is_constructible_v<MyValue, int (*)()> && !std::is_constructible_v<MyValue, const char8_t*>);
#endif
// A text, and null, convert as they did.
static_assert(std::is_convertible_v<const char*, Value> && std::is_convertible_v<char*, Value> &&
              std::is_convertible_v<const char (&)[4], Value> && std::is_convertible_v<std::nullptr_t, Value>);
// A class that converts to bool builds a boolean when named as the argument, and converts to no
// Value by copy-initialisation, as before.
static_assert(std::is_constructible_v<Value, const Switch&> && !std::is_convertible_v<const Switch&, Value>);

// What a Value was built from, the Value, and its JSON text.
struct Case {
    const char* what;
    Value value;
    const char* written;
};

TEST(JsonValueConstruction, EachArgumentBuildsWhatItAlwaysBuilt) {
    const bool no = false;
    const Flags flags{true, false};
    char letters[] = "ab";
    char* mutableText = letters;
    const char* text = "cd";
    const std::vector<bool> bits{true, false};
    std::vector<bool> mutableBits{false, true};
    std::bitset<2> set(1);
    const std::atomic<bool> atomicOn{true};
    const Switch off{false};
    const Value copiedTrue = true;
    const Value copiedText = "lit";
    const Value copiedSwitch = {off};
    const Value copiedChar = {'y'};
    const char constLetters[] = "xy";
    // What the array's refusal says to write instead builds the array of its elements.
    const int numbers[] = {1, 2};
    const Value items[] = {1, "a"};
    const char words[][3] = {"ab", "cd"};
    const Case cases[] = {
        {"true", Value(true), "true"},
        {"a bool variable", Value(no), "false"},
        {"a bool bit-field", Value(flags.first), "true"},
        {"a bool bit-field, false", Value(flags.second), "false"},
        {"a comparison", Value(1 < 2), "true"},
        {"a char array", Value(letters), R"("ab")"},
        {"a const char array", Value(constLetters), R"("xy")"},
        {"a char*", Value(mutableText), R"("ab")"},
        {"a const char*", Value(text), R"("cd")"},
        {"a std::string", Value(std::string("s")), R"("s")"},
        {"a std::string_view", Value(std::string_view("view")), R"("view")"},
        {"nullptr", Value(nullptr), "null"},
        {"0", Value(0), "0"},
        {"a char", Value('x'), "120"},
        {"a double", Value(1.5), "1.5"},
        {"a float", Value(2.5f), "2.5"},
        {"a short", Value(short{-3}), "-3"},
        {"the least int64", Value(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {"the greatest uint64", Value(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        {"an unscoped enumerator", Value(seven), "7"},
        {"an array", json::Array{true, "a", nullptr, 1}, R"([true,"a",null,1])"},
        {"an object", corvane::JsonObject{{"a", true}}, R"({"a":true})"},
        {"an int array's elements", json::Array(std::begin(numbers), std::end(numbers)), "[1,2]"},
        {"a Value array's elements", json::Array(std::begin(items), std::end(items)), R"([1,"a"])"},
        {"an array of char arrays' elements", json::Array(std::begin(words), std::end(words)), R"(["ab","cd"])"},
        {"true by copy-initialisation", copiedTrue, "true"},
        {"a literal by copy-initialisation", copiedText, R"("lit")"},
        {"a const std::vector<bool>'s element", Value(bits[0]), "true"},
        {"a std::vector<bool>'s element", Value(mutableBits[0]), "false"},
        {"a std::bitset's element", Value(set[0]), "true"},
        {"a std::bitset's element, false", Value(set[1]), "false"},
        {"a std::atomic<bool>", Value(atomicOn), "true"},
        {"a class with operator bool()", Value(off), "false"},
        {"true in braces", Value{true}, "true"},
        {"a char array in braces", Value{letters}, R"("ab")"},
        {"a char in braces", Value{'x'}, "120"},
        {"a float in braces", Value{2.5f}, "2.5"},
        {"a std::vector<bool>'s element in braces", Value{bits[0]}, "true"},
        {"a class with operator bool() in braces, by =", copiedSwitch, "false"},
        {"a char in braces, by =", copiedChar, "121"},
        {"each of these in a list", json::Array{no, letters, mutableText, text, 'x', 2.5f, seven, nullptr},
         R"([false,"ab","ab","cd",120,2.5,7,null])"},
    };
    for (const Case& c : cases) EXPECT_EQ(json::write(c.value), c.written) << c.what;
}

// A class that inherits Value's constructors builds what a Value builds from the same argument.
TEST(JsonValueConstruction, AnInheritingClassBuildsWhatAValueBuilds) {
    char letters[] = "ab";
    const char* text = "cd";
    const Switch on{true};
    const MyValue copied = "lit";
    std::vector<MyValue> emplaced;
    emplaced.emplace_back(text);
    emplaced.emplace_back(nullptr);
    emplaced.emplace_back(7);
    const Case cases[] = {
        {"true", MyValue(true), "true"},
        {"a char array", MyValue(letters), R"("ab")"},
        {"a const char*", MyValue(text), R"("cd")"},
        {"a std::string", MyValue(std::string("s")), R"("s")"},
        {"nullptr", MyValue(nullptr), "null"},
        {"a char", MyValue('x'), "120"},
        {"a double", MyValue(1.5), "1.5"},
        {"an unscoped enumerator", MyValue(seven), "7"},
        {"an array", MyValue(json::Array{true, "a"}), R"([true,"a"])"},
        {"a class with operator bool()", MyValue(on), "true"},
        {"a literal by copy-initialisation", copied, R"("lit")"},
        {"a const char* in braces", MyValue{text}, R"("cd")"},
        {"a const char* emplaced", emplaced[0], R"("cd")"},
        {"nullptr emplaced", emplaced[1], "null"},
        {"an int emplaced", emplaced[2], "7"},
    };
    for (const Case& c : cases) EXPECT_EQ(json::write(c.value), c.written) << c.what;
}

// A class that inherits the constructors of a union of one type twice builds it from either side.
TEST(JsonValueConstruction, AnInheritingUnionBuildsEitherSide) {
    using Twice = corvane::Or<corvane::Text, corvane::Text>;
    struct MyOr : Twice {
        using Twice::Twice;
    };
    static_assert(!std::is_convertible_v<corvane::Text, MyOr>);
    const MyOr left(corvane::InL(corvane::Text("a")));
    const MyOr right = corvane::InR(corvane::Text("b"));
    ASSERT_TRUE(left.isLeft());
    EXPECT_EQ(left.left(), "a");
    ASSERT_TRUE(right.isRight());
    EXPECT_EQ(right.right(), "b");
}

}  // namespace
