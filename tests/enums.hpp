// The eighteen enumerations, each described once by a table (its members with wire values,
// names and generic-view paths; the values a closed one refuses; the values an open one keeps
// as its custom member), and the helpers the enumeration tests share. The typed suites run
// every check over every table; they are split over enum_every_test.cpp and enum_test.cpp, so
// that no one file instantiates every operation of every enumeration.
#pragma once

#include <gtest/gtest.h>

#include <compare>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "Language/LSP/Protocol/Types.hpp"
#include "test_support.hpp"

// Readable failure output: members print as their rendering, values as their JSON text.
namespace corvane {
// GoogleTest finds PrintTo through the namespace of the printed type, so these overloads sit in
// corvane and not in enums. The constraint keeps this template from being chosen for other types.
template <class E>
    requires core::isEnum<E>
void PrintTo(const E& e, std::ostream* os) { *os << show(e); }
// Unlike the template above, this is an ordinary function, so it must be inline: the header is
// included by more than one test file.
inline void PrintTo(const Failure& f, std::ostream* os) { *os << f.describe(); }
namespace json {
// Declared inside json because Value belongs to that namespace and the lookup would not find it
// one level up.
inline void PrintTo(const Value& v, std::ostream* os) { *os << write(v); }
}  // namespace json
}  // namespace corvane

