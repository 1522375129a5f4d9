// The JSON facility: parsing and writing text, the value model's equality, order and hash,
// string escaping and the pretty printer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "Language/LSP/Protocol/Json/Parse.hpp"
#include "Language/LSP/Protocol/Json/Value.hpp"
#include "Language/LSP/Protocol/Types.hpp"

using namespace corvane;
using json::Number;
using json::Value;
using json::Object;

namespace {

// The parsed value, or a test failure naming the text and the parser's message.
testing::AssertionResult parses(std::string_view text, Value& out) {
    auto r = json::parse(text);
    if (auto* e = std::get_if<json::ParseError>(&r))
        return testing::AssertionFailure() << "parse error for " << text << ": " << e->message;
    out = std::get<Value>(std::move(r));
    return testing::AssertionSuccess();
}

// compare as -1, 0 or 1, for the comparison assertions.
int cmp(const Value& a, const Value& b) {
    const auto c = json::compare(a, b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

Value parsed(std::string_view text) {
    Value v;
    EXPECT_TRUE(parses(text, v));
    return v;
}

// Valid UTF-8 text as a JSON string, escaped a byte at a time by JSON's rules, in the forms
// the writer uses: the two-character escapes where JSON has one, \u00xx (lower-case hex) for
// the other control bytes, and every other byte as it is.
std::string escapedByHand(std::string_view s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char u[7];
                std::snprintf(u, sizeof u, "\\u%04x", c);
                out += u;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string nested(std::size_t levels, std::string_view open, std::string_view inner, std::string_view close) {
    std::string s;
    for (std::size_t i = 0; i < levels; ++i) s += open;
    s += inner;
    for (std::size_t i = 0; i < levels; ++i) s += close;
    return s;
}

// ---- parse and write ---------------------------------------------------------------------

// Texts already in the writer's form come back byte for byte.
TEST(JsonRoundTrip, CanonicalTextsWriteBackUnchanged) {
    const std::vector<std::string_view> texts = {
        "null", "true", "false", "0", "-1", "1.5", "-0.25", "0.1", "5e-324",
        "1.7976931348623157e+308",
        "9223372036854775807", "-9223372036854775808", "18446744073709551615",
        "[9223372036854775808,-9223372036854775809]",
        // Beyond 64 bits and beyond a double: kept as written, at the top and nested.
        "123456789012345678901234567890", "-123456789012345678901234567890", "1e400", "-1e400",
        "[123456789012345678901234567890]", "[1e400,2]", "{\"k\":1e400}",
        "\"\"", "\"a\\\"b\\\\c/d\"", "\"\\u0000\\u001f\\b\\f\\n\\r\\t\"", "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"",
        "[]", "{}", "[[]]", "[{}]", "[1,[2,[3]]]", "{\"a\":{\"b\":[null,true,\"x\"]},\"c\":-7}",
    };
    for (std::string_view text : texts) {
        Value v;
        if (!parses(text, v)) {
            ADD_FAILURE() << "does not parse: " << text;
            continue;
        }
        EXPECT_EQ(json::write(v), text);
    }
}

// Other spellings of the same values come out in the writer's one form.
TEST(JsonRoundTrip, OtherSpellingsWriteInCanonicalForm) {
    struct Case {
        std::string_view input, written;
    };
    const Case cases[] = {
        {" [ 1 , 2 ]\n", "[1,2]"},
        {"{ \"b\" : 1 , \"a\" : 2 }", "{\"a\":2,\"b\":1}"},
        {"1.0", "1"},
        {"1E2", "100"},
        {"-0", "-0"},
        {"-1E400", "-1e400"},
        {"1e-2", "0.01"},
        {"1e19", "10000000000000000000"},
        {"\"\\u00e9\"", "\"\xc3\xa9\""},
        {"\"\\/\"", "\"/\""},
        {"\"\\ud83d\\ude00\"", "\"\xf0\x9f\x98\x80\""},
        {"\"\\u007f\"", "\"\x7f\""},
        {"[123456789012345678901234567890.50]", "[123456789012345678901234567890.5]"},
        // The same number next to one beyond a double's range (another way through the parser).
        {"[1e400,123456789012345678901234567890.50]", "[1e400,123456789012345678901234567890.5]"},
        {"[1e400,99999999999999999999.0]", "[1e400,99999999999999999999]"},
        {"[1e400,1.0,0.1,-5]", "[1e400,1,0.1,-5]"},
    };
    for (const Case& c : cases) {
        Value v;
        if (!parses(c.input, v)) {
            ADD_FAILURE() << "does not parse: " << c.input;
            continue;
        }
        EXPECT_EQ(json::write(v), c.written) << "input: " << c.input;
    }
}

TEST(JsonObjects, MembersAreWrittenInByteOrderOfKeys) {
    // Upper case before lower case, non-ASCII after ASCII, the empty key first.
    const std::string_view expected = "{\"\":4,\"B\":3,\"a\":2,\"b\":1,\"z\":6,\"\xc3\xa9\":5}";
    EXPECT_EQ(json::write(parsed("{\"b\":1,\"a\":2,\"B\":3,\"\":4,\"\xc3\xa9\":5,\"z\":6}")), expected);
    EXPECT_EQ(json::write(parsed("[1e400,{\"b\":1,\"a\":2,\"B\":3,\"\":4,\"\xc3\xa9\":5,\"z\":6}]")),
              std::string("[1e400,") + std::string(expected) + "]");

    Object built;
    built.set("z", 6);
    built.set("\xc3\xa9", 5);
    built.set("b", 1);
    built.set("", 4);
    built.set("a", 2);
    built.set("B", 3);
    EXPECT_EQ(json::write(Value(built)), expected);
    EXPECT_EQ(Value(built), parsed(expected));
}

TEST(JsonObjects, LastOfDuplicateMembersWins) {
    EXPECT_EQ(json::write(parsed("{\"a\":1,\"a\":2}")), "{\"a\":2}");
    EXPECT_EQ(json::write(parsed("{\"a\":1,\"b\":2,\"a\":3}")), "{\"a\":3,\"b\":2}");
    EXPECT_EQ(json::write(parsed("{\"a\":1e400,\"b\":2,\"a\":[]}")), "{\"a\":[],\"b\":2}");

    EXPECT_EQ(json::write(Value(Object{{"a", 1}, {"b", 2}, {"a", 3}})), "{\"a\":3,\"b\":2}");
    EXPECT_EQ(json::write(Value(Object::fromMembers({{"x", 1}, {"x", 2}, {"x", 3}}))), "{\"x\":3}");
    Object o{{"a", 1}};
    o.set("a", "again");
    EXPECT_EQ(o.size(), 1u);
    EXPECT_EQ(json::write(Value(o)), "{\"a\":\"again\"}");
}

// ---- values and their parts -------------------------------------------------------------

// A copy of a part of a parsed value, and an object built on a parsed one, stand on their own
// once the parsed value is gone.
TEST(JsonValues, PartsTakenFromAParsedValueOutliveIt) {
    const std::string text = R"({"list":[1,"a string of more than fourteen bytes",{"k":1e400}],"obj":{"b":2,"a":[true]}})";
    Value list, obj;
    Object edited;
    {
        const Value whole = parsed(text);
        list = *whole.asObject().find("list");
        obj = *whole.asObject().find("obj");
        edited = whole.asObject().find("obj")->asObject();
    }
    edited.set("c", "a third member, also a long string");
    edited.set("a", Value(json::Array{Value("replaced, and long enough to be held apart")}));
    EXPECT_EQ(json::write(list), R"([1,"a string of more than fourteen bytes",{"k":1e400}])");
    EXPECT_EQ(json::write(obj), R"({"a":[true],"b":2})");
    EXPECT_EQ(json::write(Value(edited)),
              R"({"a":["replaced, and long enough to be held apart"],"b":2,"c":"a third member, also a long string"})");

    // Assigned a part of itself, and copied into a value built around it.
    Value v = parsed(text);
    Value around(json::Array{v, Value(Object{{"again", v}})});
    v = v.asObject().find("list")->asArray()[2];
    EXPECT_EQ(json::write(v), R"({"k":1e400})");
    const std::string written = R"({"list":[1,"a string of more than fourteen bytes",{"k":1e400}],"obj":{"a":[true],"b":2}})";
    EXPECT_EQ(json::write(around), "[" + written + R"(,{"again":)" + written + "}]");
}

// Strings and keys short enough to be held in place and longer ones read, compare, hash and
// write alike whether parsed or built.
TEST(JsonValues, StringsOfEveryLengthReadAlike) {
    for (const std::size_t length : {0, 1, 13, 14, 15, 16, 100}) {
        const std::string s(length, 'x');
        SCOPED_TRACE(length);
        const std::string text = "{\"" + s + "\":\"" + s + "\"}";
        const Value fromText = parsed(text);
        const Value built = Object{{s, s}};
        EXPECT_EQ(fromText, built);
        EXPECT_EQ(json::hashWithSalt(0, fromText), json::hashWithSalt(0, built));
        EXPECT_EQ(json::write(built), text);
        EXPECT_EQ(built.asObject().find(s)->asString(), s);
        EXPECT_EQ(Value(s).asString().size(), length);
    }
    // Bytes compare unsigned, whether the strings are held in place or not.
    EXPECT_LT(cmp(Value("a"), Value("\xc3\xa9")), 0);
    EXPECT_LT(cmp(Value(std::string(20, 'a')), Value(std::string(19, 'a') + "\xc3\xa9")), 0);
}

// The views the accessors give compare with what builds them.
TEST(JsonValues, ViewsCompareWithTheirBuilders) {
    const Value v = parsed(R"([[1,"x"],{"a":null}])");
    EXPECT_EQ(v.asArray()[0].asArray(), (json::Array{1, "x"}));
    EXPECT_NE(v.asArray()[0].asArray(), (json::Array{1}));
    EXPECT_EQ(v.asArray()[1].asObject(), (Object{{"a", nullptr}}));
    EXPECT_THROW((void)v.asArray().at(2), std::out_of_range);
    const json::Array copied = v.asArray();
    EXPECT_EQ(Value(copied), v);
}

// A value is built in room for the most it can take, given back once built, or, where that
// room would be very large, in room counted first: both give the same value, with the strings
// and keys of objects among many small items.
TEST(JsonValues, SmallAndVeryLargeValuesParseAlike) {
    for (const std::size_t items : {10, 3'000'000}) {
        SCOPED_TRACE(items);
        std::string text = "[";
        for (std::size_t i = 0; i < items; ++i) text += i % 100'000 == 0 ? R"({"":[],"k":"a string of 20 b"},)" : "7,";
        text += "-0]";
        const Value v = parsed(text);
        const json::ArrayView a = v.asArray();
        ASSERT_EQ(a.size(), items + 1);
        EXPECT_EQ(a[0], (Object{{"k", "a string of 20 b"}, {"", json::Array{}}}));
        EXPECT_EQ(a[1], Value(7));
        EXPECT_EQ(a[items - 1], Value(7));
        EXPECT_EQ(json::write(a[items]), "-0");
        EXPECT_EQ(json::write(v), text);
    }
}

// ---- numbers -----------------------------------------------------------------------------

TEST(JsonNumbers, IntegersAtTheEdgesOf64BitsAreExact) {
    const Value v = parsed("[-9223372036854775808,9223372036854775807,18446744073709551615]");
    const json::Array& a = v.asArray();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].asNumber().repr(), Number::Repr::Int);
    EXPECT_EQ(a[0].asNumber().asInt(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(a[1].asNumber().repr(), Number::Repr::Int);
    EXPECT_EQ(a[1].asNumber().asInt(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(a[2].asNumber().repr(), Number::Repr::UInt);
    EXPECT_EQ(a[2].asNumber().asUInt(), std::numeric_limits<std::uint64_t>::max());

    EXPECT_EQ(a[0], Value(std::numeric_limits<std::int64_t>::min()));
    EXPECT_EQ(a[2], Value(std::numeric_limits<std::uint64_t>::max()));
    // A small uint64 is the same value as the int64 of that number.
    EXPECT_EQ(Value(std::uint64_t{7}), Value(std::int64_t{7}));
}

TEST(JsonNumbers, AnIntegralFractionIsTheInteger) {
    EXPECT_EQ(Value(1.0), Value(1));
    EXPECT_EQ(parsed("1.0"), parsed("1"));
    EXPECT_EQ(parsed("1e0"), Value(1));
    EXPECT_EQ(parsed("-0.0"), Value(-0.0));  // -0 is a value of its own
    EXPECT_NE(parsed("-0.0"), Value(0));
    EXPECT_EQ(json::compare(parsed("1.0"), Value(1)), std::strong_ordering::equal);
    EXPECT_EQ(json::hashWithSalt(7, parsed("1.0")), json::hashWithSalt(7, Value(1)));
    EXPECT_NE(Value(1.5), Value(1));
}

TEST(JsonNumbers, FractionsReadBackAsTheSameDouble) {
    for (std::string_view text : {"0.1", "-2.5e-7", "3.141592653589793", "1e-300"}) {
        const Value v = parsed(text);
        ASSERT_EQ(v.asNumber().repr(), Number::Repr::Double) << text;
        const Value back = parsed(json::write(v));
        EXPECT_EQ(back.asNumber().asDouble(), v.asNumber().asDouble()) << text;
    }
    EXPECT_EQ(parsed("0.1").asNumber().asDouble(), 0.1);
    EXPECT_EQ(json::write(Value(0.1)), "0.1");
}

TEST(JsonNumbers, NumbersBeyondADoubleKeepTheirText) {
    for (std::string_view text : {"[1e400]", "[-1e400]", "[123456789012345678901234567890]", "[18446744073709551616]"}) {
        const Value v = parsed(text);
        ASSERT_TRUE(v.isArray()) << text;
        const Number& n = v.asArray().at(0).asNumber();
        EXPECT_EQ(n.repr(), Number::Repr::Big) << text;
        EXPECT_EQ(json::write(v), text);
    }
    // Beyond double range is still ordered by magnitude against ordinary numbers.
    EXPECT_LT(cmp(Value(1e300), Value(Number::fromText("1e400"))), 0);
    EXPECT_GT(cmp(Value(-1e300), Value(Number::fromText("-1e400"))), 0);
    EXPECT_GT(cmp(Value(Number::fromText("123456789012345678901234567890")),
                            Value(std::numeric_limits<std::uint64_t>::max())),
              0);
}

// ---- strings -----------------------------------------------------------------------------

TEST(JsonStrings, EscapesOnlyWhatJsonRequires) {
    struct Case {
        std::string text, written;
    };
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"\"", "\"\\\"\""},
        {"\\", "\"\\\\\""},
        {"/", "\"/\""},
        {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
        {std::string("a\0b", 3), "\"a\\u0000b\""},
        {"\x01\x1f", "\"\\u0001\\u001f\""},
        {"\x7f", "\"\x7f\""},
        {"\xc3\xa9", "\"\xc3\xa9\""},
        {"\xe2\x80\xa8", "\"\xe2\x80\xa8\""},
        {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
    };
    for (const Case& c : cases) {
        std::string out;
        json::writeString(out, c.text);
        EXPECT_EQ(out, c.written);
        EXPECT_EQ(json::write(Value(c.text)), c.written);
        // And it reads back as the same text.
        EXPECT_EQ(parsed(c.written), Value(c.text)) << c.written;
    }
}

TEST(JsonStrings, InvalidUtf8InABuiltStringIsWrittenAsReplacementCharacters) {
    const std::string fffd = "\xef\xbf\xbd";
    struct Case {
        std::string text;
        std::string written;  // empty: only validity and the replacement are checked
    };
    const Case cases[] = {
        {"\xff", "\"" + fffd + "\""},
        {"a\xc3", "\"a" + fffd + "\""},                 // truncated at the end
        {"\xc3(", "\"" + fffd + "(\""},                 // bad continuation byte
        {"\xc3\xa9\xff", "\"\xc3\xa9" + fffd + "\""},   // valid text before the bad byte is kept
        {"\xff\n\"", "\"" + fffd + "\\n\\\"\""},        // escapes still apply around the repair
        {"\xc0\xaf", ""},                               // overlong '/'
        {"\xed\xa0\x80", ""},                           // a UTF-16 surrogate
        {"\xf4\x90\x80\x80", ""},                       // above U+10FFFF
        {"\xe2\x82", ""},                               // truncated three-byte sequence
        {"x\x80y", ""},                                 // a lone continuation byte
    };
    for (const Case& c : cases) {
        const std::string out = json::write(Value(c.text));
        if (!c.written.empty()) EXPECT_EQ(out, c.written);
        EXPECT_NE(out.find(fffd), std::string::npos) << out;
        // The output is valid JSON (and so valid UTF-8).
        Value back;
        EXPECT_TRUE(parses(out, back));
    }
}

// The writer scans and copies eight bytes at a time: random texts put every kind of byte at
// every place within a word, and the result must match a byte-by-byte escaper and read back.
TEST(JsonStrings, WordAtATimeEscapingMatchesByteByByte) {
    const std::string pieces[] = {"a", "Z", "\"", "\\", "\n", "\t", std::string(1, '\0'), "\x1f", "\x7f", "/",
                                  "\xc3\xa9", "\xe6\x97\xa5", "\xf0\x9f\x98\x80"};
    std::uint64_t seed = 7;
    auto next = [&] { return (seed = seed * 6364136223846793005u + 1442695040888963407u) >> 33; };
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (auto n = next() % 40; n > 0; --n) text += pieces[next() % std::size(pieces)];
        std::string out = "prefix";  // the writer appends
        json::writeString(out, text);
        ASSERT_EQ(out, "prefix" + escapedByHand(text));
        EXPECT_EQ(parsed(out.substr(6)), Value(text));
    }
    // Long texts cross the writer's chunks.
    for (const std::string& piece : pieces) {
        const std::string text = std::string(1000, 'x') + piece + std::string(600, 'y') + piece;
        EXPECT_EQ(json::write(Value(text)), escapedByHand(text));
    }
}

// The escaper makes room for a chunk of the text at a time, for the worst case of the bytes
// in it (six bytes out for a control byte): texts made mostly of bytes that need escaping,
// several chunks long and of lengths on either side of a chunk's and a word's end, after
// plain prefixes that shift where chunks and words fall, must come out whole and stay within
// that room, written untyped and as a typed record's text field, encoded and shown.
TEST(JsonStrings, TextsMostlyOfEscapesAcrossChunks) {
    const std::string escaped[] = {std::string(1, '\0'), "\x01", "\x1f", "\"", "\\", "\b", "\f", "\n", "\r", "\t"};
    const std::string others[] = {"\xc3\xa9", "\xe6\x97\xa5", "\xf0\x9f\x98\x80", "\x7f", "a"};
    std::uint64_t seed = 11;
    auto next = [&] { return (seed = seed * 6364136223846793005u + 1442695040888963407u) >> 33; };
    // A text of about n bytes: all NULs (the widest escape), all quotes, or a random mix of
    // seven escaped pieces in eight with non-ASCII characters and plain bytes.
    auto body = [&](int kind, std::size_t n) {
        if (kind == 0) return std::string(n, '\0');
        if (kind == 1) return std::string(n, '"');
        std::string t;
        while (t.size() < n) t += next() % 8 ? escaped[next() % std::size(escaped)] : others[next() % std::size(others)];
        return t;
    };
    const std::string range = R"("range":{"end":{"character":0,"line":0},"start":{"character":0,"line":0}})";
    const std::string shownRange =
        "Range {_start = Position {_line = 0, _character = 0}, _end = Position {_line = 0, _character = 0}}";
    for (const std::size_t prefix : {0, 1, 3, 8, 9})
        for (const std::size_t n : {7, 8, 9, 511, 512, 513, 700, 1023, 1024, 1025, 1535, 1537, 4099})
            for (int kind = 0; kind < 3; ++kind) {
                const std::string text = std::string(prefix, 'p') + body(kind, n), expected = escapedByHand(text);
                SCOPED_TRACE(testing::Message() << "prefix " << prefix << ", length " << n << ", kind " << kind);
                EXPECT_EQ(json::write(Value(text)), expected);
                EXPECT_EQ(encode(TextEdit{Range{}, text}), "{\"newText\":" + expected + "," + range + "}");
                EXPECT_EQ(show(TextEdit{Range{}, text}), "TextEdit {_range = " + shownRange + ", _newText = " + expected + "}");
            }
}

// A plain string is told plain by whole words that overlap at its end (a short one by its
// bytes) and copied in overlapping pieces: one byte that must be escaped or is not ASCII,
// at each place in a text of each length up to three words, is still found, as a string
// and as a member name, and every byte of a plain text is copied. Every byte above 0x7f is
// among them, alone and so not UTF-8: the scan has no test of its own for such bytes, which
// its tests for the others mark on the way, and one it missed would be copied unreplaced.
TEST(JsonStrings, OneSpecialByteAnywhereInAShortText) {
    struct Special {
        std::string byte, written;
    };
    std::vector<Special> specials = {
        {"\"", "\\\""}, {"\\", "\\\\"}, {"\n", "\\n"}, {std::string(1, '\0'), "\\u0000"}, {"\x1f", "\\u001f"},
        {"\xc3\xa9", "\xc3\xa9"},  // not ASCII: copied as it is, once found valid
        {"\xff", "\xef\xbf\xbd"},  // not UTF-8: replaced
    };
    for (int c = 0x80; c < 0xff; ++c) specials.push_back({std::string(1, static_cast<char>(c)), "\xef\xbf\xbd"});
    auto plain = [](std::size_t n) {
        std::string t;
        for (std::size_t i = 0; i < n; ++i) t += static_cast<char>('a' + i % 26);
        return t;
    };
    for (std::size_t length = 0; length <= 25; ++length) {
        const std::string text = plain(length);
        EXPECT_EQ(json::write(Value(text)), "\"" + text + "\"");
        EXPECT_EQ(json::write(Value(Object{{text, 1}, {text + "~", 2}})), "{\"" + text + "\":1,\"" + text + "~\":2}");
        for (std::size_t at = 0; at < length; ++at) {
            for (const Special& c : specials) {
                const std::string before = text.substr(0, at), after = text.substr(at + 1);
                const std::string special = before + c.byte + after, written = "\"" + before + c.written + after + "\"";
                EXPECT_EQ(json::write(Value(special)), written) << length << " " << at;
                EXPECT_EQ(json::write(Value(Object{{special, 1}, {special + "~", 2}})),
                          "{" + written + ":1," + written.substr(0, written.size() - 1) + "~\":2}")
                    << length << " " << at;
            }
        }
    }
}

// ---- parse errors ------------------------------------------------------------------------

// Every bad text is an error, never a value, with an offset that does not point before the
// token that makes the text invalid and not past its end.
TEST(JsonParseErrors, BadTextIsAnErrorWithAByteOffset) {
    struct Case {
        std::string_view what;
        std::string text;
        std::size_t lowest;  // the earliest offset that names the fault
    };
    const Case cases[] = {
        {"empty", "", 0},
        {"only blanks", "   ", 0},
        {"truncated array", "[1,2", 3},
        {"truncated object", "{\"a\":", 4},
        {"truncated string", "\"abc", 0},
        {"truncated literal", "tru", 0},
        {"truncated exponent", "1e", 0},
        {"truncated next to a large number", "[1e400,2", 7},
        {"trailing comma", "{\"a\":1,}", 7},
        {"trailing comma in array", "[1,]", 3},
        {"missing colon", "{\"a\" 1}", 5},
        {"missing comma", "[1 2]", 3},
        {"key without value", "{\"a\"}", 4},
        {"unknown escape", "\"a\\x\"", 0},
        {"raw control character", "\"\t\"", 0},
        {"leading zero", "01", 0},
        {"lone minus", "-", 0},
        {"not a literal", "NaN", 0},
        {"single quotes", "'a'", 0},
        {"invalid UTF-8 alone", "\xff", 0},
        {"invalid UTF-8 in a string", "[\"ok\",\"\xff\"]", 6},
        {"invalid UTF-8 in a key", "{\"\xc3(\":1}", 1},
        {"trailing value", "[1] x", 4},
        {"trailing bracket", "[1]]", 3},
        {"two objects", "{} {}", 3},
        {"two numbers", "1 2", 2},
        {"literal then junk", "true x", 5},
        {"null then junk", "null x", 5},
        {"junk after a large number", "[1e400] x", 8},
    };
    for (const Case& c : cases) {
        auto r = json::parse(c.text);
        const auto* e = std::get_if<json::ParseError>(&r);
        if (e == nullptr) {
            ADD_FAILURE() << c.what << ": parsed as " << json::write(std::get<Value>(r));
            continue;
        }
        EXPECT_FALSE(e->message.empty()) << c.what;
        EXPECT_GE(e->offset, c.lowest) << c.what << ": " << e->message;
        EXPECT_LE(e->offset, c.text.size()) << c.what << ": " << e->message;
    }
}

// Depth counts nested arrays and objects; a scalar inside the innermost one adds none.
TEST(JsonParseErrors, NestingIsLimitedToMaxDepthLevels) {
    const std::size_t n = 512;  // the documented limit
    EXPECT_EQ(json::maxDepth, n);
    struct Case {
        std::string_view what;
        std::string text;
        bool parses;
    };
    const Case cases[] = {
        {"arrays at the limit", nested(n, "[", "", "]"), true},
        {"arrays at the limit around a number", nested(n, "[", "1", "]"), true},
        {"arrays at the limit around a large number", nested(n, "[", "1e400", "]"), true},
        {"objects at the limit", nested(n - 1, "{\"a\":", "{}", "}"), true},
        {"objects at the limit around null", nested(n, "{\"a\":", "null", "}"), true},
        {"mixed at the limit", nested(n / 2, "[{\"a\":", "0", "}]"), true},
        {"arrays one deeper", nested(n + 1, "[", "", "]"), false},
        {"arrays one deeper around a number", nested(n + 1, "[", "1", "]"), false},
        {"arrays one deeper around a large number", nested(n + 1, "[", "1e400", "]"), false},
        {"objects one deeper", nested(n + 1, "{\"a\":", "null", "}"), false},
        {"mixed one deeper", nested(n / 2, "[{\"a\":", "[]", "}]"), false},
        // What was built before the fault (a large number owns memory) goes with the value.
        {"arrays one deeper after a large number", "[1e400," + nested(n, "[", "", "]") + ",2]", false},
        {"objects one deeper after a large number", "{\"a\":1e400,\"b\":" + nested(n, "{\"a\":", "null", "}") + ",\"c\":2}", false},
        {"very deep", nested(100000, "[", "", "]"), false},
        {"very deep and unclosed", std::string(100000, '['), false},
    };
    for (const Case& c : cases) {
        auto r = json::parse(c.text);
        if (c.parses) {
            const auto* e = std::get_if<json::ParseError>(&r);
            EXPECT_EQ(e, nullptr) << c.what << ": " << (e ? e->message : "");
            if (e == nullptr) EXPECT_EQ(json::write(std::get<Value>(r)), c.text) << c.what;
        } else {
            const auto* e = std::get_if<json::ParseError>(&r);
            ASSERT_NE(e, nullptr) << c.what;
            EXPECT_LE(e->offset, c.text.size()) << c.what;
        }
    }
}

// ---- equality, order and hash ------------------------------------------------------------

// Values, some equal to each other by different routes; order and hash must agree with ==.
std::vector<Value> sampleValues() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {
        Value(), parsed("null"),
        Value(false), Value(true), parsed("true"),
        Value(0), Value(0.0), Value(-0.0), parsed("-0"), Value(std::uint64_t{0}),
        Value(1), Value(1.0), parsed("1e0"), parsed("1.0"),
        Value(-1), Value(0.5), Value(-0.5), Value(1e-300), Value(nan), Value(-nan),
        Value(std::numeric_limits<std::int64_t>::max()), Value(std::numeric_limits<std::int64_t>::min()),
        Value(std::numeric_limits<std::uint64_t>::max()), parsed("18446744073709551615"),
        Value(9223372036854775808.0), Value(std::uint64_t{9223372036854775808ULL}),
        Value(1e20), parsed("[100000000000000000000]").asArray()[0],
        Value(Number::fromText("1e400")), Value(Number::fromText("1E400")), Value(Number::fromText("10e399")),
        Value(Number::fromText("-1e400")), parsed("[123456789012345678901234567890]").asArray()[0],
        Value(""), Value("a"), Value("b"), Value("ab"), Value("\xc3\xa9"), Value(std::string("a\0", 2)),
        Value(json::Array{}), Value(json::Array{1}), Value(json::Array{1.0}), Value(json::Array{1, 2}),
        Value(json::Array{2}), Value(json::Array{Value()}),
        Value(Object{}), Value(Object{{"a", 1}}), Value(Object{{"a", 2}}), Value(Object{{"b", 1}}),
        Value(Object{{"a", 1}, {"b", 1}}), parsed("{\"b\":1,\"a\":1}"), Value(Object{{"", 1}}),
    };
}

TEST(JsonOrderAndHash, AgreeWithEquality) {
    const std::vector<Value> values = sampleValues();
    for (std::size_t i = 0; i < values.size(); ++i) {
        for (std::size_t j = 0; j < values.size(); ++j) {
            const Value &a = values[i], &b = values[j];
            const auto c = json::compare(a, b);
            SCOPED_TRACE(json::write(a) + " vs " + json::write(b) + " (" + std::to_string(i) + ", " +
                         std::to_string(j) + ")");
            EXPECT_EQ(c == 0, a == b);
            EXPECT_EQ(c, 0 <=> json::compare(b, a));  // antisymmetric
            if (a == b) {
                EXPECT_EQ(json::hashWithSalt(0, a), json::hashWithSalt(0, b));
                EXPECT_EQ(json::hashWithSalt(0xcbf29ce484222325ULL, a), json::hashWithSalt(0xcbf29ce484222325ULL, b));
            }
        }
    }
}

TEST(JsonOrderAndHash, OrderIsTransitive) {
    const std::vector<Value> values = sampleValues();
    for (const Value& a : values)
        for (const Value& b : values)
            for (const Value& c : values)
                if (json::compare(a, b) <= 0 && json::compare(b, c) <= 0)
                    EXPECT_LE(cmp(a, c), 0) << json::write(a) << " " << json::write(b) << " " << json::write(c);
}

TEST(JsonOrderAndHash, KindsOrderNullBoolNumberStringArrayObject) {
    const std::vector<Value> ascending = {Value(), Value(true), Value(-1e300), Value(""), Value(json::Array{}),
                                          Value(Object{})};
    for (std::size_t i = 0; i + 1 < ascending.size(); ++i)
        EXPECT_LT(cmp(ascending[i], ascending[i + 1]), 0) << i;
    // Within a kind: by value, by bytes (unsigned, shorter prefix first), element by element.
    EXPECT_LT(cmp(Value(-1), Value(0.5)), 0);
    EXPECT_LT(cmp(Value("ab"), Value("abc")), 0);
    EXPECT_LT(cmp(Value("z"), Value("\xc3\xa9")), 0);
    EXPECT_LT(cmp(Value(json::Array{1}), Value(json::Array{1, 0})), 0);
    EXPECT_LT(cmp(Value(Object{{"a", 9}}), Value(Object{{"b", 0}})), 0);
}

// Two texts that differ in one byte are unequal, whichever byte it is and however long they
// are (short texts are compared a few words at a time): as strings and as keys.
TEST(JsonOrderAndHash, TextsDifferingInAnyOneByteAreUnequal) {
    const std::string base = "file:///project/src/abcdefghijklmnopqrstuvwxyz0123456789";
    for (const std::size_t n : {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 24, 31, 33, 48}) {
        const std::string a = base.substr(0, n);
        for (std::size_t at = 0; at < n; ++at) {
            std::string b = a;
            b[at] ^= 0x01;
            SCOPED_TRACE(a + " vs " + b);
            EXPECT_NE(Value(a), Value(b));
            EXPECT_NE(Value(Object{{a, 1}}), Value(Object{{b, 1}}));
            EXPECT_NE(cmp(Value(a), Value(b)), 0);
        }
        EXPECT_EQ(Value(a), Value(std::string(a)));
    }
    EXPECT_NE(parsed(R"("file:///a")"), parsed(R"("file:///b")"));
    EXPECT_NE(parsed(R"({"abcdefghi":1})"), parsed(R"({"abcdefghj":1})"));
}

// Texts order by their first differing byte, taken as unsigned (as memcmp does), whatever the
// bytes after it say, then a prefix before the longer text: rows where a later byte, or the
// length, would say the opposite. Each as strings, as keys and as items of arrays.
TEST(JsonOrderAndHash, TextsOrderByTheirFirstDifferingByte) {
    struct Row {
        std::string_view a, b;  // a < b
    };
    const Row rows[] = {
        {"abc", "bba"},                            // 3 bytes: byte 0 says less, byte 2 greater
        {"aab", "aba"},                            // 3 bytes: the middle byte decides
        {"abcdefgh", "bbcdefga"},                  // 8 bytes: byte 0, against byte 7
        {"bbcdefga", "bbcdefgb"},                  // 8 bytes: the last byte decides
        {"aaaaaaaab", "aaaaaaaba"},                // 9 bytes: byte 7, against byte 8
        {"file:///a.cz", "file:///b.ca"},          // 12 bytes: byte 8, against byte 11
        {"0123456789abcdeZ", "0123456789abcdfA"},  // 16 bytes: byte 14, against byte 15
        {"0123456789abcdeZ", "1123456789abcdeA"},  // 16 bytes: byte 0, against byte 15
        {"abcdefghijklmnopz", "abcdefghijklmnoqa"},  // 17 bytes: byte 15, against byte 16
        {"azzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", "baaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},  // 40 bytes
        {"file:///project/a.cpp", "file:///project/b.c"},  // the longer text first, by byte 16
        {"abcdefgh", "abcdefghi"},                 // a prefix first
        {"a\x7fzzzzzzzz", "a\x80" "aaaaaaaa"},     // 0x7f before 0x80: bytes are unsigned
        {"zzzzzzzzzz\x7f", "zzzzzzzzzz\xc3\xa9"},  // the same, in the last byte of 11
    };
    for (const Row& row : rows) {
        const std::string a(row.a), b(row.b);
        SCOPED_TRACE(a + " < " + b);
        EXPECT_EQ(cmp(Value(a), Value(b)), -1);
        EXPECT_EQ(cmp(Value(b), Value(a)), 1);
        EXPECT_EQ(cmp(Value(Object{{a, 1}}), Value(Object{{b, 1}})), -1);
        EXPECT_EQ(cmp(Value(Object{{b, 1}}), Value(Object{{a, 1}})), 1);
        EXPECT_EQ(cmp(Value(json::Array{a}), Value(json::Array{b})), -1);
        EXPECT_EQ(cmp(Value(a), Value(std::string(a))), 0);
    }
}

// ---- pretty printing ---------------------------------------------------------------------

TEST(JsonPretty, IsStableAndReadsBack) {
    const Value v = parsed("{\"b\":[1,{\"c\":[]}],\"a\":{},\"d\":\"x\\ny\"}");
    const std::string expected =
        "{\n"
        "  \"a\": {},\n"
        "  \"b\": [\n"
        "    1,\n"
        "    {\n"
        "      \"c\": []\n"
        "    }\n"
        "  ],\n"
        "  \"d\": \"x\\ny\"\n"
        "}";
    EXPECT_EQ(json::prettyJSON(v), expected);
    // The same value built another way prints the same; the text parses back to the value.
    const Value built(Object{{"d", "x\ny"}, {"a", Object{}}, {"b", json::Array{1, Object{{"c", json::Array{}}}}}});
    EXPECT_EQ(json::prettyJSON(built), expected);
    EXPECT_EQ(parsed(expected), v);

    for (std::string_view scalar : {"null", "true", "-3", "0.1", "\"s\"", "[]", "{}"})
        EXPECT_EQ(json::prettyJSON(parsed(scalar)), scalar);
    EXPECT_EQ(json::prettyJSON(parsed("[1e400]")), "[\n  1e400\n]");
}

}  // namespace
