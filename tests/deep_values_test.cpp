// Untyped values nested a million levels deep (a tenth of that under the sanitizers), as code
// can build them (parsed text stops at the parser's depth limit): every operation goes through
// them without running out of stack. Each case runs on a thread with a small stack, so an
// operation that called itself once per level would fail here whatever the main thread's stack
// is; the expectations are worked out in the test from the shape of the value.
#include <gtest/gtest.h>
#include <pthread.h>

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Language/LSP/Protocol/Types.hpp"
#include "test_support.hpp"

namespace {

using namespace corvane;
using namespace corvane_test;
using json::Array;
using json::Object;
using json::Value;

static_assert(std::is_nothrow_move_constructible_v<Value> && std::is_nothrow_move_assignable_v<Value>);

// Under the sanitizers each level costs many times the time and memory, and a depth a tenth
// as great still lies far beyond what the small stack takes one call per level at (their
// frames are larger too); the optimised build keeps the full million.
#ifdef CORVANE_TEST_SANITIZED
constexpr int deep = 100'000;
#else
constexpr int deep = 1'000'000;
#endif
// Pretty text indents each level by two more blanks, so its length grows with the square of
// the depth: a depth the small stack could not take one call per level at is used instead.
constexpr int prettyDeep = 4'000;
constexpr std::size_t smallStack = 256 * 1024;

// Runs f on a thread with a stack of smallStack bytes.
void onSmallStack(const std::function<void()>& f) {
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, smallStack), 0);
    pthread_t thread;
    auto run = [](void* p) -> void* {
        (*static_cast<const std::function<void()>*>(p))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&f)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// The four words of a range mixed in order: the hash of a range.
std::uint64_t words(std::uint64_t s, UInt a, UInt b, UInt c, UInt d) { return mix(mix(mix(mix(s, a), b), c), d); }

std::string blanks(int depth) { return std::string(2 * static_cast<std::size_t>(depth), ' '); }

// One level of a shape: how it wraps the value below, and what that adds, worked out by hand,
// to the compact text, the pretty text (the level's brackets at indentation d) and the hash
// (before and after the value below).
struct Level {
    std::function<Value(Value)> wrap;
    std::string open, close;
    std::function<std::string(int)> prettyOpen, prettyClose;
    std::function<std::uint64_t(std::uint64_t)> hashBefore, hashAfter;
};

// Kinds as the value hash mixes them.
constexpr std::uint64_t kNull = 0, kBool = 1, kString = 3, kArray = 4, kObject = 5;

Value arrayOf(Value below) {
    Array a;
    a.push_back(std::move(below));
    return Value(std::move(a));
}

// [v]
const Level arrayLevel{
    arrayOf, "[", "]", [](int d) { return "[\n" + blanks(d + 1); }, [](int d) { return "\n" + blanks(d) + "]"; },
    [](std::uint64_t s) { return mix(s, kArray); }, [](std::uint64_t s) { return fin(s, 1); }};

// {"k":v}
const Level objectLevel{
    [](Value below) {
        Object o;
        o.set("k", std::move(below));
        return Value(std::move(o));
    },
    "{\"k\":", "}", [](int d) { return "{\n" + blanks(d + 1) + "\"k\": "; },
    [](int d) { return "\n" + blanks(d) + "}"; }, [](std::uint64_t s) { return th(mix(s, kObject), "k"); },
    [](std::uint64_t s) { return fin(s, 1); }};

// [true,v,"x"]: items before and after the one that goes down
const Level arrayBetween{
    [](Value below) {
        Array a;
        a.push_back(Value(true));
        a.push_back(std::move(below));
        a.push_back(Value("x"));
        return Value(std::move(a));
    },
    "[true,", ",\"x\"]", [](int d) { return "[\n" + blanks(d + 1) + "true,\n" + blanks(d + 1); },
    [](int d) { return ",\n" + blanks(d + 1) + "\"x\"\n" + blanks(d) + "]"; },
    [](std::uint64_t s) { return mix(mix(mix(s, kArray), kBool), 1); },
    [](std::uint64_t s) { return fin(th(mix(s, kString), "x"), 3); }};

