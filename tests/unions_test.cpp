// A union builds the alternative it reads in its own storage: whatever an alternative tried
// before (or an earlier reading of the same member) left there must not show in the value
// chosen, and the choice and failures are those of trying each alternative afresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.hpp"

using namespace corvane_test;

namespace {

const std::string R = R"({"end":{"character":1,"line":0},"start":{"character":0,"line":0}})";
const std::string R2 = R"({"end":{"character":9,"line":8},"start":{"character":7,"line":6}})";

// An input that must decode, from text and from its tree alike, and how its value writes.
struct WriteCase {
    std::string input, written;
};

template <class T>
void expectWritten(const std::vector<WriteCase>& cases) {
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.input);
        Result<T> r = decodedBothWays<T>(c.input);
        ASSERT_TRUE(r.ok()) << r.failure().describe();
        EXPECT_EQ(encode(r.value()), c.written);
    }
}

// Content changes in one list, each taking another way through the union of the partial and
// the whole-document form: the partial form failing after some of its fields were read (a
// missing range), both forms decoding with losses (the partial one keeps more), and plain ones
// of either form between them.
TEST(UnionStorage, ListElementsTakeDifferentWays) {
    const std::string doc = R"("textDocument":{"uri":"file:///a","version":3})";
    expectWritten<DidChangeTextDocumentParams>({
        {R"({"contentChanges":[)"
         R"({"range":)" + R + R"(,"rangeLength":4,"text":"a"},)"
         R"({"rangeLength":2,"text":"b"},)"
         R"({"extra":true,"range":)" + R2 + R"(,"text":"c"},)"
         R"({"text":"d"},)"
         R"({"rangeLength":5,"text":"e","extra":[1]},)"
         R"({"range":)" + R + R"(,"text":"f"}],)" + doc + "}",
         R"({"contentChanges":[)"
         R"({"range":)" + R + R"(,"rangeLength":4,"text":"a"},)"
         R"({"text":"b"},)"
         R"({"range":)" + R2 + R"(,"text":"c"},)"
         R"({"text":"d"},)"
         R"({"text":"e"},)"
         R"({"range":)" + R + R"(,"text":"f"}],)" + doc + "}"},
    });
    Result<DidChangeTextDocumentParams> r = decode<DidChangeTextDocumentParams>(
        R"({"contentChanges":[{"rangeLength":2,"text":"b"},{"extra":true,"range":)" + R2 + R"(,"text":"c"}],)" + doc + "}");
    ASSERT_TRUE(r.ok()) << r.failure().describe();
    ASSERT_EQ(r.value()._contentChanges.size(), 2u);
    EXPECT_TRUE(r.value()._contentChanges[0].value.isRight());
    ASSERT_TRUE(r.value()._contentChanges[1].value.isLeft());
    EXPECT_EQ(r.value()._contentChanges[1].value.left()._range._start._line, 6u);
    EXPECT_FALSE(r.value()._contentChanges[1].value.left()._rangeLength.has_value());
}

// A member given twice is read twice into the same union (a first reading that meets the
// repeat, then the reading in which the last one counts): the value is the last one's,
// whichever alternative the first reading built.
TEST(UnionStorage, ReadAgainOverAnEarlierReading) {
    expectWritten<ParameterInformation>({
        {R"({"label":"a","label":[1,2]})", R"({"label":[1,2]})"},
        {R"({"label":[1,2],"label":"a"})", R"({"label":"a"})"},
        {R"({"label":[1,2],"documentation":"d","label":[3,4]})", R"({"documentation":"d","label":[3,4]})"},
        {R"({"documentation":{"kind":"markdown","value":"m"},"label":"a","documentation":"p"})",
         R"({"documentation":"p","label":"a"})"},
        {R"({"documentation":"p","label":"a","documentation":{"kind":"markdown","value":"m"}})",
         R"({"documentation":{"kind":"markdown","value":"m"},"label":"a"})"},
    });
    const std::string full = R"({"items":[],"kind":"full","uri":"file:///a",)";
    expectWritten<WorkspaceDocumentDiagnosticReport>({
        {full + R"("version":1,"version":null})", full + R"("version":null})"},
        {full + R"("version":null,"version":7})", full + R"("version":7})"},
    });
    // A last reading that fails fails the same way whatever the first one built.
    expectFailures({
        fc<ParameterInformation>(R"({"label":"a","label":[1]})",
                                 "no alternative matched: as Text, parsing Text failed, expected String, but encountered "
                                 "Array (at $.label); as (UInt, UInt), parsing (,) failed, expected an Array of 2 "
                                 "elements, but encountered one of 1 (at $.label)",
                                 "$.label"),
        fc<ParameterInformation>(R"({"label":[1,2],"documentation":5})",
                                 "no alternative matched: as Text, parsing Text failed, expected String, but encountered "
                                 "Number (at $.documentation); as MarkupContent, parsing MarkupContent failed, expected "
                                 "Object, but encountered Number (at $.documentation)",
                                 "$.documentation"),
    });
}

