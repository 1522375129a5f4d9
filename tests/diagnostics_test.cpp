// Diagnostics: published diagnostics and their capabilities and options, document diagnostic
// reports (full, unchanged, related, the report union), the document diagnostic request and
// its registration options and partial results, and workspace diagnostic reports.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Language/LSP/Protocol/Types.hpp"
#include "test_support.hpp"

using namespace corvane;
using namespace corvane_test;

namespace {

// Small builders make protocol values for the tests, which compare each result with an expected
// one written out by hand. Hashes are rebuilt from mixing steps or given as fixed numbers, and
// refDiagnostic serves as a second implementation that walks a diagnostic's fields. The remaining
// tests compare rendered text, the side a report union decodes to, JSON going in and out, decode
// failures with their paths, and the results of the comparison operators. Most work from a table
// of rows, so a new case is normally a new row. The tests keep no state of their own between them.
Range R(UInt sl, UInt sc, UInt el, UInt ec) { return Range{Position{sl, sc}, Position{el, ec}}; }
// A number token is the left side of the union and a text token the right, and the side index
// enters the hash. In the "params, every field" row, tok("w") contributes M, 1 and the text, while
// tok(7) contributes M, 0, 7.
ProgressToken tok(Int32 i) { return ProgressToken{InL(i)}; }
// A string literal selects this overload because it converts to std::string and not to an integer.
// The text is taken by value and moved into the token.
ProgressToken tok(std::string t) { return ProgressToken{InR(std::move(t))}; }

// Sets just the two required fields and leaves the seven optional ones absent. Hash rows rely on
// this: each absent field counts as one 0 word, so the bare diagnostic has three such words after
// its message. Tests that need one optional field set it on the returned copy.
Diagnostic diag(Range r, std::string message) {
    Diagnostic d;
    d._range = r;
    d._message = std::move(message);
    return d;
}

// A diagnostic with every optional field present.
Diagnostic fullDiag() {
    // The four numbers of the range all differ, so a hash that swapped two of them, or start and
    // end, would not match the reference.
    Diagnostic d = diag(R(1, 2, 3, 4), "unused variable");
    // Warning is the second severity, so refDiagnostic takes position 1 for it. Using the first
    // severity would give 0, which is harder to tell from the 0 of an absent field.
    d._severity = DiagnosticSeverity_Warning;
    // The text side of the code is used here, which takes the last branch for the code in
    // refDiagnostic. The number side is covered by the separate row with the code -5.
    d._code = InR(Text("W123"));
    d._codeDescription = CodeDescription{Uri("https://example.com/W123")};
    d._source = Text("lint");
    // Both tags are present, in position order, so the reference mixes 0, 0 for the first and 1, 0
    // for the second, then closes the list with the count 2.
    d._tags = std::vector<DiagnosticTag>{DiagnosticTag_Unnecessary, DiagnosticTag_Deprecated};
    d._relatedInformation = std::vector<DiagnosticRelatedInformation>{
        {Location{Uri("file:///b.c"), R(5, 6, 7, 8)}, "declared here"}};
    // The data is a nested object with an array and a null inside, so the hash of this field has
    // to descend into a JSON value instead of handling a single scalar.
    d._data_ = J(R"({"fix":[1,null]})");
    return d;
}

using Related = Or<FullDocumentDiagnosticReport, UnchangedDocumentDiagnosticReport>;
using RelatedMap = std::map<Uri, Related>;
using Version = Or<Int32, Null>;

// The leading empty braces fill the kind member, which takes no argument because its type fixes
// the text: such a report renders as "_kind = full". An absent id and an empty one are different
// values here, and tests use both, so pass std::nullopt for no id and Text("") for an empty one.
FullDocumentDiagnosticReport full(std::optional<Text> id, std::vector<Diagnostic> items = {}) {
    return {{}, std::move(id), std::move(items)};
}
// The id is a plain Text and not an optional, since an unchanged report must carry one: decoding
// without "resultId" fails.
UnchangedDocumentDiagnosticReport unchanged(Text id) { return {{}, std::move(id)}; }
// Wraps the report in the left side of the document report union. Leaving out the last argument
// gives no map at all, which differs from passing RelatedMap{}: the first hashes as a single 0,
// the second as M followed by the close of a list of length 0.
DocumentDiagnosticReport docFull(std::optional<Text> id, std::vector<Diagnostic> items = {},
                                 std::optional<RelatedMap> related = {}) {
    return {InL(RelatedFullDocumentDiagnosticReport{{}, std::move(id), std::move(items), std::move(related)})};
}
// The right side counterpart of docFull. Its side index 1 comes before the kind's characters in
// the hash, and it orders after every left side value whatever the ids are.
DocumentDiagnosticReport docUnchanged(Text id, std::optional<RelatedMap> related = {}) {
    return {InR(RelatedUnchangedDocumentDiagnosticReport{{}, std::move(id), std::move(related)})};
}
// The version is a union of number and null, not an optional, so it has no absent state. A number
// goes in as InL and a null as InR(Null{}), and a JSON text without the "version" key fails to
// decode.
WorkspaceFullDocumentDiagnosticReport wsFull(std::optional<Text> id, std::vector<Diagnostic> items, std::string uri,
                                             Version v) {
    return {{}, std::move(id), std::move(items), Uri(std::move(uri)), v};
}
// Takes the same URI and version arguments as wsFull but has no list of items, and its id is
// required. The hash goes kind, id, URI, then version as a side index and a word, so a null
// version ends in 1, 0 and version 0 ends in 0, 0.
WorkspaceUnchangedDocumentDiagnosticReport wsUnchanged(Text id, std::string uri, Version v) {
    return {{}, std::move(id), Uri(std::move(uri)), v};
}
// Varies the three flags and fixes the rest: a null selector, no identifier and no id. The last
// two parameters are neighbours of the same type, so swapping them at a call still compiles. They
// stand for the inter-file and workspace flags in that order, and the published vectors tell the
// two apart.
DiagnosticRegistrationOptions regNull(std::optional<Bool> wdp, Bool inter, Bool ws) {
    return {InR(Null{}), wdp, std::nullopt, inter, ws, std::nullopt};
}

// ---- reference hash of the diagnostic walk, written from the protocol's field order --------

std::uint64_t refRange(std::uint64_t s, const Range& r) {
    // The innermost call runs first, so the words go in as start line, start character, end line,
    // end character. R(1, 2, 3, 4) therefore mixes 1, 2, 3, 4 in that order. Changing the nesting
    // changes the hash, because each result is the salt of the next step.
    return mix(mix(mix(mix(s, r._start._line), r._start._character), r._end._line), r._end._character);
}

// Threads one running hash through the nine fields in declaration order, so each step depends on
// all the earlier ones. An absent optional field adds a single 0, and a present one adds M and
// then its content. The function shares no code with the library's hash of a Diagnostic except for
// the data field, which is handed to json::hashWithSalt.
std::uint64_t refDiagnostic(std::uint64_t s, const Diagnostic& d) {
    s = refRange(s, d._range);
    if (d._severity) {
        // The severity enters as its zero-based position among the alternatives and not as its
        // number in JSON: Error gives 0, Warning 1, Information 2. The final 3 takes whatever
        // remains, which is how Hint gets its position.
        const std::uint64_t position = *d._severity == DiagnosticSeverity_Error     ? 0
                                       : *d._severity == DiagnosticSeverity_Warning ? 1
                                       : *d._severity == DiagnosticSeverity_Information ? 2
                                                                                        : 3;
        // A present severity takes three words: M, the position, and a closing 0. For Warning that
        // is M, 1, 0. Dropping the closing 0 would shift the hash of every later field.
        s = mix(mix(mix(s, M), position), 0);
    } else {
        // An absent severity takes one word, while a present one takes three. The two cases stay
        // distinct even for Error, whose position is also 0, because M goes in first.
        s = mix(s, 0);
    }
    // A number code mixes M, side 0 and the value, a text code M, side 1 and the text. The value
    // is widened to a signed 64-bit number before it becomes unsigned, so the sign is extended: -5
    // becomes 0xfffffffffffffffb. Converting through an unsigned 32-bit type would give
    // 0x00000000fffffffb and a different hash.
    if (!d._code) s = mix(s, 0);
    else if (d._code->isLeft()) s = mix(mix(mix(s, M), 0), static_cast<std::uint64_t>(std::int64_t{d._code->left()}));
    else s = th(mix(mix(s, M), 1), d._code->right());
    // The description is a record with a single field, so nothing is added for the record itself:
    // after M comes the text of its link.
    s = d._codeDescription ? th(mix(s, M), d._codeDescription->_href.text) : mix(s, 0);
    s = d._source ? th(mix(s, M), *d._source) : mix(s, 0);
    // The message is required, so it goes in without M or a 0 before it. An empty message still
    // takes its own hashing step, as the "empty lists" row shows with th applied to "".
    s = th(s, d._message);
    // An absent list and an empty one must differ: absent is one 0, while empty is M followed by
    // fin with length 0. The "empty lists" row checks this for the tags and for the related
    // information.
    if (d._tags) {
        s = mix(s, M);
        // Each tag adds its position and then a 0, like the severity but without M. Unnecessary
        // gives 0, 0 and Deprecated gives 1, 0.
        for (DiagnosticTag t : *d._tags) s = mix(mix(s, t == DiagnosticTag_Unnecessary ? 0 : 1), 0);
        // The length goes in after the elements, not before them, so the loop has to finish first.
        // For the two tags of fullDiag the count is 2.
        s = fin(s, d._tags->size());
    } else {
        s = mix(s, 0);
    }
    if (d._relatedInformation) {
        s = mix(s, M);
        // Each entry is flattened into URI, the four range words and the message, with no word to
        // mark the location or the entry itself. For the URI "u", R(1, 2, 3, 4) and "msg" this is
        // the sequence the "related information" row writes out.
        for (const auto& ri : *d._relatedInformation)
            s = th(refRange(th(s, ri._location._uri.text), ri._location._range), ri._message);
        s = fin(s, d._relatedInformation->size());
    } else {
        s = mix(s, 0);
    }
    // The running hash, with M already mixed in, becomes the salt for the JSON value. A data field
    // that is present and holds null therefore still takes the M path and does not collapse into
    // the single 0 of an absent field. The "data null" row covers that case.
    return d._data_ ? json::hashWithSalt(mix(s, M), *d._data_) : mix(s, 0);
}

// Folds the elements in order and closes with their count, as for the lists inside a diagnostic.
// An empty vector leaves s untouched by the loop, so the result is fin(s, 0), the form seen in the
// rows without diagnostics.
std::uint64_t refDiagnostics(std::uint64_t s, const std::vector<Diagnostic>& ds) {
    for (const auto& d : ds) s = refDiagnostic(s, d);
    return fin(s, ds.size());
}

// ---- hashing ------------------------------------------------------------------------------

// Values the protocol's description states outright.
TEST(DiagnosticsHash, PublishedVectors) {
    // Registration options with a null selector, no identifier and no id.
    expectHashes({
        {"absent, false, false", hash(regNull(std::nullopt, false, false)), 0xe800be401e485818ULL},
        {"absent, false, false, salt 0", hashWithSalt(0, regNull(std::nullopt, false, false)), 0x020814f962f8a02eULL},
        {"false, false, false", hash(regNull(false, false, false)), 0x9938da37879bb114ULL},
        {"false, false, false, salt 0", hashWithSalt(0, regNull(false, false, false)), 0xeb3ff9454bca2b70ULL},
        {"true, false, false", hash(regNull(true, false, false)), 0xf268386bc52c9f90ULL},
        {"true, false, false, salt 0", hashWithSalt(0, regNull(true, false, false)), 0xd295aef0c18f94dfULL},
        {"absent, true, false", hash(regNull(std::nullopt, true, false)), 0x6ff500217913a8fbULL},
        {"absent, true, false, salt 0", hashWithSalt(0, regNull(std::nullopt, true, false)), 0x65d5adde533ce195ULL},
        {"absent, false, true", hash(regNull(std::nullopt, false, true)), 0x55103806be036eadULL},
        {"absent, false, true, salt 0", hashWithSalt(0, regNull(std::nullopt, false, true)), 0x9b9c91c83a559424ULL},
        {"true, true, true", hash(regNull(true, true, true)), 0x266522ce857bb550ULL},
        {"true, true, true, salt 0", hashWithSalt(0, regNull(true, true, true)), 0xcc7a5887917f2ca7ULL},
        {"false, false, true", hash(regNull(false, false, true)), 0xd568571b4fe8c299ULL},
        {"false, false, true, salt 0", hashWithSalt(0, regNull(false, false, true)), 0x752fce55a9998861ULL},
        {"absent, true, true", hash(regNull(std::nullopt, true, true)), 0x615d6eb3a937f67cULL},

        // Diagnostic options: every word mixed is 0, and 0 mixed into 0 stays 0.
        {"options all false, salt 0", hashWithSalt(0, DiagnosticOptions{std::nullopt, std::nullopt, false, false}), 0},

        // Request parameters: both tokens absent hand 0xc70b7d317e33bf45 to the document's text;
        // a number token -1 and no partial token hand 0xcd0f142b71a70707.
        {"params, no tokens",
         hash(DocumentDiagnosticParams{std::nullopt, std::nullopt, TextDocumentIdentifier{Uri("u")}, std::nullopt,
                                       std::nullopt}),
         mix(mix(th(0xc70b7d317e33bf45ULL, "u"), 0), 0)},
        {"params, work-done token -1",
         hash(DocumentDiagnosticParams{tok(-1), std::nullopt, TextDocumentIdentifier{Uri("u")}, std::nullopt,
                                       std::nullopt}),
         mix(mix(th(0xcd0f142b71a70707ULL, "u"), 0), 0)},

        // From the salt 0 a range of zeros leaves 0; a fourth severity then gives
        // 0xb2fe47f4bb38819c, a code of -5 (after an absent severity) 0x09b2195867e6b1e3.
        {"diagnostic, severity Hint, salt 0",
         [] {
             // With salt 0 the four zero words of the range leave the hash at 0, so the starting
             // constant covers the severity alone. The expected nest then adds three zeros for
             // code, description and source, the message, and three more for tags, related
             // information and data.
             Diagnostic d = diag(R(0, 0, 0, 0), "m");
             d._severity = DiagnosticSeverity_Hint;
             return hashWithSalt(0, d);
         }(),
         mix(mix(mix(th(mix(mix(mix(0xb2fe47f4bb38819cULL, 0), 0), 0), "m"), 0), 0), 0)},
        {"diagnostic, code -5, salt 0",
         [] {
             // The severity stays absent here and the number side of the code is set. The starting
             // constant already includes the code, so just two zeros, for description and source,
             // come before the message.
             Diagnostic d = diag(R(0, 0, 0, 0), "m");
             d._code = InL(Int32{-5});
             return hashWithSalt(0, d);
         }(),
         mix(mix(mix(th(mix(mix(0x09b2195867e6b1e3ULL, 0), 0), "m"), 0), 0), 0)},
    });
}

// Word sequences of each type, from the fields' declaration order.
TEST(DiagnosticsHash, Sequences) {
    const Diagnostic bare = diag(R(1, 2, 3, 4), "m");
    const Diagnostic rich = fullDiag();
    // The range is all zeros and the message is empty, so this value differs from a plain empty
    // diagnostic in its data field alone.
    Diagnostic nullData = diag(R(0, 0, 0, 0), "");
    // The optional now holds a JSON null, which is not the same as an empty optional. The
    // assignment needs a Value on the right, since std::nullopt would leave the field absent.
    nullData._data_ = Value();
    // Both lists are present with no elements. The expected sequence gives each of them M and a
    // close of length 0, then a single 0 for the absent data.
    Diagnostic emptyLists = diag(R(0, 0, 0, 0), "");
    emptyLists._tags = std::vector<DiagnosticTag>{};
    emptyLists._relatedInformation = std::vector<DiagnosticRelatedInformation>{};
    const DiagnosticRelatedInformation info{Location{Uri("u"), R(1, 2, 3, 4)}, "msg"};

    // Expected values are nested calls and read from the inside out, starting from the salt. Rows
    // that call hash start from D and rows that call hashWithSalt start from the salt passed in. A
    // new field in a type adds a step at its declared place in the nest, not at the end.
    expectHashes({
        // A bare diagnostic: the range, 0 for fields 2 to 5, the message, 0 for fields 7 to 9.
        {"diagnostic, bare", hashWithSalt(S, bare),
         mix(mix(mix(th(mix(mix(mix(mix(mix(mix(mix(mix(S, 1), 2), 3), 4), 0), 0), 0), 0), "m"), 0), 0), 0)},
        {"diagnostic, bare, reference", hashWithSalt(S, bare), refDiagnostic(S, bare)},
        {"diagnostic, every field", hashWithSalt(S, rich), refDiagnostic(S, rich)},
        {"diagnostic, data null", hashWithSalt(S, nullData), refDiagnostic(S, nullData)},
        {"diagnostic, empty lists", hashWithSalt(S, emptyLists),
         mix(fin(mix(fin(mix(th(mix(mix(mix(mix(refRange(S, R(0, 0, 0, 0)), 0), 0), 0), 0), ""), M), 0), M), 0), 0)},
        {"related information", hashWithSalt(S, info), th(mix(mix(mix(mix(th(S, "u"), 1), 2), 3), 4), "msg")},

        // Published diagnostics: URI, version, the diagnostics as a list.
        {"publish, no version, no diagnostics", hashWithSalt(S, PublishDiagnosticsParams{Uri("u"), std::nullopt, {}}),
         fin(mix(th(S, "u"), 0), 0)},
        {"publish, version -1", hashWithSalt(S, PublishDiagnosticsParams{Uri("u"), -1, {bare, rich}}),
         refDiagnostics(mix(mix(th(S, "u"), M), ~0ULL), {bare, rich})},
        {"publish, version 0, one bare",
         hash(PublishDiagnosticsParams{Uri("u"), 0, {bare}}),
         fin(refDiagnostic(mix(mix(th(D, "u"), M), 0), bare), 1)},

        // Client capabilities: tags by position then 0, counted; the options record adds nothing.
        {"tag options first, second", hashWithSalt(S, ClientDiagnosticsTagOptions{{DiagnosticTag_Unnecessary,
                                                                                   DiagnosticTag_Deprecated}}),
         fin(mix(mix(mix(mix(S, 0), 0), 1), 0), 2)},
        {"tag options second twice",
         hashWithSalt(S, ClientDiagnosticsTagOptions{{DiagnosticTag_Deprecated, DiagnosticTag_Deprecated}}),
         fin(mix(mix(mix(mix(S, 1), 0), 1), 0), 2)},
        {"capabilities all absent", hashWithSalt(S, PublishDiagnosticsClientCapabilities{}),
         mix(mix(mix(mix(mix(S, 0), 0), 0), 0), 0)},
        {"capabilities all present",
         hashWithSalt(S, PublishDiagnosticsClientCapabilities{true, ClientDiagnosticsTagOptions{{}}, false, true, false}),
         mix(mix(mix(mix(mix(mix(fin(mix(mix(mix(S, M), 1), M), 0), M), 0), M), 1), M), 0)},

        {"options, identifier empty", hashWithSalt(S, DiagnosticOptions{true, Text(""), true, false}),
         mix(mix(th(mix(mix(mix(S, M), 1), M), ""), 1), 0)},

        // Reports: the kind's characters first, then the fields.
        {"full, no id, no items", hashWithSalt(S, full(std::nullopt)), fin(mix(chars(S, "full"), 0), 0)},
        {"full, empty id, two items", hashWithSalt(S, full(Text(""), {bare, rich})),
         refDiagnostics(th(mix(chars(S, "full"), M), ""), {bare, rich})},
        {"unchanged", hashWithSalt(S, unchanged("r1")), th(chars(S, "unchanged"), "r1")},
        {"related unchanged, no map", hashWithSalt(S, RelatedUnchangedDocumentDiagnosticReport{{}, "r", std::nullopt}),
         mix(th(chars(S, "unchanged"), "r"), 0)},
        {"related unchanged, empty map", hashWithSalt(S, RelatedUnchangedDocumentDiagnosticReport{{}, "r", RelatedMap{}}),
         fin(mix(th(chars(S, "unchanged"), "r"), M), 0)},
        // A map value: its side index, then the report's own hash.
        {"related full, one full and one unchanged",
         hashWithSalt(S, RelatedFullDocumentDiagnosticReport{
                             {}, std::nullopt, {}, RelatedMap{{Uri("a"), InL(full(Text("x")))}, {Uri("b"), InR(unchanged("y"))}}}),
         [] {
             // The outer report comes first: side-free kind characters, 0 for the absent id,
             // length 0 for the empty items, and M because the map of related documents is
             // present.
             std::uint64_t s = mix(fin(mix(chars(S, "full"), 0), 0), M);
             // The first map entry adds its key "a", side 0 for a full report, then that report's
             // own words: its kind, M and "x" for the id, and length 0 for its items.
             s = fin(th(mix(chars(mix(th(s, "a"), 0), "full"), M), "x"), 0);
             // The entry under "b" adds side 1 and the unchanged kind. Its id follows without M
             // because that field is required. The entries go in key order, so "b" must come after
             // "a".
             s = th(chars(mix(th(s, "b"), 1), "unchanged"), "y");
             // The map closes with its number of entries, 2, just as a list does.
             return fin(s, 2);
         }()},
        {"document report, full side", hashWithSalt(S, docFull(std::nullopt)),
         mix(fin(mix(chars(mix(S, 0), "full"), 0), 0), 0)},
        {"document report, unchanged side", hashWithSalt(S, docUnchanged("r")),
         mix(th(chars(mix(S, 1), "unchanged"), "r"), 0)},
        {"partial result, empty map", hashWithSalt(S, DocumentDiagnosticReportPartialResult{RelatedMap{}}), fin(S, 0)},
        {"partial result, one unchanged", hash(DocumentDiagnosticReportPartialResult{RelatedMap{{Uri("a"), InR(unchanged(""))}}}),
         fin(th(chars(mix(th(D, "a"), 1), "unchanged"), ""), 1)},

        // Registration options with a selector: 0, then the selector's list; texts behind the mark.
        {"registration, empty selector and texts",
         hashWithSalt(S, DiagnosticRegistrationOptions{InL(DocumentSelector{}), std::nullopt, Text("i"), true, true, Text("")}),
         th(mix(mix(mix(th(mix(mix(fin(mix(S, 0), 0), 0), M), "i"), 1), 1), M), "")},

        // Request parameters: tokens behind the mark, the document's URI, the two texts.
        {"params, every field",
         hashWithSalt(S, DocumentDiagnosticParams{tok("w"), tok(7), TextDocumentIdentifier{Uri("u")}, Text("id"), Text("")}),
         th(mix(th(mix(th(mix(mix(mix(th(mix(mix(S, M), 1), "w"), M), 0), 7), "u"), M), "id"), M), "")},

        // Workspace reports: kind, result id, the diagnostics as a list, URI, version.
        {"workspace full, null version",
         hashWithSalt(S, wsFull(std::nullopt, {}, "u", InR(Null{}))),
         mix(mix(th(fin(mix(chars(S, "full"), 0), 0), "u"), 1), 0)},
        {"workspace full, version -1, items",
         hashWithSalt(S, wsFull(Text("r"), {bare}, "u", InL(Int32{-1}))),
         mix(mix(th(refDiagnostics(th(mix(chars(S, "full"), M), "r"), {bare}), "u"), 0), ~0ULL)},
        {"workspace unchanged, version 0", hashWithSalt(S, wsUnchanged("", "u", InL(Int32{0}))),
         mix(mix(th(th(chars(S, "unchanged"), ""), "u"), 0), 0)},
        {"workspace entry, unchanged side",
         hashWithSalt(S, WorkspaceDocumentDiagnosticReport{InR(wsUnchanged("r", "u", InR(Null{})))}),
         mix(mix(th(th(chars(mix(S, 1), "unchanged"), "r"), "u"), 1), 0)},
        {"workspace report, empty", hash(WorkspaceDiagnosticReport{{}}), fin(D, 0)},
        {"workspace report, two entries",
         hashWithSalt(S, WorkspaceDiagnosticReport{{WorkspaceDocumentDiagnosticReport{InL(wsFull(std::nullopt, {}, "a", InL(Int32{1})))},
                                                    WorkspaceDocumentDiagnosticReport{InR(wsUnchanged("r", "b", InR(Null{})))}}}),
         [] {
             // The first entry is the left side of its union, so 0 comes before the kind. Absent
             // id, empty items and the URI "a" follow, and version 1 ends it as side 0 and the
             // word 1.
             std::uint64_t s = mix(mix(th(fin(mix(chars(mix(S, 0), "full"), 0), 0), "a"), 0), 1);
             // The second entry starts from the hash the first one left. It mixes side 1, the
             // unchanged kind, the id and the URI "b", and its null version ends it as side 1 and
             // the word 0.
             s = mix(mix(th(th(chars(mix(s, 1), "unchanged"), "r"), "b"), 1), 0);
             return fin(s, 2);
         }()},
    });
}

// ---- rendering ----------------------------------------------------------------------------

TEST(DiagnosticsRender, Texts) {
    // Each pair holds the rendered text and the expected one. The rows called with 11 expect
    // parentheses around the whole record, those with 10 or -1 do not. A negative number behind
    // Just or InL is parenthesised, as in "Just (-5)", while 5 stays bare. The kind is printed
    // without quotes, and a URI appears as a quoted text with no record around it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {show(PublishDiagnosticsParams{Uri("u"), std::nullopt, {}}),
         "PublishDiagnosticsParams {_uri = \"u\", _version = Nothing, _diagnostics = []}"},
        {at(11, PublishDiagnosticsParams{Uri("u"), -5, {diag(R(0, 0, 0, 1), "a"), diag(R(0, 0, 0, 1), "b")}}),
         "(PublishDiagnosticsParams {_uri = \"u\", _version = Just (-5), _diagnostics = ["
         "Diagnostic {_range = Range {_start = Position {_line = 0, _character = 0}, _end = Position {_line = 0, "
         "_character = 1}}, _severity = Nothing, _code = Nothing, _codeDescription = Nothing, _source = Nothing, "
         "_message = \"a\", _tags = Nothing, _relatedInformation = Nothing, _data_ = Nothing},"
         "Diagnostic {_range = Range {_start = Position {_line = 0, _character = 0}, _end = Position {_line = 0, "
         "_character = 1}}, _severity = Nothing, _code = Nothing, _codeDescription = Nothing, _source = Nothing, "
         "_message = \"b\", _tags = Nothing, _relatedInformation = Nothing, _data_ = Nothing}]})"},
        {at(10, PublishDiagnosticsParams{Uri("u"), 5, {}}),
         "PublishDiagnosticsParams {_uri = \"u\", _version = Just 5, _diagnostics = []}"},
        {show(ClientDiagnosticsTagOptions{{DiagnosticTag_Deprecated, DiagnosticTag_Unnecessary}}),
         "ClientDiagnosticsTagOptions {_valueSet = [DiagnosticTag_Deprecated,DiagnosticTag_Unnecessary]}"},
        {at(11, ClientDiagnosticsTagOptions{{}}), "(ClientDiagnosticsTagOptions {_valueSet = []})"},
        {show(PublishDiagnosticsClientCapabilities{}),
         "PublishDiagnosticsClientCapabilities {_relatedInformation = Nothing, _tagSupport = Nothing, "
         "_versionSupport = Nothing, _codeDescriptionSupport = Nothing, _dataSupport = Nothing}"},
        {show(PublishDiagnosticsClientCapabilities{std::nullopt, ClientDiagnosticsTagOptions{{}}, std::nullopt, std::nullopt, false}),
         "PublishDiagnosticsClientCapabilities {_relatedInformation = Nothing, _tagSupport = Just "
         "(ClientDiagnosticsTagOptions {_valueSet = []}), _versionSupport = Nothing, _codeDescriptionSupport = Nothing, "
         "_dataSupport = Just False}"},
        {show(DiagnosticOptions{std::nullopt, std::nullopt, true, false}),
         "DiagnosticOptions {_workDoneProgress = Nothing, _identifier = Nothing, _interFileDependencies = True, "
         "_workspaceDiagnostics = False}"},
        {show(DiagnosticRelatedInformation{Location{Uri("u"), R(1, 2, 3, 4)}, "abc"}),
         "DiagnosticRelatedInformation {_location = Location {_uri = \"u\", _range = Range {_start = Position {_line = 1, "
         "_character = 2}, _end = Position {_line = 3, _character = 4}}}, _message = \"abc\"}"},
        {show(full(std::nullopt)), "FullDocumentDiagnosticReport {_kind = full, _resultId = Nothing, _items = []}"},
        {at(-1, full(Text("r"))), "FullDocumentDiagnosticReport {_kind = full, _resultId = Just \"r\", _items = []}"},
        {at(11, unchanged("r1")), "(UnchangedDocumentDiagnosticReport {_kind = unchanged, _resultId = \"r1\"})"},
        {show(RelatedFullDocumentDiagnosticReport{{}, std::nullopt, {}, std::nullopt}),
         "RelatedFullDocumentDiagnosticReport {_kind = full, _resultId = Nothing, _items = [], _relatedDocuments = Nothing}"},
        {show(RelatedUnchangedDocumentDiagnosticReport{
             {}, "r", RelatedMap{{Uri("a"), InL(full(std::nullopt))}, {Uri("b"), InR(unchanged("x"))}}}),
         "RelatedUnchangedDocumentDiagnosticReport {_kind = unchanged, _resultId = \"r\", _relatedDocuments = Just "
         "(fromList [(\"a\",InL (FullDocumentDiagnosticReport {_kind = full, _resultId = Nothing, _items = []})),"
         "(\"b\",InR (UnchangedDocumentDiagnosticReport {_kind = unchanged, _resultId = \"x\"}))])}"},
        {show(docUnchanged("r")),
         "DocumentDiagnosticReport (InR (RelatedUnchangedDocumentDiagnosticReport {_kind = unchanged, _resultId = \"r\", "
         "_relatedDocuments = Nothing}))"},
        {at(11, docFull(std::nullopt)),
         "(DocumentDiagnosticReport (InL (RelatedFullDocumentDiagnosticReport {_kind = full, _resultId = Nothing, "
         "_items = [], _relatedDocuments = Nothing})))"},
        {show(regNull(std::nullopt, false, false)),
         "DiagnosticRegistrationOptions {_documentSelector = InR Null, _workDoneProgress = Nothing, _identifier = Nothing, "
         "_interFileDependencies = False, _workspaceDiagnostics = False, _id = Nothing}"},
        {at(11, DiagnosticRegistrationOptions{InL(DocumentSelector{}), true, std::nullopt, true, true, Text("x")}),
         "(DiagnosticRegistrationOptions {_documentSelector = InL (DocumentSelector []), _workDoneProgress = Just True, "
         "_identifier = Nothing, _interFileDependencies = True, _workspaceDiagnostics = True, _id = Just \"x\"})"},
        {show(DocumentDiagnosticParams{tok(-1), std::nullopt, TextDocumentIdentifier{Uri("u")}, std::nullopt, Text("p")}),
         "DocumentDiagnosticParams {_workDoneToken = Just (ProgressToken (InL (-1))), _partialResultToken = Nothing, "
         "_textDocument = TextDocumentIdentifier {_uri = \"u\"}, _identifier = Nothing, _previousResultId = Just \"p\"}"},
        {at(11, DocumentDiagnosticReportPartialResult{RelatedMap{}}),
         "(DocumentDiagnosticReportPartialResult {_relatedDocuments = fromList []})"},
        {show(wsFull(std::nullopt, {}, "u", InR(Null{}))),
         "WorkspaceFullDocumentDiagnosticReport {_kind = full, _resultId = Nothing, _items = [], _uri = \"u\", "
         "_version = InR Null}"},
        {show(wsUnchanged("r", "u", InL(Int32{-1}))),
         "WorkspaceUnchangedDocumentDiagnosticReport {_kind = unchanged, _resultId = \"r\", _uri = \"u\", "
         "_version = InL (-1)}"},
        {show(WorkspaceDiagnosticReport{{}}), "WorkspaceDiagnosticReport {_items = []}"},
        {at(11, WorkspaceDiagnosticReport{{WorkspaceDocumentDiagnosticReport{InR(wsUnchanged("r", "u", InL(Int32{0})))},
                                           WorkspaceDocumentDiagnosticReport{InR(wsUnchanged("s", "v", InR(Null{})))}}}),
         "(WorkspaceDiagnosticReport {_items = [WorkspaceDocumentDiagnosticReport (InR (WorkspaceUnchangedDocumentDiagnosticReport "
         "{_kind = unchanged, _resultId = \"r\", _uri = \"u\", _version = InL 0})),WorkspaceDocumentDiagnosticReport (InR "
         "(WorkspaceUnchangedDocumentDiagnosticReport {_kind = unchanged, _resultId = \"s\", _uri = \"v\", _version = InR Null}))]})"},
    };
    // The row index is added to the message because many rows begin with similar text. EXPECT_EQ
    // lets the loop go on, so one run shows each mismatch.
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].first, cases[i].second) << "row " << i;
}

