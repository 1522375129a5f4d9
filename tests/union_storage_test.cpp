// A union keeps exactly one alternative alive through construction, copies, moves and
// assignments between the two sides, and destroys it once.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

#include "Language/LSP/Protocol/Types.hpp"

using namespace corvane;

namespace {

// Counts the instances alive; a copy throws when asked to.
struct Counted {
    // Shared by the whole process, so each counting test ends its unions' scope and expects 0 here
    // before the next one starts.
    static inline int alive = 0;
    static inline bool throwOnCopy = false;
    std::string text = "a text long enough to live on the heap, not in the string itself";
    Counted() { ++alive; }
    explicit Counted(std::string t) : text(std::move(t)) { ++alive; }
    Counted(const Counted& o) : text(o.text) {
        // Thrown before the count is raised: a constructor that throws gets no matching destructor
        // call, so counting first would leave alive one too high.
        if (throwOnCopy) throw std::runtime_error("copy");
        ++alive;
    }
    Counted(Counted&& o) noexcept : text(std::move(o.text)) { ++alive; }
    // Assignment begins and ends no instance, so neither form touches alive.
    Counted& operator=(const Counted&) = default;
    Counted& operator=(Counted&&) noexcept = default;
    ~Counted() { --alive; }
};

using U = Or<Counted, Text>;

U left(const char* t) { return InL(Counted(t)); }
U right(const char* t) { return InR(Text(t)); }
std::string textOf(const U& u) { return u.isLeft() ? "L:" + u.left().text : "R:" + u.right(); }

TEST(UnionStorage, AssignmentsBetweenAndWithinSidesKeepOneAlternative) {
    // Each side is a function, so that every block below builds fresh unions and none sees a value
    // an earlier move emptied.
    struct Case {
        const char* name;
        U (*target)();
        U (*source)();
    };
    const Case cases[] = {
        {"left from left", [] { return left("a"); }, [] { return left("b"); }},
        {"left from right", [] { return left("a"); }, [] { return right("b"); }},
        {"right from left", [] { return right("a"); }, [] { return left("b"); }},
        {"right from right", [] { return right("a"); }, [] { return right("b"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            U target = c.target();
            const U source = c.source();
            target = source;  // copy
            EXPECT_EQ(textOf(target), textOf(source));
            // The bools add up as integers: left from right must give 0 + 0, so a Counted left
            // behind in the target would show as 1.
            EXPECT_EQ(Counted::alive, target.isLeft() + source.isLeft());
        }
        EXPECT_EQ(Counted::alive, 0);
        {
            U target = c.target();
            U source = c.source();
            // Taken before the move, after which the source's text is unspecified.
            const std::string want = textOf(source);
            target = std::move(source);  // move
            EXPECT_EQ(textOf(target), want);
        }
        EXPECT_EQ(Counted::alive, 0);
        {
            const U source = c.source();
            U copied(source);
            U moved(std::move(copied));
            EXPECT_EQ(textOf(moved), textOf(source));
        }
        EXPECT_EQ(Counted::alive, 0);
    }
}

TEST(UnionStorage, SelfAssignmentKeepsTheValue) {
    {
        U u = left("kept");
        U& same = u;
        u = same;
        // A std::string promises only a valid state after being moved onto itself, so keeping the
        // text is a stronger demand.
        u = std::move(same);
        EXPECT_EQ(textOf(u), "L:kept");
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST(UnionStorage, ACopyThatThrowsLeavesTheTargetAsItWas) {
    {
        U target = right("before");
        const U source = left("after");
        Counted::throwOnCopy = true;
        // EXPECT rather than ASSERT: a fatal failure would return with throwOnCopy still set, and
        // later copies in this process would throw.
        EXPECT_THROW(target = source, std::runtime_error);
        Counted::throwOnCopy = false;
        // The sides differ here, so the old text survives only if the copy is made before it is
        // destroyed.
        EXPECT_EQ(textOf(target), "R:before");
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST(UnionStorage, ReadingTheOtherSideThrows) {
    const Or<Int32, Text> l = Int32{1};
    const Or<Int32, Text> r = Text("x");
    EXPECT_THROW((void)l.right(), std::bad_variant_access);
    EXPECT_THROW((void)r.left(), std::bad_variant_access);
    // The pointer getters report the wrong side as null instead of throwing.
    EXPECT_EQ(l.getRight(), nullptr);
    EXPECT_EQ(r.getLeft(), nullptr);
}

}  // namespace