// Where the kind of JSON value leaves one alternative, that one alone decides: its value, or
// the failure that trying both describes.
TEST(UnionStorage, OneAlternativeForTheKind) {
    expectWritten<ParameterInformation>({
        {R"({"label":"x"})", R"({"label":"x"})"},
        {R"({"label":[0,3]})", R"({"label":[0,3]})"},
        {R"({"documentation":"plain","label":"x"})", R"({"documentation":"plain","label":"x"})"},
        {R"({"documentation":{"kind":"markdown","value":"**b**"},"label":[4,5]})",
         R"({"documentation":{"kind":"markdown","value":"**b**"},"label":[4,5]})"},
    });
    expectWritten<Diagnostic>({
        {R"({"code":-2147483648,"message":"m","range":)" + R + "}",
         R"({"code":-2147483648,"message":"m","range":)" + R + "}"},
        {R"({"code":"","message":"m","range":)" + R + "}", R"({"code":"","message":"m","range":)" + R + "}"},
    });
    const std::string asText = "as Text, parsing Text failed, expected String, but encountered ";
    expectFailures({
        fc<ParameterInformation>(R"({"label":[1,-2]})",
                                 "no alternative matched: " + asText +
                                     "Array (at $.label); as (UInt, UInt), parsing UInt failed, the number -2 is "
                                     "outside its range (at $.label[1])",
                                 "$.label"),
        fc<ParameterInformation>(R"({"label":null})",
                                 "no alternative matched: " + asText +
                                     "Null (at $.label); as (UInt, UInt), parsing (,) failed, expected Array, but "
                                     "encountered Null (at $.label)",
                                 "$.label"),
        fc<ParameterInformation>(R"({"documentation":{"kind":"markdown"},"label":"x"})",
                                 "no alternative matched: " + asText +
                                     "Object (at $.documentation); as MarkupContent, key \"value\" not found (at "
                                     "$.documentation)",
                                 "$.documentation"),
        fc<Diagnostic>(R"({"code":1.5,"message":"m","range":)" + R + "}",
                       "no alternative matched: as Int32, parsing Int32 failed, the number 1.5 is not an integer (at "
                       "$.code); " + asText + "Number (at $.code)",
                       "$.code"),
        fc<Diagnostic>(R"({"code":2147483648,"message":"m","range":)" + R + "}",
                       "no alternative matched: as Int32, parsing Int32 failed, the number 2147483648 is outside its "
                       "range (at $.code); " + asText + "Number (at $.code)",
                       "$.code"),
    });
}

// Unions nested to the right, in one list: each element's storage goes through the outer
// union's choice and then the inner ones', with ruled-out alternatives, losses on the side
// that wins, and a text document edit holding a union of its own.
TEST(UnionStorage, NestedUnionsInAList) {
    const std::string td = R"("textDocument":{"uri":"file:///a","version":1})";
    const std::string plain = R"({"newText":"x","range":)" + R + "}";
    const std::string annotated = R"({"annotationId":"n","newText":"y","range":)" + R2 + "}";
    const std::string create = R"({"kind":"create","uri":"file:///c"})";
    const std::string rename = R"({"kind":"rename","newUri":"file:///n","oldUri":"file:///o"})";
    const std::string remove = R"({"kind":"delete","uri":"file:///d"})";
    expectWritten<WorkspaceEdit>({
        {R"({"documentChanges":[)" + create + R"(,{"edits":[)" + plain + "," + annotated + "," + plain + "]," + td +
             "}," + rename + R"(,{"extra":0,"kind":"delete","uri":"file:///d"},)" + remove +
             R"(,{"kind":"create","uri":"file:///c","extra":{}},{"edits":[],)" + td + "}]}",
         R"({"documentChanges":[)" + create + R"(,{"edits":[)" + plain + "," + annotated + "," + plain + "]," + td +
             "}," + rename + "," + remove + "," + remove + "," + create + R"(,{"edits":[],)" + td + "}]}"},
    });
    // A failure deep in the left alternative of the outer union, under a union of its own.
    Result<WorkspaceEdit> r = decodedBothWays<WorkspaceEdit>(
        R"({"documentChanges":[)" + create + R"(,{"edits":[{"annotationId":5,"newText":"x","range":)" + R + "}]," +
        td + "}]}");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.failure().path, "$.documentChanges[1]");
    const std::string start =
        "no alternative matched: as TextDocumentEdit, parsing Text failed, expected String, but encountered Number "
        "(at $.documentChanges[1].edits[0].annotationId); as CreateFile |? RenameFile |? DeleteFile, ";
    EXPECT_EQ(r.failure().message.substr(0, start.size()), start);
}

}  // namespace