// ---- the report unions: "kind" decides ------------------------------------------------------

// Which alternative a JSON text decodes to: 'L', 'R', or '-' for a failure.
template <class T>
char side(const std::string& text) {
    // A failed decode is folded into '-', so a row can expect failure the same way it expects a
    // side. The reason for the failure is lost here, which is why the messages are checked
    // separately further down.
    Result<T> r = decode<T>(text);
    if (!r) return '-';
    // The first value() opens the decode result and the second is the member of the report that
    // holds the union. This limits T to types that wrap a union in a member called value.
    return r.value().value.isLeft() ? 'L' : 'R';
}
// Needed beside side because a map value is a bare Or without a wrapping record, so isLeft is
// called directly on the decoded value.
template <class A, class B>
char sideOr(const std::string& text) {
    Result<Or<A, B>> r = decode<Or<A, B>>(text);
    if (!r) return '-';
    return r.value().isLeft() ? 'L' : 'R';
}

// Decodes each text as three unions and compares the side chosen. The later part checks that a
// failure mentions both alternatives and that each entry of a map is decided separately.
TEST(DiagnosticsUnion, KindDecides) {
    struct Case {
        std::string text;
        char document, workspace, related;  // DocumentDiagnosticReport, WorkspaceDocument..., a map value
    };
    // Every member a report of either kind could want, so only "kind" can tell them apart.
    const std::string rest = R"("resultId":"r","items":[],"uri":"u","version":null,"relatedDocuments":{})";
    // The three columns can differ because the workspace reports also need "uri" and "version":
    // {"kind":"full","items":[]} gives 'L', '-', 'L'. A full report without items gives '-'
    // throughout, since the left side lacks a member and the right side rejects the kind. The
    // match is exact, so "Full" fails as "other" does.
    const std::vector<Case> cases = {
        {R"({"kind":"full",)" + rest + "}", 'L', 'L', 'L'},
        {R"({"kind":"unchanged",)" + rest + "}", 'R', 'R', 'R'},
        {R"({"kind":"full","items":[]})", 'L', '-', 'L'},
        {R"({"kind":"unchanged","resultId":"r"})", 'R', '-', 'R'},
        {R"({"kind":"full","resultId":"r","uri":"u","version":1})", '-', '-', '-'},           // full needs items
        {R"({"kind":"unchanged","items":[],"uri":"u","version":1})", '-', '-', '-'},          // unchanged needs resultId
        {R"({"kind":"other",)" + rest + "}", '-', '-', '-'},
        {R"({"kind":"Full",)" + rest + "}", '-', '-', '-'},
        {R"({"kind":null,)" + rest + "}", '-', '-', '-'},
        {"{" + rest + "}", '-', '-', '-'},
        {"[]", '-', '-', '-'},
        {"null", '-', '-', '-'},
    };
    for (const auto& c : cases) {
        // Adds the JSON text to any failure below, since the three checks compare single
        // characters that would not say which row they came from.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(side<DocumentDiagnosticReport>(c.text), c.document);
        EXPECT_EQ(side<WorkspaceDocumentDiagnosticReport>(c.text), c.workspace);
        // The extra parentheses keep the comma between the template arguments from being read as a
        // separator of macro arguments.
        EXPECT_EQ((sideOr<FullDocumentDiagnosticReport, UnchangedDocumentDiagnosticReport>(c.text)), c.related);
    }

    // A report whose kind is neither names both alternatives' failures at "kind".
    Result<DocumentDiagnosticReport> neither = decode<DocumentDiagnosticReport>(R"({"kind":"other","items":[],"resultId":"r"})");
    // This stops the test when decoding succeeds, because the lines below read failure(), which is
    // meaningful for a failed result.
    ASSERT_FALSE(neither.ok());
    // The search is for a part of the message, so the text around the two reasons may change. Both
    // checks are needed: a decoder that reported just the last alternative it tried would pass the
    // second and miss the first.
    EXPECT_NE(neither.failure().message.find("expected the text \"full\""), std::string::npos) << neither.failure().message;
    EXPECT_NE(neither.failure().message.find("expected the text \"unchanged\""), std::string::npos) << neither.failure().message;

    // Inside a map, the value under each URI keeps its own kind; a bad one fails the whole map.
    Result<DocumentDiagnosticReportPartialResult> mixed = decode<DocumentDiagnosticReportPartialResult>(
        R"({"relatedDocuments":{"b":{"kind":"unchanged","resultId":"1","items":[]},"a":{"kind":"full","items":[],"resultId":"2"}}})");
    // The value is read in the next check, so a failed decode must end the test here. The
    // description of the failure is printed to show the cause.
    ASSERT_TRUE(mixed.ok()) << mixed.failure().describe();
    // The JSON lists "b" before "a", but both maps are ordered by key, so the order in the text
    // does not matter. The "items" under "b" are not part of an unchanged report and leave no
    // trace in the decoded value.
    EXPECT_EQ(mixed.value(), (DocumentDiagnosticReportPartialResult{
                                 RelatedMap{{Uri("a"), InL(full(Text("2")))}, {Uri("b"), InR(unchanged("1"))}}}));
    Result<DocumentDiagnosticReportPartialResult> bad = decode<DocumentDiagnosticReportPartialResult>(
        R"({"relatedDocuments":{"a":{"kind":"full","items":[]},"b":{"kind":"none","resultId":"1"}}})");
    // The entry "a" is valid, and "b" has the id an unchanged report needs but a kind that matches
    // neither side. That one entry is enough to make the whole decode fail.
    ASSERT_FALSE(bad.ok());
    // The path ends at the key of the bad entry and not at its "kind" member, because no
    // alternative of the union was accepted for it.
    EXPECT_EQ(bad.failure().path, "$.relatedDocuments.b");
}

