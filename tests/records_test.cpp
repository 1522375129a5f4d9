// Core protocol values and document filters: ProgressToken, MarkupContent, MarkedString,
// TextEdit, AnnotatedTextEdit, ChangeAnnotation, the text document identifiers,
// TextDocumentPositionParams, PartialResultParams, WorkspaceFolder, the text document filters,
// NotebookDocumentFilterWithNotebook, DocumentSelector, RelativePattern, FileOperationPattern.
#include <gtest/gtest.h>

#include <compare>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Language/LSP/Protocol/Types.hpp"
#include "test_support.hpp"

using namespace corvane;
using namespace corvane_test;

namespace {



// The arguments run start line, start character, end line, end character. Nothing here orders the
// two ends, and the tables rely on that: R(9, 8, 1, 0) builds a range that ends before it starts.
Range R(UInt sl, UInt sc, UInt el, UInt ec) { return Range{Position{sl, sc}, Position{el, ec}}; }
// The argument's type picks the overload and with it the side of the union. A literal 0 lands
// here, because an integer conversion ranks above the conversion to std::string that the other
// overload needs, so tok(0) is the number and never a text.
ProgressToken tok(Int32 i) { return ProgressToken{InL(i)}; }
// A string literal can only reach this overload, so tok("1") holds the text "1" on the right side,
// while tok(1) holds a number on the left. The tests lean on such pairs to prove that the two stay
// distinct.
ProgressToken tok(std::string t) { return ProgressToken{InR(std::move(t))}; }
// The number of arguments selects the side here: one string gives plain text on the left, two give
// the record below. So ms("") and ms("", "") are different values, though neither holds a
// character.
MarkedString ms(std::string t) { return MarkedString{InL(std::move(t))}; }
// Language comes first, then value. Both are plain strings, so swapping them still compiles and
// gives another value; the hash and order tests depend on this order.
MarkedString ms(std::string lang, std::string v) {
    return MarkedString{InR(MarkedStringWithLanguage{std::move(lang), std::move(v)})};
}
// The language filter is the left side of the outer union. Its scheme is absent unless given, and
// its pattern is absent in each value built here. Passing Text("") is not the same as leaving the
// scheme out: the first is a present, empty text and sorts after the absent one.
TextDocumentFilter byLanguage(std::string l, std::optional<Text> s = {}) {
    return TextDocumentFilter{InL(TextDocumentFilterLanguage{std::move(l), std::move(s), std::nullopt})};
}
// The three-way union is two two-way unions, one inside the other, so the scheme filter sits at
// right, then left. The arguments keep the record's field order, which puts the optional language
// before the required scheme; a caller without a language passes std::nullopt.
TextDocumentFilter byScheme(std::optional<Text> l, std::string s) {
    return TextDocumentFilter{InR(InL(TextDocumentFilterScheme{std::move(l), std::move(s), std::nullopt}))};
}
// The last of the three alternatives, reached by going right twice. Language and scheme are left
// absent, so the pattern alone tells two such filters apart.
TextDocumentFilter byPattern(std::string p) {
    return TextDocumentFilter{InR(InR(TextDocumentFilterPattern{std::nullopt, std::nullopt, std::move(p)}))};
}
// Puts a text document filter on the left side of the wider union that selectors hold. Selectors
// built by hand in these tests go through here; notebook entries in a selector appear only in the
// JSON cases.
DocumentFilter doc(TextDocumentFilter f) { return DocumentFilter{InL(std::move(f))}; }
// An empty optional does not leave the version out. It becomes an explicit Null on the right side
// of the union, which is why this value encodes as "version":null, while a field that is really
// optional disappears from the JSON.
OptionalVersionedTextDocumentIdentifier ovid(std::string uri, std::optional<Int32> v) {
    // This tests whether a number is present, not whether it is nonzero, so version 0 still goes
    // to the left side. The hash table holds 0 and null side by side to keep them apart.
    if (v) return {Uri(std::move(uri)), InL(*v)};
    return {Uri(std::move(uri)), InR(Null{})};
}
// Uri first, name second. Both come in as strings, so a swapped call compiles; folder("a", "z")
// and folder("b", "a") in the order table only make sense with the uri leading.
WorkspaceFolder folder(std::string uri, std::string name) { return {Uri(std::move(uri)), std::move(name)}; }

// ---- hashing ------------------------------------------------------------------------------

TEST(RecordsHash, Vectors) {
    const std::vector<HashCase> cases = {
        // ProgressToken: side index, then the sign-extended word or the text.
        {"token 0", hash(tok(0)), 0xc70b7d317e33bf45ULL},
        {"token 1", hash(tok(1)), 0xfad11f8b7152b74bULL},
        {"token -1", hash(tok(-1)), 0xc676fb65cc9369f5ULL},
        {"token -1 at default salt", hashWithSalt(D, tok(-1)), 0xc676fb65cc9369f5ULL},
        {"token -1, salt S", hashWithSalt(S, tok(-1)), mix(mix(S, 0), ~0ULL)},
        {"token empty text", hash(tok("")), th(mix(D, 1), "")},
        {"token text, salt S", hashWithSalt(S, tok("1")), th(mix(S, 1), "1")},

        // MarkupContent: position, 0, then the value.
        {"markup salt plaintext", mix(mix(D, 0), 0), 0xc70b7d317e33bf45ULL},
        {"markup salt markdown", mix(mix(D, 1), 0), 0x6d979832135505d9ULL},
        {"markup plaintext", hash(MarkupContent{MarkupKind_PlainText, "doc"}), th(0xc70b7d317e33bf45ULL, "doc")},
        {"markup markdown", hash(MarkupContent{MarkupKind_Markdown, "doc"}), th(0x6d979832135505d9ULL, "doc")},
        {"markup markdown, salt S", hashWithSalt(S, MarkupContent{MarkupKind_Markdown, ""}), th(mix(mix(S, 1), 0), "")},

        // MarkedString: text at side 0; a record at side 1, its two texts in order.
        {"marked text", hashWithSalt(S, ms("abc")), th(mix(S, 0), "abc")},
        {"marked record", hashWithSalt(S, ms("ab", "c")), th(th(mix(S, 1), "ab"), "c")},
        {"marked record, hash", hash(ms("c", "x")), th(th(0xd4497e6a56ebbba9ULL, "c"), "x")},

        // TextEdit: the four range words, then the text.
        {"edit 0:0-0:0", hash(TextEdit{R(0, 0, 0, 0), "x"}), th(0x1b8a1af84af50e8aULL, "x")},
        {"edit 1:2-3:4", hash(TextEdit{R(1, 2, 3, 4), "x"}), th(0x410466e0ee0bb328ULL, "x")},
        {"edit salt after start line", mix(D, 1), 0xd4497e6a56ebbba9ULL},
        {"edit salt after start char", mix(0xd4497e6a56ebbba9ULL, 2), 0xe177715167808770ULL},
        {"edit salt after end line", mix(0xe177715167808770ULL, 3), 0xd0f1af38d4682f8cULL},
        {"edit salt after end char", mix(0xd0f1af38d4682f8cULL, 4), 0x410466e0ee0bb328ULL},
        {"edit end before start, salt S", hashWithSalt(S, TextEdit{R(9, 8, 1, 0), ""}),
         th(mix(mix(mix(mix(S, 9), 8), 1), 0), "")},

        // AnnotatedTextEdit: range words, text, then the identifier's text.
        {"annotated edit", hashWithSalt(S, AnnotatedTextEdit{R(1, 2, 3, 4), "x", ChangeAnnotationIdentifier{"id"}}),
         th(th(mix(mix(mix(mix(S, 1), 2), 3), 4), "x"), "id")},

        // ChangeAnnotation: label, then the two optionals (absent 0 / present mark first).
        {"annotation both absent", hashWithSalt(S, ChangeAnnotation{"L", std::nullopt, std::nullopt}),
         mix(mix(th(S, "L"), 0), 0)},
        {"annotation False and empty", hashWithSalt(S, ChangeAnnotation{"L", false, Text("")}),
         th(mix(mix(mix(th(S, "L"), M), 0), M), "")},

        // Identifiers.
        {"versioned -1", hashWithSalt(S, VersionedTextDocumentIdentifier{Uri("u"), -1}), mix(th(S, "u"), ~0ULL)},
        {"versioned 7", hashWithSalt(S, VersionedTextDocumentIdentifier{Uri("u"), 7}), mix(th(S, "u"), 7)},
        {"optional version null", hashWithSalt(S, ovid("u", std::nullopt)), mix(mix(th(S, "u"), 1), 0)},
        {"optional version 0", hashWithSalt(S, ovid("u", 0)), mix(mix(th(S, "u"), 0), 0)},
        {"optional version -1", hashWithSalt(S, ovid("u", -1)), mix(mix(th(S, "u"), 0), ~0ULL)},
        {"position params, line before character",
         hashWithSalt(S, TextDocumentPositionParams{TextDocumentIdentifier{Uri("u")}, Position{3, 4}}),
         mix(mix(th(S, "u"), 3), 4)},

        // PartialResultParams: presence mark, then the token.
        {"partial absent", hash(PartialResultParams{std::nullopt}), 0xefd01f60ba992926ULL},
        {"partial token 0", hash(PartialResultParams{tok(0)}), 0xb8ee8f3f7bfaa262ULL},
        {"partial presence salt", mix(D, M), 0x94c899a377bbf44bULL},
        {"partial token text", hash(PartialResultParams{tok("")}), th(mix(0x94c899a377bbf44bULL, 1), "")},

        {"workspace folder", hashWithSalt(S, folder("ab", "c")), th(th(S, "ab"), "c")},

        // Filters: side indices of the three-way union, then the record's fields.
        {"filter language", hashWithSalt(S, byLanguage("a", Text("b"))),
         mix(th(mix(th(mix(S, 0), "a"), M), "b"), 0)},
        {"filter scheme", hashWithSalt(S, byScheme(Text("a"), "b")),
         mix(th(th(mix(mix(mix(S, 1), 0), M), "a"), "b"), 0)},
        {"filter pattern", hashWithSalt(S, byPattern("*.c")), th(mix(mix(mix(mix(S, 1), 1), 0), 0), "*.c")},
        {"scheme record, language absent", hash(TextDocumentFilterScheme{std::nullopt, "file", std::nullopt}),
         mix(th(mix(D, 0), "file"), 0)},

        // DocumentSelector: the worked example (one Scheme filter), and the empty selector.
        {"selector of one scheme filter", hashWithSalt(S, DocumentSelector{{doc(byScheme(std::nullopt, "file"))}}),
         fin(mix(th(mix(mix(mix(mix(S, 0), 1), 0), 0), "file"), 0), 1)},
        {"selector empty", hashWithSalt(S, DocumentSelector{}), fin(S, 0)},

        {"notebook text, cells present",
         hashWithSalt(S, NotebookDocumentFilterWithNotebook{InL(Text("jupyter")),
                                                            std::vector<NotebookCellLanguage>{{"py"}, {"r"}}}),
         fin(th(th(mix(th(mix(S, 0), "jupyter"), M), "py"), "r"), 2)},
        {"notebook text, cells absent",
         hashWithSalt(S, NotebookDocumentFilterWithNotebook{InL(Text("j")), std::nullopt}), mix(th(mix(S, 0), "j"), 0)},

        {"relative pattern, folder base",
         hashWithSalt(S, RelativePattern{InL(folder("u", "n")), Pattern{"*.c"}}), th(th(th(mix(S, 0), "u"), "n"), "*.c")},
        {"relative pattern, uri base", hashWithSalt(S, RelativePattern{InR(Uri("u")), Pattern{"*.c"}}),
         th(th(mix(S, 1), "u"), "*.c")},
        {"relative pattern, hash", hash(RelativePattern{InR(Uri("u")), Pattern{"p"}}),
         th(th(0xd4497e6a56ebbba9ULL, "u"), "p")},

        {"file operation pattern, both absent",
         hashWithSalt(S, FileOperationPattern{"**", std::nullopt, std::nullopt}), mix(mix(th(S, "**"), 0), 0)},
        {"file operation pattern, folder and ignoreCase",
         hashWithSalt(S, FileOperationPattern{"**", FileOperationPatternKind_Folder, FileOperationPatternOptions{true}}),
         mix(mix(mix(mix(mix(mix(th(S, "**"), M), 1), 0), M), M), 1)},
    };
    // The hashes were all computed while the table was built; this loop only compares. EXPECT
    // rather than ASSERT lets the remaining cases run after a mismatch, and the label is what
    // identifies the row, as the numbers alone would not.
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.label;
}

// Values whose JSON is the same, or whose parts only move between fields, still hash apart.
TEST(RecordsHash, SplitsAndSidesDiffer) {
    // The digits match and only the side differs. The side index goes into the hash before the
    // content, 0 for the number and 1 for the text.
    EXPECT_NE(hash(tok(1)), hash(tok("1")));
    // Joined together, the record's texts give the same bytes as the plain text, so only the side
    // index and the boundary after the empty language can separate these two.
    EXPECT_NE(hash(ms("abc")), hash(ms("", "abc")));
    // Both values are records and both spell "abc" in total. They would collide if the two texts
    // were hashed as one run of bytes, so the place where one ends has to count.
    EXPECT_NE(hash(ms("ab", "c")), hash(ms("a", "bc")));
    // The same two texts in swapped fields. A combination that ignores order, such as a plain XOR
    // of two field hashes, would make these equal.
    EXPECT_NE(hash(ms("a", "b")), hash(ms("b", "a")));
    // The moved boundary again, this time in a record with no union around it, so no side index
    // can help to tell the values apart.
    EXPECT_NE(hash(folder("ab", "c")), hash(folder("a", "bc")));
    // These two filters agree in language and scheme and encode to the same JSON; the path of side
    // indices, 0 against 1 then 0, is what differs.
    EXPECT_NE(hash(byLanguage("a", Text("b"))), hash(byScheme(Text("a"), "b")));
}

// ---- rendering ----------------------------------------------------------------------------

TEST(RecordsRender, Texts) {
    // The text for R(1, 2, 3, 4), spliced into the edit cases below. It carries no parentheses
    // because a record in a field position is shown bare, even when the edit around it is wrapped.
    const std::string range12 =
        "Range {_start = Position {_line = 1, _character = 2}, _end = Position {_line = 3, _character = 4}}";
    // Each pair is the produced text, then the expected one. The leading number is the context's
    // precedence: at 11 a constructor with contents is wrapped in parentheses, at 10 or -1 it is
    // not. Negative numbers follow the same idea: -7 as a constructor's argument becomes InL (-7),
    // but as a field it stays _version = -1. A bare name such as Null takes no parentheses, and a
    // Uri is shown as a quoted string without its constructor. Fields are separated by a comma and
    // a space, list elements by a comma alone.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {show(tok(7)), "ProgressToken (InL 7)"},
        {show(tok(-7)), "ProgressToken (InL (-7))"},
        {at(11, tok("a")), "(ProgressToken (InR \"a\"))"},
        {at(10, tok("a")), "ProgressToken (InR \"a\")"},
        {at(-1, tok(0)), "ProgressToken (InL 0)"},
        {show(MarkupContent{MarkupKind_Markdown, "# x"}), "MarkupContent {_kind = MarkupKind_Markdown, _value = \"# x\"}"},
        {at(11, MarkupContent{MarkupKind_PlainText, ""}),
         "(MarkupContent {_kind = MarkupKind_PlainText, _value = \"\"})"},
        {show(ms("a\"b\n")), "MarkedString (InL \"a\\\"b\\n\")"},
        {at(11, ms("c", "x")),
         "(MarkedString (InR (MarkedStringWithLanguage {_language = \"c\", _value = \"x\"})))"},
        {show(TextEdit{R(1, 2, 3, 4), "x"}), "TextEdit {_range = " + range12 + ", _newText = \"x\"}"},
        {at(11, TextEdit{R(1, 2, 3, 4), ""}), "(TextEdit {_range = " + range12 + ", _newText = \"\"})"},
        {show(AnnotatedTextEdit{R(1, 2, 3, 4), "x", ChangeAnnotationIdentifier{"id"}}),
         "AnnotatedTextEdit {_range = " + range12 +
             ", _newText = \"x\", _annotationId = ChangeAnnotationIdentifier \"id\"}"},
        {at(11, ChangeAnnotation{"L", std::nullopt, std::nullopt}),
         "(ChangeAnnotation {_label = \"L\", _needsConfirmation = Nothing, _description = Nothing})"},
        {show(ChangeAnnotation{"L", false, Text("d")}),
         "ChangeAnnotation {_label = \"L\", _needsConfirmation = Just False, _description = Just \"d\"}"},
        {at(11, VersionedTextDocumentIdentifier{Uri("file:///a"), -1}),
         "(VersionedTextDocumentIdentifier {_uri = \"file:///a\", _version = -1})"},
        {show(ovid("u", -1)), "OptionalVersionedTextDocumentIdentifier {_uri = \"u\", _version = InL (-1)}"},
        {show(ovid("u", 3)), "OptionalVersionedTextDocumentIdentifier {_uri = \"u\", _version = InL 3}"},
        {at(11, ovid("u", std::nullopt)),
         "(OptionalVersionedTextDocumentIdentifier {_uri = \"u\", _version = InR Null})"},
        {show(TextDocumentPositionParams{TextDocumentIdentifier{Uri("u")}, Position{3, 4}}),
         "TextDocumentPositionParams {_textDocument = TextDocumentIdentifier {_uri = \"u\"}, "
         "_position = Position {_line = 3, _character = 4}}"},
        {at(11, PartialResultParams{std::nullopt}), "(PartialResultParams {_partialResultToken = Nothing})"},
        {at(10, PartialResultParams{std::nullopt}), "PartialResultParams {_partialResultToken = Nothing}"},
        {show(PartialResultParams{tok(0)}), "PartialResultParams {_partialResultToken = Just (ProgressToken (InL 0))}"},
        {show(folder("file:///w", "say \"hi\"")), "WorkspaceFolder {_uri = \"file:///w\", _name = \"say \\\"hi\\\"\"}"},
        {show(byLanguage("c")),
         "TextDocumentFilter (InL (TextDocumentFilterLanguage {_language = \"c\", _scheme = Nothing, _pattern = Nothing}))"},
        {at(11, byScheme(Text("c"), "file")),
         "(TextDocumentFilter (InR (InL (TextDocumentFilterScheme {_language = Just \"c\", _scheme = \"file\", "
         "_pattern = Nothing}))))"},
        {show(NotebookDocumentFilterWithNotebook{InL(Text("jupyter")), std::vector<NotebookCellLanguage>{{"py"}, {"r"}}}),
         "NotebookDocumentFilterWithNotebook {_notebook = InL \"jupyter\", _cells = Just "
         "[NotebookCellLanguage {_language = \"py\"},NotebookCellLanguage {_language = \"r\"}]}"},
        {show(NotebookDocumentFilterWithNotebook{InL(Text("j")), std::nullopt}),
         "NotebookDocumentFilterWithNotebook {_notebook = InL \"j\", _cells = Nothing}"},
        {show(DocumentSelector{}), "DocumentSelector []"},
        {at(11, DocumentSelector{}), "(DocumentSelector [])"},
        {show(DocumentSelector{{doc(byPattern("*")), doc(byPattern("?"))}}),
         "DocumentSelector [DocumentFilter (InL (TextDocumentFilter (InR (InR (TextDocumentFilterPattern "
         "{_language = Nothing, _scheme = Nothing, _pattern = \"*\"}))))),DocumentFilter (InL (TextDocumentFilter "
         "(InR (InR (TextDocumentFilterPattern {_language = Nothing, _scheme = Nothing, _pattern = \"?\"})))))]"},
        {show(RelativePattern{InL(folder("u", "n")), Pattern{"*.c"}}),
         "RelativePattern {_baseUri = InL (WorkspaceFolder {_uri = \"u\", _name = \"n\"}), _pattern = Pattern \"*.c\"}"},
        {show(RelativePattern{InR(Uri("u")), Pattern{"*.c"}}),
         "RelativePattern {_baseUri = InR \"u\", _pattern = Pattern \"*.c\"}"},
        {show(FileOperationPattern{"**", FileOperationPatternKind_Folder, FileOperationPatternOptions{true}}),
         "FileOperationPattern {_glob = \"**\", _matches = Just FileOperationPatternKind_Folder, "
         "_options = Just (FileOperationPatternOptions {_ignoreCase = Just True})}"},
        {show(FileOperationPattern{"**", std::nullopt, std::nullopt}),
         "FileOperationPattern {_glob = \"**\", _matches = Nothing, _options = Nothing}"},
        {showList(std::vector<ProgressToken>{tok(1), tok("a")}), "[ProgressToken (InL 1),ProgressToken (InR \"a\")]"},
        {showList(std::vector<WorkspaceFolder>{}), "[]"},
    };
    // No label is needed: on a mismatch both texts are printed, and the constructor name in them
    // points to the case.
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

// The expected side passes JSON written in the test through prettyJSON, so indentation and line
// breaks are not fixed here. What is checked is that pretty works from a value's JSON form and not
// from the text that show gives.
TEST(RecordsRender, PrettyIsPrettyJSON) {
    EXPECT_EQ(pretty(DocumentSelector{}), json::prettyJSON(J("[]")));
    // A default-constructed value has no token, and the absent field is left out of the object
    // instead of being written as null.
    EXPECT_EQ(pretty(PartialResultParams{}), json::prettyJSON(J("{}")));
    EXPECT_EQ(pretty(folder("u", "n")), json::prettyJSON(J(R"({"uri":"u","name":"n"})")));
}

// ---- JSON ---------------------------------------------------------------------------------

TEST(RecordsJson, DecodeThenEncode) {
    // In this line R" opens a raw string literal and has nothing to do with the function R above,
    // since the prefix is read as part of the literal. The fragment is joined into the two edit
    // cases, with its keys in alphabetical order like the rest of the table.
    const std::string range = R"({"end":{"character":4,"line":3},"start":{"character":2,"line":1}})";
    // Where a case gives two texts, the second is the output expected after decoding, and it shows
    // unknown members being dropped: "extra", "other" and the "version" inside a plain text
    // document identifier. Both ends of the Int32 range are accepted as tokens. Empty is kept
    // apart from absent, so "cells":[] and "options":{} must survive. The uri "not a uri" passes
    // as well, because decoding takes it as text without checking its form.
    const std::vector<JsonCase> cases = {
        jc<ProgressToken>("0"),
        jc<ProgressToken>("-2147483648"),
        jc<ProgressToken>("2147483647"),
        jc<ProgressToken>(R"("")"),
        jc<ProgressToken>(R"("42")"),
        jc<MarkupContent>(R"({"kind":"plaintext","value":""})"),
        jc<MarkupContent>(R"({"extra":[1],"kind":"markdown","value":"v"})", R"({"kind":"markdown","value":"v"})"),
        jc<MarkedString>(R"("")"),
        jc<MarkedString>(R"({"language":"","value":""})"),
        jc<TextEdit>(R"({"newText":"x","range":)" + range + "}"),
        jc<AnnotatedTextEdit>(R"({"annotationId":"a","newText":"x","range":)" + range + "}"),
        jc<ChangeAnnotation>(R"({"label":"l"})"),
        jc<ChangeAnnotation>(R"({"description":"","label":"","needsConfirmation":false})"),
        jc<VersionedTextDocumentIdentifier>(R"({"uri":"file:///a","version":-1})"),
        jc<OptionalVersionedTextDocumentIdentifier>(R"({"uri":"","version":null})"),
        jc<OptionalVersionedTextDocumentIdentifier>(R"({"uri":"u","version":0})"),
        jc<TextDocumentPositionParams>(
            R"({"position":{"character":0,"line":7},"textDocument":{"uri":"u","version":1}})",
            R"({"position":{"character":0,"line":7},"textDocument":{"uri":"u"}})"),
        jc<PartialResultParams>("{}"),
        jc<PartialResultParams>(R"({"other":1})", "{}"),
        jc<PartialResultParams>(R"({"partialResultToken":0})"),
        jc<PartialResultParams>(R"({"partialResultToken":""})"),
        jc<WorkspaceFolder>(R"({"name":"","uri":"not a uri"})"),
        jc<TextDocumentFilter>(R"({"language":"c"})"),
        jc<TextDocumentFilter>(R"({"scheme":"file"})"),
        jc<TextDocumentFilter>(R"({"pattern":"*.c"})"),
        jc<TextDocumentFilter>(R"({"language":"c","pattern":"*.c","scheme":"file"})"),
        jc<NotebookDocumentFilterWithNotebook>(R"({"cells":[],"notebook":"jupyter"})"),
        jc<NotebookDocumentFilterWithNotebook>(R"({"cells":[{"language":"py"}],"notebook":{"notebookType":"j"}})"),
        jc<DocumentSelector>("[]"),
        jc<DocumentSelector>(R"([{"language":"c"},{"notebook":"x"},{"language":"py","notebook":{"scheme":"s"}}])"),
        jc<RelativePattern>(R"({"baseUri":{"name":"n","uri":"u"},"pattern":"*.c"})"),
        jc<RelativePattern>(R"({"baseUri":"file:///b","pattern":""})"),
        jc<FileOperationPattern>(R"({"glob":"**"})"),
        jc<FileOperationPattern>(R"({"glob":"**","matches":"folder","options":{"ignoreCase":true}})"),
        jc<FileOperationPattern>(R"({"glob":"**","options":{}})"),
    };
    expectJsonCases(cases);
}

// A round trip through JSON cannot show which side of a union was chosen, so this test compares
// decoded values with values built by the helpers, where the side is explicit.
TEST(RecordsJson, DecodedValues) {
    // A number and a string with the same digits are different tokens.
    EXPECT_EQ(decode<ProgressToken>("42").value(), tok(42));
    // The escaped quotes belong to the JSON, which makes the input a string; without them it would
    // be the number of the case above.
    EXPECT_EQ(decode<ProgressToken>("\"42\"").value(), tok("42"));
    EXPECT_NE(tok(42), tok("42"));
    // Encoding keeps the distinction as well: the number is written without quotes and the text
    // with them, so the JSON alone is enough to restore the right side.
    EXPECT_EQ(toJSON(tok(42)), J("42"));
    EXPECT_EQ(toJSON(tok("42")), J("\"42\""));

    // The nullable version: null is a value of its own, written back as null.
    auto nullVersion = decode<OptionalVersionedTextDocumentIdentifier>(R"({"uri":"u","version":null})");
    // ASSERT leaves the test here if decoding failed, so value() below is read only from a
    // successful result.
    ASSERT_TRUE(nullVersion.ok());
    EXPECT_EQ(nullVersion.value(), ovid("u", std::nullopt));
    // This compares encoded text, so the member must really be there with null in it. Dropping it
    // would give an object that fails to decode, since "version" is a required key.
    EXPECT_EQ(encode(ovid("u", std::nullopt)), R"({"uri":"u","version":null})");
    // Versions are signed: -5 is a plain number on the left side and has no special meaning as a
    // missing version.
    EXPECT_EQ(decode<OptionalVersionedTextDocumentIdentifier>(R"({"uri":"u","version":-5})").value(), ovid("u", -5));

    // The partial result token keeps its alternative.
    EXPECT_EQ(decode<PartialResultParams>(R"({"partialResultToken":0})").value(), PartialResultParams{tok(0)});
    // An empty string is a present token. It must not collapse into the absent token, which
    // encodes as {}.
    EXPECT_EQ(decode<PartialResultParams>(R"({"partialResultToken":""})").value(), PartialResultParams{tok("")});

    // A folder base and a URI base.
    EXPECT_EQ(decode<RelativePattern>(R"({"baseUri":{"uri":"u","name":"n"},"pattern":"p"})").value(),
              (RelativePattern{InL(folder("u", "n")), Pattern{"p"}}));
    // The kind of JSON value decides the side: a folder accepts nothing but an object, so a string
    // base can only be the Uri on the right. The extra parentheses around the expected value are
    // needed because the preprocessor splits macro arguments at commas inside braces.
    EXPECT_EQ(decode<RelativePattern>(R"({"baseUri":"u","pattern":"p"})").value(),
              (RelativePattern{InR(Uri("u")), Pattern{"p"}}));
}

// A filter by language and one by scheme can hold the same members: same JSON, still
// different values.
TEST(RecordsJson, LanguageAndSchemeFiltersShareJson) {
    // Here the language is the required field and the scheme an optional one that happens to be
    // present. The next value has the roles reversed, so both records carry "a" and "b" under the
    // same names.
    const TextDocumentFilter language = byLanguage("a", Text("b"));
    const TextDocumentFilter scheme = byScheme(Text("a"), "b");
    EXPECT_EQ(toJSON(language), J(R"({"language":"a","scheme":"b"})"));
    // Equal JSON for unequal values means that encoding loses the side. Decoding that JSON can
    // give back at most one of the two, so a round trip does not preserve every filter.
    EXPECT_EQ(toJSON(scheme), toJSON(language));
    // Equality takes the side into account and not just the members; comparing filters by their
    // JSON would give the opposite answer.
    EXPECT_NE(language, scheme);
    // Ordering has to agree with equality, so the pair may not compare as equivalent. The left
    // side comes first whatever the fields contain.
    EXPECT_LT(language, scheme);
}

// The path names the place where decoding stopped. A value of the wrong kind is reported at the
// member itself, as in $.uri, but a missing key is reported at the object that lacks it: a start
// without "character" gives $.range.start, not $.range.start.character. Messages name the type
// that was being read, so a bad uri speaks of Text and a bad list of [].
TEST(RecordsJson, Failures) {
    // A complete, valid range, so that in the case that uses it the missing "annotationId" is the
    // only thing wrong and no earlier failure can take its place.
    const std::string range = R"({"start":{"line":1,"character":2},"end":{"line":3,"character":4}})";
    // Several inputs hold more than one mistake on purpose, to fix which is reported.
    // "needsConfirmation":"yes" wins over "description":3, an empty textDocument wins over
    // "position":5, and a numeric "kind" wins over the missing "value". Changing the order in
    // which fields are read changes these results. Enum names are matched exactly: "Markdown" and
    // "File" fail although "markdown" is accepted.
    const std::vector<FailCase> cases = {
        fc<WorkspaceFolder>("[]", "parsing WorkspaceFolder failed, expected Object, but encountered Array"),
        fc<WorkspaceFolder>("null", "parsing WorkspaceFolder failed, expected Object, but encountered Null"),
        fc<WorkspaceFolder>(R"({"name":"n"})", "key \"uri\" not found"),
        // The first failing field ends decoding: "uri" is read before "name".
        fc<WorkspaceFolder>(R"({"uri":1})", "parsing Text failed, expected String, but encountered Number", "$.uri"),
        fc<WorkspaceFolder>(R"({"uri":"u"})", "key \"name\" not found"),
        fc<std::vector<WorkspaceFolder>>(R"([{"uri":"u","name":"n"},5])",
                                         "parsing WorkspaceFolder failed, expected Object, but encountered Number",
                                         "$[1]"),
        fc<MarkupContent>("\"x\"", "parsing MarkupContent failed, expected Object, but encountered String"),
        fc<MarkupContent>(R"({"kind":"Markdown","value":"v"})", "unrecognized enum value \"Markdown\"", "$.kind"),
        fc<MarkupContent>(R"({"kind":"PlainText","value":"v"})", "unrecognized enum value \"PlainText\"", "$.kind"),
        fc<MarkupContent>(R"({"kind":1})", "parsing Text failed, expected String, but encountered Number", "$.kind"),
        fc<MarkupContent>(R"({"kind":"markdown"})", "key \"value\" not found"),
        fc<AnnotatedTextEdit>(R"({"range":)" + range + R"(,"newText":"x"})", "key \"annotationId\" not found"),
        fc<TextEdit>(R"({"range":{"start":{"line":1},"end":{"line":3,"character":4}},"newText":"x"})",
                     "key \"character\" not found", "$.range.start"),
        fc<ChangeAnnotation>(R"({"label":"l","needsConfirmation":"yes","description":3})",
                             "parsing Bool failed, expected Boolean, but encountered String", "$.needsConfirmation"),
        fc<OptionalVersionedTextDocumentIdentifier>(R"({"uri":"u"})", "key \"version\" not found"),
        fc<VersionedTextDocumentIdentifier>(R"({"uri":"u","version":null})",
                                            "parsing Int32 failed, expected Number, but encountered Null", "$.version"),
        fc<TextDocumentPositionParams>(R"({"textDocument":[],"position":{"line":0,"character":0}})",
                                       "parsing TextDocumentIdentifier failed, expected Object, but encountered Array",
                                       "$.textDocument"),
        fc<TextDocumentPositionParams>(R"({"textDocument":{},"position":5})", "key \"uri\" not found",
                                       "$.textDocument"),
        fc<PartialResultParams>("true", "parsing PartialResultParams failed, expected Object, but encountered Boolean"),
        // The optional "language" is read before the required "scheme".
        fc<TextDocumentFilterScheme>(R"({"language":1})",
                                     "parsing Text failed, expected String, but encountered Number", "$.language"),
        fc<TextDocumentFilterLanguage>(R"({"scheme":"file"})", "key \"language\" not found"),
        fc<DocumentSelector>("{}", "parsing [] failed, expected Array, but encountered Object"),
        fc<NotebookDocumentFilterWithNotebook>(R"({"notebook":"j","cells":{}})",
                                               "parsing [] failed, expected Array, but encountered Object", "$.cells"),
        fc<FileOperationPattern>(R"({"glob":"g","matches":"File"})", "unrecognized enum value \"File\"", "$.matches"),
        fc<RelativePattern>(R"({"baseUri":"u"})", "key \"pattern\" not found"),
        // Map keys in the path: a name that is an identifier follows a dot, any other is quoted.
        fc<WorkspaceEdit>(R"({"changes":{"a1":5}})", "parsing [] failed, expected Array, but encountered Number",
                          "$.changes.a1"),
        fc<WorkspaceEdit>(R"({"changes":{"1a":5}})", "parsing [] failed, expected Array, but encountered Number",
                          "$.changes[\"1a\"]"),
        fc<WorkspaceEdit>(R"({"changes":{"9":5}})", "parsing [] failed, expected Array, but encountered Number",
                          "$.changes[\"9\"]"),
    };
    expectFailures(cases);
}

// Neither alternative of a union accepts the value: it fails, under the member's path.
TEST(RecordsJson, UnionFailuresStayUnderTheirMember) {
    // One input is a digit in quotes and the other a fraction, so both look like versions, yet
    // neither is an Int32 or null. No conversion from string and no rounding may rescue them.
    for (const char* input : {R"({"uri":"u","version":"1"})", R"({"uri":"u","version":1.5})"}) {
        auto r = decode<OptionalVersionedTextDocumentIdentifier>(input);
        // Stops the test before failure() is read from a result that succeeded; the second input
        // is then not tried.
        ASSERT_FALSE(r.ok()) << input;
        // Calling rfind with position 0 can match only at the very start, so the check means that
        // the path begins with "$.version". Whatever the union adds after that prefix is left
        // open.
        EXPECT_EQ(r.failure().path.rfind("$.version", 0), 0u) << r.failure().describe();
    }
    // The first four are of a kind that neither side takes. The last two are numbers that do not
    // fit: 1.5 has a fraction, and 2147483648 is one above the largest Int32, which the round trip
    // table accepts. An oversized number must fail, not wrap around or turn into text.
    for (const char* input : {"null", "true", "{}", "[]", "1.5", "2147483648"}) EXPECT_FALSE(decode<ProgressToken>(input).ok()) << input;
    // A number is neither a folder object nor a uri string, so both sides of the base refuse it
    // and the whole pattern fails with them.
    EXPECT_FALSE(decode<RelativePattern>(R"({"baseUri":5,"pattern":"p"})").ok());
}

// ---- order --------------------------------------------------------------------------------

TEST(RecordsOrder, StrictlyBefore) {
    // The extremes show that a side or an earlier field outweighs any number: hi still sorts
    // before the empty text and before null, an absent token sorts before lo, and lo under uri "b"
    // sorts after null under uri "a".
    const Int32 lo = std::numeric_limits<Int32>::min(), hi = std::numeric_limits<Int32>::max();
    const UInt top = UInt{1} << 63;
    const std::vector<OrderCase> cases = {
        before("token signed", tok(-5), tok(3)),
        before("token number before text", tok(hi), tok("")),
        before("token 42 before \"42\"", tok(42), tok("42")),
        before("token prefix", tok("ab"), tok("abc")),
        before("token byte", tok("abc"), tok("abd")),
        before("token high byte", tok("z"), tok("\x80")),
        before("markup kind first", MarkupContent{MarkupKind_PlainText, "z"}, MarkupContent{MarkupKind_Markdown, ""}),
        before("markup text", MarkupContent{MarkupKind_Markdown, "a"}, MarkupContent{MarkupKind_Markdown, "ab"}),
        before("markup text 2", MarkupContent{MarkupKind_Markdown, "ab"}, MarkupContent{MarkupKind_Markdown, "b"}),
        before("marked text before record", ms(std::string(100, 'z')), ms("", "")),
        before("marked record second field", ms("c", "a"), ms("c", "b")),
        before("marked record first field", ms("a", "z"), ms("b", "a")),
        before("edit start character first", TextEdit{R(0, 5, 9, 0), ""}, TextEdit{R(0, 6, 0, 6), ""}),
        before("edit text empty", TextEdit{R(1, 1, 1, 1), ""}, TextEdit{R(1, 1, 1, 1), "a"}),
        before("edit text prefix", TextEdit{R(1, 1, 1, 1), "a"}, TextEdit{R(1, 1, 1, 1), "ab"}),
        before("edit text byte", TextEdit{R(1, 1, 1, 1), "ab"}, TextEdit{R(1, 1, 1, 1), "b"}),
        before("edit unsigned line", TextEdit{R(1, 0, 0, 0), ""}, TextEdit{R(top, 0, 0, 0), ""}),
        before("annotated identifier", AnnotatedTextEdit{R(0, 0, 0, 0), "x", {"a"}},
               AnnotatedTextEdit{R(0, 0, 0, 0), "x", {"b"}}),
        before("annotation flag absent", ChangeAnnotation{"l", std::nullopt, std::nullopt},
               ChangeAnnotation{"l", false, std::nullopt}),
        before("annotation flag false", ChangeAnnotation{"l", false, Text("z")}, ChangeAnnotation{"l", true, std::nullopt}),
        before("annotation description", ChangeAnnotation{"l", true, std::nullopt}, ChangeAnnotation{"l", true, Text("")}),
        before("annotation label high byte", ChangeAnnotation{"zz", true, Text("z")},
               ChangeAnnotation{"\xc3\xa9", std::nullopt, std::nullopt}),
        before("versioned signed", VersionedTextDocumentIdentifier{Uri("u"), -1},
               VersionedTextDocumentIdentifier{Uri("u"), 0}),
        before("versioned uri first", VersionedTextDocumentIdentifier{Uri("a"), 9},
               VersionedTextDocumentIdentifier{Uri("b"), -9}),
        before("optional version uri first", ovid("a", std::nullopt), ovid("b", lo)),
        before("optional version min", ovid("u", lo), ovid("u", -1)),
        before("optional version -1", ovid("u", -1), ovid("u", 0)),
        before("optional version number before null", ovid("u", hi), ovid("u", std::nullopt)),
        before("position params uri", TextDocumentPositionParams{{Uri("a")}, {9, 9}},
               TextDocumentPositionParams{{Uri("b")}, {0, 0}}),
        before("position params line", TextDocumentPositionParams{{Uri("a")}, {1, 9}},
               TextDocumentPositionParams{{Uri("a")}, {2, 0}}),
        before("partial absent", PartialResultParams{std::nullopt}, PartialResultParams{tok(lo)}),
        before("partial number before text", PartialResultParams{tok(hi)}, PartialResultParams{tok("")}),
        before("partial signed", PartialResultParams{tok(-1)}, PartialResultParams{tok(0)}),
        before("folder uri first", folder("a", "z"), folder("b", "a")),
        before("folder name", folder("a", "a"), folder("a", "b")),
        before("filter language before scheme", byLanguage("a", Text("b")), byScheme(Text("a"), "b")),
        before("filter scheme before pattern", byScheme(std::nullopt, "z"), byPattern("a")),
        before("filter optional absent", byLanguage("a"), byLanguage("a", Text(""))),
        before("selector empty", DocumentSelector{}, DocumentSelector{{doc(byPattern(""))}}),
        before("selector prefix", DocumentSelector{{doc(byLanguage("z"))}},
               DocumentSelector{{doc(byLanguage("z")), doc(byLanguage("a"))}}),
        before("selector element", DocumentSelector{{doc(byLanguage("a")), doc(byLanguage("z"))}},
               DocumentSelector{{doc(byLanguage("b"))}}),
        before("notebook text before filter",
               NotebookDocumentFilterWithNotebook{InL(Text("z")), std::vector<NotebookCellLanguage>{{"z"}}},
               NotebookDocumentFilterWithNotebook{InR(NotebookDocumentFilter{InL(NotebookDocumentFilterNotebookType{"a"})}),
                                                  std::nullopt}),
        before("notebook cells absent", NotebookDocumentFilterWithNotebook{InL(Text("a")), std::nullopt},
               NotebookDocumentFilterWithNotebook{InL(Text("a")), std::vector<NotebookCellLanguage>{}}),
        before("relative folder before uri", RelativePattern{InL(folder("z", "z")), Pattern{"z"}},
               RelativePattern{InR(Uri("a")), Pattern{"a"}}),
        before("relative pattern decides", RelativePattern{InR(Uri("a")), Pattern{"a"}},
               RelativePattern{InR(Uri("a")), Pattern{"b"}}),
        before("file op matches absent", FileOperationPattern{"g", std::nullopt, FileOperationPatternOptions{true}},
               FileOperationPattern{"g", FileOperationPatternKind_File, std::nullopt}),
        before("file op file before folder", FileOperationPattern{"g", FileOperationPatternKind_File, std::nullopt},
               FileOperationPattern{"g", FileOperationPatternKind_Folder, std::nullopt}),
        before("file op options", FileOperationPattern{"g", std::nullopt, FileOperationPatternOptions{std::nullopt}},
               FileOperationPattern{"g", std::nullopt, FileOperationPatternOptions{false}}),
    };
    for (const auto& c : cases) {
        // The checks below carry no message of their own; the trace adds the label to each failure
        // within this iteration.
        SCOPED_TRACE(c.label);
        // The comparison is checked in both directions, because an ordering that answers "less"
        // either way round would pass the first check alone and still break sorting.
        EXPECT_TRUE(c.ab == std::strong_ordering::less);
        EXPECT_TRUE(c.ba == std::strong_ordering::greater);
        // Equality and the relational operators can be defined apart from the three-way
        // comparison, so each result is checked separately. A field forgotten in one of them shows
        // up as a disagreement here.
        EXPECT_FALSE(c.equal);
        EXPECT_TRUE(c.less);
        EXPECT_FALSE(c.greater);
        EXPECT_TRUE(c.lessEqual);
        EXPECT_FALSE(c.greaterEqual);
    }
}

// max of two equal values is the second argument, min the first; otherwise the larger and
// the smaller.
TEST(RecordsOrder, MaxMin) {
    // t1 and t2 are equal but separate objects, so comparing values could not tell which one came
    // back; the checks compare addresses. That also requires max and min to return references to
    // their arguments, hence the named variables in place of temporaries.
    const ProgressToken t1 = tok("a"), t2 = tok("a"), t3 = tok("b");
    // std::max returns its first argument when the two are equivalent, so it would give t1 here.
    // The namespace is written out so that the intended function is the one tested.
    EXPECT_EQ(&corvane::max(t1, t2), &t2);
    EXPECT_EQ(&corvane::min(t1, t2), &t1);
    // With unequal values the position no longer matters. The larger one is passed first, so max
    // must return its first argument and min its second, the reverse of the results for the equal
    // pair.
    EXPECT_EQ(&corvane::max(t3, t1), &t3);
    EXPECT_EQ(&corvane::min(t3, t1), &t1);
    // The same tie rule for a record with several fields; the selectors below repeat it for a type
    // that wraps a list, with both lists empty.
    const TextEdit e1{R(0, 0, 0, 0), "x"}, e2{R(0, 0, 0, 0), "x"};
    EXPECT_EQ(&corvane::max(e1, e2), &e2);
    EXPECT_EQ(&corvane::min(e1, e2), &e1);
    const DocumentSelector d1{}, d2{};
    EXPECT_EQ(&corvane::max(d1, d2), &d2);
    EXPECT_EQ(&corvane::min(d1, d2), &d1);
}

// ---- generic view -------------------------------------------------------------------------

TEST(RecordsGeneric, FromTo) {
    // These checks run at compile time, so a changed representation stops the build of this test.
    // A type that wraps a single value is represented by that value's own type, here the union
    // itself.
    static_assert(std::is_same_v<core::Rep<ProgressToken>, Or<Int32, Text>>);
    static_assert(std::is_same_v<core::Rep<TextEdit>, std::pair<Range, Text>>);
    // A record with one field is represented by the field alone, with no pair around it, so the
    // optional appears directly.
    static_assert(std::is_same_v<core::Rep<PartialResultParams>, std::optional<ProgressToken>>);
    // Three fields nest to the right: the first, then a pair of the other two. The third field is
    // therefore reached as .second.second, and the order of the fields in the record fixes the
    // shape.
    static_assert(std::is_same_v<core::Rep<FileOperationPattern>,
                                 std::pair<Text, std::pair<std::optional<FileOperationPatternKind>,
                                                           std::optional<FileOperationPatternOptions>>>>);
    static_assert(std::is_same_v<core::Rep<DocumentSelector>, std::vector<DocumentFilter>>);

    const TextEdit e{R(1, 2, 3, 4), "x"};
    // The parts of the pair are found by position and not by name, so this and the next check tie
    // first to the range and second to the new text. The round trip alone would still pass if from
    // and to swapped fields in the same way.
    EXPECT_EQ(from(e).first, e._range);
    EXPECT_EQ(from(e).second, "x");
    EXPECT_EQ(to<TextEdit>(from(e)), e);

    const FileOperationPattern p{"**", FileOperationPatternKind_Folder, FileOperationPatternOptions{true}};
    // The second of three fields lies at .second.first. It is an optional compared with a bare
    // enum value, which is true only if the optional is present and holds that value.
    EXPECT_EQ(from(p).second.first, FileOperationPatternKind_Folder);
    EXPECT_EQ(to<FileOperationPattern>(from(p)), p);

    // A negative number must come back on the left side with its sign; the side travels inside the
    // representation, so to has nothing to guess.
    EXPECT_EQ(to<ProgressToken>(from(tok(-3))), tok(-3));
    // from yields the optional itself. The expected side deduces std::optional<ProgressToken> from
    // its argument, which matches the representation asserted above.
    EXPECT_EQ(from(PartialResultParams{tok("t")}), std::optional(tok("t")));
    // An absent token converts straight to the representation, and the result equals the
    // default-constructed value, so both ways of saying "no token" agree.
    EXPECT_EQ(to<PartialResultParams>(std::nullopt), PartialResultParams{});
    const DocumentSelector d{{doc(byLanguage("c"))}};
    // For the selector the representation is the plain vector, so the union nesting inside its
    // filter must come through unchanged for the two to be equal.
    EXPECT_EQ(to<DocumentSelector>(from(d)), d);
}

}  // namespace
