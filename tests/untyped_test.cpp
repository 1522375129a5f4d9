// Untyped values read from text: objects come out sorted by key with each key once (of a
// repeated key the last counts), however the text orders them and however deep they sit, and
// the integer -0 stays apart from 0 wherever it stands, a "-0" inside a string changing nothing.
// Each text is read by json::parse, as an untyped value from the decoding document, and as a
// protocol type's untyped member from text and from a tree; the compact text written back is
// checked against the one written by hand.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "test_support.hpp"

using namespace corvane_test;

namespace {

struct Case {
    std::string text, written;  // written: the compact JSON the value writes
};

// Keys strictly increasing in byte order, at every level: lookups binary-search them.
void expectSortedUnique(const Value& v) {
    if (v.isArray()) {
        for (const Value& item : v.asArray()) expectSortedUnique(item);
    } else if (v.isObject()) {
        const auto& members = v.asObject().members();
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i > 0) EXPECT_LT(members[i - 1].first, members[i].first);
            EXPECT_EQ(v.asObject().find(members[i].first), &members[i].second) << members[i].first;
            expectSortedUnique(members[i].second);
        }
    }
}

// The value of text every way it is read: each must write `written`.
void expectReadAs(const std::string& text, const std::string& written) {
    SCOPED_TRACE(text);
    const auto parsed = json::parse(text);
    ASSERT_TRUE(std::holds_alternative<Value>(parsed)) << std::get<json::ParseError>(parsed).message;
    EXPECT_EQ(json::write(std::get<Value>(parsed)), written);
    expectSortedUnique(std::get<Value>(parsed));

    const Result<Value> fromText = decode<Value>(text);
    ASSERT_TRUE(fromText) << fromText.failure().describe();
    EXPECT_EQ(json::write(fromText.value()), written);
    expectSortedUnique(fromText.value());

    // As the data of a document link, between typed members.
    const std::string range = R"({"start":{"line":0,"character":0},"end":{"line":0,"character":1}})";
    const Result<DocumentLink> link = decodedBothWays<DocumentLink>(R"({"range":)" + range + R"(,"data":)" + text +
                                                                    R"(,"target":"file:///a"})");
    ASSERT_TRUE(link) << link.failure().describe();
    ASSERT_TRUE(link.value()._data_.has_value());
    EXPECT_EQ(json::write(*link.value()._data_), written);
}

TEST(UntypedObjects, SortedWithTheLastOfARepeatedKey) {
    const std::vector<Case> cases = {
        {R"({})", R"({})"},
        {R"({"a":1,"b":2})", R"({"a":1,"b":2})"},
        {R"({"b":1,"a":2})", R"({"a":2,"b":1})"},
        {R"({"a":1,"a":2})", R"({"a":2})"},
        {R"({"a":1,"b":2,"b":3})", R"({"a":1,"b":3})"},
        {R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
        {R"({"b":1,"a":2,"b":3,"a":4})", R"({"a":4,"b":3})"},
        {R"({"a":{"x":1},"a":[1]})", R"({"a":[1]})"},
        {R"({"a":[1],"a":{"x":1}})", R"({"a":{"x":1}})"},
        // What a repeated key's dropped value holds goes with it, numbers kept as decimals too.
        {R"({"a":[1e400,{"b":-1e-400}],"a":1})", R"({"a":1})"},
        // Keys alike in their first bytes, a key a prefix of another, the empty key.
        {R"({"ab":1,"a":2,"b":3})", R"({"a":2,"ab":1,"b":3})"},
        {R"({"a":1,"ab":2,"b":3})", R"({"a":1,"ab":2,"b":3})"},
        {R"({"ab":1,"aa":2})", R"({"aa":2,"ab":1})"},
        {R"({"":1,"a":2,"":3})", R"({"":3,"a":2})"},
        {R"({"a\u0000b":1,"a":2})", R"({"a":2,"a\u0000b":1})"},
        // Bytes above 0x7f order after every ASCII byte.
        {R"({"z":1,"é":2,"A":3})", R"({"A":3,"z":1,"é":2})"},
        {R"({"é":1,"z":2})", R"({"z":2,"é":1})"},
        // Nested objects and arrays, each level on its own.
        {R"({"o":{"y":[{"q":1,"p":2},[],{}],"x":{"k":1,"k":2}},"a":[0,-0,"-0",null,true]})",
         R"({"a":[0,-0,"-0",null,true],"o":{"x":{"k":2},"y":[{"p":2,"q":1},[],{}]}})"},
        {R"([{"b":{"d":[{"f":1,"e":2}],"c":3},"a":4},[[{"y":1,"x":2}]]])",
         R"([{"a":4,"b":{"c":3,"d":[{"e":2,"f":1}]}},[[{"x":2,"y":1}]]])"},
    };
    for (const Case& c : cases) expectReadAs(c.text, c.written);

    // The same value as one built in code.
    EXPECT_EQ(J(R"({"b":[1,{"d":2,"c":3}],"a":"x","b":null})"),
              Value(json::Object{{"a", Value("x")}, {"b", Value()}}));
}

// Many members in no order, some keys repeated: the same object as a map that keeps the last
// value of each key, written out in its (byte) order, whether the object is the whole text or
// a member nested in others that are out of order too.
TEST(UntypedObjects, ManyMembersInNoOrder) {
    std::map<std::string, int> last;
    std::string text = "{";
    for (int i = 0; i < 90; ++i) {
        const std::string key = "k" + std::to_string((i * 37) % 50);  // 50 keys, 40 of them twice
        text += (i ? "," : "") + ("\"" + key + "\":") + std::to_string(i);
        last[key] = i;
    }
    text += "}";
    std::string written = "{";
    for (const auto& [key, value] : last) written += (written.size() > 1 ? "," : "") + ("\"" + key + "\":") + std::to_string(value);
    written += "}";
    expectReadAs(text, written);
    expectReadAs(R"({"z":[)" + text + "," + text + R"(],"a":)" + text + "}", R"({"a":)" + written + R"(,"z":[)" + written + "," + written + "]}");
}

TEST(UntypedNumbers, MinusZeroApartFromZeroWhereverItStands) {
    const std::vector<Case> cases = {
        {"0", "0"},
        {"-0", "-0"},
        {"-0 ", "-0"},
        {" 0\n", "0"},
        {"[0,-0]", "[0,-0]"},
        {"[-0,0]", "[-0,0]"},
        {"[-0.0,0,-0e3,0E1]", "[-0,0,-0,0]"},
        {"[-0.5,-1,0]", "[-0.5,-1,0]"},
        {R"({"n":-0})", R"({"n":-0})"},
        {R"({"-0":0})", R"({"-0":0})"},
        {R"(["-0",0])", R"(["-0",0])"},
        {R"(["a-0 b",0,"-0"])", R"(["a-0 b",0,"-0"])"},
        {R"(["-0",-0])", R"(["-0",-0])"},
        {R"([1,2,-0])", R"([1,2,-0])"},
    };
    // With the vector scans and with the portable ones.
    withEachScan([&] {
        for (const Case& c : cases) expectReadAs(c.text, c.written);

        // Texts long enough to be looked at in blocks, with the "-0" (in a string or not) at
        // each place around the blocks' edges, and at the end of the text; short and long ones.
        for (const std::string& lead : textLeads()) {
            for (std::size_t pad = 0; pad < 160; ++pad) {
                const std::string x(pad, 'x'), blank(pad, ' ');
                expectReadAs(lead + R"([")" + x + R"(-0",0])", R"([")" + x + R"(-0",0])");
                expectReadAs(lead + R"([")" + x + R"(-0.5",0,1])", R"([")" + x + R"(-0.5",0,1])");
                expectReadAs(lead + R"([")" + x + R"(",0,-0])", R"([")" + x + R"(",0,-0])");
                expectReadAs(lead + R"([")" + x + R"(",-0,0])", R"([")" + x + R"(",-0,0])");
                expectReadAs(lead + blank + "-0", "-0");
                expectReadAs(lead + blank + "0", "0");
            }
        }
    });
}

// A fraction with more digits than a double holds keeps every digit, and one with few is the
// double nearest to it, wherever in a long text they stand, with the vector scans and with
// the portable ones. 9.000000000000001 is not the shortest text of the double nearest to it
// (9.000000000000002 is), so it stays a decimal.
const std::string longFractions[] = {"9.000000000000001", "1.00000000000000000001",
                                     "-0.1000000000000000055511151231257827"};

TEST(UntypedNumbers, FractionsKeepTheirDigitsWhereverTheyStand) {
    const std::string fewDigits = "0.75,1.0,-0.0,2.5e-3,123456.789012345";
    withEachScan([&] {
        for (const std::string& lead : textLeads()) {
            for (std::size_t pad = 0; pad < 140; ++pad) {
                const std::string x(pad, 'x'), digits(pad % 15, '7');
                for (const std::string& number : longFractions) {  // each alone in its text, so that only it can be seen
                    const std::string text = R"([")" + x + R"(",)" + number + R"(,")" + std::string(80, 'y') + R"("])";
                    expectReadAs(lead + text, text);
                }
                expectReadAs(lead + R"([")" + x + R"(",)" + fewDigits + "]",
                             R"([")" + x + R"(",0.75,1,-0,0.0025,123456.789012345])");
                // A run of digits in a string beside them changes nothing.
                expectReadAs(lead + R"([")" + x + digits + R"(",0.5])", R"([")" + x + digits + R"(",0.5])");
            }
        }
    });
}

// A text is looked at for "-0" and for long fractions in different passes (a long text for
// "-0" as it is copied): each is seen wherever it stands beside the other, before it or after
// it, in the same 64 bytes or far apart.
TEST(UntypedNumbers, MinusZeroAndALongFractionAreBothSeenInOneText) {
    withEachScan([] {
        for (const std::string& lead : textLeads()) {
            for (const std::size_t gap : {0, 1, 40, 63, 64, 200}) {
                const std::string apart = R"(,")" + std::string(gap, 'x') + R"(",)";
                for (const std::string& number : longFractions) {
                    expectReadAs(lead + "[-0" + apart + number + "]", "[-0" + apart + number + "]");
                    expectReadAs(lead + "[" + number + apart + "-0]", "[" + number + apart + "-0]");
                    expectReadAs(lead + "[0" + apart + number + apart + "-0,0]", "[0" + apart + number + apart + "-0,0]");
                }
            }
        }
    });
}

// The same fractions in the last bytes of the text: with each padding, the run of digits
// starts at another place, in a block or in the bytes after the last block, and for some
// paddings starts in the last block and ends after it, where the run seen in the block must
// be carried on.
TEST(UntypedNumbers, FractionsKeepTheirDigitsAtTheEndOfTheText) {
    withEachScan([] {
        for (const std::string& lead : textLeads()) {
            for (std::size_t pad = 0; pad < 140; ++pad) {
                for (const std::string& number : longFractions)
                    expectReadAs(lead + "[" + std::string(pad, ' ') + number + "]", "[" + number + "]");
            }
        }
    });
}

}  // namespace