// {"a":null,"b":v,"c":{}}: members before and after, one of them an empty object
const Level objectBetween{
    [](Value below) {
        Object o;
        o.set("c", Value(Object{}));
        o.set("b", std::move(below));
        o.set("a", Value());
        return Value(std::move(o));
    },
    "{\"a\":null,\"b\":", ",\"c\":{}}",
    [](int d) { return "{\n" + blanks(d + 1) + "\"a\": null,\n" + blanks(d + 1) + "\"b\": "; },
    [](int d) { return ",\n" + blanks(d + 1) + "\"c\": {}\n" + blanks(d) + "}"; },
    [](std::uint64_t s) { return th(mix(th(mix(s, kObject), "a"), kNull), "b"); },
    [](std::uint64_t s) { return fin(fin(mix(th(s, "c"), kObject), 0), 3); }};

// Levels from the top, repeating; a text at the bottom.
struct Shape {
    const char* name;
    std::vector<const Level*> levels;
    int depth;
    const Level& at(int i) const { return *levels[static_cast<std::size_t>(i) % levels.size()]; }
    int period() const { return static_cast<int>(levels.size()); }

    Value build(int depth, const std::string& bottom) const {
        Value v(bottom);
        for (int i = depth; i-- > 0;) v = at(i).wrap(std::move(v));
        return v;
    }
    std::string text(int depth, const std::string& bottom) const {
        std::string out;
        for (int i = 0; i < depth; ++i) out += at(i).open;
        out += "\"" + bottom + "\"";
        for (int i = depth; i-- > 0;) out += at(i).close;
        return out;
    }
    std::string pretty(int depth, const std::string& bottom) const {
        std::string out;
        for (int i = 0; i < depth; ++i) out += at(i).prettyOpen(i);
        out += "\"" + bottom + "\"";
        for (int i = depth; i-- > 0;) out += at(i).prettyClose(i);
        return out;
    }
    std::uint64_t hash(std::uint64_t s, int depth, const std::string& bottom) const {
        for (int i = 0; i < depth; ++i) s = at(i).hashBefore(s);
        s = th(mix(s, kString), bottom);
        for (int i = depth; i-- > 0;) s = at(i).hashAfter(s);
        return s;
    }
    // The value `period` levels below the top of v: the same shape, that much less deep.
    const Value& below(const Value& v) const {
        const Value* at = &v;
        for (int i = 0; i < period(); ++i) at = at->isArray() ? &at->asArray()[at->asArray().size() == 1 ? 0 : 1]
                                                               : at->asObject().find(at->asObject().size() == 1 ? "k" : "b");
        return *at;
    }
};

const std::vector<Shape>& shapes() {
    static const std::vector<Shape> all{
        {"array chain", {&arrayLevel}, deep},
        {"object chain", {&objectLevel}, deep},
        {"arrays and objects in turn", {&arrayLevel, &objectLevel}, deep},
        // Separators and members around the nested value at every level; less deep, as each
        // level takes several times the memory, but far beyond what the small stack takes.
        {"arrays and objects in turn, with items around", {&arrayBetween, &objectBetween}, deep / 10},
    };
    return all;
}

// Compares long texts without printing them: their lengths and where they first differ.
testing::AssertionResult sameText(const std::string& got, const std::string& want) {
    if (got == want) return testing::AssertionSuccess();
    std::size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
    return testing::AssertionFailure() << "length " << got.size() << " (want " << want.size()
                                       << "), first difference at byte " << i << ": "
                                       << got.substr(i, 20) << " | " << want.substr(i, 20);
}

TEST(DeepValues, WrittenRenderedComparedAndHashedWithoutRecursion) {
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        onSmallStack([&] {
            const int n = shape.depth;
            const Value a = shape.build(n, "end"), b = shape.build(n, "end"), c = shape.build(n, "enD");
            const std::string text = shape.text(n, "end");

            EXPECT_TRUE(sameText(json::write(a), text));
            std::string out = "x=";
            json::write(out, a);
            EXPECT_TRUE(sameText(out, "x=" + text));
            out = "y=";
            {
                json::Writer w(out);
                json::write(w, a);
            }
            EXPECT_TRUE(sameText(out, "y=" + text));
            out.clear();
            json::showsPrec(out, 11, a);
            EXPECT_TRUE(sameText(out, text));

            // Equal builds; a different text at the bottom ('d' > 'D'); the same shape with
            // fewer levels, which at its bottom has a text where a holds an array or object.
            const Value& shorter = shape.below(a);
            EXPECT_TRUE(a == b);
            EXPECT_FALSE(a == c);
            EXPECT_FALSE(a == shorter);
            EXPECT_EQ(json::compare(a, b), std::strong_ordering::equal);
            EXPECT_EQ(json::compare(a, c), std::strong_ordering::greater);
            EXPECT_EQ(c <=> a, std::strong_ordering::less);
            EXPECT_EQ(json::compare(a, shorter), std::strong_ordering::greater);
            EXPECT_EQ(json::compare(shorter, a), std::strong_ordering::less);

            EXPECT_EQ(json::hashWithSalt(S, a), shape.hash(S, n, "end"));
            EXPECT_EQ(json::hashWithSalt(S, b), json::hashWithSalt(S, a));
            EXPECT_EQ(json::hashWithSalt(S, c), shape.hash(S, n, "enD"));
            EXPECT_NE(json::hashWithSalt(S, c), json::hashWithSalt(S, a));
            EXPECT_EQ(json::hashWithSalt(S, shorter), shape.hash(S, n - shape.period(), "end"));
        });
    }
}

