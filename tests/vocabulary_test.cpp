// The common vocabulary every protocol type is built from: the hash mixing step, integer and
// float leaves, the two-way union's decoder, optional members, renderings and max/min.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Language/LSP/Protocol/Types.hpp"
#include "test_support.hpp"

using namespace corvane;

namespace {

using corvane_test::referenceMix;

// Goes straight to the codec of T so that the test can choose the precedence: an Int32 of -7 comes
// out as -7 at 0 and as (-7) at 11. The codec writes into a string that starts empty, so the
// result holds this one rendering alone.
template <class T>
std::string render(const T& x, int prec) {
    std::string out;
    core::Codec<T>::render(out, prec, x);
    return out;
}

// The first element of a one-element JSON array: numbers built by the parser as they arrive.
Value element(std::string_view text) {
    // The brackets make the number an element of an array, so element("-1") parses "[-1]" and
    // hands back its first item.
    auto r = json::parse("[" + std::string(text) + "]");
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // Value cannot do. The failure is recorded here and the next line leaves with a null Value,
    // before std::get could throw on the wrong alternative.
    EXPECT_TRUE(std::holds_alternative<Value>(r)) << text;
    if (!std::holds_alternative<Value>(r)) return Value();
    return std::get<Value>(r).asArray().at(0);
}

// Arguments run start line, start character, end line, end character: range(1, 2, 3, 4) is the
// range the union tests below write out as JSON.
Range range(UInt l1, UInt c1, UInt l2, UInt c2) { return Range{Position{l1, c1}, Position{l2, c2}}; }

// ---- hashing -----------------------------------------------------------------------------

TEST(VocabularyHashing, MixMatchesItsCheckValues) {
    EXPECT_EQ(hashing::mix(hashing::defaultSalt, 0), 0xefd01f60ba992926ULL);
    EXPECT_EQ(hashing::mix(hashing::defaultSalt, 1), 0xd4497e6a56ebbba9ULL);
    // The salt is pinned on its own: if it changed, the two checks above would fail too, and this
    // one tells that case from a change in the mixing step.
    EXPECT_EQ(hashing::defaultSalt, 0xcbf29ce484222325ULL);
}

TEST(VocabularyHashing, MixUsesTheFull128BitProduct) {
    struct Case {
        // s is the hash so far and w the word mixed into it, in the order mix takes them.
        std::uint64_t s, w;
    };
    const Case cases[] = {
        {0xFFFFFFFFFFFFFFFFULL, 0x5555555555555555ULL},  // the product's high half is far from zero
        {0xFFFFFFFFFFFFFFFFULL, 0xFFFFFFFFFFFFFFFFULL},
        {0x8000000000000000ULL, 2},                     // the product is exactly 2^64: low half zero
        {hashing::defaultSalt, hashing::presentMark},
        {hashing::defaultSalt, 0xFFFFFFFFFFFFFFFFULL},  // an Int32 -1, sign-extended
        {0, 0},
        {0, 0x0102030405060708ULL},                     // the byte swap alone
        {1, 1},
    };
    // The expected value comes from the test support's own mixing step, so no constant has to be
    // worked out for these inputs.
    for (const Case& c : cases)
        EXPECT_EQ(hashing::mix(c.s, c.w), referenceMix(c.s, c.w)) << std::hex << c.s << " " << c.w;

    // The first case only tells a full product from a truncated one if the high half matters.
    const unsigned __int128 p = static_cast<unsigned __int128>(0xFFFFFFFFFFFFFFFFULL) * 0x5555555555555555ULL;
    // Worked out: (2^64 - 1) * 0x5555555555555555 has the high half 0x5555555555555554 and the low
    // half 0xAAAAAAAAAAAAAAAB, so a mix that kept only the low half would lose bits that count.
    ASSERT_NE(static_cast<std::uint64_t>(p >> 64), 0u);
}

// The hash is reached by three routes that must agree: hash, hashWithSalt with the default salt,
// and two reference steps by hand. That there are just two steps shows that the ProgressToken
// wrapper adds none of its own to those of the union inside it.
TEST(VocabularyHashing, ProgressTokenIntegersHashToTheirCheckValues) {
    struct Case {
        Int32 i;
        std::uint64_t hash;
    };
    const Case cases[] = {{0, 0xc70b7d317e33bf45ULL}, {1, 0xfad11f8b7152b74bULL}, {-1, 0xc676fb65cc9369f5ULL}};
    for (const Case& c : cases) {
        const ProgressToken t{InL(c.i)};
        EXPECT_EQ(hash(t), c.hash) << c.i;
        EXPECT_EQ(hashWithSalt(hashing::defaultSalt, t), c.hash) << c.i;
        // The left side index, then the integer sign-extended to 64 bits.
        const std::uint64_t w = static_cast<std::uint64_t>(static_cast<std::int64_t>(c.i));
        // The inner step takes 0, the index of the left side, and the outer one the integer. For
        // -1 the word w is 0xFFFFFFFFFFFFFFFF; extended with zeros it would be 0x00000000FFFFFFFF,
        // another word.
        EXPECT_EQ(referenceMix(referenceMix(hashing::defaultSalt, 0), w), c.hash) << c.i;
    }
    // A number and a text of the same digits differ from the side index on.
    EXPECT_NE(hash(ProgressToken{InL(Int32{1})}), hash(ProgressToken{InR(Text("1"))}));
}

// Equality, order and hash have to agree on what counts as the same float. Neither the built-in ==
// nor the raw bits would do: == calls a NaN unequal to itself, and 0.0 and -0.0 are equal with
// different bits.
TEST(VocabularyHashing, EqualFloatsHashEqual) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float otherNan = std::bit_cast<float>(0xffc01234u);  // negative, with a payload
    // All exponent bits set, the top fraction bit clear and another fraction bit set make a
    // signalling NaN; in otherNan above the top fraction bit is set, which makes it quiet.
    // bit_cast sets the pattern exactly.
    const float signallingNan = std::bit_cast<float>(0x7f800001u);
    struct Case {
        Float a, b;
    };
    const Case equalPairs[] = {{0.0f, -0.0f}, {nan, -nan}, {nan, otherNan}, {nan, signallingNan}, {1.5f, 1.5f}};
    for (const Case& c : equalPairs) {
        // The trace gives the bit patterns as decimal integers, since a NaN printed as a float
        // would not show which of them the pair held.
        SCOPED_TRACE(std::to_string(std::bit_cast<std::uint32_t>(c.a)) + " vs " +
                     std::to_string(std::bit_cast<std::uint32_t>(c.b)));
        EXPECT_TRUE(core::Codec<Float>::equal(c.a, c.b));
        EXPECT_EQ(core::Codec<Float>::order(c.a, c.b), std::strong_ordering::equal);
        for (std::uint64_t salt : {std::uint64_t{0}, hashing::defaultSalt})
            EXPECT_EQ(core::Codec<Float>::hash(salt, c.a), core::Codec<Float>::hash(salt, c.b));
    }
    // The other direction: folding values together must stop at the zeros and the NaNs. The sign
    // still counts for 1.0, and a NaN equals no number.
    EXPECT_FALSE(core::Codec<Float>::equal(1.0f, -1.0f));
    EXPECT_FALSE(core::Codec<Float>::equal(nan, 0.0f));

