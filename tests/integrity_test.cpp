// Nothing a peer sends is altered in silence: every input here either fails, saying where
// and why, or decodes to exactly what it says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.hpp"

using namespace corvane_test;

namespace {

const std::string R = R"({"end":{"character":1,"line":0},"start":{"character":0,"line":0}})";

// ---- a malformed member never makes a union choose its other side ----------------------

// A content change whose partial form fails under a member that the whole-document form
// would drop fails as the partial form, rather than replacing the whole document; an edit
// whose annotation id is malformed fails rather than losing its annotation.
TEST(IntegrityUnion, AMalformedMemberFailsTheUnion) {
    struct Case {
        std::string change;  // one element of "contentChanges", or of a text document edit's "edits"
        std::string path, message;
    };
    const std::string change = "$.contentChanges[0]";
    const Case changes[] = {
        {R"({"range":null,"text":"x"})", change + ".range", "parsing Range failed, expected Object, but encountered Null"},
        {R"({"range":"0:0-0:1","text":"x"})", change + ".range", "parsing Range failed, expected Object, but encountered String"},
        {R"({"range":[],"text":"x"})", change + ".range", "parsing Range failed, expected Object, but encountered Array"},
        {R"({"range":{"start":{"character":0,"line":0}},"text":"x"})", change + ".range", "key \"end\" not found"},
        {R"({"range":)" + R + R"(,"rangeLength":-1,"text":"x"})", change + ".rangeLength",
         "parsing UInt failed, the number -1 is outside its range"},
        {R"({"range":{"end":{"character":1,"line":0},"start":{"character":0,"line":-1}},"text":"x"})",
         change + ".range.start.line", "parsing UInt failed, the number -1 is outside its range"},
        {R"({"range":{"end":{"character":1,"line":0},"start":{"character":0,"line":0.5}},"text":"x"})",
         change + ".range.start.line", "parsing UInt failed, the number 0.5 is not an integer"},
        {R"({"range":{"end":{"character":1,"line":0},"start":{"character":0,"line":"4"}},"text":"x"})",
         change + ".range.start.line", "parsing UInt failed, expected Number, but encountered String"},
        {R"({"range":{"end":{"character":1,"line":18446744073709551616},"start":{"character":0,"line":0}},"text":"x"})",
         change + ".range.end.line", "parsing UInt failed, the number 18446744073709551616 is outside its range"},
        {R"({"range":{"end":{"character":1e400,"line":0},"start":{"character":0,"line":0}},"text":"x"})",
         change + ".range.end.character", "parsing UInt failed, the number 1e400 is outside its range"},
        // With a member the partial form does not know either.
        {R"({"range":null,"text":"x","extra":1})", change + ".range", "parsing Range failed, expected Object, but encountered Null"},
    };
    for (const Case& c : changes) {
        const std::string text = R"({"contentChanges":[)" + c.change + R"(],"textDocument":{"uri":"file:///a","version":1}})";
        SCOPED_TRACE(text);
        Result<DidChangeTextDocumentParams> r = decodedBothWays<DidChangeTextDocumentParams>(text);
        ASSERT_FALSE(r.ok()) << "decoded as " << encode(r.value());
        EXPECT_EQ(r.failure().path, c.path);
        EXPECT_EQ(r.failure().message, c.message);
    }
    const Case edits[] = {
        {"5", "$.edits[0].annotationId", "parsing Text failed, expected String, but encountered Number"},
        {"null", "$.edits[0].annotationId", "parsing Text failed, expected String, but encountered Null"},
        {R"(["a"])", "$.edits[0].annotationId", "parsing Text failed, expected String, but encountered Array"},
    };
    for (const Case& c : edits) {
        const std::string text = R"({"edits":[{"annotationId":)" + c.change + R"(,"newText":"x","range":)" + R +
                                 R"(}],"textDocument":{"uri":"file:///a","version":1}})";
        SCOPED_TRACE(text);
        Result<TextDocumentEdit> r = decodedBothWays<TextDocumentEdit>(text);
        ASSERT_FALSE(r.ok()) << "decoded as " << encode(r.value());
        EXPECT_EQ(r.failure().path, c.path);
        EXPECT_EQ(r.failure().message, c.message);
    }
}

// Where the failing side fails for another reason (a required member missing) or over a
// member the other side keeps, the choice is as before; the decoded value shows which.
TEST(IntegrityUnion, OtherFailuresLeaveTheChoice) {
    struct Case {
        std::string input, written;  // a content change, and how its choice writes it
        bool partial;
    };
    const Case changes[] = {
        {R"({"text":"x"})", R"({"text":"x"})", false},
        {R"({"text":"x","extra":1})", R"({"text":"x"})", false},  // no range: a whole-document change
        {R"({"rangeLength":2,"text":"x"})", R"({"text":"x"})", false},
        {R"({"range":)" + R + R"(,"text":"x"})", R"({"range":)" + R + R"(,"text":"x"})", true},
        {R"({"range":)" + R + R"(,"rangeLength":null,"text":"x"})", R"({"range":)" + R + R"(,"text":"x"})", true},
    };
    for (const Case& c : changes) {
        SCOPED_TRACE(c.input);
        Result<TextDocumentContentChangeEvent> r = decodedBothWays<TextDocumentContentChangeEvent>(c.input);
        ASSERT_TRUE(r.ok()) << r.failure().describe();
        EXPECT_EQ(r.value().value.isLeft(), c.partial);
        EXPECT_EQ(encode(r.value()), c.written);
    }
    // A create file fails on "kind" (the rename's), which the rename keeps: a rename, without
    // the member it does not know.
    const std::string rename = R"({"kind":"rename","newUri":"file:///b","oldUri":"file:///a"})";
    Result<WorkspaceEdit> r =
        decodedBothWays<WorkspaceEdit>(R"({"documentChanges":[{"extra":1,"kind":"rename","newUri":"file:///b","oldUri":"file:///a"}]})");
    ASSERT_TRUE(r.ok()) << r.failure().describe();
    EXPECT_EQ(encode(r.value()), R"({"documentChanges":[)" + rename + "]}");
}

// ---- a union keeps what one of its alternatives takes, changed below or not ---------------

// A filter whose notebook filter holds a member it does not know, or a null read as absent,
// is still a notebook cell filter (it keeps the notebook, less that member); an optional
// member given null is read as absent, also where another form of the filter requires it.
// Alone, inside a selector of registration options, and in a notebook selector.
TEST(IntegrityUnion, KeepsAMemberChangedBelow) {
    struct Case {
        std::string input, written;  // a document filter, and how its choice writes it
        bool notebook;               // a notebook cell filter, else a text document filter
    };
    const std::string py = R"("language":"py")";
    const Case filters[] = {
        {R"({"notebook":{"notebookType":"j","zz":1},)" + py + "}", R"({)" + py + R"(,"notebook":{"notebookType":"j"}})", true},
        {R"({"notebook":{"notebookType":"j","scheme":null},)" + py + "}", R"({)" + py + R"(,"notebook":{"notebookType":"j"}})", true},
        {R"({"notebook":{"notebookType":"j"},)" + py + "}", R"({)" + py + R"(,"notebook":{"notebookType":"j"}})", true},
        {R"({"notebook":{"notebookType":null,"scheme":"file"},)" + py + "}", R"({)" + py + R"(,"notebook":{"scheme":"file"}})", true},
        {R"({"notebook":"jupyter",)" + py + R"(,"zz":[1]})", R"({)" + py + R"(,"notebook":"jupyter"})", true},
        {R"({"language":"c","scheme":null})", R"({"language":"c"})", false},
        {R"({"language":null,"scheme":"file"})", R"({"scheme":"file"})", false},
        {R"({"pattern":"*.c","scheme":null})", R"({"pattern":"*.c"})", false},
    };
    for (const Case& c : filters) {
        SCOPED_TRACE(c.input);
        Result<DocumentFilter> r = decodedBothWays<DocumentFilter>(c.input);
        ASSERT_TRUE(r.ok()) << r.failure().describe();
        EXPECT_EQ(r.value().value.isRight(), c.notebook);
        EXPECT_EQ(encode(r.value()), c.written);
        // The same value as the filter without what was dropped: equal, and hashed alike.
        Result<DocumentFilter> clean = decode<DocumentFilter>(c.written);
        ASSERT_TRUE(clean.ok()) << clean.failure().describe();
        EXPECT_TRUE(r.value() == clean.value());
        EXPECT_EQ(hash(r.value()), hash(clean.value()));

        const std::string selector = R"({"documentSelector":[{"language":"c"},)" + c.input + "]}";
        const std::string written = R"({"documentSelector":[{"language":"c"},)" + c.written + "]}";
        Result<TextDocumentRegistrationOptions> text = decodedBothWays<TextDocumentRegistrationOptions>(selector);
        ASSERT_TRUE(text.ok()) << text.failure().describe();
        EXPECT_EQ(encode(text.value()), written);
        Result<InlayHintRegistrationOptions> hints = decodedBothWays<InlayHintRegistrationOptions>(selector);
        ASSERT_TRUE(hints.ok()) << hints.failure().describe();
        EXPECT_EQ(encode(hints.value()), written);
    }
    // A notebook selector's filter that names its notebook as null and has cells: the form
    // whose notebook is optional, without it.
    const std::string cells = R"("cells":[{"language":"py"}])";
    Result<NotebookDocumentSyncOptions> sync =
        decodedBothWays<NotebookDocumentSyncOptions>(R"({"notebookSelector":[{)" + cells + R"(,"notebook":null}]})");
    ASSERT_TRUE(sync.ok()) << sync.failure().describe();
    ASSERT_EQ(sync.value()._notebookSelector.size(), 1u);
    EXPECT_TRUE(sync.value()._notebookSelector[0].isRight());
    EXPECT_EQ(encode(sync.value()), R"({"notebookSelector":[{)" + cells + "}]}");
}

}  // namespace