TEST(DeepValues, CopiedAssignedAndDestroyedWithoutRecursion) {
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        onSmallStack([&] {
            const int n = shape.depth;
            const std::string text = shape.text(n, "end");
            std::optional<Value> original = shape.build(n, "end");
            const Value copy(*original);
            original.reset();  // the copy holds nothing of the original
            EXPECT_TRUE(sameText(json::write(copy), text));

            Value assigned(1);
            assigned = copy;
            EXPECT_TRUE(sameText(json::write(assigned), text));
            assigned = shape.build(n, "enD");  // a deep value moved over a deep value
            EXPECT_TRUE(sameText(json::write(assigned), shape.text(n, "enD")));
            assigned = Value("over");  // and a shallow one over that
            EXPECT_EQ(json::write(assigned), "\"over\"");
        });
    }
}

// A value assigned one of its own items, which the assignment must not destroy before it
// copies it: a deep one, and leaves of each kind (the kinds a variant would construct in
// place over the old contents).
TEST(DeepValues, AssignedOneOfItsOwnItems) {
    const Shape& shape = shapes()[2];
    onSmallStack([&] {
        Value v = shape.build(shape.depth, "end");
        v = shape.below(v);
        EXPECT_TRUE(sameText(json::write(v), shape.text(shape.depth - shape.period(), "end")));
    });
    for (const Value& item : {Value(), Value(true), Value(7), Value(0.5), Value("text"), Value(Array{}), Value(Object{})}) {
        Value v(Array{Value(Array{item})});
        v = v.asArray()[0].asArray()[0];
        EXPECT_EQ(v, item) << json::write(item);
    }
}

TEST(DeepValues, PrettyTextWithoutRecursion) {
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        onSmallStack([&] {
            EXPECT_TRUE(sameText(json::prettyJSON(shape.build(prettyDeep, "end")), shape.pretty(prettyDeep, "end")));
        });
    }
}

// A typed record holding a deep untyped value: its operations, decoding it from a value tree
// (which copies it), and destroying it.
TEST(DeepValues, InAnUntypedFieldOfARecord) {
    const Shape& shape = shapes()[1];
    onSmallStack([&] {
        const std::string text = shape.text(deep, "end");
        const Range range{Position{1, 2}, Position{3, 4}};
        const std::string rangeText = R"({"end":{"character":4,"line":3},"start":{"character":2,"line":1}})";
        const std::uint64_t absent = 0;

        std::optional<DocumentLink> link = DocumentLink{range, {}, {}, shape.build(deep, "end")};
        const DocumentLink same{range, {}, {}, shape.build(deep, "end")};
        const std::string encoded = R"({"data":)" + text + R"(,"range":)" + rangeText + "}";

        EXPECT_TRUE(sameText(encode(*link), encoded));
        const std::string shown = show(*link);
        const std::string shownEnd = ", _data_ = Just " + text + "}";
        EXPECT_TRUE(shown.size() > shownEnd.size() && sameText(shown.substr(shown.size() - shownEnd.size()), shownEnd));
        EXPECT_TRUE(*link == same);
        EXPECT_EQ(*link <=> same, std::strong_ordering::equal);
        EXPECT_EQ(hashWithSalt(S, *link), shape.hash(mix(mix(mix(words(S, 1, 2, 3, 4), absent), absent), M), deep, "end"));

        Value tree = toJSON(*link);
        EXPECT_TRUE(sameText(json::write(tree), encoded));
        link.reset();  // destroys the link's value; the tree keeps its own copy
        Result<DocumentLink> decoded = parseJSON<DocumentLink>(tree);
        ASSERT_TRUE(decoded.has_value());
        tree = Value();  // assigning over the deep tree
        EXPECT_TRUE(decoded.value() == same);
        EXPECT_TRUE(sameText(encode(decoded.value()), encoded));
    });
}

}  // namespace
