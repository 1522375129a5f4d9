// Lists of enumeration members and of integers, decoded from text and from a tree. Lists of
// members given plainly by their wire values are read in one pass; an element that is not
// plain (a custom value, an unknown one, another kind, a number spelt as a fraction) makes
// the rest of the list go element by element. Whichever way, the value and the failure
// (message and path) must be the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Language/LSP/Protocol/Types.hpp"
#include "test_support.hpp"

using namespace corvane;
using namespace corvane_test;

namespace {

template <class E>
void expectList(const std::string& text, const std::vector<E>& want) {
    SCOPED_TRACE(text);
    Result<std::vector<E>> r = decodedBothWays<std::vector<E>>(text);
    ASSERT_TRUE(r) << r.failure().describe();
    EXPECT_TRUE(r.value() == want);
}

TEST(EnumLists, EachKindOfEnumerationDecodesFromText) {
    // Wire values 1..26 without a gap, given out of order and repeated.
    expectList<SymbolKind>("[26,1,13,1]", {SymbolKind_TypeParameter, SymbolKind_File, SymbolKind_Variable, SymbolKind_File});
    // Starting at 0.
    expectList<TextDocumentSyncKind>("[2,0,1]", {TextDocumentSyncKind_Incremental, TextDocumentSyncKind_None,
                                                 TextDocumentSyncKind_Full});
    // Signed wire values, without a gap but far below zero.
    expectList<LSPErrorCodes>("[-32800,-32803]", {LSPErrorCodes_RequestCancelled, LSPErrorCodes_RequestFailed});
    // Wire values with gaps (1, 2, 4), and one unlisted: a custom member in the middle.
    expectList<WatchKind>("[4,1,2]", {WatchKind_Delete, WatchKind_Create, WatchKind_Change});
    expectList<WatchKind>("[1,3,4,2]", {WatchKind_Create, WatchKind_Custom(3), WatchKind_Delete, WatchKind_Change});
    expectList<LSPErrorCodes>("[-32801,7,-32802]",
                              {LSPErrorCodes_ContentModified, LSPErrorCodes_Custom(7), LSPErrorCodes_ServerCancelled});
    // Texts, closed: members of the same length and of different lengths.
    expectList<ResourceOperationKind>(R"(["create","rename","delete","create"])",
                                      {ResourceOperationKind_Create, ResourceOperationKind_Rename,
                                       ResourceOperationKind_Delete, ResourceOperationKind_Create});
    expectList<FailureHandlingKind>(R"(["undo","textOnlyTransactional","abort","transactional"])",
                                    {FailureHandlingKind_Undo, FailureHandlingKind_TextOnlyTransactional,
                                     FailureHandlingKind_Abort, FailureHandlingKind_Transactional});
    expectList<MarkupKind>(R"(["plaintext","markdown"])", {MarkupKind_PlainText, MarkupKind_Markdown});
    // Texts, open: the empty text is a member; an unlisted text (a prefix of a member, and a
    // member with one more character) is a custom member, and the list goes on after it.
    expectList<CodeActionKind>(R"(["quickfix","","refactor.extract"])",
                               {CodeActionKind_QuickFix, CodeActionKind_Empty, CodeActionKind_RefactorExtract});
    expectList<CodeActionKind>(R"(["source","refactor.ex","source.fixAllx","notebook"])",
                               {CodeActionKind_Source, CodeActionKind_Custom("refactor.ex"),
                                CodeActionKind_Custom("source.fixAllx"), CodeActionKind_Notebook});
    // An escaped text is matched after the escape is undone.
    expectList<MarkupKind>(R"(["markdown","pl\u0061intext","markdown"])",
                           {MarkupKind_Markdown, MarkupKind_PlainText, MarkupKind_Markdown});
    // A whole number spelt as a fraction or with an exponent, and -0, are integers.
    expectList<SymbolKind>("[1,2.0,3,4e0,5]", {SymbolKind_File, SymbolKind_Module, SymbolKind_Namespace,
                                               SymbolKind_Package, SymbolKind_Class});
    expectList<TextDocumentSyncKind>("[1,-0,2]", {TextDocumentSyncKind_Full, TextDocumentSyncKind_None,
                                                  TextDocumentSyncKind_Incremental});
    expectList<SymbolKind>("[]", {});
}

TEST(EnumLists, IntegerListsTakeFractionsSpeltWholeAndGoOnAfterThem) {
    expectList<UInt>("[1,2.0,3,1e1,4]", {1, 2, 3, 10, 4});
    expectList<UInt>("[18446744073709551615,0,5]", {18446744073709551615ull, 0, 5});
    expectList<Int32>("[-1,2.0,-2147483648,2147483647]", {-1, 2, INT32_MIN, INT32_MAX});
}

TEST(EnumLists, ABadElementInTheMiddleFailsAtItsIndex) {
    const std::string textMismatch = "parsing Text failed, expected String, but encountered ";
    const std::string uintMismatch = "parsing UInt failed, expected Number, but encountered ";
    const std::string int32Mismatch = "parsing Int32 failed, expected Number, but encountered ";
    expectFailures({
        // Out of range, on each side of the members, and not an integer.
        fc<std::vector<SymbolKind>>("[1,2,27,3]", "unrecognized enum value 27", "$[2]"),
        fc<std::vector<SymbolKind>>("[1,0,3]", "unrecognized enum value 0", "$[1]"),
        fc<std::vector<SymbolKind>>("[1,-1,3]", "parsing UInt failed, the number -1 is outside its range", "$[1]"),
        fc<std::vector<SymbolKind>>("[1,2.5,3]", "parsing UInt failed, the number 2.5 is not an integer", "$[1]"),
        fc<std::vector<TextDocumentSyncKind>>("[0,1,3]", "unrecognized enum value 3", "$[2]"),
        fc<std::vector<LSPErrorCodes>>("[-32800,2147483648]",
                                       "parsing Int32 failed, the number 2147483648 is outside its range", "$[1]"),
        // The wrong JSON kind.
        fc<std::vector<SymbolKind>>(R"([1,"2",3])", uintMismatch + "String", "$[1]"),
        fc<std::vector<SymbolKind>>("[1,null,3]", uintMismatch + "Null", "$[1]"),
        fc<std::vector<WatchKind>>("[1,[2],4]", uintMismatch + "Array", "$[1]"),
        fc<std::vector<LSPErrorCodes>>("[-32800,true]", int32Mismatch + "Boolean", "$[1]"),
        fc<std::vector<ResourceOperationKind>>(R"(["create",1,"delete"])", textMismatch + "Number", "$[1]"),
        fc<std::vector<MarkupKind>>(R"(["markdown",{},"markdown"])", textMismatch + "Object", "$[1]"),
        fc<std::vector<CodeActionKind>>(R"(["quickfix","x",null])", textMismatch + "Null", "$[2]"),
        // An unknown text, a member's text in another case, a prefix of one.
        fc<std::vector<ResourceOperationKind>>(R"(["create","move","delete"])", R"(unrecognized enum value "move")",
                                               "$[1]"),
        fc<std::vector<FailureHandlingKind>>(R"(["abort","Undo"])", R"(unrecognized enum value "Undo")", "$[1]"),
        fc<std::vector<MarkupKind>>(R"(["markdown","mark","plaintext"])", R"(unrecognized enum value "mark")",
                                    "$[1]"),
        // The first bad element counts, after a fraction spelt whole.
        fc<std::vector<SymbolKind>>("[1,2.0,30,40]", "unrecognized enum value 30", "$[2]"),
        // Integer lists.
        fc<std::vector<UInt>>("[1,-1,2]", "parsing UInt failed, the number -1 is outside its range", "$[1]"),
        fc<std::vector<UInt>>("[1,2.0,0.5]", "parsing UInt failed, the number 0.5 is not an integer", "$[2]"),
        fc<std::vector<Int32>>("[1,-2147483649]", "parsing Int32 failed, the number -2147483649 is outside its range",
                               "$[1]"),
        // Not a list at all.
        fc<std::vector<SymbolKind>>("1", "parsing [] failed, expected Array, but encountered Number"),
    });
}

// A list inside a record reports the record's member in the path.
TEST(EnumLists, FailuresInsideARecordKeepTheirPath) {
    expectFailures({
        fc<WorkspaceEditClientCapabilities>(R"({"resourceOperations":["create","rename","copy"]})",
                                            R"(unrecognized enum value "copy")", "$.resourceOperations[2]"),
        fc<ClientSymbolKindOptions>(R"({"valueSet":[1,2,99]})", "unrecognized enum value 99", "$.valueSet[2]"),
    });
    Result<ClientSymbolKindOptions> ok = decodedBothWays<ClientSymbolKindOptions>(R"({"valueSet":[5,26]})");
    ASSERT_TRUE(ok) << ok.failure().describe();
    EXPECT_TRUE(ok.value()._valueSet == (std::optional<std::vector<SymbolKind>>{{SymbolKind_Class, SymbolKind_TypeParameter}}));
}

}  // namespace