    // Inside a record the same holds.
    const Color a{0.0f, 0.5f, nan, 1.0f}, b{-0.0f, 0.5f, otherNan, 1.0f};
    // The records differ in bits in their first and third members. A memberwise comparison with
    // the built-in == would already fail on the third, where both hold a NaN.
    EXPECT_EQ(a, b);
    EXPECT_EQ(compare(a, b), std::strong_ordering::equal);
    EXPECT_EQ(hash(a), hash(b));
}

// Fixed values worked out once with the reference steps and xxHash (tests/test_support.hpp),
// so that a change to the library's text hash, list finaliser or untyped hash shows here.
TEST(VocabularyHashing, TextListAndUntypedObjectHashesArePinned) {
    using corvane_test::D;
    using corvane_test::fin;
    using corvane_test::th;
    struct Case {
        const char* what;
        // got is the library's hash, written the same hash put together from the reference steps,
        // and pinned the constant both must equal.
        std::uint64_t got, written, pinned;
    };
    const Value object = std::get<Value>(json::parse(R"({"a":"x"})"));
    const Case cases[] = {
        {"text", core::Codec<Text>::hash(D, "file:///a.c"), th(D, "file:///a.c"), 0xb376083ed0bd533fULL},
        {"empty text", core::Codec<Text>::hash(D, ""), th(D, ""), 0xe6d62b524162cb92ULL},
        {"list", core::Codec<std::vector<UInt>>::hash(D, {1, 2, 3}), fin(referenceMix(referenceMix(referenceMix(D, 1), 2), 3), 3), 0x5f2e08d8a318a926ULL},
        {"empty list", core::Codec<std::vector<UInt>>::hash(D, {}), fin(D, 0), 0xefd01f60ba992926ULL},
        // The kind (object 5, string 3) first, then each member's key and value, then the count.
        {"untyped object", json::hashWithSalt(D, object), fin(th(referenceMix(th(referenceMix(D, 5), "a"), 3), "x"), 1), 0x05189996e0a9634cULL},
    };
    // Two checks, so that a failure tells where the change is: the first sets the library against
    // the reference steps, the second the reference steps against the constant. Had both changed
    // alike, the first would pass and the second fail, printing the new value in hex.
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.written) << c.what;
        EXPECT_EQ(c.written, c.pinned) << c.what << std::hex << " 0x" << c.written;
    }
    // Keys take part: objects that differ only in a key, or only in a value, hash apart.
    const auto h = [](std::string_view text) { return json::hashWithSalt(D, std::get<Value>(json::parse(text))); };
    EXPECT_NE(h(R"({"a":1})"), h(R"({"b":1})"));
    EXPECT_NE(h(R"({"a":1})"), h(R"({"a":2})"));
    // Both objects hold the keys a and b and the values 1 and 2, paired differently. A hash that
    // gathered keys and values without regard to which belongs to which could not tell them apart.
    EXPECT_NE(h(R"({"a":1,"b":2})"), h(R"({"a":2,"b":1})"));
}