// ---- JSON ---------------------------------------------------------------------------------

TEST(DiagnosticsJson, DecodeThenEncode) {
    // Members are written in alphabetical order, so "end" comes before "start" and "character"
    // before "line". The longer texts below embed this piece.
    const std::string range = R"({"end":{"character":4,"line":3},"start":{"character":2,"line":1}})";
    const std::string d = R"({"message":"m","range":)" + range + "}";
    const std::string rich =
        R"({"code":"W1","codeDescription":{"href":"https://e.com"},"data":{"a":[1,2.5,null]},"message":"m","range":)" +
        range + R"(,"relatedInformation":[{"location":{"range":)" + range +
        R"(,"uri":"file:///b"},"message":""}],"severity":4,"source":"s","tags":[2,1,2]})";
    // Rows with a second text are those where a member should disappear: the unknown "x",
    // "RelatedInformation" with the wrong capital, a "documentSelector" in plain options, and
    // "items" in an unchanged report. A "data" of null stays in the text, as does an empty
    // "resultId". The versions -2147483648 and 2147483647 are the two ends of the signed 32-bit
    // range.
    const std::vector<JsonCase> cases = {
        jc<Diagnostic>(d),
        jc<Diagnostic>(rich),
        jc<Diagnostic>(R"({"code":-7,"message":"","range":)" + range + R"(,"tags":[],"relatedInformation":[]})"),
        jc<Diagnostic>(R"({"data":null,"message":"m","range":)" + range + "}"),
        jc<PublishDiagnosticsParams>(R"({"diagnostics":[],"uri":""})"),
        jc<PublishDiagnosticsParams>(R"({"diagnostics":[)" + d + "," + rich + R"(],"uri":"u","version":-7,"x":1})",
                                     R"({"diagnostics":[)" + d + "," + rich + R"(],"uri":"u","version":-7})"),
        jc<PublishDiagnosticsClientCapabilities>("{}"),
        jc<PublishDiagnosticsClientCapabilities>(
            R"({"codeDescriptionSupport":false,"dataSupport":true,"relatedInformation":false,"tagSupport":{"valueSet":[]},"versionSupport":true})"),
        jc<PublishDiagnosticsClientCapabilities>(R"({"RelatedInformation":true})", "{}"),
        jc<ClientDiagnosticsTagOptions>(R"({"valueSet":[2,2,1]})"),
        jc<DiagnosticOptions>(R"({"interFileDependencies":false,"workspaceDiagnostics":false})"),
        jc<DiagnosticOptions>(R"({"documentSelector":null,"identifier":"","interFileDependencies":true,"workDoneProgress":false,"workspaceDiagnostics":false})",
                              R"({"identifier":"","interFileDependencies":true,"workDoneProgress":false,"workspaceDiagnostics":false})"),
        jc<FullDocumentDiagnosticReport>(R"({"items":[],"kind":"full"})"),
        jc<FullDocumentDiagnosticReport>(R"({"items":[)" + d + R"(],"kind":"full","resultId":""})"),
        jc<UnchangedDocumentDiagnosticReport>(R"({"kind":"unchanged","resultId":""})"),
        jc<UnchangedDocumentDiagnosticReport>(R"({"items":[],"kind":"unchanged","resultId":"r"})",
                                              R"({"kind":"unchanged","resultId":"r"})"),
        jc<RelatedFullDocumentDiagnosticReport>(R"({"items":[],"kind":"full","relatedDocuments":{}})"),
        jc<RelatedFullDocumentDiagnosticReport>(
            R"({"items":[],"kind":"full","relatedDocuments":{"a":{"kind":"unchanged","resultId":"1"},"b":{"items":[],"kind":"full"}}})"),
        jc<RelatedUnchangedDocumentDiagnosticReport>(R"({"kind":"unchanged","resultId":"r"})"),
        jc<DocumentDiagnosticReport>(R"({"items":[)" + d + R"(],"kind":"full","resultId":"7"})"),
        jc<DocumentDiagnosticReport>(R"({"kind":"unchanged","relatedDocuments":{"a":{"items":[],"kind":"full"}},"resultId":"7"})"),
        jc<DiagnosticRegistrationOptions>(R"({"documentSelector":null,"interFileDependencies":false,"workspaceDiagnostics":false})"),
        jc<DiagnosticRegistrationOptions>(
            R"({"documentSelector":[{"language":"c"},{"pattern":"*.h"}],"id":"","identifier":"i","interFileDependencies":true,"workDoneProgress":false,"workspaceDiagnostics":true})"),
        jc<DocumentDiagnosticParams>(R"({"textDocument":{"uri":"u"}})"),
        jc<DocumentDiagnosticParams>(
            R"({"identifier":"","partialResultToken":"p","previousResultId":"r","textDocument":{"uri":"u"},"workDoneToken":-1})"),
        jc<DocumentDiagnosticReportPartialResult>(R"({"relatedDocuments":{}})"),
        jc<WorkspaceFullDocumentDiagnosticReport>(R"({"items":[],"kind":"full","uri":"u","version":null})"),
        jc<WorkspaceFullDocumentDiagnosticReport>(
            R"({"items":[],"kind":"full","resultId":"","uri":"","version":-2147483648})"),
        jc<WorkspaceUnchangedDocumentDiagnosticReport>(R"({"kind":"unchanged","resultId":"r","uri":"u","version":2147483647})"),
        jc<WorkspaceDiagnosticReport>(R"({"items":[]})"),
        jc<WorkspaceDiagnosticReport>(
            R"({"items":[{"items":[],"kind":"full","uri":"a","version":1},{"kind":"unchanged","resultId":"r","uri":"b","version":null}]})"),
    };
    expectJsonCases(cases);
}

