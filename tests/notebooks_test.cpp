// Notebooks: ExecutionSummary, NotebookCell, NotebookCellArrayChange,
// NotebookDocumentCellChangeStructure, NotebookDocumentClientCapabilities, the open and close
// notifications, VersionedNotebookDocumentIdentifier, the sync options and registration
// options with their notebook selectors, DidChangeNotebookDocumentParams and
// NotebookDocumentCellChanges.
#include <gtest/gtest.h>

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "Language/LSP/Protocol/Types.hpp"
#include "test_support.hpp"

using namespace corvane;
using namespace corvane_test;

namespace {

using Selector = Or<NotebookDocumentFilterWithNotebook, NotebookDocumentFilterWithCells>;

// These factories keep the cases short and spell out the field order of the brace-initialised
// records. An optional argument left out stays std::nullopt, which is a different value from a
// present one: es(1) and es(1, false) hash, order and render differently.
ExecutionSummary es(UInt order, std::optional<Bool> success = std::nullopt) { return {order, success}; }
// The arguments follow the record's field order: kind, document, metadata, summary. Leaving
// metadata out and passing an empty JsonObject are two distinct cells, so pass JsonObject() when a
// present but empty object is meant.
NotebookCell cell(NotebookCellKind k, std::string uri, std::optional<JsonObject> metadata = std::nullopt,
                  std::optional<ExecutionSummary> summary = std::nullopt) {
    return {k, Uri(std::move(uri)), std::move(metadata), summary};
}
// Three states of cells matter to the tests: absent, present and empty, and present with elements.
// The default gives the first; the second needs an explicit empty vector.
NotebookCellArrayChange arrayChange(UInt start, UInt deleteCount,
                                    std::optional<std::vector<NotebookCell>> cells = std::nullopt) {
    return {start, deleteCount, std::move(cells)};
}
// The opened list comes before the closed one, so a case that only closes documents has to pass
// std::nullopt for opened. Each list can be absent or empty, and the two are not equal.
NotebookDocumentCellChangeStructure structure(NotebookCellArrayChange a,
                                              std::optional<std::vector<TextDocumentItem>> opened = std::nullopt,
                                              std::optional<std::vector<TextDocumentIdentifier>> closed = std::nullopt) {
    return {std::move(a), std::move(opened), std::move(closed)};
}
// The version is signed, and negative versions are used by the hash cases. The language may be a
// named kind or a custom one built from text.
TextDocumentItem item(std::string uri, LanguageKind language, Int32 version, std::string text) {
    return {Uri(std::move(uri)), std::move(language), version, std::move(text)};
}
TextDocumentIdentifier tdi(std::string uri) { return {Uri(std::move(uri))}; }
// The outer record has one member, the synchronization record, so both flags land one level down:
// first is dynamicRegistration and second is executionSummarySupport.
NotebookDocumentClientCapabilities caps(std::optional<Bool> first, std::optional<Bool> second) {
    return {NotebookDocumentSyncClientCapabilities{first, second}};
}
// Version comes before the URI here as in the record itself, and the hashing, ordering, rendering
// and first-failure cases all depend on that order.
VersionedNotebookDocumentIdentifier vnid(Int32 version, std::string uri) { return {version, Uri(std::move(uri))}; }
// The text has to be a JSON object at its root, since the parsed value is taken as an object
// straight away.
JsonObject obj(std::string_view text) { return J(text).asObject(); }

// Mixes the words into s in order.
std::uint64_t mixes(std::uint64_t s, std::initializer_list<std::uint64_t> words) {
    // Each word is folded into the result of the one before, so the order of the list matters: {1,
    // 2, M} means mix(mix(mix(s, 1), 2), M). An empty list returns s unchanged.
    for (std::uint64_t w : words) s = mix(s, w);
    return s;
}
// Widening through a signed 64-bit value keeps the sign bits: -1 becomes 0xffffffffffffffff, which
// other rows write as ~0ULL, and -2147483648 becomes 0xffffffff80000000. Going through an unsigned
// 32-bit type would give 0x00000000ffffffff for -1 and miss the expected hash.
std::uint64_t word(Int32 i) { return static_cast<std::uint64_t>(std::int64_t{i}); }

// ---- hashing ------------------------------------------------------------------------------

// The published vectors, and the mixing steps they rest on.
TEST(NotebooksHash, Vectors) {
    // Each row is a label, the computed hash and the expected one. Equal constants show equal word
    // sequences: es(0) and the capabilities with both flags absent each mix two zeros, so both
    // give 0xc70b7d317e33bf45, while array 0 0 and the all-absent cell changes each mix three
    // zeros and give 0x25e8787123a65bae. With salt 0 a leading zero leaves the state at 0, so
    // array 0 1 matches summary 1 with an absent flag. The cell rows reuse such constants as the
    // salt for the document text.
    expectHashes({
        {"summary 0, absent, salt 0", hashWithSalt(0, es(0)), 0},
        {"summary 0, absent", hash(es(0)), 0xc70b7d317e33bf45ULL},
        {"summary 1, absent, salt 0", hashWithSalt(0, es(1)), 0x3f8115acdbef5464ULL},
        {"summary 1, absent", hash(es(1)), 0x6d979832135505d9ULL},
        {"summary 1, false, salt 0", hashWithSalt(0, es(1, false)), 0x2b6074237541d2c8ULL},
        {"summary 1, false", hash(es(1, false)), 0xedddb96a499fbe89ULL},
        {"summary 1, true, salt 0", hashWithSalt(0, es(1, true)), 0xf8c9bf76d61b0bfcULL},
        {"summary 1, true", hash(es(1, true)), 0x8ccd74dd163beb03ULL},

        {"array 0 0, salt 0", hashWithSalt(0, arrayChange(0, 0)), 0},
        {"array 0 0", hash(arrayChange(0, 0)), 0x25e8787123a65baeULL},
        {"array 1 0, salt 0", hashWithSalt(0, arrayChange(1, 0)), 0x9bc9131d325ae858ULL},
        {"array 1 0", hash(arrayChange(1, 0)), 0xd6907903c72e5106ULL},
        {"array 0 1, salt 0", hashWithSalt(0, arrayChange(0, 1)), 0x3f8115acdbef5464ULL},
        {"array 0 1", hash(arrayChange(0, 1)), 0xfa91f7b873ebff8dULL},
        {"array 1 2, salt 0", hashWithSalt(0, arrayChange(1, 2)), 0x11d31f2567cac22cULL},
        {"array 1 2", hash(arrayChange(1, 2)), 0x88630f30a0a55b1bULL},

        {"capabilities absent, absent, salt 0", hashWithSalt(0, caps(std::nullopt, std::nullopt)), 0},
        {"capabilities absent, absent", hash(caps(std::nullopt, std::nullopt)), 0xc70b7d317e33bf45ULL},
        {"capabilities true, absent", hash(caps(true, std::nullopt)), 0xe74e4f6686b4c00dULL},
        {"capabilities absent, false", hash(caps(std::nullopt, false)), 0x4df8f5941fe1a5e6ULL},
        {"capabilities false, absent", hash(caps(false, std::nullopt)), 0xb8ee8f3f7bfaa262ULL},

        // A cell's kind enters by position (0 or 1) then 0: the salts its document text gets.
        {"cell markup, salt 0", hashWithSalt(0, cell(NotebookCellKind_Markup, "u")), mixes(th(0, "u"), {0, 0})},
        {"cell code, salt 0", hashWithSalt(0, cell(NotebookCellKind_Code, "u")),
         mixes(th(0x3f8115acdbef5464ULL, "u"), {0, 0})},
        {"cell markup, empty uri", hash(cell(NotebookCellKind_Markup, "")), mixes(th(0xc70b7d317e33bf45ULL, ""), {0, 0})},
        {"cell code", hash(cell(NotebookCellKind_Code, "u")), mixes(th(0x6d979832135505d9ULL, "u"), {0, 0})},

        {"cell changes all absent", hash(NotebookDocumentCellChanges{}), 0x25e8787123a65baeULL},
    });
}

// Expected values are rebuilt here step by step from the salt S, so a failing row points at a
// field that was skipped, added or mixed out of order. An absent optional contributes 0; a present
// one contributes M and then its value.
TEST(NotebooksHash, Composition) {
    // This cell is used alone, twice in one list and inside an opened notebook. codeSteps below
    // spells out its words by hand, so any change to the cell has to be made there too. Its
    // summary carries a present false, which mixes M and 0, where an absent flag would mix a
    // single 0.
    const NotebookCell code = cell(NotebookCellKind_Code, "c", std::nullopt, es(3, false));
    // kind position 1 then 0, the document, metadata absent, summary present: 3, success present false.
    auto codeSteps = [](std::uint64_t s) { return mixes(th(mixes(s, {1, 0}), "c"), {0, M, 3, M, 0}); };
    // uri, language (position then 0), version, text.
    auto itemSteps = [](std::uint64_t s, std::uint64_t position, Int32 version, std::string_view uri,
                        std::string_view text) { return th(mixes(th(s, uri), {position, 0, word(version)}), text); };
    // Present but empty metadata still goes through the JSON hash: M is mixed first, the running
    // state becomes the salt for hashing the empty object, and the absent summary adds the final
    // 0. Absent metadata would add just one 0 in place of all that.
    const JsonObject none;
    // Read the expected expressions from the inside out. A list threads the state through its
    // elements and is closed by fin with its element count, so an empty list still changes the
    // hash. In the present structure row the words after "n" are 0 for metadata, M for cells, M
    // for structure, 1 and 2 for start and deleteCount, then 0 for the array's cells, didOpen,
    // didClose, data and textContent. In the partial change row they are version 2, 0 for the left
    // alternative, the range 1 2 3 4, and M 0 for a present rangeLength of 0.
    expectHashes({
        {"cell with summary", hashWithSalt(S, code), codeSteps(S)},
        {"cell with empty metadata", hashWithSalt(S, cell(NotebookCellKind_Markup, "m", none)),
         mix(json::hashWithSalt(mix(th(mixes(S, {0, 0}), "m"), M), Value(none)), 0)},

        {"array with empty cells", hashWithSalt(S, arrayChange(1, 2, std::vector<NotebookCell>{})),
         fin(mixes(S, {1, 2, M}), 0)},
        {"array with one cell", hashWithSalt(S, arrayChange(0, 0, std::vector{code})), fin(codeSteps(mixes(S, {0, 0, M})), 1)},
        {"array with the cell twice", hashWithSalt(S, arrayChange(0, 0, std::vector{code, code})),
         fin(codeSteps(codeSteps(mixes(S, {0, 0, M}))), 2)},

        {"structure all absent", hashWithSalt(S, structure(arrayChange(4, 5))), mixes(S, {4, 5, 0, 0, 0})},
        {"structure, empty didOpen", hashWithSalt(S, structure(arrayChange(0, 0), std::vector<TextDocumentItem>{})),
         mix(fin(mixes(S, {0, 0, 0, M}), 0), 0)},
        // Named language: position then 0 (ABAP is position 0, YAML 57); the custom member
        // mixes 58 then its text, even when that text is a named member's wire value.
        {"structure, didOpen of three",
         hashWithSalt(S, structure(arrayChange(0, 0),
                                   std::vector{item("a", LanguageKind_ABAP, -1, "x"), item("b", LanguageKind_YAML, 7, ""),
                                               item("c", LanguageKind_Custom("python"), 0, "t")})),
         mix(fin(th(mix(th(mix(th(itemSteps(itemSteps(mixes(S, {0, 0, 0, M}), 0, -1, "a", "x"), 57, 7, "b", ""), "c"), 58),
                           "python"),
                        0),
                    "t"),
                 3),
             0)},
        {"structure, same identifier closed twice",
         hashWithSalt(S, structure(arrayChange(0, 0), std::nullopt, std::vector{tdi("u"), tdi("u")})),
         fin(th(th(mixes(S, {0, 0, 0, 0, M}), "u"), "u"), 2)},

        {"versioned notebook identifier -1", hashWithSalt(S, vnid(-1, "u")), th(mix(S, ~0ULL), "u")},
        {"versioned notebook identifier min", hashWithSalt(S, vnid(-2147483647 - 1, "")), th(mix(S, 0xffffffff80000000ULL), "")},
        {"versioned notebook identifier max", hashWithSalt(S, vnid(2147483647, "u")), th(mix(S, 0x7fffffffULL), "u")},

        {"did close, empty list", hashWithSalt(S, DidCloseNotebookDocumentParams{NotebookDocumentIdentifier{Uri("n")}, {}}),
         fin(th(S, "n"), 0)},
        {"did open",
         hashWithSalt(S, DidOpenNotebookDocumentParams{
                             NotebookDocument{Uri("n"), "jupyter-notebook", -1, std::nullopt, std::vector{code}},
                             std::vector{item("c", LanguageKind_Python, 2, "x")}}),
         fin(itemSteps(fin(codeSteps(mixes(th(th(S, "n"), "jupyter-notebook"), {~0ULL, 0})), 1), 39, 2, "c", "x"), 1)},

        // The worked example: identifier, then the inner list closed before the outer one.
        {"text content of one whole-document change",
         hashWithSalt(S, NotebookDocumentCellChanges{
                             std::nullopt, std::nullopt,
                             std::vector{NotebookDocumentCellContentChanges{
                                 VersionedTextDocumentIdentifier{Uri("u"), -1},
                                 {TextDocumentContentChangeEvent{InR(TextDocumentContentChangeWholeDocument{"t"})}}}}}),
         fin(fin(th(mixes(th(mixes(S, {0, 0, M}), "u"), {~0ULL, 1}), "t"), 1), 1)},
        {"text content, empty inner list and a partial change",
         hashWithSalt(S, NotebookDocumentCellChanges{
                             std::nullopt, std::vector<NotebookCell>{},
                             std::vector{NotebookDocumentCellContentChanges{VersionedTextDocumentIdentifier{Uri("u"), 1}, {}},
                                         NotebookDocumentCellContentChanges{
                                             VersionedTextDocumentIdentifier{Uri("v"), 2},
                                             {TextDocumentContentChangeEvent{InL(TextDocumentContentChangePartial{
                                                 Range{Position{1, 2}, Position{3, 4}}, UInt{0}, "p"})}}}}}),
         fin(fin(th(mixes(th(fin(mix(th(mix(fin(mixes(S, {0, M}), 0), M), "u"), 1), 0), "v"), {2, 0, 1, 2, 3, 4, M, 0}), "p"),
                 1),
             2)},
        {"text content empty, others absent",
         hashWithSalt(S, NotebookDocumentCellChanges{std::nullopt, std::nullopt,
                                                     std::vector<NotebookDocumentCellContentChanges>{}}),
         fin(mixes(S, {0, 0, M}), 0)},

        {"did change, event empty", hashWithSalt(S, DidChangeNotebookDocumentParams{vnid(-1, "n"), {}}),
         mixes(th(mix(S, ~0ULL), "n"), {0, 0})},
        {"did change, empty metadata and empty cell changes",
         hashWithSalt(S, DidChangeNotebookDocumentParams{
                             vnid(3, "n"), NotebookDocumentChangeEvent{JsonObject(), NotebookDocumentCellChanges{}}}),
         mixes(json::hashWithSalt(mix(th(mix(S, 3), "n"), M), Value(JsonObject())), {M, 0, 0, 0})},
        {"did change, present structure",
         hashWithSalt(S, DidChangeNotebookDocumentParams{
                             vnid(0, "n"), NotebookDocumentChangeEvent{std::nullopt,
                                                                       NotebookDocumentCellChanges{
                                                                           structure(arrayChange(1, 2)), std::nullopt,
                                                                           std::nullopt}}}),
         mixes(th(mix(S, 0), "n"), {0, M, M, 1, 2, 0, 0, 0, 0, 0})},
    });
}

// The selector hash walks the element union, both filter records, the text-or-filter union
// and the filter's three-way union.
TEST(NotebooksHash, Selectors) {
    // Left alternative twice: a record that requires a notebook, given as plain text. Its cells
    // list is present and empty, so it has to mix M and close a list of length 0 instead of mixing
    // a single 0.
    const Selector both = InL(NotebookDocumentFilterWithNotebook{InL(Text("jupyter")), std::vector<NotebookCellLanguage>{}});
    // The notebook is a filter here, reached through Right, Right, Left. Its outer members are
    // optional and carry presence markers; the middle one, "file", is required and goes in without
    // one.
    const Selector scheme = InL(NotebookDocumentFilterWithNotebook{
        InR(NotebookDocumentFilter{InR(InL(NotebookDocumentFilterScheme{Text("a"), "file", Text("c")}))}), std::nullopt});
    // The smallest element of the second record type: no notebook, and a required cells list that
    // is empty. Being required, the list has no presence marker, only its closing length.
    const Selector cellsOnly = InR(NotebookDocumentFilterWithCells{std::nullopt, {}});
    // This takes the deepest path through the unions, with every optional present. The third
    // member of the filter is the required one, so "*.ipynb" has no marker before it, and two cell
    // languages follow.
    const Selector pattern = InR(NotebookDocumentFilterWithCells{
        InR(NotebookDocumentFilter{InR(InR(NotebookDocumentFilterPattern{Text("a"), Text("b"), "*.ipynb"}))}),
        {{"python"}, {"r"}}});
    // The steps below consume the elements in exactly this order; reordering the vector means
    // reordering them as well.
    const std::vector<Selector> selector{both, scheme, cellsOnly, pattern};

    // The state runs through all four elements without restarting, so an error in an early step
    // also shifts everything after it.
    std::uint64_t s = S;
    // First element: 0 for the element's left side, 0 for plain text, the text itself, M for the
    // present cells, then a list closed at length 0.
    s = fin(mix(th(mixes(s, {0, 0}), "jupyter"), M), 0);
    // Second element: 0 for the element's left side, then 1, 1, 0 for the path down to the filter,
    // M before each present optional text, and a last 0 for the absent cells.
    s = mix(th(mix(th(th(mixes(s, {0, 1, 1, 0, M}), "a"), "file"), M), "c"), 0);
    // Third element: 1 for the element's right side, 0 for the absent notebook, then the empty
    // cells list closed at length 0.
    s = fin(mixes(s, {1, 0}), 0);
    // Fourth element: 1 for the right side, M for the present notebook, 1, 1, 1 down to the
    // filter, then its texts. The languages are mixed as bare texts because their record has a
    // single member, and fin closes the list at 2.
    s = fin(th(th(th(th(mix(th(mixes(s, {1, M, 1, 1, 1, M}), "a"), M), "b"), "*.ipynb"), "python"), "r"), 2);
    // The outer list is closed only after the inner list of its last element, and with the number
    // of selector elements, not of languages.
    const std::uint64_t list = fin(s, 4);

    // Options and registration options share the same prefix, the selector and then save, and the
    // registration adds its id at the end. With the same selector, save false continues the list
    // hash with M, 0, while save true and a present id continue with M, 1, M and the id text.
    // Absent save and absent id each add one 0.
    expectHashes({
        {"empty selector, save absent", hashWithSalt(S, NotebookDocumentSyncOptions{{}, std::nullopt}), mix(fin(S, 0), 0)},
        {"selector, save false", hashWithSalt(S, NotebookDocumentSyncOptions{selector, false}), mixes(list, {M, 0})},
        {"registration, same selector", hashWithSalt(S, NotebookDocumentSyncRegistrationOptions{selector, true, Text("")}),
         th(mixes(list, {M, 1, M}), "")},
        {"registration, all absent",
         hashWithSalt(S, NotebookDocumentSyncRegistrationOptions{{}, std::nullopt, std::nullopt}), mixes(fin(S, 0), {0, 0})},
    });
}

// ---- rendering ----------------------------------------------------------------------------

struct RenderCase {
    // The actual text is stored already rendered, so the whole table is built before the first
    // comparison. The label is there to name the failing row.
    std::string label, actual, expected;
};

// The number passed with a value is the surrounding precedence, as in Haskell's showsPrec. Records
// are wrapped in parentheses in the rows at 11 and not in those at 10, 0 or -1, which places the
// boundary between 10 and 11.
TEST(NotebooksRender, Texts) {
    // Used both as an expected result and as a piece of larger ones. It has no parentheses because
    // a record in a field position is rendered bare, even when the record around it is
    // parenthesised.
    const std::string emptyArray = "NotebookCellArrayChange {_start = 0, _deleteCount = 0, _cells = Nothing}";
    // Shared by the structure row and the cell changes row. The latter adds the parentheses
    // itself, since there the structure stands behind Just.
    const std::string structureText =
        "NotebookDocumentCellChangeStructure {_array = " + emptyArray + ", _didOpen = Nothing, _didClose = Nothing}";
    // Comparison is exact, including spacing: fields are separated by a comma and a space, list
    // elements by a comma alone. A record behind Just or InL gets parentheses, a list behind Just
    // does not. The cell row writes its metadata with "b" before "a" and expects the rendering of
    // the reverse order, so key order in the source must not show. A quote inside a text is
    // escaped, so id\"1 appears between the quotes of the rendered id.
    const std::vector<RenderCase> cases = {
        {"summary", at(0, es(7)), "ExecutionSummary {_executionOrder = 7, _success = Nothing}"},
        {"summary at 11", at(11, es(7, true)), "(ExecutionSummary {_executionOrder = 7, _success = Just True})"},
        {"summary at -1", at(-1, es(0, false)), "ExecutionSummary {_executionOrder = 0, _success = Just False}"},
        {"cell", at(0, cell(NotebookCellKind_Code, "file:///a.ipynb#c1", obj(R"({"b":[1,null],"a":{}})"), es(2))),
         "NotebookCell {_kind = NotebookCellKind_Code, _document = \"file:///a.ipynb#c1\", _metadata = Just " +
             at(11, Value(obj(R"({"a":{},"b":[1,null]})"))) +
             ", _executionSummary = Just (ExecutionSummary {_executionOrder = 2, _success = Nothing})}"},
        {"cell at 11", at(11, cell(NotebookCellKind_Markup, "")),
         "(NotebookCell {_kind = NotebookCellKind_Markup, _document = \"\", _metadata = Nothing, _executionSummary = "
         "Nothing})"},
        {"array", at(10, arrayChange(0, 0)), emptyArray},
        {"array, empty cells, at 11", at(11, arrayChange(0, 0, std::vector<NotebookCell>{})),
         "(NotebookCellArrayChange {_start = 0, _deleteCount = 0, _cells = Just []})"},
        {"structure", at(0, structure(arrayChange(0, 0))), structureText},
        {"structure at 11, empty lists",
         at(11, structure(arrayChange(0, 0), std::vector<TextDocumentItem>{}, std::vector<TextDocumentIdentifier>{})),
         "(NotebookDocumentCellChangeStructure {_array = " + emptyArray + ", _didOpen = Just [], _didClose = Just []})"},
        {"capabilities", at(0, caps(std::nullopt, true)),
         "NotebookDocumentClientCapabilities {_synchronization = NotebookDocumentSyncClientCapabilities "
         "{_dynamicRegistration = Nothing, _executionSummarySupport = Just True}}"},
        {"versioned notebook identifier at 11", at(11, vnid(-1, "u")),
         "(VersionedNotebookDocumentIdentifier {_version = -1, _uri = \"u\"})"},
        {"versioned notebook identifier, extremes", show(vnid(-2147483647 - 1, "u")) + show(vnid(2147483647, "u")),
         "VersionedNotebookDocumentIdentifier {_version = -2147483648, _uri = \"u\"}"
         "VersionedNotebookDocumentIdentifier {_version = 2147483647, _uri = \"u\"}"},
        {"did close", at(0, DidCloseNotebookDocumentParams{NotebookDocumentIdentifier{Uri("n")}, {tdi("a"), tdi("b")}}),
         "DidCloseNotebookDocumentParams {_notebookDocument = NotebookDocumentIdentifier {_uri = \"n\"}, "
         "_cellTextDocuments = [TextDocumentIdentifier {_uri = \"a\"},TextDocumentIdentifier {_uri = \"b\"}]}"},
        {"did open, empty lists",
         at(0, DidOpenNotebookDocumentParams{NotebookDocument{Uri("n"), "t", 1, std::nullopt, {}}, {}}),
         "DidOpenNotebookDocumentParams {_notebookDocument = NotebookDocument {_uri = \"n\", _notebookType = \"t\", "
         "_version = 1, _metadata = Nothing, _cells = []}, _cellTextDocuments = []}"},
        {"sync options", at(0, NotebookDocumentSyncOptions{{}, std::nullopt}),
         "NotebookDocumentSyncOptions {_notebookSelector = [], _save = Nothing}"},
        {"sync options, save false", at(0, NotebookDocumentSyncOptions{{}, false}),
         "NotebookDocumentSyncOptions {_notebookSelector = [], _save = Just False}"},
        {"registration", at(0, NotebookDocumentSyncRegistrationOptions{{}, std::nullopt, std::nullopt}),
         "NotebookDocumentSyncRegistrationOptions {_notebookSelector = [], _save = Nothing, _id = Nothing}"},
        {"registration, two elements, at 11",
         at(11, NotebookDocumentSyncRegistrationOptions{
                    {InL(NotebookDocumentFilterWithNotebook{InL(Text("j")), std::nullopt}),
                     InR(NotebookDocumentFilterWithCells{std::nullopt, {{"py"}}})},
                    true,
                    Text("id\"1")}),
         "(NotebookDocumentSyncRegistrationOptions {_notebookSelector = [InL (NotebookDocumentFilterWithNotebook "
         "{_notebook = InL \"j\", _cells = Nothing}),InR (NotebookDocumentFilterWithCells {_notebook = Nothing, "
         "_cells = [NotebookCellLanguage {_language = \"py\"}]})], _save = Just True, _id = Just \"id\\\"1\"})"},
        {"cell changes", at(0, NotebookDocumentCellChanges{}),
         "NotebookDocumentCellChanges {_structure = Nothing, _data_ = Nothing, _textContent = Nothing}"},
        {"cell changes, structure and empty lists, at 11",
         at(11, NotebookDocumentCellChanges{structure(arrayChange(0, 0)), std::vector<NotebookCell>{},
                                            std::vector<NotebookDocumentCellContentChanges>{}}),
         "(NotebookDocumentCellChanges {_structure = Just (" + structureText +
             "), _data_ = Just [], _textContent = Just []})"},
        {"did change", at(10, DidChangeNotebookDocumentParams{vnid(-1, "n"), {}}),
         "DidChangeNotebookDocumentParams {_notebookDocument = VersionedNotebookDocumentIdentifier {_version = -1, _uri = "
         "\"n\"}, _change = NotebookDocumentChangeEvent {_metadata = Nothing, _cells = Nothing}}"},
        {"did change, empty list", showList(std::vector<DidChangeNotebookDocumentParams>{}), "[]"},
    };
    // EXPECT_EQ lets the remaining rows run after a mismatch, and the label identifies the row
    // that failed.
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.label;
}

// ---- JSON ---------------------------------------------------------------------------------

TEST(NotebooksJson, RoundTrips) {
    // Rows with a single string are written with sorted keys and known members only. Rows with a
    // second string start from reordered or unknown members, and the second string has the keys
    // sorted and the unknown members gone. Absent optionals are left out of the output, while
    // empty lists and an empty metadata object stay. The number 18446744073709551615 is the
    // largest unsigned 64-bit value, which a double cannot hold exactly, so it must not pass
    // through one. The version rows cover both ends of the signed 32-bit range.
    const std::vector<JsonCase> cases = {
        jc<ExecutionSummary>(R"({"executionOrder":0})"),
        jc<ExecutionSummary>(R"({"executionOrder":18446744073709551615,"success":false})"),
        jc<ExecutionSummary>(R"({"success":true,"extra":1,"executionOrder":4})", R"({"executionOrder":4,"success":true})"),
        jc<NotebookCell>(R"({"document":"u","kind":2})"),
        jc<NotebookCell>(R"({"document":"","kind":1,"metadata":{}})"),
        jc<NotebookCell>(
            R"({"kind":1,"document":"d","metadata":{"z":null,"a":[1.5,{"n":{}}],"m":"x"},"executionSummary":{"executionOrder":3}})",
            R"({"document":"d","executionSummary":{"executionOrder":3},"kind":1,"metadata":{"a":[1.5,{"n":{}}],"m":"x","z":null}})"),
        jc<NotebookCellArrayChange>(R"({"deleteCount":0,"start":0})"),
        jc<NotebookCellArrayChange>(R"({"cells":[],"deleteCount":0,"start":0})"),
        jc<NotebookCellArrayChange>(R"({"start":1,"deleteCount":2,"kind":1})", R"({"deleteCount":2,"start":1})"),
        jc<NotebookDocumentCellChangeStructure>(R"({"array":{"deleteCount":0,"start":0}})"),
        jc<NotebookDocumentCellChangeStructure>(R"({"array":{"deleteCount":0,"start":0},"didClose":[],"didOpen":[]})"),
        jc<NotebookDocumentClientCapabilities>(R"({"synchronization":{}})"),
        jc<NotebookDocumentClientCapabilities>(
            R"({"synchronization":{"dynamicRegistration":true,"executionSummarySupport":false},"other":1})",
            R"({"synchronization":{"dynamicRegistration":true,"executionSummarySupport":false}})"),
        jc<DidOpenNotebookDocumentParams>(
            R"({"cellTextDocuments":[],"notebookDocument":{"cells":[],"notebookType":"jupyter-notebook","uri":"file:///n.ipynb","version":0}})"),
        jc<DidCloseNotebookDocumentParams>(R"({"cellTextDocuments":[],"notebookDocument":{"uri":"file:///n.ipynb"}})"),
        jc<DidCloseNotebookDocumentParams>(
            R"({"cellTextDocuments":[{"uri":"c1"},{"uri":"c2"}],"notebookDocument":{"uri":"n"},"x":[]})",
            R"({"cellTextDocuments":[{"uri":"c1"},{"uri":"c2"}],"notebookDocument":{"uri":"n"}})"),
        jc<VersionedNotebookDocumentIdentifier>(R"({"uri":"u","version":-1})"),
        jc<VersionedNotebookDocumentIdentifier>(R"({"uri":"u","version":-2147483648})"),
        jc<VersionedNotebookDocumentIdentifier>(R"({"version":2147483647,"uri":"u","x":1})",
                                                R"({"uri":"u","version":2147483647})"),
        jc<NotebookDocumentSyncOptions>(R"({"notebookSelector":[]})"),
        jc<NotebookDocumentSyncOptions>(R"({"notebookSelector":[],"save":false})"),
        jc<NotebookDocumentSyncRegistrationOptions>(R"({"id":"","notebookSelector":[],"save":false})"),
        jc<NotebookDocumentCellChanges>("{}"),
        jc<NotebookDocumentCellChanges>(R"({"unknown":[1]})", "{}"),
        jc<NotebookDocumentCellChanges>(R"({"data":[],"textContent":[]})"),
        jc<DidChangeNotebookDocumentParams>(R"({"change":{},"notebookDocument":{"uri":"u","version":-2147483648},"x":0})",
                                            R"({"change":{},"notebookDocument":{"uri":"u","version":-2147483648}})"),
    };
    expectJsonCases(cases);
}

TEST(NotebooksJson, EveryRecordWantsAnObject) {
    // The types are listed by hand as template arguments, so a record added to this group is
    // checked only once it is named here.
    expectObjectRequired<ExecutionSummary, NotebookCell, NotebookCellArrayChange, NotebookDocumentCellChangeStructure,
                         NotebookDocumentClientCapabilities, DidOpenNotebookDocumentParams, DidCloseNotebookDocumentParams,
                         VersionedNotebookDocumentIdentifier, NotebookDocumentSyncOptions,
                         NotebookDocumentSyncRegistrationOptions, DidChangeNotebookDocumentParams,
                         NotebookDocumentCellChanges>();
}

// Decoding stops at the first field that fails, in field order and not in the order of the text,
// so many rows hold two problems and expect just the earlier one. A missing key is reported at the
// object that lacks it, a bad value at the path of the value itself.
TEST(NotebooksJson, Failures) {
    // Rows append the kind that was met instead. The prefix also serves the document field of a
    // cell, so a URI with the wrong kind is reported as a Text failure.
    const std::string textMismatch = "parsing Text failed, expected String, but encountered ";
    // The same prefix is expected whatever the element type, because the kind is checked before
    // any element is read.
    const std::string notArray = "parsing [] failed, expected Array, but encountered ";
    // A valid "array" member without the enclosing braces. The structure reads it first, so rows
    // aimed at didOpen or didClose need it to get that far; they add the braces around it.
    const std::string array00 = R"("array":{"start":0,"deleteCount":0})";
    // Rows with an empty message state only a path. Indexes in paths count from zero: in the
    // two-cell list the second cell lacks its document, which gives $.cells[1]. Out-of-range
    // numbers must fail instead of wrapping, as with -1 for an unsigned order or 2147483648, one
    // above the 32-bit maximum. A null synchronization is a value of the wrong kind and not a
    // missing key, so it fails at $.synchronization.
    const std::vector<FailCase> cases = {
        // "executionOrder" is read first; "success" is then never looked at.
        fc<ExecutionSummary>(R"({"success":"yes"})", "key \"executionOrder\" not found"),
        fc<ExecutionSummary>(R"({"executionOrder":-1})", "", "$.executionOrder"),
        fc<ExecutionSummary>(R"({"executionOrder":1,"success":1})",
                             "parsing Bool failed, expected Boolean, but encountered Number", "$.success"),

        fc<NotebookCell>(R"({"document":"u"})", "key \"kind\" not found"),
        fc<NotebookCell>(R"({"kind":3,"document":"u"})", "unrecognized enum value 3", "$.kind"),
        fc<NotebookCell>(R"({"kind":1})", "key \"document\" not found"),
        fc<NotebookCell>(R"({"kind":1,"document":7})", textMismatch + "Number", "$.document"),
        // Optional, but a present metadata must be an object.
        fc<NotebookCell>(R"({"kind":1,"document":"u","metadata":[]})",
                         "parsing Object failed, expected Object, but encountered Array", "$.metadata"),
        fc<NotebookCell>(R"({"kind":1,"document":"u","metadata":"m"})",
                         "parsing Object failed, expected Object, but encountered String", "$.metadata"),
        fc<NotebookCell>(R"({"kind":1,"document":"u","metadata":3})",
                         "parsing Object failed, expected Object, but encountered Number", "$.metadata"),
        fc<NotebookCell>(R"({"kind":1,"document":"u","executionSummary":{}})", "key \"executionOrder\" not found",
                         "$.executionSummary"),

        fc<NotebookCellArrayChange>("{}", "key \"start\" not found"),
        fc<NotebookCellArrayChange>(R"({"start":0})", "key \"deleteCount\" not found"),
        fc<NotebookCellArrayChange>(R"({"start":0,"deleteCount":0,"cells":{}})", notArray + "Object", "$.cells"),
        fc<NotebookCellArrayChange>(R"({"start":0,"deleteCount":0,"cells":[{"kind":1,"document":"a"},{"kind":1}]})",
                                    "key \"document\" not found", "$.cells[1]"),

        // "array" is read first, whatever "didOpen" holds.
        fc<NotebookDocumentCellChangeStructure>(R"({"didOpen":5})", "key \"array\" not found"),
        fc<NotebookDocumentCellChangeStructure>("{" + array00 + R"(,"didOpen":[{"uri":"u"}]})",
                                                "key \"languageId\" not found", "$.didOpen[0]"),
        fc<NotebookDocumentCellChangeStructure>("{" + array00 + R"(,"didClose":{}})", notArray + "Object", "$.didClose"),

        fc<NotebookDocumentClientCapabilities>("{}", "key \"synchronization\" not found"),
        fc<NotebookDocumentClientCapabilities>(
            R"({"synchronization":null})",
            "parsing NotebookDocumentSyncClientCapabilities failed, expected Object, but encountered Null",
            "$.synchronization"),

        fc<DidOpenNotebookDocumentParams>(R"({"cellTextDocuments":[]})", "key \"notebookDocument\" not found"),
        fc<DidOpenNotebookDocumentParams>(R"({"notebookDocument":{"uri":"n","notebookType":"t","version":1,"cells":[]}})",
                                          "key \"cellTextDocuments\" not found"),

        fc<DidCloseNotebookDocumentParams>(R"({"cellTextDocuments":[]})", "key \"notebookDocument\" not found"),
        fc<DidCloseNotebookDocumentParams>(R"({"notebookDocument":{"uri":"n"}})", "key \"cellTextDocuments\" not found"),
        fc<DidCloseNotebookDocumentParams>(
            R"({"notebookDocument":"n","cellTextDocuments":[]})",
            "parsing NotebookDocumentIdentifier failed, expected Object, but encountered String", "$.notebookDocument"),

        // "version" is read first.
        fc<VersionedNotebookDocumentIdentifier>(R"({"version":"1","uri":2})",
                                                "parsing Int32 failed, expected Number, but encountered String", "$.version"),
        fc<VersionedNotebookDocumentIdentifier>(R"({"version":1})", "key \"uri\" not found"),
        fc<VersionedNotebookDocumentIdentifier>(R"({"version":2147483648,"uri":"u"})", "", "$.version"),

        fc<NotebookDocumentSyncOptions>(R"({"save":true})", "key \"notebookSelector\" not found"),
        fc<NotebookDocumentSyncOptions>(R"({"notebookSelector":[],"save":"yes"})",
                                        "parsing Bool failed, expected Boolean, but encountered String", "$.save"),
        fc<NotebookDocumentSyncOptions>(R"({"notebookSelector":{}})", notArray + "Object", "$.notebookSelector"),
        fc<NotebookDocumentSyncOptions>(R"({"notebookSelector":[{}]})", "", "$.notebookSelector[0]"),
        fc<NotebookDocumentSyncRegistrationOptions>(R"({"save":1,"id":2})", "key \"notebookSelector\" not found"),
        fc<NotebookDocumentSyncRegistrationOptions>(R"({"notebookSelector":[],"id":2})", textMismatch + "Number", "$.id"),

        // "structure" is read first.
        fc<NotebookDocumentCellChanges>(
            R"({"structure":[],"textContent":5})",
            "parsing NotebookDocumentCellChangeStructure failed, expected Object, but encountered Array", "$.structure"),
        fc<NotebookDocumentCellChanges>(R"({"data":{}})", notArray + "Object", "$.data"),
        fc<NotebookDocumentCellChanges>(R"({"textContent":[{"document":{"uri":"u","version":1}}]})",
                                        "key \"changes\" not found", "$.textContent[0]"),
        fc<std::vector<NotebookDocumentCellChanges>>(
            "[{},5]", "parsing NotebookDocumentCellChanges failed, expected Object, but encountered Number", "$[1]"),
        fc<std::vector<NotebookDocumentCellChanges>>("{}", notArray + "Object"),

        fc<DidChangeNotebookDocumentParams>(R"({"change":5})", "key \"notebookDocument\" not found"),
        fc<DidChangeNotebookDocumentParams>(R"({"notebookDocument":{"version":1,"uri":"u"}})", "key \"change\" not found"),
        fc<DidChangeNotebookDocumentParams>(
            R"({"notebookDocument":[],"change":{}})",
            "parsing VersionedNotebookDocumentIdentifier failed, expected Object, but encountered Array",
            "$.notebookDocument"),
    };
    expectFailures(cases);
}

// A selector element with both "notebook" and "cells" fits both filter records; it decodes as
// the first one, holding both members, the same from a tree and from text.
TEST(NotebooksJson, SelectorElementsDecodeDeterministically) {
    // Keys are written in sorted order, with no spaces and no unknown members, because the encoded
    // result is later compared with this very string. The first and the last element carry both
    // members.
    const std::string text =
        R"({"notebookSelector":[{"cells":[{"language":"python"}],"notebook":"jupyter-notebook"},)"
        R"({"cells":[{"language":"r"}]},{"notebook":{"notebookType":"jupyter-notebook","scheme":"file"}},)"
        R"({"cells":[],"notebook":{"pattern":"**/*.ipynb"}}],"save":true})";
    // The two decoders take different routes, one over a parsed tree and one over the raw text.
    // Each has to choose the same alternative for an ambiguous element, which the comparison below
    // checks.
    const auto fromValue = parseJSON<NotebookDocumentSyncOptions>(J(text));
    const auto fromText = decode<NotebookDocumentSyncOptions>(text);
    // Both results must be successful before value() is used, so these are ASSERTs that end the
    // test and print the reason for the failure.
    ASSERT_TRUE(fromValue.ok()) << fromValue.failure().describe();
    ASSERT_TRUE(fromText.ok()) << fromText.failure().describe();
    EXPECT_TRUE(fromValue.value() == fromText.value());
    const auto& s = fromText.value()._notebookSelector;
    // A wrong length stops the test here, before the elements are indexed.
    ASSERT_EQ(s.size(), 4u);
    // The side is asserted first because left() is read right after it.
    ASSERT_TRUE(s[0].isLeft());
    // Choosing the first record must not drop the other member: the single language has to survive
    // as the present cells list.
    ASSERT_TRUE(s[0].left()._cells.has_value());
    EXPECT_EQ(s[0].left()._cells->size(), 1u);
    // With no "notebook" member this element cannot be the first record, which requires one, so it
    // falls to the second.
    EXPECT_TRUE(s[1].isRight());
    // A notebook given as an object instead of text still belongs to the first record; the inner
    // union tells the two forms apart.
    EXPECT_TRUE(s[2].isLeft());
    EXPECT_TRUE(s[3].isLeft());
    // Byte equality shows that no element lost a member or changed its form on the way through.
    EXPECT_EQ(toEncoding(fromText.value()), text);

    // The same text is also a valid registration, since its additional id is optional. Its
    // selector must decode to the same elements as the plain options.
    const auto registration = decode<NotebookDocumentSyncRegistrationOptions>(text);
    ASSERT_TRUE(registration.ok());
    EXPECT_TRUE(core::Codec<std::vector<Selector>>::equal(registration.value()._notebookSelector, s));
}

// ---- order --------------------------------------------------------------------------------

TEST(NotebooksOrder, FieldsDecideInDeclarationOrder) {
    // The first contained capability decides before the second is looked at.
    EXPECT_LT(caps(std::nullopt, true), caps(false, std::nullopt));
    // Together with the row above this shows that the second flag has no say: whether it is true
    // or false on the left, an absent first flag orders before a present false.
    EXPECT_LT(caps(std::nullopt, false), caps(false, std::nullopt));
    // With the first flags equal, the second decides, and absent comes before false.
    EXPECT_LT(caps(std::nullopt, std::nullopt), caps(std::nullopt, false));
    // Between present flags, false comes before true.
    EXPECT_LT(caps(true, false), caps(true, true));

    // These three rows form one chain: absent, then false, then true for the same order number,
    // and only then the next number, even though its flag is absent.
    EXPECT_LT(es(1), es(1, false));
    EXPECT_LT(es(1, false), es(1, true));
    EXPECT_LT(es(1, true), es(2));

    // The version comes first, whatever the URIs; then the URI bytes, unsigned.
    EXPECT_LT(vnid(-1, "z"), vnid(0, "a"));
    // The comparison has to be signed. Taken as unsigned 32-bit values, the minimum would be
    // 0x80000000 and the maximum 0x7fffffff, and the result would flip.
    EXPECT_LT(vnid(-2147483647 - 1, "z"), vnid(2147483647, "a"));
    // A URI that is a prefix of another orders before it.
    EXPECT_LT(vnid(0, "a"), vnid(0, "ab"));
    // The byte 0x80 counts as 128 and 'b' as 98. With a signed char the former would be -128 and
    // order first.
    EXPECT_LT(vnid(0, "b"), vnid(0, "\x80"));

    // The kind decides before the document, so markup comes first although "z" is greater than
    // "a".
    EXPECT_LT(cell(NotebookCellKind_Markup, "z"), cell(NotebookCellKind_Code, "a"));
    // Absent metadata orders before present metadata, even when the latter is empty.
    EXPECT_LT(cell(NotebookCellKind_Code, "a"), cell(NotebookCellKind_Code, "a", JsonObject()));
    // Keys are compared before values: "a" comes before "b" although 9 is greater than 0.
    EXPECT_LT(cell(NotebookCellKind_Code, "a", obj(R"({"a":9})")), cell(NotebookCellKind_Code, "a", obj(R"({"b":0})")));
    // With an equal first member, the object that ends first is the smaller one.
    EXPECT_LT(cell(NotebookCellKind_Code, "a", obj(R"({"a":1})")), cell(NotebookCellKind_Code, "a", obj(R"({"a":1,"b":0})")));
    // The order of members in the text leaves no trace in the value, neither in the cell record
    // nor inside its metadata.
    EXPECT_TRUE(decode<NotebookCell>(R"({"kind":1,"document":"d","metadata":{"a":1,"b":2}})").value() ==
                decode<NotebookCell>(R"({"metadata":{"b":2,"a":1},"document":"d","kind":1})").value());

    // start decides alone here; the larger deleteCount on the left is not reached.
    EXPECT_LT(arrayChange(0, 9), arrayChange(1, 0));
    // deleteCount comes before cells, so 0 with a filled list still orders before 1 with none.
    EXPECT_LT(arrayChange(1, 0, std::vector{cell(NotebookCellKind_Code, "a")}), arrayChange(1, 1));
    // Absent orders before empty, and the next two rows continue the chain with one cell and then
    // two.
    EXPECT_LT(arrayChange(1, 1), arrayChange(1, 1, std::vector<NotebookCell>{}));
    EXPECT_LT(arrayChange(1, 1, std::vector<NotebookCell>{}), arrayChange(1, 1, std::vector{cell(NotebookCellKind_Code, "a")}));
    // The shared first cell is equal, so the length decides. That the added markup cell is itself
    // smaller than a code cell has no influence.
    EXPECT_LT(arrayChange(1, 1, std::vector{cell(NotebookCellKind_Code, "a")}),
              arrayChange(1, 1, std::vector{cell(NotebookCellKind_Code, "a"), cell(NotebookCellKind_Markup, "a")}));

    // Only the last field differs. The added parentheses around the braced value are required: the
    // preprocessor would otherwise take its commas as separators between macro arguments.
    EXPECT_LT(NotebookDocumentCellChanges{},
              (NotebookDocumentCellChanges{std::nullopt, std::nullopt, std::vector<NotebookDocumentCellContentChanges>{}}));
    // The structure is compared before the data, so its absence on the left decides although the
    // data is present only there.
    EXPECT_LT((NotebookDocumentCellChanges{std::nullopt, std::vector<NotebookCell>{}, std::nullopt}),
              (NotebookDocumentCellChanges{structure(arrayChange(0, 0)), std::nullopt, std::nullopt}));

    // An event without metadata orders before one with empty metadata, whatever follows.
    EXPECT_LT((DidChangeNotebookDocumentParams{vnid(1, "u"), {std::nullopt, NotebookDocumentCellChanges{}}}),
              (DidChangeNotebookDocumentParams{vnid(1, "u"), {JsonObject(), std::nullopt}}));
    // With the metadata equal, the cells decide, and absent comes before a present record whose
    // own fields are all absent.
    EXPECT_LT((DidChangeNotebookDocumentParams{vnid(1, "u"), {JsonObject(), std::nullopt}}),
              (DidChangeNotebookDocumentParams{vnid(1, "u"), {JsonObject(), NotebookDocumentCellChanges{}}}));
    // URIs are compared as they are written, so a difference in letter case makes two different
    // documents.
    EXPECT_NE((DidChangeNotebookDocumentParams{vnid(1, "u"), {}}), (DidChangeNotebookDocumentParams{vnid(1, "U"), {}}));

    // Absent and present-empty lists differ; swapping two cell documents changes the value.
    EXPECT_NE(structure(arrayChange(0, 0)), structure(arrayChange(0, 0), std::vector<TextDocumentItem>{}));
    // The two values are not merely unequal: the absent list is the smaller one, in line with the
    // other optional fields.
    EXPECT_LT(structure(arrayChange(0, 0)), structure(arrayChange(0, 0), std::vector<TextDocumentItem>{}));
    // The closed documents form a sequence and not a set, so the same two entries in another order
    // are another value.
    EXPECT_NE((DidCloseNotebookDocumentParams{NotebookDocumentIdentifier{Uri("n")}, {tdi("a"), tdi("b")}}),
              (DidCloseNotebookDocumentParams{NotebookDocumentIdentifier{Uri("n")}, {tdi("b"), tdi("a")}}));
    // A repeated entry counts, and the shorter list orders first when it is a prefix of the
    // longer.
    EXPECT_LT((DidCloseNotebookDocumentParams{NotebookDocumentIdentifier{Uri("n")}, {tdi("a")}}),
              (DidCloseNotebookDocumentParams{NotebookDocumentIdentifier{Uri("n")}, {tdi("a"), tdi("a")}}));
}

// ---- a realistic change event -------------------------------------------------------------

// A client inserts two cells after the first one (opening their documents and closing the one
// of the cell they replace), records another cell's execution, and edits two cells' text.
const char* const changeEvent = R"({
  "notebookDocument": {"version": 12, "uri": "file:///home/dev/analysis.ipynb"},
  "change": {
    "metadata": {"kernelspec": {"display_name": "Python 3", "language": "python", "name": "python3"},
                 "language_info": {"name": "python", "version": "3.11.4"}, "nbformat": 4, "nbformat_minor": 5},
    "cells": {
      "structure": {
        "array": {"start": 1, "deleteCount": 1, "cells": [
          {"kind": 2, "document": "vscode-notebook-cell:/home/dev/analysis.ipynb#W3sZmlsZQ%3D%3D",
           "metadata": {"tags": ["parameters"], "collapsed": false, "execution_count": null}},
          {"kind": 1, "document": "vscode-notebook-cell:/home/dev/analysis.ipynb#W4sZmlsZQ%3D%3D"}]},
        "didOpen": [
          {"uri": "vscode-notebook-cell:/home/dev/analysis.ipynb#W3sZmlsZQ%3D%3D", "languageId": "python", "version": 1,
           "text": "import pandas as pd\ndf = pd.read_csv(\"data.csv\")\n"},
          {"uri": "vscode-notebook-cell:/home/dev/analysis.ipynb#W4sZmlsZQ%3D%3D", "languageId": "markdown", "version": 1,
           "text": "## R\u00e9sum\u00e9\n"}],
        "didClose": [{"uri": "vscode-notebook-cell:/home/dev/analysis.ipynb#W1sZmlsZQ%3D%3D"}]
      },
      "data": [
        {"kind": 2, "document": "vscode-notebook-cell:/home/dev/analysis.ipynb#W0sZmlsZQ%3D%3D",
         "metadata": {"execution_count": 7},
         "executionSummary": {"executionOrder": 7, "success": true}}],
      "textContent": [
        {"document": {"uri": "vscode-notebook-cell:/home/dev/analysis.ipynb#W0sZmlsZQ%3D%3D", "version": 4},
         "changes": [{"range": {"start": {"line": 2, "character": 0}, "end": {"line": 2, "character": 5}},
                      "rangeLength": 5, "text": "print"}]},
        {"document": {"uri": "vscode-notebook-cell:/home/dev/analysis.ipynb#W2sZmlsZQ%3D%3D", "version": 9},
         "changes": [{"text": "x = 1\n"},
                     {"range": {"start": {"line": 0, "character": 4}, "end": {"line": 0, "character": 5}}, "text": "2"}]}]
    }
  }
})";

TEST(NotebooksChangeEvent, RoundTrips) {
    // The parsed tree serves twice: as the input of the tree decoder and as the reference for what
    // is written back.
    const Value input = J(changeEvent);
    const auto fromText = decode<DidChangeNotebookDocumentParams>(changeEvent);
    const auto fromValue = parseJSON<DidChangeNotebookDocumentParams>(input);
    // The checks below dereference both results, so a failed decode ends the test here with its
    // description.
    ASSERT_TRUE(fromText.ok()) << fromText.failure().describe();
    ASSERT_TRUE(fromValue.ok()) << fromValue.failure().describe();
    const DidChangeNotebookDocumentParams& p = fromText.value();
    EXPECT_TRUE(p == fromValue.value());
    // Equal values must have equal hashes whichever decoder built them.
    EXPECT_EQ(hash(p), hash(fromValue.value()));

    // Nothing is lost, written as a tree or as text.
    EXPECT_EQ(toJSON(p), input);
    EXPECT_EQ(toEncoding(p), json::write(input));

    // What was read, at each level.
    EXPECT_EQ(p._notebookDocument._version, 12);
    // Each optional is asserted before it is dereferenced on the following lines; the same pattern
    // repeats one level further down.
    ASSERT_TRUE(p._change._metadata && p._change._cells);
    // These references point into the decoded result held by fromText, which outlives them in this
    // test.
    const NotebookDocumentCellChanges& cells = *p._change._cells;
    ASSERT_TRUE(cells._structure && cells._data_ && cells._textContent);
    const NotebookDocumentCellChangeStructure& st = *cells._structure;
    EXPECT_EQ(st._array._start, 1u);
    EXPECT_EQ(st._array._deleteCount, 1u);
    // The array's cells and both document lists are optional on their own, so all three are
    // checked before their sizes are read.
    ASSERT_TRUE(st._array._cells && st._didOpen && st._didClose);
    ASSERT_EQ(st._array._cells->size(), 2u);
    EXPECT_EQ((*st._array._cells)[0]._kind, NotebookCellKind_Code);
    // The three members are tags, collapsed and execution_count. The last one is null in the text
    // and still counts as a member.
    EXPECT_EQ((*st._array._cells)[0]._metadata->size(), 3u);
    // The second cell has no "metadata" key, which must stay absent and not turn into an empty
    // object.
    EXPECT_FALSE((*st._array._cells)[1]._metadata.has_value());
    ASSERT_EQ(st._didOpen->size(), 2u);
    // The wire text "python" has to decode to the named kind. A custom kind built from the same
    // text is hashed differently, so the choice between them matters.
    EXPECT_EQ((*st._didOpen)[0]._languageId, LanguageKind_Python);
    EXPECT_EQ((*st._didOpen)[1]._languageId, LanguageKind_Markdown);
    EXPECT_EQ((*st._didOpen)[1]._text, "## R\xc3\xa9sum\xc3\xa9\n");
    EXPECT_EQ(st._didClose->size(), 1u);
    ASSERT_EQ(cells._data_->size(), 1u);
    // Comparing the optional with a plain summary also covers presence, since an absent one would
    // be unequal.
    EXPECT_TRUE((*cells._data_)[0]._executionSummary == es(7, true));
    const auto& edits = *cells._textContent;
    ASSERT_EQ(edits.size(), 2u);
    // The edit has a range and is therefore the left alternative, the only one that has a
    // rangeLength to read below.
    ASSERT_TRUE(edits[0]._changes[0].value.isLeft());
    EXPECT_EQ(edits[0]._changes[0].value.left()._rangeLength, std::optional<UInt>(5));
    // This document has two changes of different forms, so both must be there before they are
    // indexed.
    ASSERT_EQ(edits[1]._changes.size(), 2u);
    EXPECT_TRUE(edits[1]._changes[0].value.isRight());  // a whole-document replacement
    EXPECT_TRUE(edits[1]._changes[1].value.isLeft());   // keeps its range

    // The rendering encloses the present structure in parentheses, never the lists.
    const std::string text = show(p);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test that returns 0 on success.
    EXPECT_EQ(text.rfind("DidChangeNotebookDocumentParams {_notebookDocument = VersionedNotebookDocumentIdentifier "
                         "{_version = 12, _uri = \"file:///home/dev/analysis.ipynb\"}, _change = "
                         "NotebookDocumentChangeEvent {_metadata = Just ",
                         0),
              0u)
        << text;
    // Here the text may stand anywhere. It covers the nested case: the cell changes and the
    // structure behind Just are parenthesised, the array in its plain field is not, and the list
    // of cells after Just opens with a bracket directly.
    EXPECT_NE(text.find("_cells = Just (NotebookDocumentCellChanges {_structure = Just (NotebookDocumentCellChangeStructure "
                        "{_array = NotebookCellArrayChange {_start = 1, _deleteCount = 1, _cells = Just [NotebookCell {"),
              std::string::npos)
        << text;

    // Without the text edits the value, its order and its hash change, and it still round trips.
    DidChangeNotebookDocumentParams fewer = p;
    // Resetting makes the field absent, which is not the same as an empty list. It is done on a
    // copy, so p keeps its edits for the comparisons that follow.
    fewer._change._cells->_textContent.reset();
    EXPECT_FALSE(fewer == p);
    // Unequal values may share a hash in general; for these two fixed values the hashes are
    // expected to differ.
    EXPECT_NE(hash(fewer), hash(p));
    // All earlier fields are equal, so the last field of the cell changes decides, and absent
    // orders before present.
    EXPECT_LT(fewer, p);
    // An absent field is left out when writing and must come back as absent, so the shortened
    // event equals itself after a full trip through text.
    const auto again = decode<DidChangeNotebookDocumentParams>(toEncoding(fewer));
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(again.value() == fewer);
}

}  // namespace