namespace enums {

using namespace corvane;

// The largest base value, 18446744073709551615. It shows that nothing on the way from JSON to
// rendering goes through a signed or narrower type.
inline constexpr UInt uintMax = std::numeric_limits<UInt>::max();
// Adding a small number gives a value whose low 32 bits equal a listed one: twoTo32 + 1 would pass
// for 1 if only the low word were compared. The shift is done on a UInt because shifting a 32-bit
// int by 32 is undefined.
inline constexpr UInt twoTo32 = UInt{1} << 32;
// The two ends of Int32 are ordinary payloads for LSPErrorCodes, which has no range of its own.
inline constexpr Int32 int32Min = std::numeric_limits<Int32>::min();
inline constexpr Int32 int32Max = std::numeric_limits<Int32>::max();
// Hash of the only member of an enumeration under the default salt. It is the same for SymbolTag
// and PrepareSupportDefaultBehavior, since there is no position that could tell them apart.
inline constexpr std::uint64_t singleMemberHash = 0xefd01f60ba992926ULL;

// UInt, Text or Int32 for the enumerations here; the tables and helpers are written against it so
// that they do not depend on which one applies.
template <class E>
using B = EnumBaseType<E>;

// A named member: its wire value, its rendering and its choices in the generic view.
template <class E>
struct Row {
    E member;
    // The value as it stands in JSON. It need not match the position: WatchKind_Delete is third
    // but has 4.
    B<E> wire;
    // The full rendering with the type's prefix. The view does not own its text, so it must refer
    // to something that outlives the table, as the string literals below do.
    std::string_view name;
    std::string_view path;  // "LRRL": left/right from the top; "" for a single member
};

// A base value and how it renders: after "unrecognized enum value " for a closed
// enumeration, after "<Type>_Custom " for an open one.
template <class E>
struct Probe {
    // What goes into the decoder or the custom constructor. It must not be a listed wire value, or
    // the tests that expect a failure or a custom member would break.
    B<E> value;
    // Written out by hand and not computed, so that it checks the library's rendering. It includes
    // what the type adds: quotes and escapes for text, parentheses for a negative number.
    std::string rendering;
};

// The designated initialisers in the tables follow this order of fields, as the language requires.
// Fields that a table leaves out stay empty or null, which is how closed and open tables differ.
template <class E>
struct EnumTable {
    // The order matters: the number of rows is the custom member's position in hashing, and the
    // last row is taken as the greatest named member.
    std::vector<Row<E>> rows;
    std::vector<Probe<E>> unknown;      // closed: base values without a member
    std::vector<Probe<E>> customs;      // open: base values kept in the custom member
    // Null for a closed enumeration, so it may be called only for open ones, either from the open
    // suite or under an LspOpenEnum check.
    E (*custom)(B<E>) = nullptr;        // open: the custom member's constructor
    std::string_view customPath;        // open: the custom member's choices
};

// Declared without a body, so an enumeration that lacks a specialisation fails to link instead of
// running its tests over an empty table. Each specialisation below is matched to its enumeration
// by the return type.
template <class E>
const EnumTable<E>& table();

// ---- closed, base UInt ----

template <>
inline const EnumTable<PrepareSupportDefaultBehavior>& table() {
    // The function-local static is built on the first call and lives until the program ends, so
    // references to the table and its rows stay valid in the tests. The path is empty because a
    // single member has no choice above it.
    static const EnumTable<PrepareSupportDefaultBehavior> s{
        .rows = {{PrepareSupportDefaultBehavior_Identifier, 1u, "PrepareSupportDefaultBehavior_Identifier", ""}},
        .unknown = {{0, "0"}, {2, "2"}, {3, "3"}, {uintMax, "18446744073709551615"}, {twoTo32 + 1, "4294967297"}},
    };
    return s;
}

template <>
inline const EnumTable<SymbolTag>& table() {
    // 0 and 2 are the direct neighbours of the only listed value, and twoTo32 + 1 shares its low
    // word.
    static const EnumTable<SymbolTag> s{
        .rows = {{SymbolTag_Deprecated, 1u, "SymbolTag_Deprecated", ""}},
        .unknown = {{0, "0"}, {2, "2"}, {uintMax, "18446744073709551615"}, {twoTo32 + 1, "4294967297"}},
    };
    return s;
}

template <>
inline const EnumTable<InsertTextFormat>& table() {
    // Both listed values have a counterpart above 2^32 with the same low word: 4294967297 for 1
    // and 4294967298 for 2. Two members split one and one, hence the paths L and R.
    static const EnumTable<InsertTextFormat> s{
        .rows = {{InsertTextFormat_PlainText, 1u, "InsertTextFormat_PlainText", "L"},
                 {InsertTextFormat_Snippet, 2u, "InsertTextFormat_Snippet", "R"}},
        .unknown = {{0, "0"}, {3, "3"}, {uintMax, "18446744073709551615"}, {twoTo32 + 1, "4294967297"},
                    {twoTo32 + 2, "4294967298"}},
    };
    return s;
}

template <>
inline const EnumTable<InlayHintKind>& table() {
    // Same wire values and paths as InsertTextFormat; only the type and the names tell the two
    // apart.
    static const EnumTable<InlayHintKind> s{
        .rows = {{InlayHintKind_Type, 1u, "InlayHintKind_Type", "L"},
                 {InlayHintKind_Parameter, 2u, "InlayHintKind_Parameter", "R"}},
        .unknown = {{0, "0"}, {3, "3"}, {uintMax, "18446744073709551615"}, {twoTo32 + 1, "4294967297"}},
    };
    return s;
}

template <>
inline const EnumTable<TextDocumentSyncKind>& table() {
    // The wire values start at 0 here, so 0 is a member and is not among the refused values as in
    // the tables around it. Three members split one and two: None is L, the others RL and RR.
    static const EnumTable<TextDocumentSyncKind> s{
        .rows = {{TextDocumentSyncKind_None, 0u, "TextDocumentSyncKind_None", "L"},
                 {TextDocumentSyncKind_Full, 1u, "TextDocumentSyncKind_Full", "RL"},
                 {TextDocumentSyncKind_Incremental, 2u, "TextDocumentSyncKind_Incremental", "RR"}},
        // 2^32 has the low word of None.
        .unknown = {{3, "3"}, {uintMax, "18446744073709551615"}, {twoTo32, "4294967296"}},
    };
    return s;
}

template <>
inline const EnumTable<MessageType>& table() {
    // Four members split evenly twice, so each path has two letters. The refused values 0 and 5
    // lie just outside the listed run.
    static const EnumTable<MessageType> s{
        .rows = {{MessageType_Error, 1u, "MessageType_Error", "LL"},
                 {MessageType_Warning, 2u, "MessageType_Warning", "LR"},
                 {MessageType_Info, 3u, "MessageType_Info", "RL"},
                 {MessageType_Log, 4u, "MessageType_Log", "RR"}},
        // 5 is a member in the published meta model (Debug), not here.
        .unknown = {{0, "0"}, {5, "5"}, {uintMax, "18446744073709551615"}, {twoTo32 + 1, "4294967297"}},
    };
    return s;
}

template <>
inline const EnumTable<SymbolKind>& table() {
    // 26 members split 13 and 13, each 13 into 6 and 7, a 6 into 3 and 3, and a 3 into 1 and 2. So
    // the first member ends after four choices (LLLL) and the second needs five (LLLRL). Inserting
    // a member moves the halves and changes paths far away from it.
    static const EnumTable<SymbolKind> s{
        .rows = {
            {SymbolKind_File, 1u, "SymbolKind_File", "LLLL"},
            {SymbolKind_Module, 2u, "SymbolKind_Module", "LLLRL"},
            {SymbolKind_Namespace, 3u, "SymbolKind_Namespace", "LLLRR"},
            {SymbolKind_Package, 4u, "SymbolKind_Package", "LLRL"},
            {SymbolKind_Class, 5u, "SymbolKind_Class", "LLRRL"},
            {SymbolKind_Method, 6u, "SymbolKind_Method", "LLRRR"},
            {SymbolKind_Property, 7u, "SymbolKind_Property", "LRLL"},
            {SymbolKind_Field, 8u, "SymbolKind_Field", "LRLRL"},
            {SymbolKind_Constructor, 9u, "SymbolKind_Constructor", "LRLRR"},
            {SymbolKind_Enum, 10u, "SymbolKind_Enum", "LRRLL"},
            {SymbolKind_Interface, 11u, "SymbolKind_Interface", "LRRLR"},
            {SymbolKind_Function, 12u, "SymbolKind_Function", "LRRRL"},
            {SymbolKind_Variable, 13u, "SymbolKind_Variable", "LRRRR"},
            {SymbolKind_Constant, 14u, "SymbolKind_Constant", "RLLL"},
            {SymbolKind_String, 15u, "SymbolKind_String", "RLLRL"},
            {SymbolKind_Number, 16u, "SymbolKind_Number", "RLLRR"},
            {SymbolKind_Boolean, 17u, "SymbolKind_Boolean", "RLRL"},
            {SymbolKind_Array, 18u, "SymbolKind_Array", "RLRRL"},
            {SymbolKind_Object, 19u, "SymbolKind_Object", "RLRRR"},
            {SymbolKind_Key, 20u, "SymbolKind_Key", "RRLL"},
            {SymbolKind_Null, 21u, "SymbolKind_Null", "RRLRL"},
            {SymbolKind_EnumMember, 22u, "SymbolKind_EnumMember", "RRLRR"},
            {SymbolKind_Struct, 23u, "SymbolKind_Struct", "RRRLL"},
            {SymbolKind_Event, 24u, "SymbolKind_Event", "RRRLR"},
            {SymbolKind_Operator, 25u, "SymbolKind_Operator", "RRRRL"},
            {SymbolKind_TypeParameter, 26u, "SymbolKind_TypeParameter", "RRRRR"},
        },
        .unknown = {{0, "0"}, {27, "27"}, {twoTo32 + 1, "4294967297"}},
    };
    return s;
}

template <>
inline const EnumTable<CompletionItemKind>& table() {
    // With 25 members the left half has 12 and not 13, so paths cannot be copied from SymbolKind
    // by wire value: 10 is LRRL here and LRRLL there, and 13 is the first on the right.
    static const EnumTable<CompletionItemKind> s{
        .rows = {
            {CompletionItemKind_Text, 1u, "CompletionItemKind_Text", "LLLL"},
            {CompletionItemKind_Method, 2u, "CompletionItemKind_Method", "LLLRL"},
            {CompletionItemKind_Function, 3u, "CompletionItemKind_Function", "LLLRR"},
            {CompletionItemKind_Constructor, 4u, "CompletionItemKind_Constructor", "LLRL"},
            {CompletionItemKind_Field, 5u, "CompletionItemKind_Field", "LLRRL"},
            {CompletionItemKind_Variable, 6u, "CompletionItemKind_Variable", "LLRRR"},
            {CompletionItemKind_Class, 7u, "CompletionItemKind_Class", "LRLL"},
            {CompletionItemKind_Interface, 8u, "CompletionItemKind_Interface", "LRLRL"},
            {CompletionItemKind_Module, 9u, "CompletionItemKind_Module", "LRLRR"},
            {CompletionItemKind_Property, 10u, "CompletionItemKind_Property", "LRRL"},
            {CompletionItemKind_Unit, 11u, "CompletionItemKind_Unit", "LRRRL"},
            {CompletionItemKind_Value, 12u, "CompletionItemKind_Value", "LRRRR"},
            {CompletionItemKind_Enum, 13u, "CompletionItemKind_Enum", "RLLL"},
            {CompletionItemKind_Keyword, 14u, "CompletionItemKind_Keyword", "RLLRL"},
            {CompletionItemKind_Snippet, 15u, "CompletionItemKind_Snippet", "RLLRR"},
            {CompletionItemKind_Color, 16u, "CompletionItemKind_Color", "RLRL"},
            {CompletionItemKind_File, 17u, "CompletionItemKind_File", "RLRRL"},
            {CompletionItemKind_Reference, 18u, "CompletionItemKind_Reference", "RLRRR"},
            {CompletionItemKind_Folder, 19u, "CompletionItemKind_Folder", "RRLL"},
            {CompletionItemKind_EnumMember, 20u, "CompletionItemKind_EnumMember", "RRLRL"},
            {CompletionItemKind_Constant, 21u, "CompletionItemKind_Constant", "RRLRR"},
            {CompletionItemKind_Struct, 22u, "CompletionItemKind_Struct", "RRRLL"},
            {CompletionItemKind_Event, 23u, "CompletionItemKind_Event", "RRRLR"},
            {CompletionItemKind_Operator, 24u, "CompletionItemKind_Operator", "RRRRL"},
            {CompletionItemKind_TypeParameter, 25u, "CompletionItemKind_TypeParameter", "RRRRR"},
        },
        .unknown = {{0, "0"}, {26, "26"}, {twoTo32 + 1, "4294967297"}},
    };
    return s;
}

// ---- closed, base Text: matching is byte for byte, the failure quotes the text ----

template <>
inline const EnumTable<MonikerKind>& table() {
    // The refused texts are near misses: other case, one letter more, one letter less, a trailing
    // space, a changed letter (expert). "global" is a wire value of UniquenessLevel, so it also
    // shows that the enumerations do not share a lookup.
    static const EnumTable<MonikerKind> s{
        .rows = {{MonikerKind_Import, "import", "MonikerKind_Import", "L"},
                 {MonikerKind_Export, "export", "MonikerKind_Export", "RL"},
                 {MonikerKind_Local, "local", "MonikerKind_Local", "RR"}},
        .unknown = {{"Import", R"("Import")"}, {"EXPORT", R"("EXPORT")"}, {"imports", R"("imports")"},
                    {"loca", R"("loca")"}, {"local ", R"("local ")"}, {"expert", R"("expert")"},
                    {"global", R"("global")"}, {"", R"("")"}},
    };
    return s;
}

template <>
inline const EnumTable<MarkupKind>& table() {
    // The renderings are raw strings so that their quotes and backslashes can be written as they
    // appear in the message. "PlainText" and "Markdown" are parts of the member names, which must
    // not be accepted in place of the wire texts.
    static const EnumTable<MarkupKind> s{
        .rows = {{MarkupKind_PlainText, "plaintext", "MarkupKind_PlainText", "L"},
                 {MarkupKind_Markdown, "markdown", "MarkupKind_Markdown", "R"}},
        .unknown = {{"html", R"("html")"}, {"", R"("")"}, {"Markdown", R"("Markdown")"},
                    {"PlainText", R"("PlainText")"}, {"MARKDOWN", R"("MARKDOWN")"},
                    {"plain text", R"("plain text")"}, {"plaintext ", R"("plaintext ")"},
                    // the rendering escapes as JSON does
                    {"mark\"down", R"("mark\"down")"}, {"markdown\t", R"("markdown\t")"}},
    };
    return s;
}

template <>
inline const EnumTable<UniquenessLevel>& table() {
    // The rows follow the members' order, which is not alphabetical. Five split two and three, and
    // the three split one and two, so Group is RL while Scheme and Global need three letters.
    // "schema" and "glob" check that neither a similar text nor a prefix is accepted.
    static const EnumTable<UniquenessLevel> s{
        .rows = {{UniquenessLevel_Document, "document", "UniquenessLevel_Document", "LL"},
                 {UniquenessLevel_Project, "project", "UniquenessLevel_Project", "LR"},
                 {UniquenessLevel_Group, "group", "UniquenessLevel_Group", "RL"},
                 {UniquenessLevel_Scheme, "scheme", "UniquenessLevel_Scheme", "RRL"},
                 {UniquenessLevel_Global, "global", "UniquenessLevel_Global", "RRR"}},
        .unknown = {{"schema", R"("schema")"}, {"Document", R"("Document")"}, {"GLOBAL", R"("GLOBAL")"},
                    {"Scheme", R"("Scheme")"}, {"group ", R"("group ")"}, {"projects", R"("projects")"},
                    {"glob", R"("glob")"}, {"workspace", R"("workspace")"}, {"Global", R"("Global")"},
                    {"", R"("")"}},
    };
    return s;
}

template <>
inline const EnumTable<FailureHandlingKind>& table() {
    // textOnlyTransactional has capitals inside the word, so its all-lowercase form is refused
    // like any other text, and so is the form with hyphens.
    static const EnumTable<FailureHandlingKind> s{
        .rows = {{FailureHandlingKind_Abort, "abort", "FailureHandlingKind_Abort", "LL"},
                 {FailureHandlingKind_Transactional, "transactional", "FailureHandlingKind_Transactional", "LR"},
                 {FailureHandlingKind_TextOnlyTransactional, "textOnlyTransactional",
                  "FailureHandlingKind_TextOnlyTransactional", "RL"},
                 {FailureHandlingKind_Undo, "undo", "FailureHandlingKind_Undo", "RR"}},
        .unknown = {{"Abort", R"("Abort")"}, {"ABORT", R"("ABORT")"},
                    {"textonlytransactional", R"("textonlytransactional")"},
                    {"text-only-transactional", R"("text-only-transactional")"}, {" abort", R"(" abort")"},
                    {"abort ", R"("abort ")"}, {"", R"("")"}},
    };
    return s;
}

// ---- open ----

template <>
inline const EnumTable<WatchKind>& table() {
    // The custom member counts as a fourth choice, so Delete is RL and not R. The refused-looking
    // gap at 3 is an ordinary custom value, and each listed value has a counterpart above 2^32
    // with the same low word.
    static const EnumTable<WatchKind> s{
        .rows = {{WatchKind_Create, 1u, "WatchKind_Create", "LL"},
                 {WatchKind_Change, 2u, "WatchKind_Change", "LR"},
                 {WatchKind_Delete, 4u, "WatchKind_Delete", "RL"}},
        // Not bit flags: 3 and 7 are single custom values; the whole word is compared.
        .customs = {{0, "0"}, {3, "3"}, {5, "5"}, {6, "6"}, {7, "7"}, {uintMax, "18446744073709551615"},
                    {twoTo32 + 1, "4294967297"}, {twoTo32 + 2, "4294967298"}, {twoTo32 + 4, "4294967300"}},
        .custom = WatchKind_Custom,
        .customPath = "RR",
    };
    return s;
}

template <>
inline const EnumTable<CodeActionKind>& table() {
    // The empty text is a listed value here, so it belongs in the rows and must stay out of
    // customs. Ten members and the custom one make 11 choices, five on the left and six on the
    // right; the custom one is the last, at RRRR.
    static const EnumTable<CodeActionKind> s{
        .rows = {{CodeActionKind_Empty, "", "CodeActionKind_Empty", "LLL"},
                 {CodeActionKind_QuickFix, "quickfix", "CodeActionKind_QuickFix", "LLR"},
                 {CodeActionKind_Refactor, "refactor", "CodeActionKind_Refactor", "LRL"},
                 {CodeActionKind_RefactorExtract, "refactor.extract", "CodeActionKind_RefactorExtract", "LRRL"},
                 {CodeActionKind_RefactorInline, "refactor.inline", "CodeActionKind_RefactorInline", "LRRR"},
                 {CodeActionKind_RefactorRewrite, "refactor.rewrite", "CodeActionKind_RefactorRewrite", "RLL"},
                 {CodeActionKind_Source, "source", "CodeActionKind_Source", "RLRL"},
                 {CodeActionKind_SourceOrganizeImports, "source.organizeImports",
                  "CodeActionKind_SourceOrganizeImports", "RLRR"},
                 {CodeActionKind_SourceFixAll, "source.fixAll", "CodeActionKind_SourceFixAll", "RRL"},
                 {CodeActionKind_Notebook, "notebook", "CodeActionKind_Notebook", "RRRL"}},
        // The dot means nothing: only the whole text matches.
        .customs = {{"refactor.extract.foo", R"("refactor.extract.foo")"}, {"refactor.", R"("refactor.")"},
                    {"QuickFix", R"("QuickFix")"}, {"source.fixall", R"("source.fixall")"},
                    {"source.organizeimports", R"("source.organizeimports")"}, {" quickfix", R"(" quickfix")"},
                    {"refactor.move", R"("refactor.move")"}, {"a\"b\n", R"("a\"b\n")"}},
        .custom = CodeActionKind_Custom,
        .customPath = "RRRR",
    };
    return s;
}

template <>
inline const EnumTable<FoldingRangeKind>& table() {
    // Three named members and the custom one give the same paths as WatchKind. Since the empty
    // text has no row, it decodes to a custom member with an empty payload.
    static const EnumTable<FoldingRangeKind> s{
        .rows = {{FoldingRangeKind_Comment, "comment", "FoldingRangeKind_Comment", "LL"},
                 {FoldingRangeKind_Imports, "imports", "FoldingRangeKind_Imports", "LR"},
                 {FoldingRangeKind_Region, "region", "FoldingRangeKind_Region", "RL"}},
        // Unlike CodeActionKind, the empty text is not listed here.
        .customs = {{"", R"("")"}, {"Comment", R"("Comment")"}, {"IMPORTS", R"("IMPORTS")"},
                    {" region", R"(" region")"}, {"region ", R"("region ")"}, {"commen", R"("commen")"},
                    {"import", R"("import")"}, {"regio", R"("regio")"}},
        .custom = FoldingRangeKind_Custom,
        .customPath = "RR",
    };
    return s;
}

template <>
inline const EnumTable<SemanticTokenTypes>& table() {
    // 23 named members and the custom one make 24 choices, which halve to 12, 6 and 3; each 3 then
    // splits into 1 and 2. Decorator and the custom member share the last pair, at RRRRL and
    // RRRRR.
    static const EnumTable<SemanticTokenTypes> s{
        .rows = {
            {SemanticTokenTypes_Namespace, "namespace", "SemanticTokenTypes_Namespace", "LLLL"},
            {SemanticTokenTypes_Type, "type", "SemanticTokenTypes_Type", "LLLRL"},
            {SemanticTokenTypes_Class, "class", "SemanticTokenTypes_Class", "LLLRR"},
            {SemanticTokenTypes_Enum, "enum", "SemanticTokenTypes_Enum", "LLRL"},
            {SemanticTokenTypes_Interface, "interface", "SemanticTokenTypes_Interface", "LLRRL"},
            {SemanticTokenTypes_Struct, "struct", "SemanticTokenTypes_Struct", "LLRRR"},
            {SemanticTokenTypes_TypeParameter, "typeParameter", "SemanticTokenTypes_TypeParameter", "LRLL"},
            {SemanticTokenTypes_Parameter, "parameter", "SemanticTokenTypes_Parameter", "LRLRL"},
            {SemanticTokenTypes_Variable, "variable", "SemanticTokenTypes_Variable", "LRLRR"},
            {SemanticTokenTypes_Property, "property", "SemanticTokenTypes_Property", "LRRL"},
            {SemanticTokenTypes_EnumMember, "enumMember", "SemanticTokenTypes_EnumMember", "LRRRL"},
            {SemanticTokenTypes_Event, "event", "SemanticTokenTypes_Event", "LRRRR"},
            {SemanticTokenTypes_Function, "function", "SemanticTokenTypes_Function", "RLLL"},
            {SemanticTokenTypes_Method, "method", "SemanticTokenTypes_Method", "RLLRL"},
            {SemanticTokenTypes_Macro, "macro", "SemanticTokenTypes_Macro", "RLLRR"},
            {SemanticTokenTypes_Keyword, "keyword", "SemanticTokenTypes_Keyword", "RLRL"},
            {SemanticTokenTypes_Modifier, "modifier", "SemanticTokenTypes_Modifier", "RLRRL"},
            {SemanticTokenTypes_Comment, "comment", "SemanticTokenTypes_Comment", "RLRRR"},
            {SemanticTokenTypes_String, "string", "SemanticTokenTypes_String", "RRLL"},
            {SemanticTokenTypes_Number, "number", "SemanticTokenTypes_Number", "RRLRL"},
            {SemanticTokenTypes_Regexp, "regexp", "SemanticTokenTypes_Regexp", "RRLRR"},
            {SemanticTokenTypes_Operator, "operator", "SemanticTokenTypes_Operator", "RRRL"},
            {SemanticTokenTypes_Decorator, "decorator", "SemanticTokenTypes_Decorator", "RRRRL"},
        },
        // "label" is listed by the published meta model but not here.
        .customs = {{"label", R"("label")"}, {"typeparameter", R"("typeparameter")"},
                    {"enummember", R"("enummember")"}, {"regex", R"("regex")"}, {"types", R"("types")"},
                    {"decorators", R"("decorators")"}, {"Type", R"("Type")"}, {"CLASS", R"("CLASS")"},
                    {" macro", R"(" macro")"}, {"macro ", R"("macro ")"}, {"", R"("")"}},
        .custom = SemanticTokenTypes_Custom,
        .customPath = "RRRRR",
    };
    return s;
}

template <>
inline const EnumTable<SemanticTokenModifiers>& table() {
    // Ten named members again, so the paths are those of CodeActionKind row for row.
    // defaultLibrary is the one wire text with a capital, and its lowercase form has to become
    // custom.
    static const EnumTable<SemanticTokenModifiers> s{
        .rows = {
            {SemanticTokenModifiers_Declaration, "declaration", "SemanticTokenModifiers_Declaration", "LLL"},
            {SemanticTokenModifiers_Definition, "definition", "SemanticTokenModifiers_Definition", "LLR"},
            {SemanticTokenModifiers_Readonly, "readonly", "SemanticTokenModifiers_Readonly", "LRL"},
            {SemanticTokenModifiers_Static, "static", "SemanticTokenModifiers_Static", "LRRL"},
            {SemanticTokenModifiers_Deprecated, "deprecated", "SemanticTokenModifiers_Deprecated", "LRRR"},
            {SemanticTokenModifiers_Abstract, "abstract", "SemanticTokenModifiers_Abstract", "RLL"},
            {SemanticTokenModifiers_Async, "async", "SemanticTokenModifiers_Async", "RLRL"},
            {SemanticTokenModifiers_Modification, "modification", "SemanticTokenModifiers_Modification", "RLRR"},
            {SemanticTokenModifiers_Documentation, "documentation", "SemanticTokenModifiers_Documentation", "RRL"},
            {SemanticTokenModifiers_DefaultLibrary, "defaultLibrary", "SemanticTokenModifiers_DefaultLibrary",
             "RRRL"},
        },
        .customs = {{"defaultlibrary", R"("defaultlibrary")"}, {"", R"("")"}, {"Static", R"("Static")"},
                    {"ASYNC", R"("ASYNC")"}, {" readonly", R"(" readonly")"}, {"readonly ", R"("readonly ")"},
                    {"stati", R"("stati")"}, {"asyncs", R"("asyncs")"}},
        .custom = SemanticTokenModifiers_Custom,
        .customPath = "RRRR",
    };
    return s;
}

template <>
inline const EnumTable<LSPErrorCodes>& table() {
    // -32804 and -32799 are the values just outside the listed run from -32803 to -32800, and they
    // become custom like any other number. Five choices split two and three, which leaves RRL for
    // the last named member and RRR for the custom one.
    static const EnumTable<LSPErrorCodes> s{
        .rows = {{LSPErrorCodes_RequestFailed, -32803, "LSPErrorCodes_RequestFailed", "LL"},
                 {LSPErrorCodes_ServerCancelled, -32802, "LSPErrorCodes_ServerCancelled", "LR"},
                 {LSPErrorCodes_ContentModified, -32801, "LSPErrorCodes_ContentModified", "RL"},
                 {LSPErrorCodes_RequestCancelled, -32800, "LSPErrorCodes_RequestCancelled", "RRL"}},
        // No range rule; a negative payload is parenthesised as an argument.
        .customs = {{-32804, "(-32804)"}, {-32799, "(-32799)"}, {0, "0"}, {1, "1"}, {5, "5"}, {-1, "(-1)"},
                    {int32Min, "(-2147483648)"}, {int32Max, "2147483647"}},
        .custom = LSPErrorCodes_Custom,
        .customPath = "RRR",
    };
    return s;
}

// ---- helpers ----

inline Value arr(std::initializer_list<Value> xs) { return Value(json::Array(xs)); }

// The order is turned into text so that a failed EXPECT_EQ shows "less" or "greater" in its
// message.
inline std::string ord(std::strong_ordering o) { return o < 0 ? "less" : o > 0 ? "greater" : "equal"; }

// Gives the expected order from two indices into a strictly ascending list, in the same words as
// the overload above, so the two can be compared directly.
inline std::string ord(std::size_t a, std::size_t b) { return ord(a <=> b); }

// The left/right choices down the generic view to its leaf.
template <class R>
void choices(const R& r, std::string& path) {
    // The test is made at compile time because a leaf type has no isLeft, left or right. At run
    // time only the side that is present is followed: a right that holds a left adds "RL", and a
    // leaf adds nothing.
    if constexpr (IsOr<R>::value) {
        path += r.isLeft() ? 'L' : 'R';
        if (r.isLeft()) choices(r.left(), path);
        else choices(r.right(), path);
    }
}

template <class R>
std::string choices(const R& r) {
    // The recursive overload appends, so it has to start from an empty string; a view that is a
    // single leaf returns it empty.
    std::string path;
    choices(r, path);
    return path;
}

// The payload at the leaf of the generic view, if the leaf carries one of type P.
template <class P, class R>
std::optional<P> leafPayload(const R& r) {
    // Both sides are compiled, but only the one that is present is visited. At the leaf the type
    // must be exactly P: a named member's leaf carries no payload and gives an empty optional,
    // even when P would be convertible from something similar.
    if constexpr (IsOr<R>::value) return r.isLeft() ? leafPayload<P>(r.left()) : leafPayload<P>(r.right());
    else if constexpr (std::is_same_v<R, P>) return r;
    else return std::nullopt;
}

// A custom payload's hash from the salt left after its position.
inline std::uint64_t payloadHash(std::uint64_t s, UInt v) { return corvane_test::mix(s, v); }
// A separate overload because mix works on 64 bits: the payload is widened with its sign, so -1
// becomes 64 set bits and not 4294967295.
inline std::uint64_t payloadHash(std::uint64_t s, Int32 v) {
    return corvane_test::mix(s, static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));  // sign-extended
}
// Text is hashed by its own helper and not by a single mix; an empty text goes through it too, as
// the CodeActionKind_Custom vector with 10 shows.
inline std::uint64_t payloadHash(std::uint64_t s, const Text& v) { return corvane_test::th(s, v); }

// JSON the base decoder itself refuses, so the enumeration never sees a base value.
template <class Base>
std::vector<Value> baseRejects();
// Each base type needs its own list, since what one refuses another accepts: the string "1" is
// wrong for UInt and fine for Text.
template <>
inline std::vector<Value> baseRejects<UInt>() {
    // Neither a number inside a string, a member's name nor a list of one number is converted. -1
    // is a JSON number but has no UInt value, so it must be refused and not wrapped round to a
    // large one.
    return {Value("1"), Value("MessageType_Error"), Value(), Value(true), arr({1}), Value(json::Object{}), Value(-1)};
}
template <>
inline std::vector<Value> baseRejects<Text>() {
    // The list and the object contain a listed text, "abort", to show that the decoder does not
    // look inside them; numbers and booleans are not turned into text either.
    return {Value(0), Value(1), Value(), Value(false), Value(true), arr({"abort"}),
            Value(json::Object{{"kind", Value("abort")}})};
}
template <>
inline std::vector<Value> baseRejects<Int32>() {
    // "-32803" and the list around -32803 hold a listed code in the wrong shape, so only a bare
    // number gets as far as the enumeration.
    return {Value("-32803"), Value("1"), Value(), Value(false), arr({-32803}), Value(json::Object{})};
}

// Base values a custom member may hold, in ascending order.
template <class Base>
std::vector<Base> ascendingPayloads();
// Strictly ascending, because the ordering test derives its expectations from the indices. If only
// low words were compared, twoTo32 + 1 would tie with 1 and come before 5.
template <>
inline std::vector<UInt> ascendingPayloads<UInt>() { return {0, 1, 5, 6, twoTo32 + 1, uintMax}; }
// A prefix comes before the longer text, so "a" is before "ab" and "ab" before "b". The last entry
// starts with byte 0xc3, which is above every ASCII letter when unsigned but would sort first as a
// negative signed char.
template <>
inline std::vector<Text> ascendingPayloads<Text>() { return {"", "a", "ab", "b", "\xc3\xa9"}; }  // bytes compare unsigned
// The order is numeric across the sign. -32803 is the wire value of LSPErrorCodes_RequestFailed,
// held here as a custom payload next to its unlisted neighbour -32804.
template <>
inline std::vector<Int32> ascendingPayloads<Int32>() { return {int32Min, -32804, -32803, -1, 0, 1, int32Max}; }

// Lets a check written for every enumeration ask the question of a closed one too. The choice is
// made at compile time, so isCustom is required only of open types.
template <class E>
bool isCustomMember(const E& e) {
    if constexpr (LspOpenEnum<E>) return e.isCustom();
    else return false;
}

// ---- suites ----

struct EnumName {
    // GoogleTest calls this for each type in a list and passes the type's index, which is not
    // used. The result becomes part of the test's name, so it has to be unique within a suite.
    template <class T>
    static std::string GetName(int) { return std::string(Meta<T>::name); }
};

using ClosedEnums = ::testing::Types<PrepareSupportDefaultBehavior, SymbolTag, InsertTextFormat, InlayHintKind,
                                     TextDocumentSyncKind, MessageType, MonikerKind, MarkupKind, UniquenessLevel,
                                     FailureHandlingKind, SymbolKind, CompletionItemKind>;
using OpenEnums = ::testing::Types<WatchKind, CodeActionKind, FoldingRangeKind, SemanticTokenTypes,
                                   SemanticTokenModifiers, LSPErrorCodes>;

}  // namespace enums
