// Numbers are read for their exact value: an integer field takes a number only when its
// decimal value is a whole number in range, whatever its spelling, and an untyped value gives
// back every number it was given (sign of zero, every digit, any exponent).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "test_support.hpp"

using namespace corvane_test;

namespace {

// A number's decoding as an integer type: its value, or the failure's message. From text (the
// parser's document) and from a parsed Value, which must agree.
template <class T>
std::string asInteger(const std::string& text) {
    const Result<T> fromText = decode<T>(text);
    const Result<T> fromValue = parseJSON<T>(J(text));
    const auto outcome = [](const Result<T>& r) { return r ? std::to_string(r.value()) : r.failure().message; };
    EXPECT_EQ(outcome(fromText), outcome(fromValue)) << text;
    if (!fromText) EXPECT_EQ(fromText.failure().path, "$") << text;
    return outcome(fromText);
}

// ---- integer fields ----------------------------------------------------------------------

TEST(NumbersIntegerFields, TakeAWholeNumberInRangeAndNothingElse) {
    struct Case {
        const char* type;
        std::string text;
        std::string expected;  // the value, or the failure's message
    };
    const std::string tiny = "0." + std::string(400, '0') + "1";
    const Case cases[] = {
        // Whole numbers however written.
        {"UInt", "1.0", "1"},
        {"UInt", "1e2", "100"},
        {"UInt", "100e-2", "1"},
        {"UInt", "-0", "0"},
        {"UInt", "-0.0", "0"},
        {"UInt", "9223372036854775807.0", "9223372036854775807"},  // not ...808, the nearest double
        {"UInt", "9007199254740993.0", "9007199254740993"},        // not ...992
        {"UInt", "18446744073709551615.0", "18446744073709551615"},
        {"UInt", "1844674407370955161.5e1", "18446744073709551615"},
        {"Int32", "2147483647.0", "2147483647"},
        {"Int32", "-21474836480e-1", "-2147483648"},
        // Not whole, by however little: the message shows the exact value.
        {"UInt", "1e-400", "parsing UInt failed, the number 1e-400 is not an integer"},
        {"UInt", "-1e-400", "parsing UInt failed, the number -1e-400 is not an integer"},
        {"UInt", "2e-324", "parsing UInt failed, the number 2e-324 is not an integer"},
        {"UInt", tiny, "parsing UInt failed, the number 1e-401 is not an integer"},
        {"UInt", "1.00000000000000000001", "parsing UInt failed, the number 1.00000000000000000001 is not an integer"},
        {"Int32", "2147483647.0000000001", "parsing Int32 failed, the number 2147483647.0000000001 is not an integer"},
        {"Int32", "1e-400", "parsing Int32 failed, the number 1e-400 is not an integer"},
        {"Int32", tiny, "parsing Int32 failed, the number 1e-401 is not an integer"},
        // Whole but out of range.
        {"UInt", "18446744073709551616.0", "parsing UInt failed, the number 18446744073709551616 is outside its range"},
        {"UInt", "-1.0", "parsing UInt failed, the number -1 is outside its range"},
        {"Int32", "2147483648.0", "parsing Int32 failed, the number 2147483648 is outside its range"},
        {"Int32", "1e400", "parsing Int32 failed, the number 1e400 is outside its range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.text.substr(0, 40));
        const std::string got = std::string(c.type) == "UInt" ? asInteger<UInt>(c.text) : asInteger<Int32>(c.text);
        EXPECT_EQ(got, c.expected);
    }
}

// Inside records, enumerations and unions: every integer the core decodes goes the same way.
TEST(NumbersIntegerFields, InRecordsEnumerationsAndUnions) {
    const std::string line = R"({"character":0,"line":9223372036854775807.0})";
    const Result<Position> position = decode<Position>(line);
    ASSERT_TRUE(position) << position.failure().describe();
    EXPECT_EQ(position->_line, 9223372036854775807ULL);
    EXPECT_EQ(encode(*position), R"({"character":0,"line":9223372036854775807})");

    struct Failing {
        std::string text, path, message;
    };
    const Failing failing[] = {
        {R"({"character":1e-400,"line":0})", "$.character", "parsing UInt failed, the number 1e-400 is not an integer"},
        {R"({"character":0,"line":9007199254740993.5})", "$.line",
         "parsing UInt failed, the number 9007199254740993.5 is not an integer"},
    };
    for (const Failing& f : failing) {
        const Result<Position> fromText = decode<Position>(f.text);
        const Result<Position> fromValue = parseJSON<Position>(J(f.text));
        ASSERT_FALSE(fromText) << f.text;
        EXPECT_EQ(fromText.failure().path, f.path);
        EXPECT_EQ(fromText.failure().message, f.message);
        ASSERT_FALSE(fromValue) << f.text;
        EXPECT_EQ(fromText.failure(), fromValue.failure());
    }

    EXPECT_EQ(decode<LSPErrorCodes>("-32800.0").value(), LSPErrorCodes_RequestCancelled);
    EXPECT_EQ(decode<LSPErrorCodes>("-3280000e-2").value(), LSPErrorCodes_RequestCancelled);
    EXPECT_FALSE(decode<LSPErrorCodes>("-32800.000000000000000001"));
    // A token (Int32 |? Text) of 1.0 is the integer 1; one of 1e-400 is neither alternative.
    EXPECT_EQ(encode(decode<ProgressToken>("1.0").value()), "1");
    EXPECT_FALSE(decode<ProgressToken>("1e-400"));
}

// Integers are written and rendered with every digit, at each length the digit writers treat
// apart (one digit, two, and the longest of each type).
TEST(NumbersIntegerFields, AreWrittenWithEveryDigit) {
    struct Case {
        UInt u;
        const char* digits;
    };
    const Case unsigned_[] = {
        {0, "0"}, {9, "9"}, {10, "10"}, {99, "99"}, {100, "100"}, {1234567, "1234567"},
        {4294967296ULL, "4294967296"}, {18446744073709551615ULL, "18446744073709551615"},
    };
    std::vector<UInt> data;
    std::string items;
    for (const Case& c : unsigned_) {
        SCOPED_TRACE(c.digits);
        const std::string d = c.digits;
        EXPECT_EQ(encode(Position{c.u, 7}), R"({"character":7,"line":)" + d + "}");
        EXPECT_EQ(show(Position{7, c.u}), "Position {_line = 7, _character = " + d + "}");
        data.push_back(c.u);
        items += (items.empty() ? "" : ",") + d;
    }
    EXPECT_EQ(encode(SemanticTokens{std::nullopt, data}), R"({"data":[)" + items + "]}");

    struct SignedCase {
        Int32 i;
        const char* digits;
    };
    const SignedCase signed_[] = {
        {0, "0"}, {-1, "-1"}, {-10, "-10"}, {2147483647, "2147483647"}, {INT32_MIN, "-2147483648"},
    };
    for (const SignedCase& c : signed_) {
        SCOPED_TRACE(c.digits);
        const std::string d = c.digits;
        const VersionedTextDocumentIdentifier id{Uri("u"), c.i};
        EXPECT_EQ(encode(id), R"({"uri":"u","version":)" + d + "}");
        EXPECT_EQ(show(id), R"(VersionedTextDocumentIdentifier {_uri = "u", _version = )" + d + "}");
    }
}

// ---- float fields ------------------------------------------------------------------------

// A float component is the float nearest to the number's exact value, rounded once: a number
// read as a double first lands on the double nearest to it, which may be the midpoint of two
// floats where the number itself is not, and the midpoint then rounds to the even float.
// Midpoints below: 1 + 2^-24 (between 1 and 1 + 2^-23, to even: 1), 1 + 3 * 2^-24 (between
// 1 + 2^-23 and 1 + 2^-22, to even: 1 + 2^-22), and 2^128 - 2^103 (past the largest float
// 0x1.fffffep127, which is odd: beyond the range).
TEST(NumbersFloatFields, AreTheNearestFloatToTheExactNumber) {
    struct Case {
        std::string number;
        std::optional<float> expected;  // nothing: outside a float's range
    };
    const Case cases[] = {
        {"1.000000059604644775390625000001", 0x1.000002p0f},  // just above the midpoint
        {"1.000000059604644775390625", 1.0f},                  // the midpoint itself
        {"1.000000059604644775390624999999", 1.0f},            // just below it
        {"1.0000000596046448", 0x1.000002p0f},                 // the midpoint's double, as written
        {"1.000000178813934326171875", 0x1.000004p0f},         // the odd float's midpoint above
        {"1.000000178813934326171874999999", 0x1.000002p0f},
        {"0.1", 0.1f},
        {"16777217", 16777216.0f},  // 2^24 + 1: the integer midpoint goes to even
        {"16777219", 16777220.0f},
        {"340282356779733661637539395458142568447.9999", 0x1.fffffep127f},
        {"340282356779733661637539395458142568448", std::nullopt},
        {"1e39", std::nullopt},
        {"7.1e-46", 0x1p-149f},  // just above half the least float
        {"7e-46", 0.0f},         // just below it
        {"-1e-400", -0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const std::string text = R"({"alpha":1,"blue":0,"green":0,"red":)" + c.number + "}";
        const Result<Color> fromText = decode<Color>(text);
        const Result<Color> fromValue = parseJSON<Color>(J(text));
        ASSERT_EQ(fromText.ok(), c.expected.has_value()) << (fromText ? "" : fromText.failure().describe());
        ASSERT_EQ(fromValue.ok(), c.expected.has_value());
        if (!c.expected) {
            EXPECT_EQ(fromText.failure(), fromValue.failure());
            EXPECT_EQ(fromText.failure().path, "$.red");
            continue;
        }
        for (const Color& color : {fromText.value(), fromValue.value()}) {
            EXPECT_EQ(color._red, *c.expected) << color._red;
            EXPECT_EQ(std::signbit(color._red), std::signbit(*c.expected));
        }
    }
}

// ---- untyped numbers ---------------------------------------------------------------------

// Every number comes back with its value, from the parser's document (decoding text) as from
// json::parse, and beside a number that no double holds (which the document parser refuses
// until the number is stood in for); the text written reads back as the same value.
TEST(NumbersUntyped, ComeBackWithTheirExactValue) {
    struct Case {
        std::string text, written;
    };
    const Case cases[] = {
        // The sign of zero.
        {"-0", "-0"},
        {"-0.0", "-0"},
        {"-0e5", "-0"},
        {"-0.000e-999", "-0"},
        {"0.0", "0"},
        {"0e99999999999999999999999", "0"},
        // Beyond a double's range, large and small.
        {"1e400", "1e400"},
        {"1E400", "1e400"},
        {"10e399", "1e400"},
        {"0.001e400", "1e397"},
        {"-1E-400", "-1e-400"},
        {"2e-324", "2e-324"},  // a double rounds it to 0
        {"123456e-330", "1.23456e-325"},
        {"1e99999", "1e99999"},  // not 100,000 zeros
        // Exponents beyond 64 bits.
        {"1e-99999999999999999999999", "1e-99999999999999999999999"},
        {"12.5e99999999999999999999999", "1.25e100000000000000000000000"},
        {"0.0125e-99999999999999999999999", "1.25e-100000000000000000000001"},
        {"125e-99999999999999999999999", "1.25e-99999999999999999999997"},
        // More digits than a double holds.
        {"1.00000000000000000001", "1.00000000000000000001"},
        {"123456789012345678901234567890.0", "123456789012345678901234567890"},
        {"123456789012345678901234567890.5", "123456789012345678901234567890.5"},
        {"99999999999999999999.0", "99999999999999999999"},
        {"0.1000000000000000055511151231257827", "0.1000000000000000055511151231257827"},
        {"-9223372036854775809", "-9223372036854775809"},
        // What a double or a 64-bit integer holds exactly, in the writer's form.
        {"0.10", "0.1"},
        {"5e-1", "0.5"},
        {"5e-324", "5e-324"},
        {"9007199254740993", "9007199254740993"},
        {"18446744073709551615.0", "18446744073709551615"},
        {"100000000000000000000", "1e+20"},
        {"1.5E300", "1.5e+300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Value parsed = J(c.text);
        EXPECT_EQ(json::write(parsed), c.written);
        const Result<Value> fromText = decode<Value>(c.text);
        ASSERT_TRUE(fromText) << fromText.failure().describe();
        EXPECT_EQ(json::write(fromText.value()), c.written);
        EXPECT_EQ(J("[" + c.text + ",1e400]"), J("[" + c.written + ",1e400]"));
        EXPECT_EQ(encode(decode<Value>("[1e400," + c.text + "]").value()), "[1e400," + c.written + "]");
        const Value back = J(c.written);
        EXPECT_EQ(back, parsed);
        EXPECT_EQ(json::write(back), c.written);
    }
}

// Whether a zero is -0 is read from the text; "-0" inside a string, or followed by more of a
// number, is no -0 of the document's.
TEST(NumbersUntyped, TheSignOfZeroComesFromTheNumbersText) {
    struct Case {
        std::string text, written;
    };
    const Case cases[] = {
        {R"(["item-0",0])", R"(["item-0",0])"},
        {R"(["item-0",-0])", R"(["item-0",-0])"},
        {R"({"a-0":0,"b":"x-0 y-0,z-0]"})", R"({"a-0":0,"b":"x-0 y-0,z-0]"})"},
        {R"([0,-0,0,-0.5,-0])", R"([0,-0,0,-0.5,-0])"},
        {"[-0 ,0,\n-0\n,0,\t-0\t]", "[-0,0,-0,0,-0]"},
        {R"({"a":-0})", R"({"a":-0})"},
        {R"([-01])", ""},  // not a number: refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = json::parse(c.text);
        if (c.written.empty()) {
            EXPECT_TRUE(std::holds_alternative<json::ParseError>(parsed));
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<Value>(parsed));
        EXPECT_EQ(json::write(std::get<Value>(parsed)), c.written);
        const Result<Value> fromText = decode<Value>(c.text);
        ASSERT_TRUE(fromText) << fromText.failure().describe();
        EXPECT_EQ(json::write(fromText.value()), c.written);
    }
    const Value zeros = J(R"(["s-0",0,-0])");
    EXPECT_EQ(zeros.asArray()[1].asNumber().repr(), json::Number::Repr::Int);
    EXPECT_EQ(zeros.asArray()[2].asNumber().repr(), json::Number::Repr::Double);
}

// The text is looked at 64 bytes at a time for "-0": the integer -0 stays -0 wherever it
// stands, across those steps or in the last bytes, and so with the portable scans.
TEST(NumbersUntyped, MinusZeroIsSeenWhereverItStands) {
    withEachScan([] {
        for (const std::string& lead : textLeads()) {  // short texts and long ones
            for (std::size_t pad = 0; pad < 140; ++pad) {
                SCOPED_TRACE(pad);
                const std::string text = lead + "[" + std::string(pad, ' ') + "0,-0]";
                EXPECT_EQ(json::write(J(text)), "[0,-0]");
                const Result<Value> fromText = decode<Value>(text);
                ASSERT_TRUE(fromText) << fromText.failure().describe();
                EXPECT_EQ(json::write(fromText.value()), "[0,-0]");
            }
        }
    });
}

// A double the parser read is taken as the number's value only where no run of more than 15
// digits stands in the text. A run of exactly 16 digits before an exponent is such a run:
// 9000000000000001e-15 is 9.000000000000001, whose nearest double is written
// 9.000000000000002, so the number must come from the text. Written as a fraction, the same
// number is a run of 17 bytes. The text is looked at 64 bytes at a time: the run stands at
// every place in such a step, across two of them too.
TEST(NumbersUntyped, SixteenDigitsBeforeAnExponentKeepTheirValue) {
    struct Case {
        std::string text, sameAs, written;
    };
    const Case cases[] = {
        {"[9000000000000001e-15]", "[9.000000000000001]", "[9.000000000000001]"},
        {"[-9000000000000001E-15]", "[-9.000000000000001]", "[-9.000000000000001]"},
        {"[1,9000000000000001e-15]", "[1,9.000000000000001]", "[1,9.000000000000001]"},
        {R"({"n":9000000000000001e-15})", R"({"n":9.000000000000001})", R"({"n":9.000000000000001})"},
    };
    withEachScan([&] {
        for (const std::string& lead : textLeads()) {
            for (std::size_t pad = 0; pad < 80; ++pad) {
                for (const Case& c : cases) {
                    const std::string text = lead + std::string(pad, ' ') + c.text;
                    SCOPED_TRACE(c.text + " after " + std::to_string(pad) + " blanks");
                    EXPECT_TRUE(J(text) == J(c.sameAs)) << json::write(J(text));
                    EXPECT_EQ(json::write(J(text)), c.written);
                    const Result<Value> fromText = decode<Value>(text);
                    ASSERT_TRUE(fromText) << fromText.failure().describe();
                    EXPECT_EQ(json::write(fromText.value()), c.written);
                }
            }
        }
        EXPECT_FALSE(J("[9000000000000001e-15]") == J("[9.000000000000002]"));
    });
}

// A double is written in its shortest form: its shortest digits, in plain or exponent
// notation, whichever is shorter (plain on a tie), the exponent without leading zeros.
TEST(NumbersUntyped, DoublesAreWrittenInTheirShortestForm) {
    struct Case {
        double value;
        std::string written;
    };
    const Case cases[] = {
        {0.0007, "7e-4"},   {-0.0007, "-7e-4"},  {1e-5, "1e-5"},       {0.00015, "1.5e-4"}, {1.5e-7, "1.5e-7"},
        {0.001, "1e-3"},    {0.01, "0.01"},      {0.0015, "0.0015"},   {0.0025, "0.0025"},  {2.5e-10, "2.5e-10"},
        {0.5, "0.5"},       {123.25, "123.25"},  {1e20, "1e+20"},      {-0.0, "-0"},        {4.9e-324, "5e-324"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(json::write(Value(c.value)), c.written);
        // The same from text, and the text reads back as the same double.
        EXPECT_EQ(encode(decode<Value>(c.written).value()), c.written);
        const Value back = J(c.written);
        ASSERT_EQ(back.asNumber().repr(), json::Number::Repr::Double);
        EXPECT_EQ(back.asNumber().asDouble(), c.value);
    }
    EXPECT_EQ(json::write(J("[0.0007,0.000150]")), "[7e-4,1.5e-4]");
}

// An untyped member of a protocol type keeps its numbers too, and the integer member beside
// it reads 1.0 as 1.
TEST(NumbersUntyped, InsideAProtocolMessage) {
    const std::string text = R"({"token":1.0,"value":{"n":[-0,1e400,1E-400,0.50,1.00000000000000000001]}})";
    const Result<ProgressParams> p = decode<ProgressParams>(text);
    ASSERT_TRUE(p) << p.failure().describe();
    EXPECT_TRUE(p.value() == parseJSON<ProgressParams>(J(text)).value());
    EXPECT_EQ(encode(*p), R"({"token":1,"value":{"n":[-0,1e400,1e-400,0.5,1.00000000000000000001]}})");
}

// Equality, order and hash go by value: spellings of one value are equal, hash alike and
// order equal; -0 is a value of its own just below 0.
TEST(NumbersUntyped, EqualityOrderAndHashGoByValue) {
    const std::vector<std::vector<std::string>> sameValue = {
        {"1e400", "1E400", "10e399", "0.1e401"},
        {"1", "1.0", "1e0", "100e-2"},
        {"-0", "-0.0", "-0e5"},
        {"0", "0.0", "0e7"},
        {"0.5", "5e-1", "0.50"},
        {"1e20", "100000000000000000000", "1E+20"},
        {"1e-400", "0.1e-399", "10E-401"},
        {"123456789012345678901234567890", "123456789012345678901234567890.000", "1.2345678901234567890123456789e29"},
    };
    for (std::size_t g = 0; g < sameValue.size(); ++g) {
        for (const std::string& a : sameValue[g]) {
            for (std::size_t h = 0; h < sameValue.size(); ++h) {
                for (const std::string& b : sameValue[h]) {
                    SCOPED_TRACE(a + " vs " + b);
                    const Value x = J(a), y = decode<Value>(b).value();
                    EXPECT_EQ(x == y, g == h);
                    EXPECT_EQ(json::compare(x, y) == 0, g == h);
                    if (g == h) EXPECT_EQ(json::hashWithSalt(S, x), json::hashWithSalt(S, y));
                }
            }
        }
    }

    const std::vector<std::string> ascending = {
        "-1e400", "-18446744073709551616", "-9223372036854775808", "-1.5", "-1e-400", "-0", "0", "1e-400",
        "5e-324", "0.1", "0.1000000000000000055511151231257827", "1", "1.00000000000000000001",
        "9007199254740993", "9223372036854775808", "18446744073709551615", "18446744073709551616", "1e20",
        "123456789012345678901234567890", "1e400", "1e99999",
    };
    std::vector<Value> values;
    for (const std::string& t : ascending) values.push_back(J(t));
    values.emplace_back(std::numeric_limits<double>::quiet_NaN());  // built in code: after every number
    for (std::size_t i = 0; i < values.size(); ++i)
        for (std::size_t j = 0; j < values.size(); ++j)
            EXPECT_EQ(json::compare(values[i], values[j]), i <=> j)
                << json::write(values[i]) << " vs " << json::write(values[j]);
}

// Integers and doubles keep the form and the hash they had: the kind (number, 2), the form
// (Int 0, UInt 1, Double 2), then the integer or the double's bits.
TEST(NumbersUntyped, IntegersAndDoublesHashAsBefore) {
    const auto bits = [](double d) {
        std::uint64_t b;
        std::memcpy(&b, &d, sizeof b);
        return b;
    };
    const std::uint64_t number = mix(D, 2);
    struct Case {
        std::string text;
        json::Number::Repr repr;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {"7", json::Number::Repr::Int, mix(mix(number, 0), 7)},
        {"7.0", json::Number::Repr::Int, mix(mix(number, 0), 7)},
        {"-7e0", json::Number::Repr::Int, mix(mix(number, 0), static_cast<std::uint64_t>(-7))},
        {"18446744073709551615", json::Number::Repr::UInt, mix(mix(number, 1), 18446744073709551615ULL)},
        {"0.50", json::Number::Repr::Double, mix(mix(number, 2), bits(0.5))},
        {"1e20", json::Number::Repr::Double, mix(mix(number, 2), bits(1e20))},
        {"-0.0", json::Number::Repr::Double, mix(mix(number, 2), bits(-0.0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (const Value& v : {J(c.text), decode<Value>(c.text).value()}) {
            EXPECT_EQ(v.asNumber().repr(), c.repr);
            EXPECT_EQ(json::hashWithSalt(D, v), c.hash);
        }
    }
}

// ---- numbers the document parser refuses -------------------------------------------------

// A number beyond a double or 64 bits anywhere in a message (even in a member the type does
// not know) used to send the whole message down the slower path through a Value tree; it
// now stays on the first path, and decodes as it did.
TEST(NumbersRefused, AMessageWithANumberBeyondADoubleDecodesAsWithout) {
    std::string edits;
    for (int i = 0; i < 200; ++i) {
        if (i) edits += ',';
        edits += R"({"newText":"x)" + std::to_string(i) + R"(","range":{"end":{"character":)" + std::to_string(i + 1) +
                 R"(,"line":)" + std::to_string(i) + R"(},"start":{"character":0,"line":)" + std::to_string(i) + "}}}";
    }
    const std::string plain = R"({"changes":{"file:///a.c":[)" + edits + "]}}";
    const Result<WorkspaceEdit> expected = decode<WorkspaceEdit>(plain);
    ASSERT_TRUE(expected) << expected.failure().describe();
    for (const std::string& extra : {"1e400", "-1E400", "123456789012345678901234567890", "[1e99999,-0,1e-400]"}) {
        const std::string text = R"({"unknown":)" + extra + "," + plain.substr(1);
        const Result<WorkspaceEdit> got = decode<WorkspaceEdit>(text);
        ASSERT_TRUE(got) << extra << ": " << got.failure().describe();
        EXPECT_TRUE(got.value() == expected.value()) << extra;
        EXPECT_EQ(encode(got.value()), plain);
    }
}

// Beside such a number a malformed one still fails as it did, with the same message and
// place.
TEST(NumbersRefused, MalformedNumbersBesideThemFailAsBefore) {
    struct Case {
        std::string text, message;
    };
    const std::string number = "Problem while parsing a number";
    const std::string structure =
        "The JSON document has an improper structure: missing or superfluous commas, braces, missing keys, etc.";
    const Case cases[] = {
        {"[1e400,01]", "invalid JSON at byte 7: " + number},
        {"[1e400,1.]", "invalid JSON at byte 7: " + number},
        {"[1e400,-]", "invalid JSON at byte 7: " + number},
        {R"({"a":1e400x})", "invalid JSON at byte 5: " + number},
        {R"({"line":01,"x":1e400,"character":0})", "invalid JSON at byte 8: " + number},
        {R"({"x":1e400,"line":1.,"character":0})", "invalid JSON at byte 18: " + number},
        {"[1e400 1]", "invalid JSON at byte 7: " + structure},
        {"[1e400,2", "invalid JSON at byte 8: " + structure},
        {R"([-1e400,"a])", "invalid JSON at byte 11: A string is opened, but never closed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = json::parse(c.text);
        ASSERT_TRUE(std::holds_alternative<json::ParseError>(parsed));
        EXPECT_EQ(std::get<json::ParseError>(parsed).message, c.message);
        const Result<Position> decoded = decode<Position>(c.text);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.failure().message, c.message);
        EXPECT_EQ(decoded.failure().path, "$");
    }
}

}  // namespace
