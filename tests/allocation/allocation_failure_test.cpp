// When any one allocation fails: every call that reads or copies JSON gives its value or says
// that memory ran out (a copy throws bad_alloc, as the standard containers do), and keeps
// nothing of what it had made. Each case fails its first allocation, then its second, and so
// on, until it makes fewer; after each, the same call once more with nothing failing must
// leave as many bytes allocated as that call left before. Texts with numbers beyond 64 bits
// and beyond a double, which own a decimal of their own, at several depths, the root among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "Language/LSP/Protocol/Types.hpp"
#include "described.hpp"
#include "failing_allocator.hpp"

using namespace corvane;

namespace {

constexpr std::string_view outOfMemory = "out of memory";

// What a call gave, as text (written once nothing fails any more).
using described::describe;
std::string describe(const std::optional<json::Value>& copy) { return copy ? json::write(*copy) : "bad_alloc"; }

std::optional<json::Value> copyOf(const json::Value& v) {
    try {
        return json::Value(v);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

json::Value valueOf(std::string_view text) { return std::get<json::Value>(json::parse(text)); }

struct Outcome {
    std::string text;
    bool reached;  // whether the allocation chosen to fail was made
};

// Runs `call` with its n-th allocation failing (none where n is 0), and describes what it gave.
template <class F>
Outcome failing(std::size_t n, F&& call) {
    if (n != 0) failing_allocator::failAllocation(n);
    const auto result = call();
    const bool reached = failing_allocator::disarm();
    return {describe(result), reached};
}

// A text as a template argument, so that a case of the table can name the call on it.
template <std::size_t N>
struct Literal {
    constexpr Literal(const char (&s)[N]) { std::copy_n(s, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
    char text[N];
};
template <Literal text>
Outcome parsed(std::size_t n) {
    return failing(n, [] { return json::parse(text.view()); });
}
template <class T, Literal text>
Outcome decoded(std::size_t n) {
    return failing(n, [] { return decode<T>(text.view()); });
}

struct Case {
    std::string_view what;
    Outcome (*run)(std::size_t n);
    std::string_view result;   // what the call gives when nothing fails
    std::string_view failure;  // what it gives when memory runs out
};

const Case cases[] = {
    // A root number beyond the tape is parsed twice, the second time with a stand-in for it,
    // and the parser copies a root number on each parse.
    {"json::parse of a root number beyond a double", parsed<"1e400">, "1e400", outOfMemory},
    {"json::parse of a negative root number beyond a double", parsed<"-1e400">, "-1e400", outOfMemory},
    {"json::parse of a root integer just beyond 64 bits", parsed<"18446744073709551616">, "18446744073709551616", outOfMemory},
    {"json::parse of a root integer of 30 digits", parsed<"123456789012345678901234567890">, "123456789012345678901234567890",
     outOfMemory},
    {"decode of a root value beyond a double", decoded<json::Value, "-1e400">, "-1e400", "Error in $: out of memory"},
    {"decode of a root integer beyond 64 bits as an Int32", decoded<Int32, "18446744073709551616">,
     "Error in $: parsing Int32 failed, the number 18446744073709551616 is outside its range", "Error in $: out of memory"},
    {"decode of a root integer beyond 64 bits as a record", decoded<ProgressParams, "123456789012345678901234567890">,
     "Error in $: parsing ProgressParams failed, expected Object, but encountered Number", "Error in $: out of memory"},
    {"json::parse of two numbers beyond a double", [](std::size_t n) { return failing(n, [] { return json::parse("[1e400,2e400]"); }); },
     "[1e400,2e400]", outOfMemory},
    {"json::parse of big numbers at several depths",
     [](std::size_t n) {
         return failing(n, [] {
             return json::parse(R"({"b":[1e400,{"c":-1e400,"d":[123456789012345678901234567890]}],"a":"a string too long to be held in place"})");
         });
     },
     R"({"a":"a string too long to be held in place","b":[1e400,{"c":-1e400,"d":[123456789012345678901234567890]}]})", outOfMemory},
    {"decode of an untyped value with big numbers",
     [](std::size_t n) {
         return failing(n, [] { return decode<ProgressParams>(R"({"token":"t","value":{"x":[1e400,2e400],"y":18446744073709551616}})"); });
     },
     R"({"token":"t","value":{"x":[1e400,2e400],"y":18446744073709551616}})", "Error in $: out of memory"},
    {"parseJSON of a value with big numbers",
     [](std::size_t n) {
         static const json::Value v = valueOf(R"({"token":1,"value":[[0],[1e400],{"k":[2e400,"a string too long to be held in place"]}]})");
         return failing(n, [] { return parseJSON<ProgressParams>(v); });
     },
     R"({"token":1,"value":[[0],[1e400],{"k":[2e400,"a string too long to be held in place"]}]})", "Error in $: out of memory"},
    {"copy of [1]",
     [](std::size_t n) {
         static const json::Value v = valueOf("[1]");
         return failing(n, [] { return copyOf(v); });
     },
     "[1]", "bad_alloc"},
    {"copy of big numbers at several depths",
     [](std::size_t n) {
         static const json::Value v = valueOf(R"([1e400,{"a":[-1e400,[2e400]],"b":"a string too long to be held in place"}])");
         return failing(n, [] { return copyOf(v); });
     },
     R"([1e400,{"a":[-1e400,[2e400]],"b":"a string too long to be held in place"}])", "bad_alloc"},
};

TEST(AllocationFailure, EachCallGivesItsValueOrSaysMemoryRanOutAndKeepsNothing) {
    try {
        throw std::bad_alloc();  // the runtime makes what it keeps for a thread's exceptions
    } catch (const std::bad_alloc&) {
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.run(0).text, c.result);  // and this thread's parsers are made
        const std::size_t held = failing_allocator::liveBytes();
        bool reached = true;
        for (std::size_t n = 1; reached; ++n) {
            {
                const Outcome failed = c.run(n);
                reached = failed.reached;
                if (failed.text != c.result || !reached) EXPECT_EQ(failed.text, reached ? c.failure : c.result) << "allocation " << n << " failing";
            }
            ASSERT_EQ(c.run(0).text, c.result) << "after allocation " << n << " failed";  // works again
            ASSERT_EQ(failing_allocator::liveBytes(), held) << "after allocation " << n << " failed";
        }
    }
}

// A hundred numbers beyond a double, each of which allocates its decimal as the value is built.
std::string manyBigNumbers() {
    std::string text = "[1e400";
    for (int i = 1; i < 100; ++i) text += ",-1e400";
    return text + "]";
}

// A call that runs out of memory stops where it is: whichever allocation fails, it asks for a
// few more at most (what gives back the value built so far), not one for each number left.
// The value is built into the room the text could take (json::parse), or into the room
// counted on the tape (a protocol type's untyped member).
TEST(AllocationFailure, AFailedCallStopsAllocating) {
    static const std::string text = manyBigNumbers();
    static const std::string params = R"({"token":1,"value":)" + text + "}";
    const Case calls[] = {
        {"json::parse", [](std::size_t n) { return failing(n, [] { return json::parse(text); }); }, text, outOfMemory},
        {"decode of a record", [](std::size_t n) { return failing(n, [] { return decode<ProgressParams>(params); }); }, params,
         "Error in $: out of memory"},
    };
    for (const Case& c : calls) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.run(0).text, c.result);
        std::size_t most = 0, mostAt = 0;
        bool reached = true;
        for (std::size_t n = 1; reached; ++n) {
            const Outcome failed = c.run(n);
            reached = failed.reached;
            if (reached && failed.text != c.result) EXPECT_EQ(failed.text, c.failure) << "allocation " << n << " failing";
            if (failing_allocator::allocationsAfterFailure() > most) {
                most = failing_allocator::allocationsAfterFailure();
                mostAt = n;
            }
        }
        EXPECT_LE(most, 8u) << "allocations made after allocation " << mostAt << " failed";
    }
}

// Values nested deeper than freeing goes by plain calls (64 levels; below that it walks the
// value without allocating), in each of the ways their levels hold memory: built in code, each
// array and object owns a block of its own, and its long strings and big numbers; parsed or
// copied, the whole value is one block whose runs own nothing, only its big numbers' decimals;
// and levels built in code around a parsed value, owned runs above runs that are not.
constexpr int deep = 300;
constexpr std::string_view longText = "a string too long to be held in place";

json::Value bigNumber() { return json::Value(json::Number::fromText("1e400")); }

// One level built in code around the level below, in a block of its own (push_back and
// fromMembers move the level below in; an initializer list would copy it into one block).
json::Value arrayOf(json::Value below) {
    json::Array a;
    a.push_back(std::move(below));
    return json::Value(std::move(a));
}
json::Value arrayWithLeaves(json::Value below) {
    json::Array a;
    a.push_back(bigNumber());
    a.push_back(std::move(below));  // in the middle: the walk comes back to items on both sides
    a.push_back(json::Value(longText));
    return json::Value(std::move(a));
}
json::Value objectWithLeaves(json::Value below) {
    std::vector<json::Member> members;
    members.emplace_back("a", bigNumber());
    members.emplace_back("b", json::Value(longText));
    members.emplace_back("next", std::move(below));
    return json::Value(json::Object::fromMembers(std::move(members)));
}

// `levels` levels around `innermost`, from the inside out, by turns of `wrap`'s ways.
json::Value built(int levels, std::initializer_list<json::Value (*)(json::Value)> wrap, json::Value innermost) {
    for (int i = 0; i < levels; ++i) innermost = wrap.begin()[static_cast<std::size_t>(i) % wrap.size()](std::move(innermost));
    return innermost;
}
json::Value builtByTurns(int levels) { return built(levels, {arrayWithLeaves, objectWithLeaves}, json::Value(longText)); }

// The text of builtByTurns(levels), parsed: one block.
json::Value parsedByTurns(int levels) {
    std::string text = "\"" + std::string(longText) + "\"";
    for (int i = 0; i < levels; ++i)
        text = i % 2 == 0 ? "[1e400," + text + ",\"" + std::string(longText) + "\"]"
                          : R"({"a":1e400,"b":")" + std::string(longText) + R"(","next":)" + text + "}";
    return valueOf(text);
}

struct DeepCase {
    std::string_view what;
    json::Value (*make)();
};

const DeepCase deepCases[] = {
    {"arrays, each holding the next alone, each in a block of its own", [] { return built(deep, {arrayOf}, json::Value()); }},
    {"objects with a big number and a long string, each in a block of its own",
     [] { return built(deep, {objectWithLeaves}, json::Value(longText)); }},
    {"arrays and objects by turns, each in a block of its own", [] { return builtByTurns(deep); }},
    {"arrays and objects by turns, parsed into one block", [] { return parsedByTurns(deep); }},
    {"arrays and objects by turns, copied into one block",
     [] {
         const json::Value original = builtByTurns(deep);
         return json::Value(original);  // a copy (a temporary would be the value itself)
     }},
    {"levels built in code, each in a block of its own, around a parsed value",
     [] { return built(100, {arrayWithLeaves, objectWithLeaves}, parsedByTurns(deep - 100)); }},
};

// Freeing gives memory back, also when there is none to take: each deep value is freed whole
// (every byte it took is given back) without allocating anything.
TEST(AllocationFailure, DeepValuesAreFreedWithoutAllocating) {
    for (const DeepCase& c : deepCases) {
        SCOPED_TRACE(c.what);
        c.make();  // once before, so that this thread's parser has grown to the text
        const std::size_t before = failing_allocator::liveBytes();
        {
            std::optional<json::Value> v = c.make();
            failing_allocator::failAllocation(1);
            v.reset();
            EXPECT_FALSE(failing_allocator::disarm());  // no allocation was made
        }
        EXPECT_EQ(failing_allocator::liveBytes(), before);
    }
}

}  // namespace