// ---- integers ----------------------------------------------------------------------------

TEST(VocabularyIntegers, DecodingRefusesWhatDoesNotFitAndNeverWraps) {
    // Each row fills exactly one of the last three members: the value expected of an Int32, the
    // value expected of a UInt, or the words expected in the failure. An empty mentions therefore
    // marks a row that must decode.
    struct Case {
        std::string_view type;  // "Int32" or "UInt"
        Value input;
        std::optional<std::int64_t> signedValue;  // for Int32 successes
        std::optional<std::uint64_t> unsignedValue;  // for UInt successes
        std::string_view mentions;  // for failures: a part of the message besides the type
    };
    // What counts is the number's value, not its spelling: 1.0 gives 1 and -3e2 gives -300, while
    // 1.5 is refused. At the upper end of UInt, 1e19 is below the maximum 18446744073709551615 and
    // decodes, and 1e20 is above it and fails. For a UInt "-0" is simply 0, though "-1" is
    // refused.
    const Case cases[] = {
        {"Int32", element("0"), 0, {}, {}},
        {"Int32", element("-1"), -1, {}, {}},
        {"Int32", element("2147483647"), 2147483647, {}, {}},
        {"Int32", element("-2147483648"), -2147483648LL, {}, {}},
        {"Int32", element("1.0"), 1, {}, {}},
        {"Int32", element("-3e2"), -300, {}, {}},
        {"Int32", element("2147483648"), {}, {}, "2147483648 is outside its range"},
        {"Int32", element("-2147483649"), {}, {}, "-2147483649"},
        {"Int32", element("4294967295"), {}, {}, "4294967295"},  // would wrap to -1
        {"Int32", element("4294967296"), {}, {}, "4294967296"},  // would wrap to 0
        {"Int32", element("9223372036854775808"), {}, {}, "9223372036854775808"},
        {"Int32", element("-9223372036854775808"), {}, {}, "-9223372036854775808"},
        {"Int32", element("1.5"), {}, {}, "1.5 is not an integer"},
        {"Int32", element("1e20"), {}, {}, "is outside its range"},  // whole, held as a double
        {"Int32", element("-0.5"), {}, {}, "-0.5"},
        {"Int32", element("1e400"), {}, {}, "1e400"},
        {"Int32", element("-123456789012345678901234567890"), {}, {}, "-123456789012345678901234567890"},
        {"Int32", Value("1"), {}, {}, "String"},
        {"Int32", Value(true), {}, {}, "Boolean"},
        {"Int32", Value(), {}, {}, "Null"},
        {"UInt", element("0"), {}, 0, {}},
        {"UInt", element("-0"), {}, 0, {}},
        {"UInt", element("4294967296"), {}, 4294967296ULL, {}},
        {"UInt", element("18446744073709551615"), {}, 18446744073709551615ULL, {}},
        {"UInt", element("1e19"), {}, 10000000000000000000ULL, {}},
        {"UInt", element("-1"), {}, {}, "-1"},  // would wrap to the maximum
        {"UInt", element("-9223372036854775808"), {}, {}, "-9223372036854775808"},
        {"UInt", element("18446744073709551616"), {}, {}, "18446744073709551616"},  // would wrap to 0
        {"UInt", element("0.5"), {}, {}, "0.5 is not an integer"},
        {"UInt", element("1e20"), {}, {}, "is outside its range"},
        {"UInt", element("-0.5"), {}, {}, "-0.5"},
        {"UInt", element("1e400"), {}, {}, "1e400"},
        {"UInt", Value("7"), {}, {}, "String"},
        {"UInt", Value(json::Array{}), {}, {}, "Array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " from " + json::write(c.input));
        // The two branches hold results of different types, so each hands its failure out through
        // this optional and the checks on the message are written once, after them.
        std::optional<Failure> failure;
        if (c.type == "Int32") {
            Result<Int32> r = parseJSON<Int32>(c.input);
            if (r) {
                EXPECT_TRUE(c.signedValue.has_value()) << "decoded as " << r.value();
                // Guarded because the EXPECT above does not stop the test: on a row that should
                // have failed, signedValue is empty and must not be dereferenced.
                if (c.signedValue) EXPECT_EQ(r.value(), *c.signedValue);
            } else {
                failure = r.failure();
            }
        } else {
            Result<UInt> r = parseJSON<UInt>(c.input);
            if (r) {
                EXPECT_TRUE(c.unsignedValue.has_value()) << "decoded as " << r.value();
                if (c.unsignedValue) EXPECT_EQ(r.value(), *c.unsignedValue);
            } else {
                failure = r.failure();
            }
        }
        // A row that decoded has had its value checked in its branch, so only failures go on.
        if (!failure) continue;
        // Needed before the search for mentions: an empty text is found in every string, so a row
        // that should have decoded but failed would otherwise pass that search.
        EXPECT_FALSE(c.mentions.empty()) << "failed: " << failure->describe();
        EXPECT_NE(failure->message.find(c.type), std::string::npos) << failure->message;
        EXPECT_NE(failure->message.find(c.mentions), std::string::npos) << failure->message;
        // The number is the whole value decoded, so the path is the bare root; a failure inside a
        // member names it, as in "$.needsConfirmation" further down.
        EXPECT_EQ(failure->path, "$");
    }
}

// ---- the union decoder -------------------------------------------------------------------

using EditOrAnnotated = Or<TextEdit, AnnotatedTextEdit>;

// A text with an annotationId fits TextEdit too, since that type accepts members it does not know,
// as the row "plain with an unknown member" shows. Taking the first side that decodes would give
// the left one and drop the annotationId, so the choice has to look at what each side keeps.
TEST(VocabularyUnion, PrefersTheAlternativeThatKeepsTheInput) {
    const std::string r = "\"range\":{\"start\":{\"line\":1,\"character\":2},\"end\":{\"line\":3,\"character\":4}}";
    struct Case {
        std::string_view what;
        std::string json;
        // True when the right side, AnnotatedTextEdit, must be chosen.
        bool annotated;
    };
    // The unknown members stand before, after or on both sides of the known ones, and occur with
    // either outcome, so neither their presence nor their place may sway the choice.
    const Case cases[] = {
        {"annotated", "{" + r + ",\"newText\":\"x\",\"annotationId\":\"a1\"}", true},
        {"annotated with an unknown member", "{" + r + ",\"newText\":\"x\",\"annotationId\":\"a1\",\"extra\":[1]}", true},
        {"annotated with two unknown members", "{\"zz\":0," + r + ",\"newText\":\"x\",\"annotationId\":\"a1\",\"aa\":{}}", true},
        {"plain", "{" + r + ",\"newText\":\"x\"}", false},
        {"plain with an unknown member", "{" + r + ",\"newText\":\"x\",\"extra\":null}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Result<EditOrAnnotated> d = decode<EditOrAnnotated>(c.json);
        ASSERT_TRUE(d) << d.failure().describe();
        const EditOrAnnotated& u = d.value();
        // Fatal on a mismatch, because the checks below read the side that the row names.
        ASSERT_EQ(u.isRight(), c.annotated) << render(u, 0);
        if (c.annotated) {
            EXPECT_EQ(u.right()._annotationId.value, "a1");
            EXPECT_EQ(u.right()._newText, "x");
            EXPECT_EQ(u.right()._range, range(1, 2, 3, 4));
        } else {
            EXPECT_EQ(u.left()._newText, "x");
            EXPECT_EQ(u.left()._range, range(1, 2, 3, 4));
        }
    }
}

// Each input is refused by both sides, for a wrong kind of value, a missing member or a member of
// the wrong kind. The message has to name both types, so that a reader sees every alternative that
// was tried.
TEST(VocabularyUnion, WhenNeitherDecodesTheFailureNamesBoth) {
    const std::string r = "\"range\":{\"start\":{\"line\":1,\"character\":2},\"end\":{\"line\":3,\"character\":4}}";
    const std::string inputs[] = {
        "[]",
        "\"edit\"",
        "{\"newText\":\"x\"}",               // no range
        "{" + r + ",\"newText\":5}",         // newText of the wrong kind
    };
    for (const std::string& input : inputs) {
        Result<EditOrAnnotated> d = decode<EditOrAnnotated>(input);
        // What is streamed after the assertion is evaluated only when it fails, so d.value() is
        // read only if the input did decode.
        ASSERT_FALSE(d) << input << " decoded as " << render(d.value(), 0);
        // A copy, because the loop below erases from it.
        std::string m = d.failure().message;
        SCOPED_TRACE(input + ": " + m);
        // "AnnotatedTextEdit" contains "TextEdit": look for the plain one with the other removed.
        EXPECT_NE(m.find("AnnotatedTextEdit"), std::string::npos);
        // 17 is the length of "AnnotatedTextEdit". Each turn removes one occurrence and shortens
        // the text, so the loop ends, and any "TextEdit" found after it stands for the plain type.
        for (std::size_t at; (at = m.find("AnnotatedTextEdit")) != std::string::npos;) m.erase(at, 17);
        EXPECT_NE(m.find("TextEdit"), std::string::npos);
    }
}

// ---- optional members --------------------------------------------------------------------

TEST(VocabularyOptional, MissingAndNullGiveAbsentForANonNullableField) {
    struct Case {
        std::string json;
        // nullopt stands for an absent member, whether the text leaves it out or gives it as null;
        // a false that was written must stay apart from that.
        std::optional<Bool> expected;
    };
    const Case cases[] = {
        {"{\"label\":\"l\"}", std::nullopt},
        {"{\"label\":\"l\",\"needsConfirmation\":null}", std::nullopt},
        {"{\"label\":\"l\",\"needsConfirmation\":false}", false},
        {"{\"label\":\"l\",\"needsConfirmation\":true}", true},
    };
    for (const Case& c : cases) {
        Result<ChangeAnnotation> d = decode<ChangeAnnotation>(c.json);
        ASSERT_TRUE(d) << c.json << ": " << d.failure().describe();
        EXPECT_EQ(d.value()._needsConfirmation, c.expected) << c.json;
        EXPECT_FALSE(d.value()._description.has_value()) << c.json;
        // An absent field is left out, never written as null; false is written.
        const std::string written = toEncoding(d.value());
        EXPECT_EQ(written.find("null"), std::string::npos) << written;
        // Compares two yes-or-no answers: the member's name is in the text exactly when a value
        // was expected. For the row with false both are true, so dropping a false as if it were
        // absent would fail here.
        EXPECT_EQ(written.find("needsConfirmation") != std::string::npos, c.expected.has_value()) << written;
    }
    // Only a missing member or null gives an absent field. A value of the wrong kind fails the
    // whole record, with the member's name in the path.
    Result<ChangeAnnotation> bad = decode<ChangeAnnotation>("{\"label\":\"l\",\"needsConfirmation\":\"yes\"}");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.failure().path, "$.needsConfirmation");
}

// Two layers carry the three states: an empty optional is a member left out, InR(Null{}) a written
// null, and InL a list, which may be empty. Merging any two would make the texts {} and
// {"workspaceFolders":null}, or null and [], read alike.
TEST(VocabularyOptional, OptionalNullableFieldKeepsAllThreeStates) {
    using Folders = Or<std::vector<WorkspaceFolder>, Null>;
    const WorkspaceFolder folder{Uri("file:///a"), "a"};
    struct Case {
        std::string_view what;
        WorkspaceFoldersInitializeParams value;
        std::string json;
    };
    const Case cases[] = {
        {"absent", WorkspaceFoldersInitializeParams{std::nullopt}, "{}"},
        {"null", WorkspaceFoldersInitializeParams{Folders(InR(Null{}))}, "{\"workspaceFolders\":null}"},
        {"empty list", WorkspaceFoldersInitializeParams{Folders(InL(std::vector<WorkspaceFolder>{}))},
         "{\"workspaceFolders\":[]}"},
        {"a list", WorkspaceFoldersInitializeParams{Folders(InL(std::vector<WorkspaceFolder>{folder}))},
         "{\"workspaceFolders\":[{\"name\":\"a\",\"uri\":\"file:///a\"}]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(toEncoding(c.value), c.json);
        Result<WorkspaceFoldersInitializeParams> back = decode<WorkspaceFoldersInitializeParams>(c.json);
        ASSERT_TRUE(back) << back.failure().describe();
        EXPECT_EQ(back.value(), c.value) << show(back.value());
        // Sets each row against the other three. The comparison of addresses skips the row itself,
        // and works because both loops take references into the same array.
        for (const Case& other : cases)
            if (&other != &c) EXPECT_NE(c.value, other.value) << other.what;
    }
    // 5 is neither a list nor null, so both sides of the union refuse it, and the optional around
    // them does not turn that into an absent member.
    EXPECT_FALSE(decode<WorkspaceFoldersInitializeParams>("{\"workspaceFolders\":5}"));
}

// ---- renderings --------------------------------------------------------------------------

TEST(VocabularyRendering, AtPrecedenceZeroAndEleven) {
    using Folders = Or<std::vector<WorkspaceFolder>, Null>;
    struct Case {
        std::string_view what;
        // Rows hold values of many types; a function from precedence to text hides the type, so
        // that they fit one table.
        std::function<std::string(int)> render;
        std::string at0, at11;
    };
    // Captures x by value, because the rows pass temporaries that are gone by the time the loop
    // below calls the function.
    auto of = [](auto x) { return [x](int prec) { return render(x, prec); }; };
    const ProgressToken one{InL(Int32{1})}, minusOne{InL(Int32{-1})}, text{InR(Text("t"))};
    // At 11, the precedence of an argument, whatever is built of several parts gets parentheses,
    // and so does a negative number; Nothing, 7, False and a record without fields stay bare. The
    // same rule works inside: the 5 of Just 5 is bare and the -5 of Just (-5) is not. A member's
    // value within a record's braces is written without outer parentheses, as in _workspaceFolders
    // = Just (InR Null).
    const Case cases[] = {
        {"Just", of(std::optional<Int32>(5)), "Just 5", "(Just 5)"},
        {"Just negative", of(std::optional<Int32>(-5)), "Just (-5)", "(Just (-5))"},
        {"Nothing", of(std::optional<Int32>()), "Nothing", "Nothing"},
        {"Just text", of(std::optional<Text>("a\"b")), "Just \"a\\\"b\"", "(Just \"a\\\"b\")"},
        {"InL", of(Or<Int32, Text>(InL(Int32{3}))), "InL 3", "(InL 3)"},
        {"InL negative", of(Or<Int32, Text>(InL(Int32{-3}))), "InL (-3)", "(InL (-3))"},
        {"InR", of(Or<Int32, Text>(InR(Text("s")))), "InR \"s\"", "(InR \"s\")"},
        {"InR Null", of(Folders(InR(Null{}))), "InR Null", "(InR Null)"},
        {"nested InR InL", of(Or<Bool, Or<Int32, Text>>(InR(Or<Int32, Text>(InL(Int32{2}))))), "InR (InL 2)",
         "(InR (InL 2))"},
        {"negative Int32", of(Int32{-7}), "-7", "(-7)"},
        {"Int32 minimum", of(std::numeric_limits<Int32>::min()), "-2147483648", "(-2147483648)"},
        {"positive Int32", of(Int32{7}), "7", "7"},
        {"UInt", of(std::numeric_limits<UInt>::max()), "18446744073709551615", "18446744073709551615"},
        {"Bool", of(Bool{false}), "False", "False"},
        {"negative Float", of(Float{-1.5f}), "-1.5", "(-1.5)"},
        {"positive Float", of(Float{0.25f}), "0.25", "0.25"},
        {"wrapper", of(one), "ProgressToken (InL 1)", "(ProgressToken (InL 1))"},
        {"wrapper of a negative", of(minusOne), "ProgressToken (InL (-1))", "(ProgressToken (InL (-1)))"},
        {"wrapper of text", of(text), "ProgressToken (InR \"t\")", "(ProgressToken (InR \"t\"))"},
        {"Just a wrapper", of(std::optional<ProgressToken>(one)), "Just (ProgressToken (InL 1))",
         "(Just (ProgressToken (InL 1)))"},
        {"record holding a wrapper", of(PartialResultParams{one}),
         "PartialResultParams {_partialResultToken = Just (ProgressToken (InL 1))}",
         "(PartialResultParams {_partialResultToken = Just (ProgressToken (InL 1))})"},
        {"record holding InR Null", of(WorkspaceFoldersInitializeParams{Folders(InR(Null{}))}),
         "WorkspaceFoldersInitializeParams {_workspaceFolders = Just (InR Null)}",
         "(WorkspaceFoldersInitializeParams {_workspaceFolders = Just (InR Null)})"},
        {"record without fields", of(InitializedParams{}), "InitializedParams", "InitializedParams"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.render(0), c.at0) << c.what;
        EXPECT_EQ(c.render(11), c.at11) << c.what;
    }
    // show gives what a rendering at precedence 0 gives.
    EXPECT_EQ(show(minusOne), "ProgressToken (InL (-1))");
}

// NaN (only a value built in code can hold one) orders after every number, infinities
// included, and equal to any other NaN: the order stays total.
TEST(VocabularyOrder, NaNOrdersAfterEveryNumber) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Runs from one infinity to the other by way of both zeros, the smallest positive float
    // (1e-45f rounds to it) and one close to the largest.
    for (Float x : {-inf, -1.0f, -0.0f, 0.0f, 1e-45f, 3.4e38f, inf}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(core::Codec<Float>::order(x, nan), std::strong_ordering::less);
        // Checked in both directions, since the built-in < is false both ways round when one side
        // is a NaN and would leave the two unordered.
        EXPECT_EQ(core::Codec<Float>::order(nan, x), std::strong_ordering::greater);
    }
    EXPECT_EQ(core::Codec<Float>::order(nan, -nan), std::strong_ordering::equal);
    // The first members decide, 1.0 before NaN; the rest are equal.
    EXPECT_LT(Color({1.0f, 0, 0, 0}), Color({nan, 0, 0, 0}));
}

// ---- max and min -------------------------------------------------------------------------

// Of two equal values max gives the second and min the first; otherwise the larger and the
// smaller, whatever the argument order.
template <class T>
void checkMaxMin(const T& low, const T& high, const T& equalToHigh) {
    // Addresses are compared, because equal values cannot show which argument came back. This
    // relies on max and min returning references to their arguments, and on the caller passing
    // three separate objects with low below high and equalToHigh equal to high.
    EXPECT_EQ(&corvane::max(high, equalToHigh), &equalToHigh);
    EXPECT_EQ(&corvane::max(equalToHigh, high), &high);
    EXPECT_EQ(&corvane::min(high, equalToHigh), &high);
    EXPECT_EQ(&corvane::min(equalToHigh, high), &equalToHigh);
    EXPECT_EQ(&corvane::max(low, high), &high);
    EXPECT_EQ(&corvane::max(high, low), &high);
    EXPECT_EQ(&corvane::min(low, high), &low);
    EXPECT_EQ(&corvane::min(high, low), &low);
}

TEST(VocabularyOrder, MaxAndMinOfEqualValues) {
    {
        SCOPED_TRACE("wrapper");
        // low is below high by its side alone: the left side orders before the right one, whatever
        // each holds.
        const ProgressToken low{InL(Int32{-5})}, high{InR(Text(""))}, same{InR(Text(""))};
        checkMaxMin(low, high, same);
    }
    {
        SCOPED_TRACE("record");
        // The ranges are equal, so the order falls to the text, "b" before "c".
        const TextEdit low{range(0, 0, 0, 1), "b"}, high{range(0, 0, 0, 1), "c"}, same{range(0, 0, 0, 1), "c"};
        checkMaxMin(low, high, same);
    }
    {
        SCOPED_TRACE("record equal but not identical");
        // high and same differ in the sign of their first zero and still count as equal, so the
        // rule for equal values has to hold here as well.
        const Color low{-1.0f, 0, 0, 0}, high{0.0f, 0, 0, 1}, same{-0.0f, 0, 0, 1};
        checkMaxMin(low, high, same);
    }
    {
        SCOPED_TRACE("enumeration");
        // same is a variable of its own and not another name for high, so that its address
        // differs.
        const MessageType low = MessageType_Error, high = MessageType_Log, same = MessageType_Log;
        checkMaxMin(low, high, same);
    }
}

}  // namespace