// The two report unions are not in this list because they are not records with members of their
// own. The rows "[]" and "null" in KindDecides cover them. A new record type has to be added here
// by hand.
TEST(DiagnosticsJson, EveryRecordWantsAnObject) {
    expectObjectRequired<Diagnostic, CodeDescription, DiagnosticRelatedInformation, PublishDiagnosticsParams,
                         PublishDiagnosticsClientCapabilities, ClientDiagnosticsTagOptions, DiagnosticOptions,
                         FullDocumentDiagnosticReport, UnchangedDocumentDiagnosticReport,
                         RelatedFullDocumentDiagnosticReport, RelatedUnchangedDocumentDiagnosticReport,
                         DiagnosticRegistrationOptions, DocumentDiagnosticParams, DocumentDiagnosticReportPartialResult,
                         WorkspaceFullDocumentDiagnosticReport, WorkspaceUnchangedDocumentDiagnosticReport,
                         WorkspaceDiagnosticReport>();
}

// The first failing member, in declaration order, is the one reported.
TEST(DiagnosticsJson, Failures) {
    // Used by the row where an unchanged report has the number 5 as its "resultId".
    const std::string text = "parsing Text failed, expected String, but encountered Number";
    // Several inputs have more than one fault, to pin down which is reported.
    // {"workDoneProgress":"yes"} also lacks both required flags, yet the path is
    // "$.workDoneProgress", and {"resultId":1,"items":[]} reports the missing "kind" because the
    // kind is read first. A missing key is reported at the enclosing object, a wrong value at its
    // own path. The version 2147483648 is one above the largest signed 32-bit number, and
    // "$.items[1]" shows that list positions start at 0.
    const std::vector<FailCase> cases = {
        fc<PublishDiagnosticsParams>("{}", "key \"uri\" not found"),
        fc<PublishDiagnosticsParams>(R"({"uri":"u","version":"1"})", "", "$.version"),
        fc<PublishDiagnosticsParams>(R"({"uri":"u","version":2147483648,"diagnostics":[]})", "", "$.version"),
        fc<PublishDiagnosticsParams>(R"({"uri":"u","diagnostics":[{"range":5}]})", "", "$.diagnostics[0].range"),
        fc<Diagnostic>(R"({"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":0}},"message":"m","severity":5})",
           "unrecognized enum value 5", "$.severity"),
        fc<Diagnostic>(R"({"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":0}},"message":"m","tags":[3]})",
           "unrecognized enum value 3", "$.tags[0]"),
        fc<DiagnosticRelatedInformation>(R"({"message":"m"})", "key \"location\" not found"),
        fc<DiagnosticRelatedInformation>(R"({"location":{"uri":"u","range":{"start":{"line":0,"character":0},"end":{"line":0,"character":0}}},"message":null})",
           "parsing Text failed, expected String, but encountered Null", "$.message"),
        fc<ClientDiagnosticsTagOptions>("{}", "key \"valueSet\" not found"),
        fc<ClientDiagnosticsTagOptions>(R"({"valueSet":null})",
           "parsing [] failed, expected Array, but encountered Null", "$.valueSet"),
        fc<PublishDiagnosticsClientCapabilities>(R"({"relatedInformation":1,"dataSupport":1})",
           "parsing Bool failed, expected Boolean, but encountered Number", "$.relatedInformation"),
        fc<PublishDiagnosticsClientCapabilities>(R"({"tagSupport":{}})", "key \"valueSet\" not found",
           "$.tagSupport"),
        fc<DiagnosticOptions>("{}", "key \"interFileDependencies\" not found"),
        fc<DiagnosticOptions>(R"({"interFileDependencies":true})", "key \"workspaceDiagnostics\" not found"),
        fc<DiagnosticOptions>(R"({"workDoneProgress":"yes"})",
           "parsing Bool failed, expected Boolean, but encountered String", "$.workDoneProgress"),
        fc<FullDocumentDiagnosticReport>(R"({"resultId":1,"items":[]})", "key \"kind\" not found"),
        fc<FullDocumentDiagnosticReport>(R"({"kind":"unchanged","items":[]})",
           "expected the text \"full\", but encountered \"unchanged\"", "$.kind"),
        fc<FullDocumentDiagnosticReport>(R"({"kind":"full","resultId":"r"})", "key \"items\" not found"),
        fc<UnchangedDocumentDiagnosticReport>(R"({"kind":"unchanged","resultId":5})", text, "$.resultId"),
        fc<UnchangedDocumentDiagnosticReport>(R"({"resultId":"r"})", "key \"kind\" not found"),
        fc<RelatedUnchangedDocumentDiagnosticReport>(R"({"kind":"full","resultId":"r"})",
           "expected the text \"unchanged\", but encountered \"full\"", "$.kind"),
        fc<RelatedFullDocumentDiagnosticReport>(R"({"kind":"full","items":[],"relatedDocuments":[]})",
           "parsing Map failed, expected Object, but encountered Array", "$.relatedDocuments"),
        fc<DiagnosticRegistrationOptions>(R"({"interFileDependencies":true,"workspaceDiagnostics":true})",
           "key \"documentSelector\" not found"),
        fc<DiagnosticRegistrationOptions>(R"({"documentSelector":5})", "", "$.documentSelector"),
        fc<DiagnosticRegistrationOptions>(R"({"documentSelector":null,"interFileDependencies":"true","workspaceDiagnostics":true})",
           "parsing Bool failed, expected Boolean, but encountered String", "$.interFileDependencies"),
        fc<DocumentDiagnosticParams>(R"({"identifier":"i"})", "key \"textDocument\" not found"),
        fc<DocumentDiagnosticParams>(R"({"workDoneToken":true})", "", "$.workDoneToken"),
        fc<DocumentDiagnosticReportPartialResult>("{}", "key \"relatedDocuments\" not found"),
        fc<WorkspaceFullDocumentDiagnosticReport>(R"({"kind":"full","items":[],"uri":"u"})",
           "key \"version\" not found"),
        fc<WorkspaceFullDocumentDiagnosticReport>(R"({"kind":"x","items":[],"uri":5})", "", "$.kind"),
        fc<WorkspaceUnchangedDocumentDiagnosticReport>(R"({"kind":"unchanged","resultId":"r","uri":"u","version":"1"})",
           "", "$.version"),
        fc<WorkspaceDiagnosticReport>(R"({"items":{}})", "parsing [] failed, expected Array, but encountered Object",
           "$.items"),
        fc<WorkspaceDiagnosticReport>(R"({"items":[{"kind":"unchanged","resultId":"r","uri":"u","version":0},{}]})",
           "", "$.items[1]"),
    };
    expectFailures(cases);
}