namespace {

// Record members of the leaf types are read the same plain way (no path step unless they
// fail): each kind decodes, and a member that is not plain fails at its own name.
TEST(PlainMembers, LeafMembersDecodeAndFailAtTheirName) {
    Result<Position> p = decodedBothWays<Position>(R"({"line":3,"character":2.0})");
    ASSERT_TRUE(p) << p.failure().describe();
    EXPECT_EQ(p.value()._line, 3u);
    EXPECT_EQ(p.value()._character, 2u);
    Result<VersionedTextDocumentIdentifier> v =
        decodedBothWays<VersionedTextDocumentIdentifier>(R"({"version":-7,"uri":"file:///a.c"})");
    ASSERT_TRUE(v) << v.failure().describe();
    EXPECT_EQ(v.value()._uri.text, "file:///a.c");
    EXPECT_EQ(v.value()._version, -7);
    Result<MarkupContent> m = decodedBothWays<MarkupContent>(R"({"kind":"plaintext","value":"x"})");
    ASSERT_TRUE(m) << m.failure().describe();
    EXPECT_EQ(m.value()._kind, MarkupKind_PlainText);
    EXPECT_EQ(m.value()._value, "x");
    Result<FileOperationClientCapabilities> f =
        decodedBothWays<FileOperationClientCapabilities>(R"({"didCreate":false,"willDelete":true,"didRename":null})");
    ASSERT_TRUE(f) << f.failure().describe();
    EXPECT_EQ(f.value()._didCreate, std::optional<bool>(false));
    EXPECT_EQ(f.value()._willDelete, std::optional<bool>(true));
    EXPECT_EQ(f.value()._didRename, std::nullopt);

    const std::string textMismatch = "parsing Text failed, expected String, but encountered ";
    expectFailures({
        fc<Position>(R"({"line":-1,"character":0})", "parsing UInt failed, the number -1 is outside its range", "$.line"),
        fc<Position>(R"({"line":1,"character":"2"})", "parsing UInt failed, expected Number, but encountered String",
                     "$.character"),
        fc<Position>(R"({"line":1.5,"character":0})", "parsing UInt failed, the number 1.5 is not an integer", "$.line"),
        fc<VersionedTextDocumentIdentifier>(R"({"uri":1,"version":1})", textMismatch + "Number", "$.uri"),
        fc<VersionedTextDocumentIdentifier>(R"({"uri":"u","version":2147483648})",
                                            "parsing Int32 failed, the number 2147483648 is outside its range",
                                            "$.version"),
        fc<MarkupContent>(R"({"kind":"html","value":"x"})", R"(unrecognized enum value "html")", "$.kind"),
        fc<MarkupContent>(R"({"kind":"markdown","value":null})", textMismatch + "Null", "$.value"),
        fc<FileOperationClientCapabilities>(R"({"willCreate":true,"didCreate":1})",
                                            "parsing Bool failed, expected Boolean, but encountered Number",
                                            "$.didCreate"),
    });
}

}  // namespace
