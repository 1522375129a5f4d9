// Inputs from a hostile or broken peer: nesting at and beyond the parser's depth limit through
// the typed decoders, and the faults the fuzz targets (fuzz/) and the sanitizer build found,
// each with the input that showed it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "test_support.hpp"

// The library's seams for these tests, in no public header: the largest text json::parse's
// own parsers are sized for on this thread (they start at 64 KB), and where the walk that
// places a refused text's fault finds one in any text (nothing where it finds none; the
// text's length where the parser refuses it before it has a structural index).
namespace corvane::json {
std::size_t parseTextCapacity();
std::optional<std::size_t> textFaultOffset(std::string_view text);
}

using namespace corvane_test;

namespace {

std::string nested(std::size_t levels, std::string_view open, std::string_view inner, std::string_view close) {
    std::string s;
    for (std::size_t i = 0; i < levels; ++i) s += open;
    s += inner;
    for (std::size_t i = 0; i < levels; ++i) s += close;
    return s;
}

// Every operation of a decoded value, so that each walks the whole depth of it.
template <class T>
void useFully(const T& x, const std::string& text) {
    EXPECT_EQ(encode(x), text);
    EXPECT_EQ(json::write(toJSON(x)), text);
    const T copy = x;
    EXPECT_EQ(copy, x);
    EXPECT_TRUE(compare(copy, x) == 0);
    EXPECT_EQ(hash(copy), hash(x));
    EXPECT_FALSE(show(x).empty());
    EXPECT_FALSE(pretty(x).empty());
}

// A payload of untyped JSON (settings, progress values, registration options) is bounded by
// the parser's depth limit like any other text, counting the record around it: a message
// at the limit decodes and every operation on it works; one level more, or far more,
// closed or not, is a failure at the root. Nothing may exhaust the stack (the sanitizer
// build runs this too, with its larger frames).
TEST(RobustnessDepth, UntypedPayloadsAreBoundedByTheParserLimit) {
    const std::size_t inside = 512 - 1;  // the documented limit; the record's own object is one level
    ASSERT_EQ(json::maxDepth, 512u);
    struct Case {
        std::string_view what;
        std::string payload;
        bool decodes;
    };
    const Case cases[] = {
        {"arrays at the limit", nested(inside, "[", "", "]"), true},
        {"objects at the limit", nested(inside, "{\"a\":", "0", "}"), true},
        {"mixed at the limit", nested(inside / 2, "[{\"a\":", "[]", "}]"), true},
        {"arrays one over", nested(inside + 1, "[", "", "]"), false},
        {"objects one over", nested(inside + 1, "{\"a\":", "null", "}"), false},
        {"100000 arrays", nested(100000, "[", "", "]"), false},
        {"100000 objects", nested(100000, "{\"a\":", "1", "}"), false},
        {"100000 unclosed arrays", std::string(100000, '['), false},
        {"100000 unclosed objects", nested(100000, "{\"a\":", "", ""), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string settings = "{\"settings\":" + c.payload + "}";
        const std::string progress = "{\"token\":1,\"value\":" + c.payload + "}";
        const std::string registration = "{\"id\":\"i\",\"method\":\"m\",\"registerOptions\":" + c.payload + "}";

        EXPECT_EQ(std::holds_alternative<Value>(json::parse(settings)), c.decodes);
        Result<DidChangeConfigurationParams> s = decode<DidChangeConfigurationParams>(settings);
        Result<ProgressParams> p = decode<ProgressParams>(progress);
        Result<Registration> r = decode<Registration>(registration);
        ASSERT_EQ(s.ok(), c.decodes);
        ASSERT_EQ(p.ok(), c.decodes);
        ASSERT_EQ(r.ok(), c.decodes);
        if (c.decodes) {
            useFully(s.value(), settings);
            useFully(p.value(), progress);
            useFully(r.value(), registration);
        } else {
            for (const Failure& f : {s.failure(), p.failure(), r.failure()}) {
                EXPECT_EQ(f.path, "$");
                EXPECT_NE(f.message.find("nesting deeper than"), std::string::npos) << f.message;
            }
        }
    }
}

// A message whose object nests exactly to the limit is decoded from the parser's document
// like any other: simdjson, which counts the document as a level and lets an empty container
// pass one level beyond its limit, is made to agree with the library's count. A message one
// level deeper fails, named at the bracket one level too deep (offsets counted by hand: the
// message's first member starts at byte 22, its value 8 bytes later). Whether the document path was taken shows in json::parse's
// buffers: the tree path sized them for the text. Each case runs on a thread of its own, whose
// buffers start small.
TEST(RobustnessDepth, MessagesAtTheLimitAreDecodedFromTheDocument) {
    const std::string filler(100000, 'x');  // above the parsers' starting size
    struct Deep {
        std::size_t levels;  // of the whole message, its own object counting as one
        std::string_view innermost;
    };
    struct Case {
        std::vector<Deep> members;  // one after the other
        bool decodes;
        std::size_t tooDeepAt = 0;  // where it does not: the innermost container's bracket
    };
    const Case cases[] = {
        {{{511, "[]"}}, true}, {{{511, "[0]"}}, true}, {{{512, "[]"}}, true}, {{{512, "[0]"}}, true},
        {{{512, "{\"a\":0}"}}, true}, {{{513, "[]"}}, false, 30 + 510}, {{{513, "{}"}}, false, 30 + 510},
        {{{513, "[0]"}}, false, 30 + 510},
        // Past the limit by an empty array before or after another member at the limit (the
        // first member and its comma take 8 + 509 + 3 + 509 + 1 bytes).
        {{{513, "[]"}, {512, "[0]"}}, false, 30 + 510}, {{{512, "[0]"}, {513, "[]"}}, false, 30 + 1030 + 510},
        {{{512, "[0]"}, {512, "{\"a\":0}"}}, true}, {{{512, "{\"a\":[]}"}}, false, 30 + 509 + 5},
    };
    for (const Case& c : cases) {
        std::string members, trace;
        for (std::size_t i = 0; i < c.members.size(); ++i) {  // keys deep0, deep1...: in order, as encode writes them
            const Deep& d = c.members[i];
            members += "\"deep" + std::to_string(i) + "\":" + nested(d.levels - 3, "[", d.innermost, "]") + ",";  // inside two objects
            trace += std::to_string(d.levels) + " levels, innermost " + std::string(d.innermost) + "; ";
        }
        SCOPED_TRACE(trace);
        const std::string text = R"({"token":"t","value":{)" + members + R"("filler":")" + filler + "\"}}";
        std::thread([&] {
            const Result<ProgressParams> r = decode<ProgressParams>(text);
            ASSERT_EQ(r.ok(), c.decodes) << (r ? "" : r.failure().describe());
            if (c.decodes) {
                EXPECT_EQ(encode(r.value()), text);
                EXPECT_LT(json::parseTextCapacity(), text.size());
            } else {
                EXPECT_EQ(r.failure().describe(),
                          "Error in $: invalid JSON at byte " + std::to_string(c.tooDeepAt) + ": nesting deeper than 512 levels");
            }
        }).join();
    }
}

// A text that is not JSON fails with simdjson's message for the fault and the offset where
// the text goes wrong: a message cut short goes wrong at its end, a string left open says so,
// and a fault inside the text is found where the value or token that cannot stand there
// starts. Decoding the text fails at the root with the same message.
TEST(RobustnessFailures, NameTheFaultAndItsOffset) {
    const std::string edit =
        R"({"changes":{"file:///a.c":[{"newText":"x","range":{"end":{"character":5,"line":1},"start":{"character":2,"line":1}}}]}})";
    const std::string structure = "The JSON document has an improper structure: missing or superfluous commas, braces, missing keys, etc.";
    const std::string openString = "A string is opened, but never closed.";
    const std::string badString = "Problem while parsing a string";
    struct Case {
        std::string text;
        std::size_t offset;
        std::string what;
    };
    const Case cases[] = {
        {edit.substr(0, 1), 1, structure},                   // {
        {edit.substr(0, 2), 2, openString},                  // {"
        {edit.substr(0, 11), 11, structure},                 // after a key's colon
        {edit.substr(0, 24), 24, openString},                // inside a member name
        {edit.substr(0, 25), 25, structure},                 // after a member name
        {edit.substr(0, 71), 71, structure},                 // after a number
        {edit.substr(0, 72), 72, structure},                 // after a comma
        {edit.substr(0, edit.size() - 1), edit.size() - 1, structure},  // the last brace
        {R"({"a":[1,2,{"b":null,}]})", 20, structure},       // the brace after a trailing comma
        {"[1e400, 01]", 8, "Problem while parsing a number"},  // a leading zero
        {R"({"a":1,"b":tru})", 11, "Problem while parsing an atom starting with the letter 't'"},
        {"", 0, "Empty: no JSON found"},
        // A string with a bad escape is named where it starts, after strings with good ones.
        {R"(["a\nb","c\qd"])", 8, badString},
        {R"(["\"\x"])", 1, badString},                                  // after an escaped quote
        {R"(["\ud83d\ude00","\ud83d"])", 16, badString},              // a high surrogate alone
        {R"({"\udc00":1})", 1, badString},                             // a low surrogate alone, as a key
        {R"(["\ud83d\u0041"])", 1, badString},                         // a high one before no low one
        {R"(["\u12G4"])", 1, badString},
        {R"({"a":1])", 6, structure},                                  // the wrong bracket
        {"[1}", 2, structure},
        {R"({"a" 1})", 5, structure},                                  // no colon
        {R"({"a":1} x)", 8, structure},                                // content after the value
        {"1e400 2", 6, "Unexpected trailing content in the JSON input."},  // after a number the parser refused
        // A fault of another kind before the end a cut text lacks is named as what it is.
        {R"({"a":01,"b":[)", 5, "Problem while parsing a number"},
        {"[nul,", 1, "Problem while parsing an atom starting with the letter 'n'"},
        {"[1,2(", 3, "Problem while parsing a number"},                   // a number glued to a byte
        {std::string(100000, '['), 512, "nesting deeper than 512 levels"},  // the bracket one level too deep
        {std::string(513, '[') + std::string(513, ']'), 512, "nesting deeper than 512 levels"},  // and whole
        {R"({"a":)" + std::string(512, '[') + "1" + std::string(512, ']') + "}", 516, "nesting deeper than 512 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string message = "invalid JSON at byte " + std::to_string(c.offset) + ": " + c.what;
        const auto parsed = json::parse(c.text);
        ASSERT_TRUE(std::holds_alternative<json::ParseError>(parsed));
        EXPECT_EQ(std::get<json::ParseError>(parsed).message, message);
        EXPECT_EQ(std::get<json::ParseError>(parsed).offset, c.offset);
        const Result<WorkspaceEdit> decoded = decode<WorkspaceEdit>(c.text);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.failure().describe(), "Error in $: " + message);
    }
}

