// Document and workspace symbols, folding ranges and the results of further language
// features: the symbol and folding range capabilities and options, WorkspaceSymbolParams,
// LocationUriOnly, DefinitionLink, DocumentHighlight, DocumentLink, SelectionRange (a chain of
// any length), LinkedEditingRanges, ColorInformation (float components), ColorPresentation,
// Moniker.
#include <gtest/gtest.h>

#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Language/LSP/Protocol/Types.hpp"
#include "test_support.hpp"

using namespace corvane;
using namespace corvane_test;

namespace {

// Takes the four words in the order in which they are hashed and compared: start line, start
// character, end line, end character. Nothing requires the end to follow the start, and some cases
// below use R(1, 0, 0, 0), so a range here is just four numbers in order.
Range R(UInt sl, UInt sc, UInt el, UInt ec) { return Range{Position{sl, sc}, Position{el, ec}}; }
// A number token is the left alternative and a text token the right. The side is hashed ahead of
// the value, 0 for left and 1 for right, and it also decides order, so the number 1 and the text
// "1" remain different tokens.
ProgressToken tok(Int32 i) { return ProgressToken{InL(i)}; }
// The parameter is taken by value and moved into the token, so a literal such as "p" is turned
// into a string once and not copied again.
ProgressToken tok(std::string t) { return ProgressToken{InR(std::move(t))}; }
// The four words of a range mixed in order: the hash of a range.
std::uint64_t words(std::uint64_t s, UInt a, UInt b, UInt c, UInt d) { return mix(mix(mix(mix(s, a), b), c), d); }
// Expected hash of a list of kinds that carry no text. Each element adds its zero-based position
// and then a 0, and the list closes with its count: positions {4, 4} add 4, 0, 4, 0 and finish
// with 2. A custom folding kind doesn't fit this helper, because it adds position 3 and then its
// text in place of the 0, so that case is written out by hand.
std::uint64_t kindsList(std::uint64_t s, std::initializer_list<UInt> positions) {
    for (UInt p : positions) s = mix(mix(s, p), 0);
    return fin(s, positions.size());
}
// Builds a chain from the inside out: the second argument is the enclosing range with whatever
// parents it already has. With no second argument the result is the end of a chain.
SelectionRange sel(Range r, std::optional<SelectionRange> parent = std::nullopt) {
    // The record starts without a parent and gets one only when the argument holds a value,
    // because the argument is a plain optional while the field keeps its parent in a wrapper that
    // is read through get().
    SelectionRange x{r, std::nullopt};
    if (parent) x._parent = std::move(*parent);
    return x;
}
// Only red has to be given. The defaults make an opaque colour with no green or blue, so colour(r,
// 0.5f) has the components 0.5, 0, 0, 1.
ColorInformation colour(Range r, float red, float green = 0, float blue = 0, float alpha = 1) {
    return ColorInformation{r, Color{red, green, blue, alpha}};
}
// The kinds at positions 0 and 1, shared by the hash and order tests. The order test relies on
// this pair falling between [File] and [File, Class], as Module's position 1 is below Class's 4.
const std::vector<SymbolKind> fileModule{SymbolKind_File, SymbolKind_Module};

// ---- hashing ------------------------------------------------------------------------------

TEST(ResultsHash, Vectors) {
    // Expected values that are 64-bit literals pin the exact result; those made with mix, fin and
    // words spell out what is mixed and in which order. Type names leave no trace: the two kind
    // option records, each with one absent field, share 0xefd01f60ba992926, and the document
    // symbol and folding capabilities, each with five, share 0x2d0db40694cef54f. An absent list
    // adds 0, while an empty one adds the present mark and a count of 0, so they hash differently.
    // With salt 0, records whose fields are all absent stay at 0.
    const std::vector<HashCase> cases = {
        // Value sets: absent mixes 0; present marks, then the list (positions, not wire values).
        {"kinds absent", hash(ClientSymbolKindOptions{}), 0xefd01f60ba992926ULL},
        {"kinds absent, salt 0", hashWithSalt(0, ClientSymbolKindOptions{}), 0},
        {"kinds empty", hashWithSalt(S, ClientSymbolKindOptions{std::vector<SymbolKind>{}}), fin(mix(S, M), 0)},
        {"kinds File", hashWithSalt(S, ClientSymbolKindOptions{std::vector{SymbolKind_File}}), kindsList(mix(S, M), {0})},
        {"kinds Class twice", hashWithSalt(S, ClientSymbolKindOptions{std::vector{SymbolKind_Class, SymbolKind_Class}}),
         kindsList(mix(S, M), {4, 4})},
        {"kinds TypeParameter", hashWithSalt(S, ClientSymbolKindOptions{std::vector{SymbolKind_TypeParameter}}),
         kindsList(mix(S, M), {25})},
        {"tags two", hashWithSalt(S, ClientSymbolTagOptions{{SymbolTag_Deprecated, SymbolTag_Deprecated}}),
         fin(mix(mix(S, 0), 0), 2)},
        {"tags empty", hashWithSalt(S, ClientSymbolTagOptions{{}}), fin(S, 0)},

        {"symbol options absent", hash(DocumentSymbolOptions{}), 0xc70b7d317e33bf45ULL},
        {"symbol options absent, salt 0", hashWithSalt(0, DocumentSymbolOptions{}), 0},
        {"symbol options false", hash(DocumentSymbolOptions{false, std::nullopt}), 0xb8ee8f3f7bfaa262ULL},
        {"symbol options true", hash(DocumentSymbolOptions{true, std::nullopt}), 0xe74e4f6686b4c00dULL},
        {"symbol options label salt", mix(mix(D, 0), M), 0xe8f8410e1c0eb9e2ULL},
        {"symbol options label", hash(DocumentSymbolOptions{std::nullopt, Text("outline")}),
         th(0xe8f8410e1c0eb9e2ULL, "outline")},
        {"symbol options empty label", hash(DocumentSymbolOptions{std::nullopt, Text("")}), th(0xe8f8410e1c0eb9e2ULL, "")},

        {"document symbols absent", hash(DocumentSymbolClientCapabilities{}), 0x2d0db40694cef54fULL},
        {"document symbols absent, salt 0", hashWithSalt(0, DocumentSymbolClientCapabilities{}), 0},
        {"document symbols dynamic false", hash(DocumentSymbolClientCapabilities{false, {}, {}, {}, {}}),
         0x498677b761e4d213ULL},
        {"document symbols dynamic true", hash(DocumentSymbolClientCapabilities{true, {}, {}, {}, {}}),
         0x3980b5fe9d3b682aULL},
        {"document symbols labels true", hash(DocumentSymbolClientCapabilities{{}, {}, {}, {}, true}),
         0xc1e9b1f5443bbf6bULL},
        {"document symbols kinds File, Module",
         hashWithSalt(S, DocumentSymbolClientCapabilities{{}, ClientSymbolKindOptions{fileModule}, {}, {}, {}}),
         mix(mix(mix(kindsList(mix(mix(mix(S, 0), M), M), {0, 1}), 0), 0), 0)},
        {"document symbols kinds without value set",
         hashWithSalt(S, DocumentSymbolClientCapabilities{{}, ClientSymbolKindOptions{}, {}, {}, {}}),
         mix(mix(mix(mix(mix(mix(S, 0), M), 0), 0), 0), 0)},
        {"document symbols tags empty",
         hashWithSalt(S, DocumentSymbolClientCapabilities{{}, {}, {}, ClientSymbolTagOptions{{}}, {}}),
         mix(fin(mix(mix(mix(mix(S, 0), 0), 0), M), 0), 0)},

        {"workspace symbols absent", hash(WorkspaceSymbolClientCapabilities{}), 0x1b8a1af84af50e8aULL},
        {"workspace symbols absent, salt 0", hashWithSalt(0, WorkspaceSymbolClientCapabilities{}), 0},
        {"workspace symbols false", hash(WorkspaceSymbolClientCapabilities{false, {}, {}, {}}), 0xb23a02d93ac6558fULL},
        {"workspace symbols true", hash(WorkspaceSymbolClientCapabilities{true, {}, {}, {}}), 0xdbafdcf7c212546bULL},
        {"workspace symbols true, kinds without value set",
         hash(WorkspaceSymbolClientCapabilities{true, ClientSymbolKindOptions{}, {}, {}}), 0x6674e7bc9b53abefULL},
        {"workspace symbols resolve",
         hashWithSalt(S, WorkspaceSymbolClientCapabilities{{}, {}, {}, ClientSymbolResolveOptions{{"a", "bc"}}}),
         fin(th(th(mix(mix(mix(mix(S, 0), 0), 0), M), "a"), "bc"), 2)},

        // WorkspaceSymbolParams: the two optional tokens, then the query.
        {"symbol params bare", hashWithSalt(S, WorkspaceSymbolParams{{}, {}, ""}), th(mix(mix(S, 0), 0), "")},
        {"symbol params tokens", hashWithSalt(S, WorkspaceSymbolParams{tok(-1), tok("p"), "q"}),
         th(th(mix(mix(mix(mix(mix(S, M), 0), ~0ULL), M), 1), "p"), "q")},

        {"folding caps absent", hash(FoldingRangeClientCapabilities{}), 0x2d0db40694cef54fULL},
        {"folding caps absent, salt 0", hashWithSalt(0, FoldingRangeClientCapabilities{}), 0},
        {"folding caps limit 0, range options true",
         hashWithSalt(S, FoldingRangeClientCapabilities{{}, UInt{0}, {}, {}, ClientFoldingRangeOptions{true}}),
         mix(mix(mix(mix(mix(mix(mix(mix(S, 0), M), 0), 0), 0), M), M), 1)},
        {"folding caps kinds without value set",
         hashWithSalt(S, FoldingRangeClientCapabilities{{}, {}, {}, ClientFoldingRangeKindOptions{}, {}}),
         mix(mix(mix(mix(mix(mix(S, 0), 0), 0), M), 0), 0)},
        {"folding kinds absent", hash(ClientFoldingRangeKindOptions{}), 0xefd01f60ba992926ULL},
        {"folding kinds Region twice",
         hashWithSalt(S, ClientFoldingRangeKindOptions{std::vector{FoldingRangeKind_Region, FoldingRangeKind_Region}}),
         kindsList(mix(S, M), {2, 2})},
        {"folding kinds Comment, Imports",
         hashWithSalt(S, ClientFoldingRangeKindOptions{std::vector{FoldingRangeKind_Comment, FoldingRangeKind_Imports}}),
         kindsList(mix(S, M), {0, 1})},
        {"folding kinds custom \"comment\"",
         hashWithSalt(S, ClientFoldingRangeKindOptions{std::vector{FoldingRangeKind_Custom("comment")}}),
         fin(th(mix(mix(S, M), 3), "comment"), 1)},

        // Results: a range is its four words; nothing of the record's own is mixed.
        {"location by uri", hashWithSalt(S, LocationUriOnly{Uri("file:///a")}), th(S, "file:///a")},
        {"definition link without origin",
         hashWithSalt(S, DefinitionLink{LocationLink{std::nullopt, Uri(""), R(1, 2, 3, 4), R(5, 6, 7, 8)}}),
         words(words(th(mix(S, 0), ""), 1, 2, 3, 4), 5, 6, 7, 8)},
        {"definition link with origin",
         hashWithSalt(S, DefinitionLink{LocationLink{R(9, 9, 9, 9), Uri("u"), R(1, 2, 3, 4), R(5, 6, 7, 8)}}),
         words(words(th(words(mix(S, M), 9, 9, 9, 9), "u"), 1, 2, 3, 4), 5, 6, 7, 8)},
        {"highlight without kind", hashWithSalt(S, DocumentHighlight{R(1, 2, 3, 4), std::nullopt}),
         mix(words(S, 1, 2, 3, 4), 0)},
        {"highlight Text", hashWithSalt(S, DocumentHighlight{R(1, 2, 3, 4), DocumentHighlightKind_Text}),
         mix(mix(mix(words(S, 1, 2, 3, 4), M), 0), 0)},
        {"highlight Write", hashWithSalt(S, DocumentHighlight{R(1, 2, 3, 4), DocumentHighlightKind_Write}),
         mix(mix(mix(words(S, 1, 2, 3, 4), M), 2), 0)},
        {"link bare", hashWithSalt(S, DocumentLink{R(1, 2, 3, 4), {}, {}, {}}), mix(mix(mix(words(S, 1, 2, 3, 4), 0), 0), 0)},
        {"link with all", hashWithSalt(S, DocumentLink{R(1, 2, 3, 4), Uri("t"), Text("tip"), J("null")}),
         json::hashWithSalt(mix(th(mix(th(mix(words(S, 1, 2, 3, 4), M), "t"), M), "tip"), M), Value())},
        {"selection alone", hashWithSalt(S, sel(R(1, 2, 3, 4))), mix(words(S, 1, 2, 3, 4), 0)},
        {"selection with parent", hashWithSalt(S, sel(R(1, 2, 3, 4), sel(R(0, 0, 9, 9)))),
         mix(words(mix(words(S, 1, 2, 3, 4), M), 0, 0, 9, 9), 0)},
        {"linked ranges none", hashWithSalt(S, LinkedEditingRanges{{}, std::nullopt}), mix(fin(S, 0), 0)},
        {"linked ranges two, pattern", hashWithSalt(S, LinkedEditingRanges{{R(1, 2, 3, 4), R(5, 6, 7, 8)}, Text("")}),
         th(mix(fin(words(words(S, 1, 2, 3, 4), 5, 6, 7, 8), 2), M), "")},
        {"colour", hashWithSalt(S, colour(R(1, 2, 3, 4), 0.25f, 0.5f, 0.75f, 1.0f)),
         hashing::float32(hashing::float32(hashing::float32(hashing::float32(words(S, 1, 2, 3, 4), 0.25f), 0.5f), 0.75f),
                          1.0f)},
        {"presentation bare", hashWithSalt(S, ColorPresentation{"red", {}, {}}), mix(mix(th(S, "red"), 0), 0)},
        {"presentation edits",
         hashWithSalt(S, ColorPresentation{"", TextEdit{R(1, 2, 3, 4), "x"}, std::vector{TextEdit{R(5, 6, 7, 8), "y"}}}),
         fin(th(words(mix(th(words(mix(th(S, ""), M), 1, 2, 3, 4), "x"), M), 5, 6, 7, 8), "y"), 1)},
        {"presentation empty list", hashWithSalt(S, ColorPresentation{"", {}, std::vector<TextEdit>{}}),
         fin(mix(mix(th(S, ""), 0), M), 0)},
        {"moniker without kind", hashWithSalt(S, Moniker{"s", "i", UniquenessLevel_Scheme, std::nullopt}),
         mix(mix(mix(th(th(S, "s"), "i"), 3), 0), 0)},
        {"moniker Import", hashWithSalt(S, Moniker{"s", "i", UniquenessLevel_Document, MonikerKind_Import}),
         mix(mix(mix(mix(mix(th(th(S, "s"), "i"), 0), 0), M), 0), 0)},
    };
    // The label is the only thing that tells which row failed, since two unequal hashes say little
    // by themselves. EXPECT lets the remaining rows run after a failure.
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.label;
}

// ---- JSON ---------------------------------------------------------------------------------

TEST(ResultsJson, DecodeThenEncode) {
    // Members stand in sorted order, "end" before "start" and "character" before "line", because
    // this text is compared with what the encoder writes as well as being decoded. Any other order
    // would decode to the same range but not match the output.
    const std::string r = R"({"end":{"character":4,"line":3},"start":{"character":2,"line":1}})";
    // Where a case has one text, that text must come back as it was. Where it has two, the second
    // is the output: it lacks the unknown members, or has a number shortened to float precision.
    // Folding range kinds are an open set, so "Comment" and "" survive as custom kinds, whereas an
    // unlisted symbol kind number is a failure in the next test. The limit 18446744073709551615
    // shows that the full unsigned 64-bit range is kept.
    const std::vector<JsonCase> cases = {
        jc<ClientSymbolKindOptions>("{}"),
        jc<ClientSymbolKindOptions>(R"({"other":1})", "{}"),
        jc<ClientSymbolKindOptions>(R"({"valueSet":[]})"),
        jc<ClientSymbolKindOptions>(R"({"valueSet":[1,26,5,5]})"),
        jc<ClientSymbolTagOptions>(R"({"valueSet":[1,1],"x":2})", R"({"valueSet":[1,1]})"),
        jc<DocumentSymbolOptions>(R"({"label":"","workDoneProgress":false})"),
        jc<DocumentSymbolClientCapabilities>(R"({"labelSupport":false,"symbolKind":{}})"),
        jc<DocumentSymbolClientCapabilities>(
            R"({"dynamicRegistration":true,"hierarchicalDocumentSymbolSupport":true,"labelSupport":true,)"
            R"("symbolKind":{"valueSet":[1,2]},"tagSupport":{"valueSet":[1]}})"),
        jc<WorkspaceSymbolClientCapabilities>(
            R"({"dynamicRegistration":false,"resolveSupport":{"properties":["location.range"]},"symbolKind":{},)"
            R"("tagSupport":{"valueSet":[]}})"),
        jc<WorkspaceSymbolParams>(R"({"query":""})"),
        jc<WorkspaceSymbolParams>(R"({"partialResultToken":"p","query":"Foo","workDoneToken":-3})"),
        jc<FoldingRangeClientCapabilities>(R"({"foldingRange":{},"foldingRangeKind":{},"lineFoldingOnly":false,"rangeLimit":0})"),
        jc<FoldingRangeClientCapabilities>(R"({"foldingRange":{"collapsedText":true},"rangeLimit":18446744073709551615})"),
        jc<ClientFoldingRangeKindOptions>(R"({"valueSet":["comment","imports","region","region","Comment",""]})"),
        jc<LocationUriOnly>(R"({"range":5,"uri":""})", R"({"uri":""})"),
        jc<LocationUriOnly>(R"({"uri":"not a uri %41 X"})"),
        jc<DefinitionLink>(R"({"originSelectionRange":)" + r + R"(,"targetRange":)" + r +
                           R"(,"targetSelectionRange":)" + r + R"(,"targetUri":"file:///a"})"),
        jc<DocumentHighlight>(R"({"range":)" + r + "}"),
        jc<DocumentHighlight>(R"({"kind":3,"range":)" + r + R"(,"x":1})", R"({"kind":3,"range":)" + r + "}"),
        jc<DocumentLink>(R"({"range":)" + r + "}"),
        // The data comes back unchanged, null and nesting included.
        jc<DocumentLink>(R"({"data":null,"range":)" + r + R"(,"tooltip":""})"),
        jc<DocumentLink>(R"({"data":{"id":[1,{"k":null}],"z":"é"},"range":)" + r + R"(,"target":"file:///A"})"),
        jc<SelectionRange>(R"({"range":)" + r + "}"),
        jc<SelectionRange>(R"({"parent":{"parent":{"range":)" + r + R"(},"range":)" + r + R"(,"x":1},"range":)" + r + "}",
                           R"({"parent":{"parent":{"range":)" + r + R"(},"range":)" + r + R"(},"range":)" + r + "}"),
        jc<LinkedEditingRanges>(R"({"ranges":[]})"),
        jc<LinkedEditingRanges>(R"({"ranges":[)" + r + "," + r + R"(],"wordPattern":""})"),
        jc<ColorInformation>(R"({"color":{"alpha":1,"blue":0.6,"green":0.4,"red":0.2},"range":)" + r + "}"),
        // More digits than a float holds: written back at float precision.
        jc<ColorInformation>(R"({"color":{"alpha":0.5,"blue":0,"green":0,"red":0.47058823529411764},"range":)" + r + "}",
                             R"({"color":{"alpha":0.5,"blue":0,"green":0,"red":0.47058824},"range":)" + r + "}"),
        jc<ColorPresentation>(R"({"label":""})"),
        jc<ColorPresentation>(R"({"additionalTextEdits":[],"label":"#fff","textEdit":{"newText":"#fff","range":)" + r + "}}"),
        jc<Moniker>(R"({"identifier":"","scheme":"","unique":"scheme"})"),
        jc<Moniker>(R"({"identifier":"a::b","kind":"local","scheme":"tsc","unique":"global"})"),
    };
    expectJsonCases(cases);
}

// When several members are wrong, the reported one is the first in the record's own field order,
// wherever it stands in the text. So {"textEdit":5} fails for its missing label and not for the
// bad edit, and {"target":5,"tooltip":6} fails at the target. Reordering the checks in a decoder
// changes these messages.
TEST(ResultsJson, Failures) {
    // Written with "start" first and "line" before "character", the reverse of the encoder's
    // order. This works because the text is only ever input here, and a decoder finds members by
    // key and not by place.
    const std::string r = R"({"start":{"line":1,"character":2},"end":{"line":3,"character":4}})";
    // Start of the message for a value that should have been a list; each case adds the JSON type
    // that was met. The list is named "[]" whatever its elements are.
    const std::string notArray = "parsing [] failed, expected Array, but encountered ";
    // Shared by more than plain text members. A uri and a moniker's "unique" are read as text
    // first, so a null uri or a numeric level fails with this message and not with one of its own.
    const std::string text = "parsing Text failed, expected String, but encountered ";
    // The path leads to the value that failed, with list indexes from zero: in [3,27] the bad 27
    // is at $.valueSet[1]. A missing key is reported at the object that lacks it, since the member
    // has no place of its own. An empty object two parents up therefore fails at $.parent.parent,
    // without ".range" at the end.
    const std::vector<FailCase> cases = {
        fc<ClientSymbolKindOptions>("[]", "parsing ClientSymbolKindOptions failed, expected Object, but encountered Array"),
        fc<ClientSymbolKindOptions>(R"({"valueSet":5})", notArray + "Number", "$.valueSet"),
        fc<ClientSymbolKindOptions>(R"({"valueSet":[0]})", "unrecognized enum value 0", "$.valueSet[0]"),
        fc<ClientSymbolKindOptions>(R"({"valueSet":[3,27]})", "unrecognized enum value 27", "$.valueSet[1]"),
        fc<ClientSymbolTagOptions>("{}", "key \"valueSet\" not found"),
        fc<ClientSymbolTagOptions>(R"({"valueSet":null})", notArray + "Null", "$.valueSet"),
        fc<ClientSymbolTagOptions>(R"({"valueSet":[1,2]})", "unrecognized enum value 2", "$.valueSet[1]"),
        fc<DocumentSymbolOptions>(R"({"workDoneProgress":"yes","label":5})",
                                  "parsing Bool failed, expected Boolean, but encountered String", "$.workDoneProgress"),
        // A tag set without its required member: the nested record's failure, unchanged.
        fc<DocumentSymbolClientCapabilities>(R"({"tagSupport":{}})", "key \"valueSet\" not found", "$.tagSupport"),
        fc<DocumentSymbolClientCapabilities>(R"({"dynamicRegistration":"a","labelSupport":"b"})",
                                             "parsing Bool failed, expected Boolean, but encountered String",
                                             "$.dynamicRegistration"),
        fc<DocumentSymbolClientCapabilities>("true",
                                             "parsing DocumentSymbolClientCapabilities failed, expected Object, but encountered Boolean"),
        fc<WorkspaceSymbolClientCapabilities>(R"({"symbolKind":{"valueSet":[99]},"resolveSupport":5})",
                                              "unrecognized enum value 99", "$.symbolKind.valueSet[0]"),
        fc<WorkspaceSymbolClientCapabilities>(R"({"resolveSupport":{}})", "key \"properties\" not found", "$.resolveSupport"),
        fc<WorkspaceSymbolParams>("{}", "key \"query\" not found"),
        fc<WorkspaceSymbolParams>(R"({"workDoneToken":1,"partialResultToken":"x"})", "key \"query\" not found"),
        fc<WorkspaceSymbolParams>(R"({"workDoneToken":true})", "", "$.workDoneToken"),
        fc<WorkspaceSymbolParams>(R"({"query":5})", text + "Number", "$.query"),
        fc<FoldingRangeClientCapabilities>(R"({"rangeLimit":-1,"foldingRange":5})", "", "$.rangeLimit"),
        fc<FoldingRangeClientCapabilities>(R"({"dynamicRegistration":1})",
                                           "parsing Bool failed, expected Boolean, but encountered Number",
                                           "$.dynamicRegistration"),
        fc<ClientFoldingRangeKindOptions>(R"({"valueSet":"comment"})", notArray + "String", "$.valueSet"),
        fc<ClientFoldingRangeKindOptions>(R"({"valueSet":["comment",7]})", "", "$.valueSet[1]"),
        fc<LocationUriOnly>("{}", "key \"uri\" not found"),
        fc<LocationUriOnly>(R"({"uri":null})", text + "Null", "$.uri"),
        fc<LocationUriOnly>("null", "parsing LocationUriOnly failed, expected Object, but encountered Null"),
        // DefinitionLink adds nothing to its location link's failures.
        fc<DefinitionLink>("[]", "parsing LocationLink failed, expected Object, but encountered Array"),
        fc<DefinitionLink>(R"({"targetUri":"u"})", "key \"targetRange\" not found"),
        fc<DocumentHighlight>(R"({"kind":1})", "key \"range\" not found"),
        fc<DocumentHighlight>(R"({"range":)" + r + R"(,"kind":4})", "unrecognized enum value 4", "$.kind"),
        fc<DocumentLink>(R"({"range":)" + r + R"(,"target":5,"tooltip":6})", text + "Number", "$.target"),
        fc<DocumentLink>(R"({"range":)" + r + R"(,"tooltip":[]})", text + "Array", "$.tooltip"),
        fc<DocumentLink>("5", "parsing DocumentLink failed, expected Object, but encountered Number"),
        fc<SelectionRange>(R"({"parent":{"range":)" + r + "}}", "key \"range\" not found"),
        fc<SelectionRange>(R"({"range":)" + r + R"(,"parent":{"range":)" + r + R"(,"parent":{}}})",
                           "key \"range\" not found", "$.parent.parent"),
        fc<SelectionRange>(R"({"range":)" + r + R"(,"parent":{"range":)" + r + R"(,"parent":[]}})",
                           "parsing SelectionRange failed, expected Object, but encountered Array", "$.parent.parent"),
        fc<SelectionRange>(R"({"range":)" + r + R"(,"parent":{"range":{"start":{"line":1}},"parent":5}})",
                           "key \"character\" not found", "$.parent.range.start"),
        fc<LinkedEditingRanges>(R"({"wordPattern":5})", "key \"ranges\" not found"),
        fc<LinkedEditingRanges>(R"({"ranges":[)" + r + R"(,5]})", "parsing Range failed, expected Object, but encountered Number",
                                "$.ranges[1]"),
        fc<LinkedEditingRanges>(R"({"ranges":[],"wordPattern":5})", text + "Number", "$.wordPattern"),
        fc<ColorInformation>(R"({"range":5})", "parsing Range failed, expected Object, but encountered Number", "$.range"),
        fc<ColorInformation>(R"({"range":)" + r + "}", "key \"color\" not found"),
        fc<ColorInformation>(R"({"range":)" + r + R"(,"color":{"red":1e39,"green":0,"blue":0,"alpha":1}})", "",
                             "$.color.red"),
        fc<ColorPresentation>(R"({"textEdit":5})", "key \"label\" not found"),
        fc<ColorPresentation>(R"({"label":"","textEdit":5})", "parsing TextEdit failed, expected Object, but encountered Number",
                              "$.textEdit"),
        fc<ColorPresentation>(R"({"label":"","additionalTextEdits":{}})", notArray + "Object", "$.additionalTextEdits"),
        fc<ColorPresentation>(R"({"label":"","additionalTextEdits":[{"range":)" + r + R"(}]})", "key \"newText\" not found",
                              "$.additionalTextEdits[0]"),
        fc<Moniker>(R"({"scheme":"s","identifier":"i","unique":"Global"})", "unrecognized enum value \"Global\"", "$.unique"),
        fc<Moniker>(R"({"scheme":"s","identifier":"i","unique":1})", text + "Number", "$.unique"),
        fc<Moniker>(R"({"scheme":"s","identifier":"i","unique":"group","kind":"Local"})", "unrecognized enum value \"Local\"",
                    "$.kind"),
        fc<Moniker>(R"({"identifier":"i"})", "key \"scheme\" not found"),
    };
    expectFailures(cases);
}

// ---- rendering ----------------------------------------------------------------------------

TEST(ResultsRender, Texts) {
    // The range's text is taken from show and spliced into the expected strings, so these cases
    // pin what surrounds a range and not how a range itself is written.
    const std::string r = show(R(1, 2, 3, 4));
    // Must hold the same four numbers as the range rendered into r above, or the cases that use
    // both stop matching.
    const Range rr = R(1, 2, 3, 4);
    struct Case {
        std::string actual, expected;
    };
    // A record is wrapped in parentheses at precedence 11, where it stands as an argument, but not
    // at 10 or below. A record inside Just is rendered as such an argument and gets parentheses,
    // while list elements get none. DefinitionLink wraps a single value, so it shows as a name
    // applied to a parenthesised LocationLink and not as a record with braces. The first 18
    // characters of its form at 11 are enough to show both opening parentheses.
    const std::vector<Case> cases = {
        {show(ClientSymbolKindOptions{}), "ClientSymbolKindOptions {_valueSet = Nothing}"},
        {at(11, ClientSymbolKindOptions{}), "(ClientSymbolKindOptions {_valueSet = Nothing})"},
        {at(10, ClientSymbolKindOptions{std::vector{SymbolKind_File, SymbolKind_Class}}),
         "ClientSymbolKindOptions {_valueSet = Just [SymbolKind_File,SymbolKind_Class]}"},
        {at(11, ClientSymbolTagOptions{{SymbolTag_Deprecated, SymbolTag_Deprecated}}),
         "(ClientSymbolTagOptions {_valueSet = [SymbolTag_Deprecated,SymbolTag_Deprecated]})"},
        {at(-1, DocumentSymbolOptions{true, Text("a\"b")}), "DocumentSymbolOptions {_workDoneProgress = Just True, _label = Just \"a\\\"b\"}"},
        {show(DocumentSymbolClientCapabilities{}),
         "DocumentSymbolClientCapabilities {_dynamicRegistration = Nothing, _symbolKind = Nothing, "
         "_hierarchicalDocumentSymbolSupport = Nothing, _tagSupport = Nothing, _labelSupport = Nothing}"},
        {at(11, DocumentSymbolClientCapabilities{{}, ClientSymbolKindOptions{}, {}, ClientSymbolTagOptions{{}}, true}),
         "(DocumentSymbolClientCapabilities {_dynamicRegistration = Nothing, _symbolKind = Just (ClientSymbolKindOptions "
         "{_valueSet = Nothing}), _hierarchicalDocumentSymbolSupport = Nothing, _tagSupport = Just (ClientSymbolTagOptions "
         "{_valueSet = []}), _labelSupport = Just True})"},
        {show(WorkspaceSymbolClientCapabilities{{}, {}, {}, ClientSymbolResolveOptions{{"x"}}}),
         "WorkspaceSymbolClientCapabilities {_dynamicRegistration = Nothing, _symbolKind = Nothing, _tagSupport = Nothing, "
         "_resolveSupport = Just (ClientSymbolResolveOptions {_properties = [\"x\"]})}"},
        {at(11, WorkspaceSymbolParams{tok(7), std::nullopt, "abc"}),
         "(WorkspaceSymbolParams {_workDoneToken = Just (ProgressToken (InL 7)), _partialResultToken = Nothing, "
         "_query = \"abc\"})"},
        {show(FoldingRangeClientCapabilities{{}, UInt{120}, {}, {}, {}}),
         "FoldingRangeClientCapabilities {_dynamicRegistration = Nothing, _rangeLimit = Just 120, _lineFoldingOnly = "
         "Nothing, _foldingRangeKind = Nothing, _foldingRange = Nothing}"},
        {at(11, ClientFoldingRangeKindOptions{std::vector{FoldingRangeKind_Comment, FoldingRangeKind_Custom("x")}}),
         "(ClientFoldingRangeKindOptions {_valueSet = Just [FoldingRangeKind_Comment,FoldingRangeKind_Custom \"x\"]})"},
        {at(11, LocationUriOnly{Uri("file:///a")}), "(LocationUriOnly {_uri = \"file:///a\"})"},
        {at(10, DefinitionLink{LocationLink{std::nullopt, Uri("u"), rr, rr}}),
         "DefinitionLink (LocationLink {_originSelectionRange = Nothing, _targetUri = \"u\", _targetRange = " + r +
             ", _targetSelectionRange = " + r + "})"},
        {at(11, DefinitionLink{LocationLink{std::nullopt, Uri("u"), rr, rr}}).substr(0, 18), "(DefinitionLink (L"},
        {show(DocumentHighlight{rr, DocumentHighlightKind_Read}),
         "DocumentHighlight {_range = " + r + ", _kind = Just DocumentHighlightKind_Read}"},
        {show(DocumentLink{rr, {}, {}, {}}),
         "DocumentLink {_range = " + r + ", _target = Nothing, _tooltip = Nothing, _data_ = Nothing}"},
        {at(11, DocumentLink{rr, Uri("t"), Text(""), J("[1]")}),
         "(DocumentLink {_range = " + r + ", _target = Just \"t\", _tooltip = Just \"\", _data_ = Just " +
             [] { std::string s; json::showsPrec(s, 11, J("[1]")); return s; }() + "})"},
        {show(sel(rr, sel(rr))), "SelectionRange {_range = " + r + ", _parent = Just (SelectionRange {_range = " + r +
                                     ", _parent = Nothing})}"},
        {at(11, sel(rr, sel(rr, sel(rr)))),
         "(SelectionRange {_range = " + r + ", _parent = Just (SelectionRange {_range = " + r +
             ", _parent = Just (SelectionRange {_range = " + r + ", _parent = Nothing})})})"},
        {show(LinkedEditingRanges{{}, std::nullopt}), "LinkedEditingRanges {_ranges = [], _wordPattern = Nothing}"},
        {show(LinkedEditingRanges{{rr, rr}, Text("w")}),
         "LinkedEditingRanges {_ranges = [" + r + "," + r + "], _wordPattern = Just \"w\"}"},
        {show(colour(rr, 0.5f)), "ColorInformation {_range = " + r + ", _color = " + show(Color{0.5f, 0, 0, 1}) + "}"},
        {show(ColorPresentation{"l", TextEdit{rr, "x"}, std::vector{TextEdit{rr, "y"}}}),
         "ColorPresentation {_label = \"l\", _textEdit = Just (TextEdit {_range = " + r +
             ", _newText = \"x\"}), _additionalTextEdits = Just [TextEdit {_range = " + r + ", _newText = \"y\"}]}"},
        {at(11, Moniker{"s", "i", UniquenessLevel_Project, MonikerKind_Export}),
         "(Moniker {_scheme = \"s\", _identifier = \"i\", _unique = UniquenessLevel_Project, _kind = Just "
         "MonikerKind_Export})"},
    };
    // The rows carry no label, because a failure prints both strings and the record's name in them
    // identifies the row.
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// ---- order --------------------------------------------------------------------------------

// Each list ascends strictly under compare, and <, ==, max and min agree with it.
template <class T>
void ascending(const std::string& label, const std::vector<T>& xs) {
    // Adds the list's name to each failure reported below, which would otherwise all point to the
    // same few lines of this shared helper.
    SCOPED_TRACE(label);
    // Each element is checked against itself and then against all later ones, not just its
    // neighbour, so an order that isn't transitive is caught too. A list of six gives 15 pairs.
    for (std::size_t i = 0; i < xs.size(); ++i) {
        EXPECT_TRUE(xs[i] == xs[i]);
        EXPECT_EQ(compare(xs[i], xs[i]), std::strong_ordering::equal);
        // An equal value at another address. Comparing addresses is the only way to see which of
        // two equal arguments max and min return.
        const T copy = xs[i];
        // On a tie max returns its second argument and min its first, so the two together return
        // both arguments. std::max differs here, as it returns the first on a tie. Both functions
        // must return references, or the addresses could not match.
        EXPECT_EQ(&corvane::max(xs[i], copy), &copy);
        EXPECT_EQ(&corvane::min(xs[i], copy), &xs[i]);
        for (std::size_t j = i + 1; j < xs.size(); ++j) {
            // Names the pair by its indexes, since the values themselves are not printed by the
            // checks that follow.
            SCOPED_TRACE(std::to_string(i) + " before " + std::to_string(j));
            // Checked in both directions, because an order that answers "less" for a pair either
            // way round would pass a one-sided test.
            EXPECT_EQ(compare(xs[i], xs[j]), std::strong_ordering::less);
            EXPECT_EQ(compare(xs[j], xs[i]), std::strong_ordering::greater);
            EXPECT_TRUE(xs[i] < xs[j] && xs[j] > xs[i] && xs[i] <= xs[j] && !(xs[i] >= xs[j]));
            EXPECT_FALSE(xs[i] == xs[j]);
            // The expected result is the second argument in both this call and the next, which
            // swaps the pair for that purpose. An implementation that simply returned its first
            // argument would fail both.
            EXPECT_EQ(&corvane::max(xs[i], xs[j]), &xs[j]);
            EXPECT_EQ(&corvane::min(xs[j], xs[i]), &xs[i]);
        }
    }
}

TEST(ResultsOrder, Ascending) {
    // The largest limit, placed last in the folding list. If limits were compared as signed
    // numbers it would turn negative and sort before 0.
    const UInt top = std::numeric_limits<UInt>::max();
    // Passing {} gives an absent value set, while an empty vector gives one that is present and
    // empty. The lists below need both, because they are different values.
    auto kinds = [](std::optional<std::vector<SymbolKind>> v) { return ClientSymbolKindOptions{std::move(v)}; };
    // Absent comes first, then the empty list, then lists by their first differing element, with a
    // prefix before its extensions. In positions the lists read [0], [0, 1], [0, 4], [1], so
    // [Module] is last although it is shorter than two of those before it.
    ascending("symbol kinds", std::vector{kinds({}), kinds(std::vector<SymbolKind>{}), kinds(std::vector{SymbolKind_File}),
                                          kinds(fileModule), kinds(std::vector{SymbolKind_File, SymbolKind_Class}),
                                          kinds(std::vector{SymbolKind_Module})});
    // The lists repeat one and the same tag, so nothing but their length can decide.
    ascending("symbol tags by length", std::vector{ClientSymbolTagOptions{{}}, ClientSymbolTagOptions{{SymbolTag_Deprecated}},
                                                   ClientSymbolTagOptions{{SymbolTag_Deprecated, SymbolTag_Deprecated}}});
    // The progress flag decides before the label, so an absent flag with label "z" precedes false
    // with no label. Labels then go by code and not alphabetically: "Z" before "a", a prefix
    // before its extension, and the two bytes of é after ASCII. Comparing those bytes as signed
    // characters would move é to the front.
    ascending("symbol options", std::vector{DocumentSymbolOptions{{}, Text("z")}, DocumentSymbolOptions{false, {}},
                                            DocumentSymbolOptions{false, Text("")}, DocumentSymbolOptions{false, Text("Z")},
                                            DocumentSymbolOptions{false, Text("a")}, DocumentSymbolOptions{false, Text("ab")},
                                            DocumentSymbolOptions{false, Text("\xc3\xa9")}, DocumentSymbolOptions{true, {}}});
    // Leaves the hierarchical support field absent throughout, so the lists built with it vary the
    // other four fields only.
    auto dsc = [](std::optional<Bool> dyn, std::optional<ClientSymbolKindOptions> k, std::optional<ClientSymbolTagOptions> t,
                  std::optional<Bool> label) { return DocumentSymbolClientCapabilities{dyn, std::move(k), {}, std::move(t), label}; };
    // Fields count in their declared order and the label flag counts least. One tag with label
    // support true therefore precedes two tags with no label support, and a present registration
    // flag, even false, follows all the entries where it is absent.
    ascending("document symbol capabilities",
              std::vector{dsc({}, {}, {}, {}), dsc({}, {}, {}, false), dsc({}, {}, {}, true),
                          dsc({}, {}, ClientSymbolTagOptions{{SymbolTag_Deprecated}}, true),
                          dsc({}, {}, ClientSymbolTagOptions{{SymbolTag_Deprecated, SymbolTag_Deprecated}}, {}),
                          dsc({}, kinds({}), {}, {}), dsc({}, kinds(std::vector<SymbolKind>{}), {}, {}), dsc(false, {}, {}, {}),
                          dsc(true, {}, {}, {})});
    // The query matters only when the tokens agree: an absent token with query "z" precedes a
    // present one with query "a". Among tokens, numbers go by value with -1 before 1, and any
    // number goes before any text, so 1 precedes "1".
    ascending("workspace symbol params",
              std::vector{WorkspaceSymbolParams{{}, {}, ""}, WorkspaceSymbolParams{{}, {}, "ab"},
                          WorkspaceSymbolParams{{}, {}, "abc"}, WorkspaceSymbolParams{{}, {}, "b"},
                          WorkspaceSymbolParams{{}, {}, "z"}, WorkspaceSymbolParams{tok(-1), {}, "a"},
                          WorkspaceSymbolParams{tok(1), {}, "a"}, WorkspaceSymbolParams{tok("1"), {}, "a"}});
    // The value set made here is always present, if perhaps empty. The lists write
    // ClientFoldingRangeKindOptions{} directly where they need it absent.
    auto frk = [](std::vector<FoldingRangeKind> v) { return ClientFoldingRangeKindOptions{std::move(v)}; };
    // Takes the limit, the kinds and the range options. The registration flag and line folding
    // flag stay absent, so they never decide.
    auto frc = [](std::optional<UInt> limit, std::optional<ClientFoldingRangeKindOptions> k,
                  std::optional<ClientFoldingRangeOptions> f) {
        return FoldingRangeClientCapabilities{{}, limit, {}, std::move(k), f};
    };
    // The limit outranks the kinds, and the kinds outrank the range options. That is why the entry
    // with limit 0 and nothing else comes after each entry without a limit, even the one with a
    // custom kind. Options with nothing set still differ from absent options and come right after
    // them.
    ascending("folding capabilities",
              std::vector{frc({}, {}, {}), frc({}, {}, ClientFoldingRangeOptions{}),
                          frc({}, {}, ClientFoldingRangeOptions{false}), frc({}, ClientFoldingRangeKindOptions{}, {}),
                          frc({}, frk({}), {}), frc({}, frk({FoldingRangeKind_Comment}), {}),
                          frc({}, frk({FoldingRangeKind_Comment, FoldingRangeKind_Comment}), {}),
                          frc({}, frk({FoldingRangeKind_Region}), {}), frc({}, frk({FoldingRangeKind_Custom("")}), {}),
                          frc(UInt{0}, {}, {}), frc(UInt{1}, {}, {}), frc(top, {}, {})});
    // A custom kind holding a listed text is a kind of its own, after the listed ones.
    ascending("folding kinds", std::vector{frk({FoldingRangeKind_Comment}), frk({FoldingRangeKind_Imports}),
                                           frk({FoldingRangeKind_Custom("comment")})});
    // Uris are ordered as plain text, with no case folding or splitting into path segments, so "Z"
    // precedes "a" and é comes last.
    ascending("location by uri", std::vector{LocationUriOnly{Uri("file:///Z")}, LocationUriOnly{Uri("file:///a")},
                                             LocationUriOnly{Uri("file:///a/b")}, LocationUriOnly{Uri("file:///z")},
                                             LocationUriOnly{Uri("file:///\xc3\xa9")}});
    // The origin range is compared before the uri, and an absent origin is smaller, so uri "b"
    // without an origin precedes uri "a" with one.
    ascending("definition links", std::vector{DefinitionLink{LocationLink{{}, Uri("b"), R(0, 0, 0, 0), R(0, 0, 0, 0)}},
                                              DefinitionLink{LocationLink{R(0, 0, 0, 0), Uri("a"), R(0, 0, 0, 0), R(0, 0, 0, 0)}}});
    // The range decides first, so the highest kind on an earlier range still comes first. On equal
    // ranges no kind precedes the kinds, which follow their positions: Text, Read, Write.
    ascending("highlights", std::vector{DocumentHighlight{R(0, 9, 9, 9), DocumentHighlightKind_Write},
                                        DocumentHighlight{R(1, 0, 0, 0), std::nullopt},
                                        DocumentHighlight{R(1, 0, 0, 0), DocumentHighlightKind_Text},
                                        DocumentHighlight{R(1, 0, 0, 0), DocumentHighlightKind_Read},
                                        DocumentHighlight{R(1, 0, 0, 0), DocumentHighlightKind_Write}});
    // After the range come target, tooltip and data, in that order. Data that is present but null
    // is more than absent data and less than the number 1. An empty tooltip outranks data, and a
    // target outranks both.
    ascending("links", std::vector{DocumentLink{R(0, 0, 9, 0), Uri("z"), {}, {}}, DocumentLink{R(0, 1, 0, 0), {}, {}, {}},
                                   DocumentLink{R(0, 1, 0, 0), {}, {}, Value()}, DocumentLink{R(0, 1, 0, 0), {}, {}, J("1")},
                                   DocumentLink{R(0, 1, 0, 0), {}, Text(""), {}}, DocumentLink{R(0, 1, 0, 0), Uri("A"), {}, {}},
                                   DocumentLink{R(0, 1, 0, 0), Uri("a"), {}, {}}});
    // Level by level: a shorter chain first when the levels both have agree.
    ascending("selection chains",
              std::vector{sel(R(0, 0, 0, 1)), sel(R(0, 0, 0, 1), sel(R(0, 0, 0, 0))),
                          sel(R(0, 0, 0, 1), sel(R(0, 0, 0, 0), sel(R(0, 0, 0, 0)))),
                          sel(R(0, 0, 0, 1), sel(R(0, 0, 0, 0), sel(R(0, 0, 0, 1)))), sel(R(0, 0, 0, 1), sel(R(0, 0, 0, 1))),
                          sel(R(0, 0, 0, 2))});
    // The ranges are compared as a list before the pattern is looked at. One range with pattern
    // "z" precedes a two-range list that starts with the same range, while a single larger range
    // comes last, as the first element already decides.
    ascending("linked ranges", std::vector{LinkedEditingRanges{{R(1, 1, 1, 1)}, Text("z")},
                                           LinkedEditingRanges{{R(1, 1, 1, 1), R(0, 0, 0, 0)}, std::nullopt},
                                           LinkedEditingRanges{{R(1, 1, 1, 1), R(0, 0, 0, 0)}, Text("")},
                                           LinkedEditingRanges{{R(1, 1, 1, 2)}, std::nullopt}});
    // Label, text edit and additional edits count in that order. With the label "a" shared, an
    // empty list of additional edits follows none at all, and a text edit at the lowest range
    // still follows a list of additional edits.
    ascending("presentations",
              std::vector{ColorPresentation{"", TextEdit{R(9, 9, 9, 9), ""}, {}}, ColorPresentation{"a", {}, {}},
                          ColorPresentation{"a", {}, std::vector<TextEdit>{}},
                          ColorPresentation{"a", {}, std::vector{TextEdit{R(0, 0, 0, 0), "x"}}},
                          ColorPresentation{"a", TextEdit{R(0, 0, 0, 0), "z"}, {}}, ColorPresentation{"a", TextEdit{R(0, 0, 0, 1), ""}, {}}});
    // Scheme, identifier, level and kind count in that order, so "a" precedes "ab" despite its
    // later identifier and higher level. Levels and kinds go by position and not by name: Project
    // precedes Group, and Import precedes Export.
    ascending("monikers", std::vector{Moniker{"a", "z", UniquenessLevel_Global, {}}, Moniker{"ab", "a", UniquenessLevel_Document, {}},
                                      Moniker{"ab", "a", UniquenessLevel_Project, {}},
                                      Moniker{"ab", "a", UniquenessLevel_Group, {}},
                                      Moniker{"ab", "a", UniquenessLevel_Group, MonikerKind_Import},
                                      Moniker{"ab", "a", UniquenessLevel_Group, MonikerKind_Export},
                                      Moniker{"ab", "a", UniquenessLevel_Group, MonikerKind_Local}});
}

// ---- colours ------------------------------------------------------------------------------
//
// Components compare as floats (0.0 equals -0.0, 0.25 before 0.5), except that a NaN, which
// a float comparison leaves unordered, is equal to every other NaN and after every number:
// so equality is reflexive, compare is a total order that agrees with it, and equal values
// hash alike. JSON has no NaN or infinity: such a component is written as null.

TEST(ResultsColour, FloatComponents) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN whose bits, at least the sign, differ from the first one's. It shows that neither
    // equality nor the hash of a NaN may rest on its bit pattern.
    const float otherNan = -std::numeric_limits<float>::signaling_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Range r = R(1, 2, 3, 4);

    // The two zeros have different bits but are equal as floats. A hash taken from the raw bits
    // would break the rule that equal values hash alike, so the hash has to treat them as one.
    EXPECT_TRUE(colour(r, 0.0f) == colour(r, -0.0f));
    EXPECT_EQ(compare(colour(r, 0.0f), colour(r, -0.0f)), std::strong_ordering::equal);
    EXPECT_EQ(hash(colour(r, 0.0f)), hash(colour(r, -0.0f)));

    // The NaN is placed in green, behind an ordinary red, so a comparison must get past an equal
    // component before it meets the NaN.
    const ColorInformation withNan = colour(r, 0.5f, nan);
    // A field-by-field comparison using the built-in float == would answer false here, since a NaN
    // is not equal even to itself.
    EXPECT_TRUE(withNan == withNan);
    EXPECT_FALSE(withNan != withNan);
    EXPECT_EQ(compare(withNan, withNan), std::strong_ordering::equal);
    EXPECT_TRUE(withNan == colour(r, 0.5f, otherNan));
    EXPECT_EQ(hash(withNan), hash(colour(r, 0.5f, otherNan)));
    // Both arguments are one object, so the address matches only if max returns a reference and
    // not a copy, even with a NaN inside.
    EXPECT_EQ(&corvane::max(withNan, withNan), &withNan);

    // The range decides first; then the components in order, a NaN after every number.
    ascending("colours", std::vector{colour(R(0, 0, 0, 0), nan), colour(r, -inf), colour(r, -1.0f, nan), colour(r, 0.25f, 9.0f),
                                     colour(r, 0.5f, 0.0f), colour(r, 0.5f, inf), colour(r, 0.5f, nan), colour(r, inf),
                                     colour(r, nan, -inf), colour(r, nan, nan)});

    const std::string range = toEncoding(r);
    // NaN and both infinities turn into the same null, so the text no longer tells them apart.
    EXPECT_EQ(toEncoding(colour(r, nan, inf, -inf, 1)),
              R"({"color":{"alpha":1,"blue":null,"green":null,"red":null},"range":)" + range + "}");
    // The tree has to carry the same nulls as the text, so the two ways of encoding cannot drift
    // apart.
    EXPECT_EQ(toJSON(colour(r, nan, inf, -inf, 1)), J(toEncoding(colour(r, nan, inf, -inf, 1))));
    // Encoding such a colour cannot be undone: null is not accepted as a component. Red is 0.5 and
    // decodes, so the failure lies at green, where the NaN was.
    Result<ColorInformation> back = decode<ColorInformation>(toEncoding(colour(r, 0.5f, nan)));
    // ASSERT and not EXPECT, because the next line reads the failure, which exists only when
    // decoding did not succeed.
    ASSERT_FALSE(back.ok());
    EXPECT_EQ(back.failure().path, "$.color.green");
}

// ---- a selection range chain built in code, far deeper than any parsed input ---------------

TEST(ResultsChain, DeepChainBuiltInCode) {
    // Large enough that work done with one nested call per level could exhaust an ordinary stack.
    // Building, copying, comparing, hashing, rendering, encoding and destroying the chain all have
    // to cope with this depth.
    constexpr std::size_t depth = 100000;
    // The first three words repeat in short cycles but the last is the level number itself, so no
    // two levels are equal and a lost or swapped level shows up. Level 8, for example, is R(1, 3,
    // 2, 8).
    auto rangeOf = [](std::size_t i) { return R(i % 7, i % 5, i % 3, i); };
    // The chain is built from its innermost level, the last number, outwards, because a parent
    // must exist before the range that holds it.
    SelectionRange chain{rangeOf(depth - 1), std::nullopt};
    // The test reads i before lowering it, so the body runs from depth - 2 down to 0 without the
    // unsigned counter wrapping, and level 0 ends up outermost. Moving the chain into its new
    // holder keeps each step short; copying it would mean about five billion level copies in all.
    for (std::size_t i = depth - 1; i-- > 0;) chain = SelectionRange{rangeOf(i), std::move(chain)};

    std::size_t levels = 0;
    // Follows the parents by pointer, so counting neither copies a level nor nests calls.
    for (const SelectionRange* at = &chain; at; at = at->_parent ? &at->_parent->get() : nullptr) ++levels;
    // Stops the test if the chain has the wrong length, since the expected values below are all
    // worked out from depth.
    ASSERT_EQ(levels, depth);

    // The hash, worked out level by level.
    std::uint64_t expected = S;
    // One running value passes through all levels: four words, then the present mark if a parent
    // follows or 0 at the end. Two levels therefore give the words of level 0, the mark, the words
    // of level 1 and 0. Starting afresh for each parent would give another result.
    for (std::size_t i = 0; i < depth; ++i) {
        expected = words(expected, i % 7, i % 5, i % 3, i);
        expected = mix(expected, i + 1 < depth ? M : 0);
    }
    EXPECT_EQ(hashWithSalt(S, chain), expected);

    // Copies are equal and independent; a change at the bottom orders after.
    SelectionRange copy = chain;
    EXPECT_TRUE(copy == chain);
    EXPECT_EQ(compare(copy, chain), std::strong_ordering::equal);
    SelectionRange* bottom = &copy;
    while (bottom->_parent) bottom = &bottom->_parent->get();
    // Changes only the deepest level's end character, from 99999 to 100000. A comparison has to go
    // through all the levels before it finds the difference, and the original must remain
    // unchanged by it.
    bottom->_range._end._character += 1;
    EXPECT_FALSE(copy == chain);
    EXPECT_EQ(compare(chain, copy), std::strong_ordering::less);
    EXPECT_TRUE(chain < copy);
    // Unequal values may share a hash in general; this fixed pair is expected not to, which shows
    // that the deepest level reaches the result.
    EXPECT_NE(hash(copy), hash(chain));
    // Extends the changed copy by a level, so this pointer no longer marks the end of the chain.
    // The copy still orders after the original, and the larger end character decides that before
    // the extra length is considered.
    bottom->_parent = SelectionRange{rangeOf(0), std::nullopt};  // one level longer
    EXPECT_EQ(compare(chain, copy), std::strong_ordering::less);
    // The assignment replaces the levels that the bottom pointer led into, so that pointer must
    // not be used after this line.
    copy = chain;  // the old chain goes, level by level
    EXPECT_TRUE(copy == chain);

    // Text: nested objects, the parent's member first (members are written sorted).
    std::string text;
    // Opens an object for each level except the innermost, which has no parent. Three levels come
    // out as {"parent":{"parent":{"range":r2},"range":r1},"range":r0}, with the ranges running
    // from the innermost outwards.
    for (std::size_t i = 0; i + 1 < depth; ++i) text += "{\"parent\":";
    text += "{\"range\":" + toEncoding(rangeOf(depth - 1)) + "}";
    // Closes the objects opened above in reverse, from level depth - 2 to 0, each adding its own
    // range after its parent.
    for (std::size_t i = depth - 1; i-- > 0;) text += ",\"range\":" + toEncoding(rangeOf(i)) + "}";
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both texts on a failure and they
    // run to several megabytes.
    EXPECT_TRUE(toEncoding(chain) == text);

    std::string shown;
    // Here the outermost level comes first, the opposite of the JSON text, because the range field
    // is shown before the parent. Each level but the first stands behind "Just " and so opens a
    // parenthesis.
    for (std::size_t i = 0; i < depth; ++i)
        shown += (i ? "(" : "") + std::string("SelectionRange {_range = ") + show(rangeOf(i)) + ", _parent = " +
                 (i + 1 < depth ? "Just " : "Nothing");
    // Closes one brace per level, and a parenthesis as well for each level except the outermost,
    // which is i = 0.
    for (std::size_t i = depth; i-- > 0;) shown += i ? "})" : "}";
    EXPECT_TRUE(show(chain) == shown);

    // Parsing stops at its depth limit, with a failure.
    Result<SelectionRange> parsed = decode<SelectionRange>(text);
    EXPECT_FALSE(parsed.ok());

    // Moving must hand over the whole chain, which the unchanged hash confirms. The source is not
    // read again after this.
    const SelectionRange moved = std::move(chain);
    EXPECT_EQ(hashWithSalt(S, moved), expected);
}

// Within the parser's depth limit a chain goes through text and through a tree alike.
TEST(ResultsChain, RoundTripNearTheDepthLimit) {
    SelectionRange chain{R(0, 0, 0, 0), std::nullopt};
    // Adds 249 levels around the first, 250 in all. The range inside the innermost level and the
    // position inside that range nest two objects deeper still, so the text is 252 objects deep.
    for (UInt i = 1; i < 250; ++i) chain = SelectionRange{R(i, 0, i, 1), std::move(chain)};
    Result<SelectionRange> fromText = decode<SelectionRange>(toEncoding(chain));
    // The value is read on the next line, so the test must stop here on a failure; the description
    // says where parsing gave up.
    ASSERT_TRUE(fromText.ok()) << fromText.failure().describe();
    EXPECT_TRUE(fromText.value() == chain);
    // Decodes from the tree without going through text, so the two routes are checked separately
    // against the same chain.
    Result<SelectionRange> fromTree = parseJSON<SelectionRange>(toJSON(chain));
    ASSERT_TRUE(fromTree.ok()) << fromTree.failure().describe();
    EXPECT_TRUE(fromTree.value() == chain);
    EXPECT_EQ(hash(fromTree.value()), hash(chain));
    EXPECT_TRUE(to<SelectionRange>(from(chain)) == chain);
    // A null parent is no parent.
    Result<SelectionRange> nullParent = decode<SelectionRange>(R"({"range":)" + toEncoding(R(1, 1, 1, 1)) + R"(,"parent":null})");
    ASSERT_TRUE(nullParent.ok());
    // Null data in a document link is different: the decoding cases expect it back as a null that
    // is present.
    EXPECT_FALSE(nullParent.value()._parent.has_value());
}

}  // namespace