// ---- order --------------------------------------------------------------------------------

TEST(DiagnosticsOrder, StrictlyBefore) {
    // Holds the outcomes of the comparisons and not the operands, so rows about different types
    // fit in one vector.
    struct Case {
        std::string label;
        bool before, after, equal;  // a < b, b < a, a == b
    };
    // Compares at the moment the row is built, in both directions and for equality. The first
    // operand is the one expected to be smaller. The parameters are generic, so one lambda serves
    // every type in the table.
    auto lt = [](std::string label, const auto& a, const auto& b) {
        return Case{std::move(label), a < b, b < a, a == b};
    };
    // In many rows the later fields point the other way, which proves that the earlier field
    // decides. An absent id with a large item comes before an empty id with none, and the flags
    // false, true with id "z" come before true, false with "a". Lists compare element by element
    // before length matters: {Unnecessary, Deprecated} comes before the shorter {Deprecated}. For
    // unions the side decides first, so even version 2147483647 comes before null.
    const std::vector<Case> cases = {
        lt("full report before unchanged, whatever the ids", docFull(Text("zzz"), {diag(R(9, 9, 9, 9), "m")}), docUnchanged("")),
        lt("the kind is not compared, the ids are", full(Text("a")), full(Text("b"))),
        lt("absent id before empty id", full(std::nullopt, {diag(R(9, 9, 9, 9), "z")}), full(Text(""))),
        lt("unchanged ids, prefix first", docUnchanged("ab"), docUnchanged("abc")),
        lt("no related documents before an empty map", docUnchanged("r"), docUnchanged("r", RelatedMap{})),
        lt("related full before related unchanged under one URI",
           docUnchanged("r", RelatedMap{{Uri("a"), InL(full(Text("z")))}}),
           docUnchanged("r", RelatedMap{{Uri("a"), InR(unchanged(""))}})),
        lt("partial result: empty map first", DocumentDiagnosticReportPartialResult{RelatedMap{}},
           DocumentDiagnosticReportPartialResult{RelatedMap{{Uri("z"), InR(unchanged(""))}}}),
        lt("partial result: smaller key first", DocumentDiagnosticReportPartialResult{RelatedMap{{Uri("a"), InR(unchanged("z"))}}},
           DocumentDiagnosticReportPartialResult{RelatedMap{{Uri("b"), InL(full(std::nullopt))}}}),
        lt("selector before null", DiagnosticRegistrationOptions{InL(DocumentSelector{}), true, Text("z"), true, true, Text("z")},
           regNull(std::nullopt, false, false)),
        lt("flags decide before id", DiagnosticRegistrationOptions{InR(Null{}), std::nullopt, std::nullopt, false, true, Text("z")},
           DiagnosticRegistrationOptions{InR(Null{}), std::nullopt, std::nullopt, true, false, Text("a")}),
        lt("publish: version -1 before 0", PublishDiagnosticsParams{Uri("u"), -1, {}}, PublishDiagnosticsParams{Uri("u"), 0, {}}),
        lt("publish: uri prefix first", PublishDiagnosticsParams{Uri("u"), 9, {}}, PublishDiagnosticsParams{Uri("uu"), 0, {}}),
        lt("publish: diagnostics prefix first", PublishDiagnosticsParams{Uri("u"), 0, {diag(R(0, 0, 0, 0), "a")}},
           PublishDiagnosticsParams{Uri("u"), 0, {diag(R(0, 0, 0, 0), "a"), diag(R(0, 0, 0, 0), "a")}}),
        lt("tag lists by position", ClientDiagnosticsTagOptions{{DiagnosticTag_Unnecessary, DiagnosticTag_Deprecated}},
           ClientDiagnosticsTagOptions{{DiagnosticTag_Deprecated}}),
        lt("related information: end character", DiagnosticRelatedInformation{Location{Uri("u"), R(0, 0, 0, 1)}, "z"},
           DiagnosticRelatedInformation{Location{Uri("u"), R(0, 0, 0, 2)}, "a"}),
        lt("workspace: version -1, 0, then null", wsUnchanged("r", "u", InL(Int32{-1})), wsUnchanged("r", "u", InL(Int32{0}))),
        lt("workspace: any version before null", wsFull(std::nullopt, {}, "u", InL(Int32{2147483647})),
           wsFull(std::nullopt, {}, "u", InR(Null{}))),
        lt("workspace entry: full before unchanged",
           WorkspaceDocumentDiagnosticReport{InL(wsFull(Text("z"), {diag(R(1, 1, 1, 1), "")}, "z", InR(Null{})))},
           WorkspaceDocumentDiagnosticReport{InR(wsUnchanged("", "", InL(Int32{0})))}),
        lt("workspace report: list prefix first", WorkspaceDiagnosticReport{{}},
           WorkspaceDiagnosticReport{{WorkspaceDocumentDiagnosticReport{InR(wsUnchanged("", "", InR(Null{})))}}}),
        lt("diagnostic: absent severity first", diag(R(0, 0, 0, 0), "z"),
           [] {
               // The message "a" is smaller than the "z" of the other operand, but the severity is
               // compared first and an absent one comes before a present one. The lowest severity,
               // Error, is used so that absence is shown to come before all of them.
               Diagnostic d = diag(R(0, 0, 0, 0), "a");
               d._severity = DiagnosticSeverity_Error;
               return d;
           }()),
        lt("diagnostic: number code before text code",
           [] {
               // The two codes are on different sides of the union, so 9 and "0" are not compared
               // by content: the left side, the number, comes first.
               Diagnostic d = diag(R(0, 0, 0, 0), "m");
               d._code = InL(Int32{9});
               return d;
           }(),
           [] {
               Diagnostic d = diag(R(0, 0, 0, 0), "m");
               d._code = InR(Text("0"));
               return d;
           }()),
    };
    // All three results matter. Checking the reverse direction catches an operator that answers
    // true both ways, and the equality check catches one that ignores the field on which the
    // operands differ. The label identifies the row, since the stored results alone do not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(c.before);
        EXPECT_FALSE(c.after);
        EXPECT_FALSE(c.equal);
    }
}

}  // namespace