// The walk that places the fault of a refused text agrees with the parser on which texts are
// JSON: over the corpus samples, the parser's fuzz seeds and texts made from them by cutting
// one short or deleting, changing or inserting a byte, it finds a fault in exactly the texts
// json::parse refuses, and json::parse reports the place it found.
TEST(RobustnessFailures, TheFaultFoundAgreesWithTheParser) {
    std::vector<std::string> texts;
    std::ifstream samples(CORVANE_CORPUS_DEFAULT);
    for (std::string line; std::getline(samples, line);) texts.push_back(line);
    for (const auto& entry : std::filesystem::directory_iterator(CORVANE_PARSE_SEEDS_DEFAULT)) {
        std::ifstream seed(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << seed.rdbuf();
        texts.push_back(bytes.str());
    }
    ASSERT_GT(texts.size(), 1000u);
    std::mt19937 random(32);
    const std::string_view inserted = "{}[]:,\"\\ x0-1.eEtnfu";
    bool someTaken = false, someRefused = false;
    for (const std::string& sample : texts) {
        std::vector<std::string> variants{sample};
        for (int k = 0; k < 8 && !sample.empty(); ++k) {
            std::string t = sample;
            const std::size_t at = random() % t.size();
            const char c = inserted[random() % inserted.size()];
            switch (random() % 4) {
            case 0: t.resize(at); break;
            case 1: t[at] = c; break;
            case 2: t.erase(at, 1); break;
            default: t.insert(t.begin() + static_cast<std::ptrdiff_t>(at), c);
            }
            variants.push_back(std::move(t));
        }
        for (const std::string& t : variants) {
            const auto parsed = json::parse(t);
            const std::optional<std::size_t> fault = json::textFaultOffset(t);
            const auto* error = std::get_if<json::ParseError>(&parsed);
            if (error == nullptr) {
                someTaken = true;
                EXPECT_FALSE(fault) << "a fault at byte " << *fault << " of a text the parser takes: " << t;
                continue;
            }
            someRefused = true;
            ASSERT_TRUE(fault) << error->message << ": " << t;
            if (error->message.find(" at byte ") != std::string::npos) EXPECT_EQ(error->offset, *fault) << t;
        }
    }
    EXPECT_TRUE(someTaken && someRefused);
}

// A double that is an integer beyond 64 bits was written as a bare integer, which reads back
// as a big integer (kept as its text): a different value, so parse-write-parse and
// decode-encode-decode were not fixed points. Found by the parser fuzz target with
// [0,-0,-5.09551618,-9223372036854775808,-922337e308,123456789,-5.09551618,-92233728888888888890.234567890].
// Such a double is now written with an exponent.
TEST(RobustnessNumbers, IntegralDoublesBeyond64BitsReadBackAsTheSameDouble) {
    const std::string texts[] = {
        "-92233728888888888890.234567890",  // the fuzz input's last number
        "18446744073709551616.0",           // 2^64
        "-9223372036854775809.5",           // just under -2^63: the double is -2^63, an integer
        "1.2345678901234567e25",
        "1e20",
        "123456789012345678901234567890",   // an integer text: stays exact, as its text
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const Value v = J(text);
        const std::string written = json::write(v);
        const Value back = J(written);
        EXPECT_EQ(back, v) << written;
        EXPECT_TRUE(json::compare(back, v) == 0) << written;
        EXPECT_EQ(json::hashWithSalt(S, back), json::hashWithSalt(S, v)) << written;
        EXPECT_EQ(json::write(back), written);

        // The same through a typed message with an untyped member.
        Result<ProgressParams> first = decode<ProgressParams>("{\"token\":\"t\",\"value\":" + text + "}");
        ASSERT_TRUE(first) << first.failure().describe();
        Result<ProgressParams> second = decode<ProgressParams>(encode(first.value()));
        ASSERT_TRUE(second) << second.failure().describe();
        EXPECT_TRUE(second.value() == first.value()) << show(first.value()) << " came back as " << show(second.value());
    }
    // Built rather than parsed: the same double.
    const Value built(18446744073709551616.0);
    EXPECT_EQ(J(json::write(built)), built) << json::write(built);
}

// A number too close to zero for a double (1e-400) read as 0 where the document parser read
// the text, but was kept as its text where a number too large for a double sent the parser
// down its other path, so the same member parsed to two values. Found by the parser fuzz
// target in a one-hour run with {"2or":1,"b+":1886158e303,"b+":1E-40345}. Both paths now
// keep such a number exactly, as they keep too large ones.
TEST(RobustnessNumbers, NumbersBeyondADoubleReadAlikeOnBothParserPaths) {
    struct Case {
        std::string number;
        std::string written;  // alone, and beside a number too large for a double
    };
    const Case cases[] = {
        {"1E-40345", "1e-40345"}, {"-1e-400", "-1e-400"}, {"0.0000001e-400", "1e-407"}, {"123456e-330", "1.23456e-325"},
        {"1e400", "1e400"}, {"0.001e400", "1e397"}, {"123456e-300", "1.23456e-295"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(json::write(J(c.number)), c.written);
        const Value beside = J("{\"huge\":1886158e303,\"n\":" + c.number + "}");
        EXPECT_EQ(json::write(*beside.asObject().find("n")), c.written);
        const Value fuzzInput = J("{\"2or\":1,\"b+\":1886158e303,\"b+\":" + c.number + "}");
        EXPECT_EQ(J(json::write(fuzzInput)), fuzzInput);
    }
}

// Decoding text reads the members of a map in the order they come; decoding a parsed Value
// reads them in key order, with only the last of a repeated key. A map with two bad entries
// named the other one in its failure, and one whose repeated key first held a bad value
// failed from text but decoded from the tree. Found by the decoder fuzz target once it
// compared the two. Maps now decode their entries as a JSON object holds them either way.
TEST(RobustnessMaps, TextAndTreeGiveTheSameValueAndFailure) {
    const std::string texts[] = {
        R"({"changes":{"file:///z":1,"file:///a":2}})",            // two bad entries
        R"({"changes":{"file:///a":5,"file:///a":[]}})",           // the bad one is overridden
        R"({"changes":{"file:///a":[],"file:///a":5}})",           // the bad one overrides
        R"({"changes":{"b":[],"a":[],"b":[{"range":1}]}})",        // out of order and repeated
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const Result<WorkspaceEdit> fromText = decode<WorkspaceEdit>(text);
        const Result<WorkspaceEdit> fromTree = parseJSON<WorkspaceEdit>(J(text));
        ASSERT_EQ(fromText.ok(), fromTree.ok());
        if (fromText) EXPECT_TRUE(fromText.value() == fromTree.value());
        else EXPECT_EQ(fromText.failure(), fromTree.failure()) << fromText.failure().describe();
    }
    EXPECT_TRUE(decode<WorkspaceEdit>(texts[1]).ok());
    EXPECT_EQ(decode<WorkspaceEdit>(texts[0]).failure().path, "$.changes[\"file:///a\"]");
}

// Object members were sorted by insertion sort, quadratic in their number: a 1.4 MB object
// of 100,000 members in descending key order took 90 s to parse. Large unsorted objects now
// take a general sort. The bound is generous (the fixed parse takes milliseconds; the
// quadratic one took about 20 s for this input even optimised).
TEST(RobustnessObjects, ManyMembersInDescendingOrderParseInLinearithmicTime) {
    const int n = 50000;
    std::string text = "{";
    char key[32];
    for (int i = n; i > 0; --i) {
        std::snprintf(key, sizeof key, "\"k%06d\":%d", i, i);
        if (i != n) text += ',';
        text += key;
    }
    text += ",\"k000001\":0}";  // a repeated key: the last one wins
    const auto start = std::chrono::steady_clock::now();
    const Value v = J(text);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 5.0);
    ASSERT_TRUE(v.isObject());
    const auto& members = v.asObject().members();
    ASSERT_EQ(members.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(members.front().first, "k000001");
    EXPECT_EQ(members.front().second, Value(0));
    EXPECT_EQ(members.back().first, "k050000");
    for (std::size_t i = 1; i < members.size(); ++i) ASSERT_LT(members[i - 1].first, members[i].first);
}

}  // namespace
