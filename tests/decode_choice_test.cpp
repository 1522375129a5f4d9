// A union whose input rules one alternative out is decoded by its other alternative first;
// the value or failure must be exactly what trying both gives, from text and from a Value.
#include <gtest/gtest.h>

#include <string>

#include "test_support.hpp"

using namespace corvane_test;

namespace {

const std::string R = R"({"end":{"character":1,"line":0},"start":{"character":0,"line":0}})";

// A report's "kind" tells the full form from the unchanged one; a repeated "kind" counts by
// its last occurrence, as in a JSON object, whichever way the text is read.
TEST(DecodeChoice, ReportKind) {
    struct Case {
        std::string input, written;
        bool full;
    };
    const std::string unchanged = R"({"kind":"unchanged","resultId":"r","uri":"file:///a","version":null})";
    const std::string full = R"({"items":[],"kind":"full","uri":"file:///a","version":1})";
    const Case cases[] = {
        {unchanged, unchanged, false},
        {full, full, true},
        {R"({"items":[],"kind":"unchanged","kind":"full","uri":"file:///a","version":1})", full, true},
        {R"({"kind":"full","kind":"unchanged","resultId":"r","uri":"file:///a","version":null})", unchanged, false},
        // The unchanged form with a member it does not know: still the unchanged form, which
        // drops it.
        {R"({"extra":1,"kind":"unchanged","resultId":"r","uri":"file:///a","version":null})", unchanged, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        Result<WorkspaceDocumentDiagnosticReport> r = decodedBothWays<WorkspaceDocumentDiagnosticReport>(c.input);
        ASSERT_TRUE(r.ok()) << r.failure().describe();
        EXPECT_EQ(r.value().value.isLeft(), c.full);
        EXPECT_EQ(encode(r.value()), c.written);
    }
    // A "kind" neither form has, or the unchanged form without its result id, fails as before.
    Result<WorkspaceDocumentDiagnosticReport> r = decodedBothWays<WorkspaceDocumentDiagnosticReport>(
        R"({"kind":"unchanged","uri":"file:///a","version":null})");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.failure().path, "$");
    EXPECT_EQ(r.failure().message,
              "no alternative matched: as WorkspaceFullDocumentDiagnosticReport, expected the text \"full\", but "
              "encountered \"unchanged\" (at $.kind); as WorkspaceUnchangedDocumentDiagnosticReport, key \"resultId\" "
              "not found (at $)");
}

// An "annotationId" makes an edit an annotated one; with a member neither form knows, the
// annotated form still keeps more of it.
TEST(DecodeChoice, AnnotatedEdit) {
    struct Case {
        std::string edit, written;
        bool annotated;
    };
    const std::string annotated = R"({"annotationId":"a","newText":"x","range":)" + R + "}";
    const std::string plain = R"({"newText":"x","range":)" + R + "}";
    const Case cases[] = {
        {annotated, annotated, true},
        {plain, plain, false},
        {R"({"annotationId":"a","extra":1,"newText":"x","range":)" + R + "}", annotated, true},
        {R"({"extra":1,"newText":"x","range":)" + R + "}", plain, false},
    };
    for (const Case& c : cases) {
        const std::string text = R"({"edits":[)" + c.edit + R"(],"textDocument":{"uri":"file:///a","version":1}})";
        SCOPED_TRACE(text);
        Result<TextDocumentEdit> r = decodedBothWays<TextDocumentEdit>(text);
        ASSERT_TRUE(r.ok()) << r.failure().describe();
        ASSERT_EQ(r.value()._edits.size(), 1u);
        EXPECT_EQ(r.value()._edits[0].isLeft(), !c.annotated);
        EXPECT_EQ(encode(r.value()), R"({"edits":[)" + c.written + R"(],"textDocument":{"uri":"file:///a","version":1}})");
    }
    // A malformed range under an annotated edit: the annotated form, tried first, fails, and
    // the failure is the one trying both forms gives.
    const std::string broken = R"({"edits":[{"annotationId":"a","newText":"x","range":{"start":{"character":0,"line":0}}}],)"
                               R"("textDocument":{"uri":"file:///a","version":1}})";
    EXPECT_FALSE(decodedBothWays<TextDocumentEdit>(broken).ok());
}

// A kind of JSON value the left alternative cannot take goes to the right one; one neither
// takes fails naming both.
TEST(DecodeChoice, ValueKind) {
    Result<Diagnostic> text = decodedBothWays<Diagnostic>(R"({"code":"E1","message":"m","range":)" + R + "}");
    ASSERT_TRUE(text.ok()) << text.failure().describe();
    ASSERT_TRUE(text.value()._code.has_value());
    EXPECT_EQ(text.value()._code->right(), "E1");
    Result<Diagnostic> number = decodedBothWays<Diagnostic>(R"({"code":7,"message":"m","range":)" + R + "}");
    ASSERT_TRUE(number.ok()) << number.failure().describe();
    EXPECT_EQ(number.value()._code->left(), 7);
    Result<Diagnostic> neither = decodedBothWays<Diagnostic>(R"({"code":true,"message":"m","range":)" + R + "}");
    ASSERT_FALSE(neither.ok());
    EXPECT_EQ(neither.failure().path, "$.code");
    EXPECT_EQ(neither.failure().message,
              "no alternative matched: as Int32, parsing Int32 failed, expected Number, but encountered Boolean "
              "(at $.code); as Text, parsing Text failed, expected String, but encountered Boolean (at $.code)");
    // A version is a number or null: null goes straight to Null, a text fails.
    Result<WorkspaceDocumentDiagnosticReport> nullVersion = decodedBothWays<WorkspaceDocumentDiagnosticReport>(
        R"({"items":[],"kind":"full","uri":"file:///a","version":null})");
    ASSERT_TRUE(nullVersion.ok()) << nullVersion.failure().describe();
    EXPECT_TRUE(nullVersion.value().value.left()._version.isRight());
}

// Enumerations numbered without gaps are read by position: the ends of the range and just
// beyond them, and numbers that are not such integers.
TEST(DecodeChoice, NumberedEnumeration) {
    struct Case {
        std::string severity;
        bool ok;
        std::string message;
    };
    const Case cases[] = {
        {"1", true, ""},
        {"4", true, ""},
        {"0", false, "unrecognized enum value 0"},
        {"5", false, "unrecognized enum value 5"},
        {"-1", false, "parsing UInt failed, the number -1 is outside its range"},
        {"18446744073709551615", false, "unrecognized enum value 18446744073709551615"},
        {"\"1\"", false, "parsing UInt failed, expected Number, but encountered String"},
    };
    for (const Case& c : cases) {
        const std::string text = R"({"message":"m","range":)" + R + R"(,"severity":)" + c.severity + "}";
        SCOPED_TRACE(text);
        Result<Diagnostic> r = decodedBothWays<Diagnostic>(text);
        ASSERT_EQ(r.ok(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(r.failure().path, "$.severity");
            EXPECT_EQ(r.failure().message, c.message);
        }
    }
    EXPECT_EQ(decode<Diagnostic>(R"({"message":"m","range":)" + R + R"(,"severity":4})").value()._severity,
              DiagnosticSeverity_Hint);
}

// A list of integers is read in one pass while every element is a plain integer in range;
// an element beyond that pass (above the signed 64-bit range) is still read, and the list
// keeps every element in order.
TEST(DecodeChoice, IntegerListBeyondThePlainPass) {
    Result<SemanticTokens> r = decodedBothWays<SemanticTokens>(R"({"data":[1,18446744073709551615,0,9223372036854775807]})");
    ASSERT_TRUE(r.ok()) << r.failure().describe();
    const std::vector<UInt> expected{1, 18446744073709551615ULL, 0, 9223372036854775807ULL};
    EXPECT_EQ(r.value()._data_, expected);
    Result<SemanticTokens> empty = decodedBothWays<SemanticTokens>(R"({"data":[]})");
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty.value()._data_.empty());
}

// Where both alternatives drop members, the one that keeps more of the input wins, the left
// one on a tie; an untyped object counts every member within it, at any depth, through arrays
// too (the items of an array are no members). Here a notebook cell keeps "kind", "document"
// and "metadata" with the members within the metadata, and drops "start" and "end"; a range
// keeps "start" and "end" with their line and character (6 members), and drops the rest.
TEST(DecodeChoice, UntypedMembersCountAsKept) {
    struct Case {
        std::string metadata;
        bool cell;  // whether the cell wins: it keeps 3 members and those within the metadata
    };
    const Case cases[] = {
        {R"({"a":1,"b":2,"c":3})", true},       // 6 to 6
        {R"({"a":1,"b":2})", false},            // 5 to 6
        {R"({"a":{"b":{"c":1}}})", true},       // 6 to 6
        {R"({"a":[[{"b":1}]],"c":1})", true},   // 6 to 6: {"b":1} under two arrays
        {R"({"a":[{"b":1},{"c":2}]})", true},   // 6 to 6: each object in the array
        {R"({"a":[1,2,3,4],"b":[]})", false},   // 5 to 6
        {R"({"a":[[],{}],"b":[[1]]})", false},  // 5 to 6
    };
    const std::string range = R"({"end":{"character":0,"line":0},"start":{"character":0,"line":0}})";
    for (const Case& c : cases) {
        const std::string text = R"({"kind":1,"document":"d","metadata":)" + c.metadata +
                                 R"(,"start":{"line":0,"character":0},"end":{"line":0,"character":0}})";
        SCOPED_TRACE(text);
        Result<Or<NotebookCell, Range>> r = decodedBothWays<Or<NotebookCell, Range>>(text);
        ASSERT_TRUE(r.ok()) << r.failure().describe();
        EXPECT_EQ(r.value().isLeft(), c.cell);
        EXPECT_EQ(encode(r.value()), c.cell ? R"({"document":"d","kind":1,"metadata":)" + c.metadata + "}" : range);
    }
}

}  // namespace
