// The eighteen enumerations and the enumeration interface (Types/LspEnum.hpp). Each
// enumeration is described once by a table (its members with wire values, names and
// generic-view paths; the values a closed one refuses; the values an open one keeps as its
// custom member) and the typed suites run every check over every table. Vectors that only
// make sense for one enumeration follow as plain tables.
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
template <class E>
    requires core::isEnum<E>
void PrintTo(const E& e, std::ostream* os) { *os << show(e); }
inline void PrintTo(const Failure& f, std::ostream* os) { *os << f.describe(); }
namespace json {
inline void PrintTo(const Value& v, std::ostream* os) { *os << write(v); }
}  // namespace json
}  // namespace corvane

using namespace corvane;

namespace {

constexpr UInt uintMax = std::numeric_limits<UInt>::max();
constexpr UInt twoTo32 = UInt{1} << 32;
constexpr Int32 int32Min = std::numeric_limits<Int32>::min();
constexpr Int32 int32Max = std::numeric_limits<Int32>::max();
constexpr std::uint64_t singleMemberHash = 0xefd01f60ba992926ULL;

template <class E>
using B = EnumBaseType<E>;

// A named member: its wire value, its rendering and its choices in the generic view.
template <class E>
struct Row {
    E member;
    B<E> wire;
    std::string_view name;
    std::string_view path;  // "LRRL": left/right from the top; "" for a single member
};

// A base value and how it renders: after "unrecognized enum value " for a closed
// enumeration, after "<Type>_Custom " for an open one.
template <class E>
struct Probe {
    B<E> value;
    std::string rendering;
};

template <class E>
struct EnumTable {
    std::vector<Row<E>> rows;
    std::vector<Probe<E>> unknown;      // closed: base values without a member
    std::vector<Probe<E>> customs;      // open: base values kept in the custom member
    E (*custom)(B<E>) = nullptr;        // open: the custom member's constructor
    std::string_view customPath;        // open: the custom member's choices
};

template <class E>
const EnumTable<E>& table();

// ---- closed, base UInt ----

template <>
const EnumTable<PrepareSupportDefaultBehavior>& table() {
    static const EnumTable<PrepareSupportDefaultBehavior> s{
        .rows = {{PrepareSupportDefaultBehavior_Identifier, 1u, "PrepareSupportDefaultBehavior_Identifier", ""}},
        .unknown = {{0, "0"}, {2, "2"}, {3, "3"}, {uintMax, "18446744073709551615"}, {twoTo32 + 1, "4294967297"}},
    };
    return s;
}

template <>
const EnumTable<SymbolTag>& table() {
    static const EnumTable<SymbolTag> s{
        .rows = {{SymbolTag_Deprecated, 1u, "SymbolTag_Deprecated", ""}},
        .unknown = {{0, "0"}, {2, "2"}, {uintMax, "18446744073709551615"}, {twoTo32 + 1, "4294967297"}},
    };
    return s;
}

template <>
const EnumTable<InsertTextFormat>& table() {
    static const EnumTable<InsertTextFormat> s{
        .rows = {{InsertTextFormat_PlainText, 1u, "InsertTextFormat_PlainText", "L"},
                 {InsertTextFormat_Snippet, 2u, "InsertTextFormat_Snippet", "R"}},
        .unknown = {{0, "0"}, {3, "3"}, {uintMax, "18446744073709551615"}, {twoTo32 + 1, "4294967297"},
                    {twoTo32 + 2, "4294967298"}},
    };
    return s;
}

template <>
const EnumTable<InlayHintKind>& table() {
    static const EnumTable<InlayHintKind> s{
        .rows = {{InlayHintKind_Type, 1u, "InlayHintKind_Type", "L"},
                 {InlayHintKind_Parameter, 2u, "InlayHintKind_Parameter", "R"}},
        .unknown = {{0, "0"}, {3, "3"}, {uintMax, "18446744073709551615"}, {twoTo32 + 1, "4294967297"}},
    };
    return s;
}

template <>
const EnumTable<TextDocumentSyncKind>& table() {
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
const EnumTable<MessageType>& table() {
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
const EnumTable<SymbolKind>& table() {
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
const EnumTable<CompletionItemKind>& table() {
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
const EnumTable<MonikerKind>& table() {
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
const EnumTable<MarkupKind>& table() {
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
const EnumTable<UniquenessLevel>& table() {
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
const EnumTable<FailureHandlingKind>& table() {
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
const EnumTable<WatchKind>& table() {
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
const EnumTable<CodeActionKind>& table() {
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
const EnumTable<FoldingRangeKind>& table() {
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
const EnumTable<SemanticTokenTypes>& table() {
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
const EnumTable<SemanticTokenModifiers>& table() {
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
const EnumTable<LSPErrorCodes>& table() {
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

Value arr(std::initializer_list<Value> xs) { return Value(json::Array(xs)); }

std::string ord(std::strong_ordering o) { return o < 0 ? "less" : o > 0 ? "greater" : "equal"; }

std::string ord(std::size_t a, std::size_t b) { return ord(a <=> b); }

// The left/right choices down the generic view to its leaf.
template <class R>
void choices(const R& r, std::string& path) {
    if constexpr (IsOr<R>::value) {
        path += r.isLeft() ? 'L' : 'R';
        if (r.isLeft()) choices(r.left(), path);
        else choices(r.right(), path);
    }
}

template <class R>
std::string choices(const R& r) {
    std::string path;
    choices(r, path);
    return path;
}

// The payload at the leaf of the generic view, if the leaf carries one of type P.
template <class P, class R>
std::optional<P> leafPayload(const R& r) {
    if constexpr (IsOr<R>::value) return r.isLeft() ? leafPayload<P>(r.left()) : leafPayload<P>(r.right());
    else if constexpr (std::is_same_v<R, P>) return r;
    else return std::nullopt;
}

// A custom payload's hash from the salt left after its position.
std::uint64_t payloadHash(std::uint64_t s, UInt v) { return corvane_test::mix(s, v); }
std::uint64_t payloadHash(std::uint64_t s, Int32 v) {
    return corvane_test::mix(s, static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));  // sign-extended
}
std::uint64_t payloadHash(std::uint64_t s, const Text& v) { return corvane_test::th(s, v); }

// JSON the base decoder itself refuses, so the enumeration never sees a base value.
template <class Base>
std::vector<Value> baseRejects();
template <>
std::vector<Value> baseRejects<UInt>() {
    return {Value("1"), Value("MessageType_Error"), Value(), Value(true), arr({1}), Value(json::Object{}), Value(-1)};
}
template <>
std::vector<Value> baseRejects<Text>() {
    return {Value(0), Value(1), Value(), Value(false), Value(true), arr({"abort"}),
            Value(json::Object{{"kind", Value("abort")}})};
}
template <>
std::vector<Value> baseRejects<Int32>() {
    return {Value("-32803"), Value("1"), Value(), Value(false), arr({-32803}), Value(json::Object{})};
}

// Base values a custom member may hold, in ascending order.
template <class Base>
std::vector<Base> ascendingPayloads();
template <>
std::vector<UInt> ascendingPayloads<UInt>() { return {0, 1, 5, 6, twoTo32 + 1, uintMax}; }
template <>
std::vector<Text> ascendingPayloads<Text>() { return {"", "a", "ab", "b", "\xc3\xa9"}; }  // bytes compare unsigned
template <>
std::vector<Int32> ascendingPayloads<Int32>() { return {int32Min, -32804, -32803, -1, 0, 1, int32Max}; }

template <class E>
bool isCustomMember(const E& e) {
    if constexpr (LspOpenEnum<E>) return e.isCustom();
    else return false;
}

// ---- compile-time facts of the interface ----

template <class E>
concept HasFromString = requires(std::string_view s) { corvane::fromString<E>(s); };

static_assert(HasFromString<CodeActionKind> && HasFromString<FoldingRangeKind> &&
              HasFromString<SemanticTokenTypes> && HasFromString<SemanticTokenModifiers>);
static_assert(!HasFromString<WatchKind> && !HasFromString<LSPErrorCodes> && !HasFromString<MonikerKind> &&
              !HasFromString<MessageType>);

static_assert(LspOpenEnum<WatchKind> && LspOpenEnum<CodeActionKind> && LspOpenEnum<FoldingRangeKind> &&
              LspOpenEnum<SemanticTokenTypes> && LspOpenEnum<SemanticTokenModifiers> && LspOpenEnum<LSPErrorCodes>);
static_assert(LspEnum<MessageType> && !LspOpenEnum<MessageType> && !LspOpenEnum<MarkupKind> &&
              !LspOpenEnum<PrepareSupportDefaultBehavior>);

static_assert(std::is_same_v<EnumBaseType<TextDocumentSyncKind>, UInt> && std::is_same_v<EnumBaseType<WatchKind>, UInt>);
static_assert(std::is_same_v<EnumBaseType<MonikerKind>, Text> && std::is_same_v<EnumBaseType<CodeActionKind>, Text>);
static_assert(std::is_same_v<EnumBaseType<LSPErrorCodes>, Int32>);

// A single member is one leaf with no choice above it.
static_assert(std::is_same_v<core::Rep<SymbolTag>, std::monostate>);
static_assert(std::is_same_v<core::Rep<PrepareSupportDefaultBehavior>, std::monostate>);

// ---- suites ----

struct EnumName {
    template <class T>
    static std::string GetName(int) { return std::string(Meta<T>::name); }
};

using ClosedEnums = ::testing::Types<PrepareSupportDefaultBehavior, SymbolTag, InsertTextFormat, InlayHintKind,
                                     TextDocumentSyncKind, MessageType, MonikerKind, MarkupKind, UniquenessLevel,
                                     FailureHandlingKind, SymbolKind, CompletionItemKind>;
using OpenEnums = ::testing::Types<WatchKind, CodeActionKind, FoldingRangeKind, SemanticTokenTypes,
                                   SemanticTokenModifiers, LSPErrorCodes>;
using AllEnums = ::testing::Types<PrepareSupportDefaultBehavior, SymbolTag, InsertTextFormat, InlayHintKind,
                                  TextDocumentSyncKind, MessageType, MonikerKind, MarkupKind, UniquenessLevel,
                                  FailureHandlingKind, SymbolKind, CompletionItemKind, WatchKind, CodeActionKind,
                                  FoldingRangeKind, SemanticTokenTypes, SemanticTokenModifiers, LSPErrorCodes>;

template <class E>
class EnumAll : public ::testing::Test {};
template <class E>
class EnumClosed : public ::testing::Test {};
template <class E>
class EnumOpen : public ::testing::Test {};

TYPED_TEST_SUITE(EnumAll, AllEnums, EnumName);
TYPED_TEST_SUITE(EnumClosed, ClosedEnums, EnumName);
TYPED_TEST_SUITE(EnumOpen, OpenEnums, EnumName);

// ---- every enumeration ----

TYPED_TEST(EnumAll, EveryMemberGoesToItsWireValueAndBack) {
    using E = TypeParam;
    for (const Row<E>& r : table<E>().rows) {
        SCOPED_TRACE(std::string(r.name));
        const Value wire(r.wire);

        EXPECT_EQ(toEnumBaseType(r.member), r.wire);
        EXPECT_EQ(fromEnumBaseType<E>(r.wire), std::optional<E>(r.member));
        EXPECT_EQ(toJSON(r.member), wire);
        EXPECT_EQ(toEncoding(r.member), json::write(wire));
        EXPECT_FALSE(omitField(r.member));

        Result<E> decoded = parseJSON<E>(wire);
        ASSERT_TRUE(decoded) << decoded.failure().describe();
        EXPECT_EQ(decoded.value(), r.member);
        EXPECT_FALSE(isCustomMember(decoded.value()));
        Result<E> fromText = decode<E>(toEncoding(r.member));
        ASSERT_TRUE(fromText) << fromText.failure().describe();
        EXPECT_EQ(fromText.value(), r.member);

        // The generic codec agrees with the type's own operations.
        const AsLspEnum<E> wrapped{r.member};
        EXPECT_EQ(toJSON(wrapped), wire);
        std::string text;
        toEncoding(text, wrapped);
        EXPECT_EQ(text, json::write(wire));
        EXPECT_FALSE(omitField(wrapped));
        Result<E> viaCodec = AsLspEnum<E>::parseJSON(wire);
        ASSERT_TRUE(viaCodec) << viaCodec.failure().describe();
        EXPECT_EQ(viaCodec.value(), r.member);

        // A named member renders as its bare name at every precedence, after what is there.
        EXPECT_EQ(show(r.member), r.name);
        for (int prec : {-1, 0, 10, 11, 12}) {
            std::string out = "<";
            showsPrec(out, prec, r.member);
            EXPECT_EQ(out, "<" + std::string(r.name)) << "precedence " << prec;
        }
    }
}

TYPED_TEST(EnumAll, KnownValuesAreTheNamedMembersInDeclarationOrder) {
    using E = TypeParam;
    const auto& known = knownValues<E>();
    const std::vector<E> got(known.begin(), known.end());
    std::vector<E> want;
    for (const Row<E>& r : table<E>().rows) want.push_back(r.member);
    EXPECT_EQ(got, want);
}

// Declaration position decides, never the wire value or its text ("export" < "import" as
// text, yet MonikerKind_Import < MonikerKind_Export).
TYPED_TEST(EnumAll, OrderAndEqualityFollowDeclarationPosition) {
    using E = TypeParam;
    const auto& rows = table<E>().rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = 0; j < rows.size(); ++j) {
            const E a = rows[i].member;
            const E b = rows[j].member;
            SCOPED_TRACE(std::string(rows[i].name) + " vs " + std::string(rows[j].name));
            EXPECT_EQ(ord(compare(a, b)), ord(i, j));
            EXPECT_EQ(a == b, i == j);
            EXPECT_EQ(a != b, i != j);
            EXPECT_EQ(a < b, i < j);
            EXPECT_EQ(a <= b, i <= j);
            // max of two equal values is the second, min the first
            const E& hi = corvane::max(a, b);
            const E& lo = corvane::min(a, b);
            EXPECT_EQ(&hi, i > j ? &a : &b);
            EXPECT_EQ(&lo, i > j ? &b : &a);
        }
    }
}

// A named member hashes by its position alone, whatever the enumeration: mix the position,
// then 0. A closed enumeration with a single member mixes 0 only.
TYPED_TEST(EnumAll, NamedMembersHashByPosition) {
    using E = TypeParam;
    static const std::map<std::size_t, std::uint64_t> byPosition{
        {0, 0xc70b7d317e33bf45ULL}, {1, 0x6d979832135505d9ULL}, {2, 0x028dd6b2e3a197b4ULL},
        {3, 0x0a573c07c9fbd94fULL}, {4, 0x0dbc96efce27504fULL}, {6, 0xc92a3706bd1bf157ULL},
        {24, 0x91fecbf133181fe2ULL}, {25, 0x13e9d5ca122dc901ULL},
    };
    const auto& rows = table<E>().rows;
    std::set<std::uint64_t> seen;
    for (std::size_t p = 0; p < rows.size(); ++p) {
        const E& m = rows[p].member;
        SCOPED_TRACE(std::string(rows[p].name));
        EXPECT_EQ(hash(m), hashWithSalt(hashing::defaultSalt, m));
        if (rows.size() == 1 && !LspOpenEnum<E>) {
            EXPECT_EQ(hash(m), singleMemberHash);
        } else if (auto it = byPosition.find(p); it != byPosition.end()) {
            EXPECT_EQ(hash(m), it->second);
        }
        seen.insert(hash(m));
    }
    EXPECT_EQ(seen.size(), rows.size());
    EXPECT_EQ(hashWithSalt(0, rows.front().member), 0u);
}

TYPED_TEST(EnumAll, GenericViewFollowsTheSplitAndRoundTrips) {
    using E = TypeParam;
    for (const Row<E>& r : table<E>().rows) {
        SCOPED_TRACE(std::string(r.name));
        const auto rep = corvane::from(r.member);
        EXPECT_EQ(choices(rep), r.path);
        EXPECT_EQ(corvane::to<E>(rep), r.member);
    }
}

TYPED_TEST(EnumAll, BaseDecoderFailurePassesThroughUnchanged) {
    using E = TypeParam;
    const Value good(table<E>().rows.front().wire);
    for (const Value& v : baseRejects<B<E>>()) {
        SCOPED_TRACE(json::write(v));
        Result<B<E>> base = parseJSON<B<E>>(v);
        ASSERT_FALSE(base);
        Result<E> r = parseJSON<E>(v);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.failure(), base.failure());
        EXPECT_NE(r.failure().message.rfind("unrecognized enum value", 0), 0u);
        Result<E> viaCodec = AsLspEnum<E>::parseJSON(v);
        ASSERT_FALSE(viaCodec);
        EXPECT_EQ(viaCodec.failure(), base.failure());

        // In a list the same failure, under the element's index.
        Result<std::vector<E>> list = parseJSONList<E>(arr({good, v, good}));
        ASSERT_FALSE(list);
        EXPECT_EQ(list.failure(), (Failure{base.failure().message, "$[1]"}));
    }
}

TYPED_TEST(EnumAll, ListsKeepOrderAndRepeats) {
    using E = TypeParam;
    const auto& rows = table<E>().rows;
    std::vector<E> xs;
    json::Array wires;
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
        xs.push_back(r->member);
        wires.emplace_back(r->wire);
    }
    xs.push_back(rows.back().member);  // a repeat stays
    wires.emplace_back(rows.back().wire);
    const Value want(wires);

    EXPECT_EQ(toJSONList(xs), want);
    EXPECT_EQ(toEncodingList(xs), json::write(want));
    EXPECT_EQ(AsLspEnum<E>::toJSONList(xs), want);
    std::string text;
    AsLspEnum<E>::toEncodingList(text, xs);
    EXPECT_EQ(text, json::write(want));

    Result<std::vector<E>> back = parseJSONList<E>(want);
    ASSERT_TRUE(back) << back.failure().describe();
    EXPECT_EQ(back.value(), xs);
    Result<std::vector<E>> viaCodec = AsLspEnum<E>::parseJSONList(want);
    ASSERT_TRUE(viaCodec) << viaCodec.failure().describe();
    EXPECT_EQ(viaCodec.value(), xs);

    EXPECT_EQ(toJSONList(std::vector<E>{}), Value(json::Array{}));
    EXPECT_EQ(toEncodingList(std::vector<E>{}), "[]");
    Result<std::vector<E>> empty = parseJSONList<E>(Value(json::Array{}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty.value().empty());
}

TYPED_TEST(EnumAll, ListDecodingNeedsAnArray) {
    using E = TypeParam;
    const std::pair<Value, std::string> cases[] = {
        {Value(json::Object{}), "Object"}, {Value("x"), "String"}, {Value(1), "Number"},
        {Value(), "Null"},                {Value(true), "Boolean"},
    };
    for (const auto& [v, kind] : cases) {
        Result<std::vector<E>> r = parseJSONList<E>(v);
        ASSERT_FALSE(r) << kind;
        EXPECT_EQ(r.failure(), (Failure{"parsing [] failed, expected Array, but encountered " + kind, "$"}));
    }
}

// ---- closed enumerations ----

TYPED_TEST(EnumClosed, UnlistedValuesFailWithTheirRendering) {
    using E = TypeParam;
    for (const Probe<E>& u : table<E>().unknown) {
        SCOPED_TRACE(u.rendering);
        EXPECT_FALSE(fromEnumBaseType<E>(u.value).has_value());
        const Failure want{"unrecognized enum value " + u.rendering, "$"};
        Result<E> r = parseJSON<E>(Value(u.value));
        ASSERT_FALSE(r);
        EXPECT_EQ(r.failure(), want);
        Result<E> viaCodec = AsLspEnum<E>::parseJSON(Value(u.value));
        ASSERT_FALSE(viaCodec);
        EXPECT_EQ(viaCodec.failure(), want);
    }
}

// ---- open enumerations ----

TYPED_TEST(EnumOpen, UnlistedValuesGiveTheCustomMemberHoldingThem) {
    using E = TypeParam;
    const EnumTable<E>& s = table<E>();
    for (const Probe<E>& c : s.customs) {
        SCOPED_TRACE(c.rendering);
        const E want = s.custom(c.value);
        ASSERT_TRUE(want.isCustom());
        EXPECT_EQ(want.customValue(), c.value);

        const E opened = fromOpenEnumBaseType<E>(c.value);
        EXPECT_TRUE(opened.isCustom());
        EXPECT_EQ(opened, want);
        EXPECT_EQ(fromEnumBaseType<E>(c.value), std::optional<E>(want));
        Result<E> decoded = parseJSON<E>(Value(c.value));
        ASSERT_TRUE(decoded) << decoded.failure().describe();
        EXPECT_EQ(decoded.value(), want);

        EXPECT_EQ(toEnumBaseType(want), c.value);
        EXPECT_EQ(toJSON(want), Value(c.value));
        EXPECT_EQ(toEncoding(want), json::write(Value(c.value)));
        EXPECT_FALSE(omitField(want));
        Result<E> fromText = decode<E>(toEncoding(want));
        ASSERT_TRUE(fromText) << fromText.failure().describe();
        EXPECT_EQ(fromText.value(), want);

        const auto rep = corvane::from(want);
        EXPECT_EQ(choices(rep), s.customPath);
        EXPECT_EQ(leafPayload<B<E>>(rep), std::optional<B<E>>(c.value));
        EXPECT_EQ(corvane::to<E>(rep), want);
    }
}

TYPED_TEST(EnumOpen, CustomMemberIsParenthesisedFromPrecedence11) {
    using E = TypeParam;
    const EnumTable<E>& s = table<E>();
    for (const Probe<E>& c : s.customs) {
        const E m = s.custom(c.value);
        const std::string bare = std::string(Meta<E>::name) + "_Custom " + c.rendering;
        EXPECT_EQ(show(m), bare);
        for (int prec : {-1, 0, 10, 11, 12}) {
            std::string out = "<";
            showsPrec(out, prec, m);
            EXPECT_EQ(out, "<" + (prec >= 11 ? "(" + bare + ")" : bare)) << "precedence " << prec;
        }
    }
}

// A custom member mixes its position (the number of named members), then hashes its
// payload as the base type does, with no 0 after it.
TYPED_TEST(EnumOpen, CustomMemberHashesPositionThenPayload) {
    using E = TypeParam;
    const EnumTable<E>& s = table<E>();
    const std::uint64_t position = s.rows.size();
    for (const Probe<E>& c : s.customs) {
        SCOPED_TRACE(c.rendering);
        const E m = s.custom(c.value);
        for (std::uint64_t salt : {hashing::defaultSalt, std::uint64_t{0}, std::uint64_t{42}})
            EXPECT_EQ(hashWithSalt(salt, m), payloadHash(corvane_test::mix(salt, position), c.value)) << salt;
        EXPECT_EQ(hash(m), hashWithSalt(hashing::defaultSalt, m));
    }
}

// Only the constructor (or `to`) builds a custom member holding a listed wire value: it is
// not the named member and orders after all of them, yet writes the same JSON, which reads
// back as the named member.
TYPED_TEST(EnumOpen, CustomHoldingAListedValueIsNotTheNamedMember) {
    using E = TypeParam;
    const EnumTable<E>& s = table<E>();
    for (const Row<E>& r : s.rows) {
        SCOPED_TRACE(std::string(r.name));
        const E c = s.custom(r.wire);
        EXPECT_FALSE(c == r.member);
        EXPECT_TRUE(c != r.member);
        EXPECT_EQ(ord(compare(c, s.rows.back().member)), "greater");
        EXPECT_EQ(toJSON(c), toJSON(r.member));
        EXPECT_EQ(toEncoding(c), toEncoding(r.member));
        EXPECT_NE(hash(c), hash(r.member));

        Result<E> back = parseJSON<E>(toJSON(c));
        ASSERT_TRUE(back) << back.failure().describe();
        EXPECT_EQ(back.value(), r.member);
        EXPECT_FALSE(fromOpenEnumBaseType<E>(r.wire).isCustom());

        // `to` rebuilds it with the constructor: still custom.
        const E rebuilt = corvane::to<E>(corvane::from(c));
        EXPECT_TRUE(rebuilt.isCustom());
        EXPECT_EQ(rebuilt, c);
    }
}

TYPED_TEST(EnumOpen, CustomMembersOrderAfterNamedOnesThenByPayload) {
    using E = TypeParam;
    const EnumTable<E>& s = table<E>();
    const std::vector<B<E>> payloads = ascendingPayloads<B<E>>();
    for (std::size_t i = 0; i < payloads.size(); ++i) {
        const E a = s.custom(payloads[i]);
        for (const Row<E>& r : s.rows) {
            EXPECT_EQ(ord(compare(r.member, a)), "less") << r.name << " vs payload #" << i;
            EXPECT_EQ(ord(compare(a, r.member)), "greater") << r.name << " vs payload #" << i;
        }
        for (std::size_t j = 0; j < payloads.size(); ++j) {
            const E b = s.custom(payloads[j]);
            SCOPED_TRACE("payload #" + std::to_string(i) + " vs #" + std::to_string(j));
            EXPECT_EQ(ord(compare(a, b)), ord(i, j));
            EXPECT_EQ(a == b, i == j);
            EXPECT_EQ(a < b, i < j);
            EXPECT_EQ(&corvane::max(a, b), i > j ? &a : &b);
        }
    }
}

// ---- vectors for single enumerations ----

template <class E>
Failure listFailure(const Value& v) {
    Result<std::vector<E>> r = parseJSONList<E>(v);
    return r ? Failure{"<decoded>", ""} : r.failure();
}

TEST(EnumLists, DecodingStopsAtTheFirstBadElement) {
    const std::string textMismatch = parseJSON<Text>(Value(1)).failure().message;
    struct Case {
        const char* what;
        Failure got;
        Failure want;
    };
    const Case cases[] = {
        {"MessageType 1, 9, a string", listFailure<MessageType>(arr({1, 9, "x"})),
         {"unrecognized enum value 9", "$[1]"}},
        {"MessageType 1, 5", listFailure<MessageType>(arr({1, 5})), {"unrecognized enum value 5", "$[1]"}},
        {"PrepareSupportDefaultBehavior 1, 1, 4", listFailure<PrepareSupportDefaultBehavior>(arr({1, 1, 4})),
         {"unrecognized enum value 4", "$[2]"}},
        {"TextDocumentSyncKind 0, 3", listFailure<TextDocumentSyncKind>(arr({0, 3})),
         {"unrecognized enum value 3", "$[1]"}},
        {"SymbolKind 1, 27", listFailure<SymbolKind>(arr({1, 27})), {"unrecognized enum value 27", "$[1]"}},
        {"CompletionItemKind 1, 26", listFailure<CompletionItemKind>(arr({1, 26})),
         {"unrecognized enum value 26", "$[1]"}},
        {"FailureHandlingKind undo, Undo", listFailure<FailureHandlingKind>(arr({"undo", "Undo"})),
         {R"(unrecognized enum value "Undo")", "$[1]"}},
        {"MonikerKind export, global", listFailure<MonikerKind>(arr({"export", "global"})),
         {R"(unrecognized enum value "global")", "$[1]"}},
        {"MarkupKind markdown, html", listFailure<MarkupKind>(arr({"markdown", "html"})),
         {R"(unrecognized enum value "html")", "$[1]"}},
        {"UniquenessLevel scheme, workspace", listFailure<UniquenessLevel>(arr({"scheme", "workspace"})),
         {R"(unrecognized enum value "workspace")", "$[1]"}},
        {"SemanticTokenTypes type, 1", listFailure<SemanticTokenTypes>(arr({"type", 1})), {textMismatch, "$[1]"}},
        {"LSPErrorCodes -32800, \"5\"", listFailure<LSPErrorCodes>(arr({-32800, "5"})),
         {parseJSON<Int32>(Value("5")).failure().message, "$[1]"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(EnumLists, EncodingVectors) {
    struct Case {
        const char* what;
        std::string got;
        std::string want;
    };
    const Case cases[] = {
        {"MessageType Error, Log, Error",
         toEncodingList(std::vector{MessageType_Error, MessageType_Log, MessageType_Error}), "[1,4,1]"},
        {"SymbolTag twice", toEncodingList(std::vector{SymbolTag_Deprecated, SymbolTag_Deprecated}), "[1,1]"},
        {"InsertTextFormat Snippet, PlainText, Snippet",
         toEncodingList(std::vector{InsertTextFormat_Snippet, InsertTextFormat_PlainText, InsertTextFormat_Snippet}),
         "[2,1,2]"},
        {"TextDocumentSyncKind None", toEncoding(TextDocumentSyncKind_None), "0"},
        {"MonikerKind Local", toEncoding(MonikerKind_Local), R"("local")"},
        {"MarkupKind Markdown", toEncoding(MarkupKind_Markdown), R"("markdown")"},
        {"CodeActionKind Empty", toEncoding(CodeActionKind_Empty), R"("")"},
        {"WatchKind Create, Custom 7, Delete",
         toEncodingList(std::vector{WatchKind_Create, WatchKind_Custom(7), WatchKind_Delete}), "[1,7,4]"},
        {"LSPErrorCodes RequestFailed, Custom 7",
         toEncodingList(std::vector{LSPErrorCodes_RequestFailed, LSPErrorCodes_Custom(7)}), "[-32803,7]"},
        {"LSPErrorCodes empty", toEncodingList(std::vector<LSPErrorCodes>{}), "[]"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(EnumLists, OpenListsDecodeToCustomMembers) {
    Result<std::vector<WatchKind>> watch = parseJSONList<WatchKind>(arr({1, 3}));
    ASSERT_TRUE(watch) << watch.failure().describe();
    EXPECT_EQ(watch.value(), (std::vector{WatchKind_Create, WatchKind_Custom(3)}));

    Result<std::vector<LSPErrorCodes>> codes = parseJSONList<LSPErrorCodes>(arr({-32800, 5}));
    ASSERT_TRUE(codes) << codes.failure().describe();
    EXPECT_EQ(codes.value(), (std::vector{LSPErrorCodes_RequestCancelled, LSPErrorCodes_Custom(5)}));
}

TEST(EnumShow, RenderingVectors) {
    auto at = [](int prec, const auto& x) {
        std::string out;
        showsPrec(out, prec, x);
        return out;
    };
    struct Case {
        const char* what;
        std::string got;
        std::string want;
    };
    const Case cases[] = {
        // The Int32 payload renders as an argument, so a negative one has its own parentheses.
        {"show LSPErrorCodes Custom 5", show(LSPErrorCodes_Custom(5)), "LSPErrorCodes_Custom 5"},
        {"show LSPErrorCodes Custom -1", show(LSPErrorCodes_Custom(-1)), "LSPErrorCodes_Custom (-1)"},
        {"showsPrec 11 LSPErrorCodes Custom -1", at(11, LSPErrorCodes_Custom(-1)), "(LSPErrorCodes_Custom (-1))"},
        {"showsPrec 10 LSPErrorCodes Custom 5", at(10, LSPErrorCodes_Custom(5)), "LSPErrorCodes_Custom 5"},
        {"showList LSPErrorCodes", showList(std::vector{LSPErrorCodes_RequestFailed, LSPErrorCodes_Custom(-1)}),
         "[LSPErrorCodes_RequestFailed,LSPErrorCodes_Custom (-1)]"},
        {"showsPrec 11 WatchKind Custom 7", at(11, WatchKind_Custom(7)), "(WatchKind_Custom 7)"},
        {"showsPrec 10 WatchKind Custom 7", at(10, WatchKind_Custom(7)), "WatchKind_Custom 7"},
        {"showsPrec 11 CodeActionKind Custom empty", at(11, CodeActionKind_Custom("")), R"((CodeActionKind_Custom ""))"},
        {"showList CodeActionKind custom", showList(std::vector{CodeActionKind_Custom("x")}),
         R"([CodeActionKind_Custom "x"])"},
        {"showList UniquenessLevel", showList(std::vector{UniquenessLevel_Document, UniquenessLevel_Global}),
         "[UniquenessLevel_Document,UniquenessLevel_Global]"},
        {"showList FailureHandlingKind", showList(std::vector{FailureHandlingKind_Abort, FailureHandlingKind_Undo}),
         "[FailureHandlingKind_Abort,FailureHandlingKind_Undo]"},
        {"showList empty", showList(std::vector<MessageType>{}), "[]"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(EnumHash, QuotedVectors) {
    using corvane_test::mix;
    const std::uint64_t defaultSalt = corvane_test::D;
    struct Case {
        const char* what;
        std::uint64_t got;
        std::uint64_t want;
    };
    const Case cases[] = {
        {"hash PrepareSupportDefaultBehavior_Identifier", hash(PrepareSupportDefaultBehavior_Identifier), singleMemberHash},
        {"hashWithSalt 0 PrepareSupportDefaultBehavior_Identifier",
         hashWithSalt(0, PrepareSupportDefaultBehavior_Identifier), 0},
        {"hash SymbolTag_Deprecated", hash(SymbolTag_Deprecated), singleMemberHash},
        {"hashWithSalt default SymbolTag_Deprecated", hashWithSalt(0xcbf29ce484222325ULL, SymbolTag_Deprecated),
         0xefd01f60ba992926ULL},
        {"hash SymbolKind_Module", hash(SymbolKind_Module), 0x6d979832135505d9ULL},
        {"hashWithSalt 0 SymbolKind_Module", hashWithSalt(0, SymbolKind_Module), 0x3f8115acdbef5464ULL},
        {"hash SymbolKind_Property", hash(SymbolKind_Property), 0xc92a3706bd1bf157ULL},
        {"hash SymbolKind_TypeParameter", hash(SymbolKind_TypeParameter), 0x13e9d5ca122dc901ULL},
        {"hash CompletionItemKind_Class", hash(CompletionItemKind_Class), 0xc92a3706bd1bf157ULL},
        {"hash CompletionItemKind_TypeParameter", hash(CompletionItemKind_TypeParameter), 0x91fecbf133181fe2ULL},
        {"hashWithSalt 0 CompletionItemKind_TypeParameter", hashWithSalt(0, CompletionItemKind_TypeParameter),
         0xae5e58ad5be2c8dfULL},
        {"hash WatchKind_Custom 1", hash(WatchKind_Custom(1)), 0x87e22c40e7f9fda4ULL},
        {"hash WatchKind_Custom 3", hash(WatchKind_Custom(3)), 0x79064796a1f687c2ULL},
        {"hash LSPErrorCodes_Custom -1", hash(LSPErrorCodes_Custom(-1)), mix(mix(defaultSalt, 4), ~std::uint64_t{0})},
        {"hash SemanticTokenTypes_Custom macro", hash(SemanticTokenTypes_Custom("macro")),
         corvane_test::th(mix(defaultSalt, 23), "macro")},
        {"hash CodeActionKind_Custom empty", hash(CodeActionKind_Custom("")), corvane_test::th(mix(defaultSalt, 10), "")},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

    // A custom member never collides with the named member it resembles.
    EXPECT_NE(hash(LSPErrorCodes_Custom(0)), hash(LSPErrorCodes_RequestFailed));
    EXPECT_NE(hash(SemanticTokenTypes_Custom("type")), hash(SemanticTokenTypes_Type));
    EXPECT_NE(hash(SymbolTag_Deprecated), hash(InsertTextFormat_PlainText));
}

// The split puts the first n/2 (rounded down) choices on the left, the custom member
// counted as the last choice.
TEST(EnumGeneric, SplitSizes) {
    auto split = []<class E>(std::type_identity<E>) {
        std::pair<int, int> lr{0, 0};
        auto count = [&](const E& e) { (choices(corvane::from(e)).front() == 'L' ? lr.first : lr.second)++; };
        for (const Row<E>& r : table<E>().rows) count(r.member);
        if constexpr (LspOpenEnum<E>) count(table<E>().custom(B<E>{}));
        return lr;
    };
    struct Case {
        const char* what;
        std::pair<int, int> got;
        std::pair<int, int> want;
    };
    const Case cases[] = {
        {"CompletionItemKind (25)", split(std::type_identity<CompletionItemKind>{}), {12, 13}},
        {"SymbolKind (26)", split(std::type_identity<SymbolKind>{}), {13, 13}},
        {"SemanticTokenTypes (23 + custom)", split(std::type_identity<SemanticTokenTypes>{}), {12, 12}},
        {"CodeActionKind (10 + custom)", split(std::type_identity<CodeActionKind>{}), {5, 6}},
        {"SemanticTokenModifiers (10 + custom)", split(std::type_identity<SemanticTokenModifiers>{}), {5, 6}},
        {"UniquenessLevel (5)", split(std::type_identity<UniquenessLevel>{}), {2, 3}},
        {"LSPErrorCodes (4 + custom)", split(std::type_identity<LSPErrorCodes>{}), {2, 3}},
        {"MonikerKind (3)", split(std::type_identity<MonikerKind>{}), {1, 2}},
        {"WatchKind (3 + custom)", split(std::type_identity<WatchKind>{}), {2, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(EnumString, FromStringMatchesWholeTextsElseCustom) {
    struct Case {
        std::string input;
        std::string got;
        std::string viaCodec;
        std::string want;
    };
    auto row = []<class E>(std::string input, const E& want) {
        return Case{input, show(fromString<E>(input)), show(AsLspEnum<E>::fromString(input)), show(want)};
    };
    const Case cases[] = {
        row("source.organizeImports", CodeActionKind_SourceOrganizeImports),
        row("", CodeActionKind_Empty),
        row("refactor.extract.foo", CodeActionKind_Custom("refactor.extract.foo")),
        row("imports", FoldingRangeKind_Imports),
        row("", FoldingRangeKind_Custom("")),
        row("Region", FoldingRangeKind_Custom("Region")),
        row("keyword", SemanticTokenTypes_Keyword),
        row("keywords", SemanticTokenTypes_Custom("keywords")),
        row("label", SemanticTokenTypes_Custom("label")),
        row("readonly", SemanticTokenModifiers_Readonly),
        row("defaultlibrary", SemanticTokenModifiers_Custom("defaultlibrary")),
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want) << '"' << c.input << '"';
        EXPECT_EQ(c.viaCodec, c.want) << '"' << c.input << '"';
    }
}

// A JSON escape is undone by the parser before the text is matched.
TEST(EnumDecode, EscapedWireTextsMatch) {
    Result<UniquenessLevel> global = decode<UniquenessLevel>(R"("\u0067lobal")");
    ASSERT_TRUE(global) << global.failure().describe();
    EXPECT_EQ(global.value(), UniquenessLevel_Global);
    Result<CodeActionKind> quickFix = decode<CodeActionKind>(R"("quick\u0066ix")");
    ASSERT_TRUE(quickFix) << quickFix.failure().describe();
    EXPECT_EQ(quickFix.value(), CodeActionKind_QuickFix);
}

}  // namespace
