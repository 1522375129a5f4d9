// The README's examples (the one at its top and those of its API section), line for line, with
// what the README says each one gives. The expected values are the protocol's wire values and
// JSON texts written out by hand.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "Language/LSP/Protocol/Types.hpp"

namespace {

// The example at the top: a rename request's text read, its params decoded, its reply written.
TEST(ReadmeExamples, QuickLook) {
    std::string text = R"({"jsonrpc":"2.0","id":1,"method":"textDocument/rename","params":{"newName":"count",)"
                       R"("position":{"character":4,"line":2},"textDocument":{"uri":"file:///a.c"}}})";
    corvane::Value message = std::get<corvane::Value>(corvane::json::parse(text));
    corvane::Result<corvane::RenameParams> rename =
        corvane::parseJSON<corvane::RenameParams>(*message.asObject().find("params"));
    ASSERT_TRUE(rename) << rename.failure().describe();
    corvane::TextEdit edit{._range = {rename->_position, {2, 9}}, ._newText = rename->_newName};
    corvane::WorkspaceEdit change{._changes = std::map<corvane::Uri, std::vector<corvane::TextEdit>>{
                                      {rename->_textDocument._uri, {edit}}}};
    corvane::Value reply = corvane::JsonObject{{"jsonrpc", "2.0"}, {"id", *message.asObject().find("id")},
                                               {"result", corvane::toJSON(change)}};
    EXPECT_EQ(corvane::json::write(reply),
              R"({"id":1,"jsonrpc":"2.0","result":{"changes":{"file:///a.c":[{"newText":"count",)"
              R"("range":{"end":{"character":9,"line":2},"start":{"character":4,"line":2}}}]}}})");
}

TEST(ReadmeExamples, FieldNamesAndTheirTwoExceptions) {
    corvane::FileEvent event{._uri = corvane::Uri("file:///a.c"), ._type_ = corvane::FileChangeType_Created};
    EXPECT_EQ(corvane::encode(event), R"({"type":1,"uri":"file:///a.c"})");
    corvane::SemanticTokens tokens{._data_ = {0, 4, 5, 1, 0}};
    EXPECT_EQ(corvane::encode(tokens), R"({"data":[0,4,5,1,0]})");
}

// toEncoding appends to the text it is given, as toEncodingList does; neither replaces it.
TEST(ReadmeExamples, ToEncodingAppendsTheTextEncodeGives) {
    corvane::TextEdit edit{._range = {._start = {0, 0}, ._end = {0, 3}}, ._newText = "int"};
    const std::string text = corvane::encode(edit);
    EXPECT_EQ(corvane::toEncoding(edit), text);
    std::string out = "[";
    corvane::toEncoding(out, edit);
    out += ',';
    corvane::toEncodingList(out, std::vector{edit, edit});
    EXPECT_EQ(out, "[" + text + ",[" + text + "," + text + "]");
}

TEST(ReadmeExamples, ClosedEnumerations) {
    corvane::DiagnosticSeverity severity = corvane::DiagnosticSeverity_Error;
    EXPECT_EQ(corvane::toEnumBaseType(severity), corvane::UInt{1});
    EXPECT_EQ(corvane::fromEnumBaseType<corvane::DiagnosticSeverity>(2), corvane::DiagnosticSeverity_Warning);
    EXPECT_EQ(corvane::fromEnumBaseType<corvane::DiagnosticSeverity>(9), std::nullopt);
    EXPECT_EQ(corvane::toEnumBaseType(corvane::MarkupKind_Markdown), "markdown");
    EXPECT_EQ(corvane::encode(severity), "1");
}

TEST(ReadmeExamples, OpenEnumerations) {
    corvane::CodeActionKind quickFix = corvane::fromString<corvane::CodeActionKind>("quickfix");
    corvane::CodeActionKind move = corvane::fromString<corvane::CodeActionKind>("refactor.move");
    EXPECT_EQ(quickFix, corvane::CodeActionKind_QuickFix);
    EXPECT_FALSE(quickFix.isCustom());
    EXPECT_EQ(move, corvane::CodeActionKind_Custom("refactor.move"));
    EXPECT_TRUE(move.isCustom());
    EXPECT_EQ(move.customValue(), "refactor.move");
    EXPECT_EQ(corvane::encode(move), R"("refactor.move")");

    // Create | Change: not a listed value, kept as it is.
    EXPECT_EQ(corvane::fromEnumBaseType<corvane::WatchKind>(3), corvane::WatchKind_Custom(3));
    EXPECT_EQ(corvane::fromOpenEnumBaseType<corvane::WatchKind>(4), corvane::WatchKind_Delete);
    const auto& known = corvane::knownValues<corvane::WatchKind>();
    EXPECT_EQ(std::vector(known.begin(), known.end()),
              (std::vector{corvane::WatchKind_Create, corvane::WatchKind_Change, corvane::WatchKind_Delete}));
}

TEST(ReadmeExamples, WrappersHoldTheirValueInValue) {
    corvane::ProgressToken token{corvane::Int32{7}};
    EXPECT_TRUE(token.value.is<corvane::Int32>());
    EXPECT_EQ(corvane::encode(token), "7");
    EXPECT_EQ(corvane::encode(corvane::ProgressToken{corvane::Text("job-7")}), R"("job-7")");
    corvane::ChangeAnnotationIdentifier id{"rename"};
    EXPECT_EQ(id.value, "rename");
}

TEST(ReadmeExamples, SelectionRangeChain) {
    corvane::SelectionRange line{._range = {{0, 0}, {0, 20}}};
    corvane::SelectionRange word{._range = {{0, 4}, {0, 9}}, ._parent = line};
    const corvane::SelectionRange& parent = **word._parent;
    EXPECT_EQ(parent, line);
    EXPECT_EQ(&word._parent->get(), &parent);
    EXPECT_FALSE(parent._parent.has_value());
    EXPECT_EQ(corvane::encode(word),
              R"({"parent":{"range":{"end":{"character":20,"line":0},"start":{"character":0,"line":0}}},)"
              R"("range":{"end":{"character":9,"line":0},"start":{"character":4,"line":0}}})");
}

TEST(ReadmeExamples, DefaultBuiltUnionHoldsItsLeftAlternative) {
    corvane::Or<corvane::Int32, corvane::Text> id;
    EXPECT_TRUE(id.isLeft());
    EXPECT_EQ(id.left(), 0);
    EXPECT_EQ(corvane::encode(corvane::ProgressToken{}), "0");
}

// The left alternative of a union with Null is written, not null, unless Null{} is set.
TEST(ReadmeExamples, DefaultBuiltUnionOnTheWire) {
    EXPECT_EQ(corvane::encode(corvane::TextDocumentRegistrationOptions{}), R"({"documentSelector":[]})");
    EXPECT_EQ(corvane::encode(corvane::TextDocumentRegistrationOptions{._documentSelector = corvane::Null{}}),
              R"({"documentSelector":null})");
    corvane::TextDocumentEdit unset{._textDocument = {._uri = corvane::Uri("file:///a.c")}};
    EXPECT_EQ(corvane::encode(unset), R"({"edits":[],"textDocument":{"uri":"file:///a.c","version":0}})");
    corvane::TextDocumentEdit change{._textDocument = {._uri = corvane::Uri("file:///a.c"), ._version = corvane::Null{}}};
    EXPECT_EQ(corvane::encode(change), R"({"edits":[],"textDocument":{"uri":"file:///a.c","version":null}})");
}

// Positions 0 of FileChangeType and TextDocumentSyncKind: Created (1) and None (0).
TEST(ReadmeExamples, DefaultBuiltEnumerationIsItsFirstMember) {
    EXPECT_EQ(corvane::encode(corvane::FileEvent{}), R"({"type":1,"uri":""})");
    EXPECT_EQ(corvane::encode(corvane::TextDocumentChangeRegistrationOptions{}), R"({"documentSelector":[],"syncKind":0})");
}

TEST(ReadmeExamples, AnOptionalOnItsOwn) {
    const std::optional<corvane::Position> absent, present = corvane::Position{._line = 1, ._character = 2};
    EXPECT_EQ(corvane::encode(absent), "null");
    EXPECT_TRUE(corvane::toJSON(absent).isNull());
    EXPECT_EQ(corvane::show(absent), "Nothing");
    std::ostringstream out;
    out << absent << ' ' << present;
    EXPECT_EQ(out.str(), "Nothing Just (Position {_line = 1, _character = 2})");
    auto decoded = corvane::decode<std::optional<corvane::Position>>("null");
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->has_value());
}

TEST(ReadmeExamples, ShowAndPretty) {
    corvane::Position at{._line = 1, ._character = 2};
    EXPECT_EQ(corvane::show(at), "Position {_line = 1, _character = 2}");
    EXPECT_EQ(corvane::pretty(at), "{\n  \"character\": 2,\n  \"line\": 1\n}");
}

// Of AnnotatedTextEdit's three fields the first goes left; DiagnosticSeverity's four members
// split two and two, and WatchKind's three and its custom member likewise.
TEST(ReadmeExamples, GenericView) {
    corvane::AnnotatedTextEdit annotated{._range = {{0, 0}, {0, 3}}, ._newText = "int", ._annotationId = {"fix"}};
    auto fields = corvane::from(annotated);
    static_assert(std::is_same_v<decltype(fields),
                                 std::pair<corvane::Range, std::pair<corvane::Text, corvane::ChangeAnnotationIdentifier>>>);
    EXPECT_EQ(fields.second.first, "int");
    EXPECT_EQ(fields.first, (corvane::Range{{0, 0}, {0, 3}}));
    EXPECT_EQ(fields.second.second.value, "fix");
    EXPECT_TRUE(corvane::to<corvane::AnnotatedTextEdit>(fields) == annotated);
    fields.second.first = "long";
    EXPECT_EQ(corvane::to<corvane::AnnotatedTextEdit>(fields)._newText, "long");

    using Four = corvane::Or<corvane::Or<std::monostate, std::monostate>, corvane::Or<std::monostate, std::monostate>>;
    static_assert(std::is_same_v<decltype(corvane::from(corvane::DiagnosticSeverity_Warning)), Four>);
    EXPECT_TRUE(corvane::from(corvane::DiagnosticSeverity_Warning).left().isRight());
    EXPECT_TRUE(corvane::from(corvane::DiagnosticSeverity_Error).left().isLeft());
    EXPECT_TRUE(corvane::from(corvane::DiagnosticSeverity_Hint).right().isRight());
    EXPECT_EQ(corvane::to<corvane::DiagnosticSeverity>(Four(corvane::InR(corvane::Or<std::monostate, std::monostate>(
                  corvane::InL(std::monostate{}))))),
              corvane::DiagnosticSeverity_Information);

    static_assert(std::is_same_v<decltype(corvane::from(corvane::WatchKind_Custom(6))),
                                 corvane::Or<corvane::Or<std::monostate, std::monostate>, corvane::Or<std::monostate, corvane::UInt>>>);
    EXPECT_EQ(corvane::from(corvane::WatchKind_Custom(6)).right().right(), corvane::UInt{6});
    EXPECT_TRUE(corvane::from(corvane::WatchKind_Delete).right().isLeft());
    EXPECT_EQ(corvane::to<corvane::WatchKind>(corvane::from(corvane::WatchKind_Custom(6))), corvane::WatchKind_Custom(6));
}

TEST(ReadmeExamples, UntypedValues) {
    auto parsed = corvane::json::parse(R"({"b":[1,2.5],"a":null})");
    ASSERT_TRUE(std::holds_alternative<corvane::Value>(parsed));
    corvane::Value v = std::get<corvane::Value>(parsed);
    EXPECT_EQ(corvane::json::write(v), R"({"a":null,"b":[1,2.5]})");
    EXPECT_EQ(corvane::json::prettyJSON(v), "{\n  \"a\": null,\n  \"b\": [\n    1,\n    2.5\n  ]\n}");

    // Hashing, writing and keying an unordered container.
    struct ValueHash {
        std::size_t operator()(const corvane::Value& v) const {
            return corvane::json::hashWithSalt(corvane::hashing::defaultSalt, v);
        }
    };
    EXPECT_EQ(corvane::encode(v), R"({"a":null,"b":[1,2.5]})");
    const corvane::Value one = corvane::json::Array{1}, oneSpelledOtherwise = std::get<corvane::Value>(corvane::json::parse("[1.0]"));
    EXPECT_EQ(ValueHash{}(one), ValueHash{}(oneSpelledOtherwise));
    std::unordered_set<corvane::Value, ValueHash> seen{v, one};
    EXPECT_EQ(seen.count(oneSpelledOtherwise), 1u);
    EXPECT_EQ(seen.count(corvane::Value(corvane::json::Array{2})), 0u);

    auto broken = corvane::json::parse(R"({"a":})");
    const auto* error = std::get_if<corvane::json::ParseError>(&broken);
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(error->message.empty());

    corvane::JsonObject object{{"name", "x"}, {"tags", corvane::json::Array{"a", 2}}};
    object.set("done", true);
    corvane::Value built = object;
    EXPECT_EQ(corvane::json::write(built), R"({"done":true,"name":"x","tags":["a",2]})");
    const corvane::Value* name = built.asObject().find("name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->asString(), "x");
    EXPECT_EQ(built.asObject().find("missing"), nullptr);
    EXPECT_EQ(built.asObject().find("tags")->asArray()[1].asNumber().asInt(), 2);

    corvane::Result<corvane::Value> decoded = corvane::decode<corvane::Value>("[1, 2]");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, corvane::Value(corvane::json::Array{1, 2}));

    // An untyped payload inside a typed message.
    auto progress = corvane::decode<corvane::ProgressParams>(R"({"token":"t","value":{"kind":"end"}})");
    ASSERT_TRUE(progress) << progress.failure().describe();
    EXPECT_EQ(progress->_value.asObject().find("kind")->asString(), "end");

    // It comes back as an equal value, not as the same text.
    auto spelled = corvane::decode<corvane::ProgressParams>(R"({"token":"t","value":{"b":1.0,"a":1E2}})");
    ASSERT_TRUE(spelled) << spelled.failure().describe();
    EXPECT_EQ(corvane::encode(*spelled), R"({"token":"t","value":{"a":100,"b":1}})");
}

// Each text parsed and written back: integers in plain digits, decimals and doubles in the
// shorter notation, a double's exponent with its sign and a decimal's without.
TEST(ReadmeExamples, NumbersAreWrittenInOneForm) {
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"1e18", "1000000000000000000"},             // an integer: plain, however long
        {"1e400", "1e400"},                          // decimals
        {"1.5e400", "1.5e400"},
        {"1e-400", "1e-400"},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
        {"0.012", "0.012"},                          // doubles
        {"0.001", "1e-3"},
        {"0.00012", "1.2e-4"},
        {"123456.789", "123456.789"},
        {"1e20", "1e+20"},
        {"1.5e300", "1.5e+300"},
        {"-12345678901234567000", "-1.2345678901234567e+19"},  // whole, beyond 64 bits
    };
    for (const auto& c : cases) {
        auto parsed = corvane::json::parse(c.text);
        ASSERT_TRUE(std::holds_alternative<corvane::Value>(parsed)) << c.text;
        EXPECT_EQ(corvane::json::write(std::get<corvane::Value>(parsed)), c.written) << c.text;
    }
}

TEST(ReadmeExamples, ParamsOfAMessage) {
    auto message = corvane::json::parse(
        R"({"jsonrpc":"2.0","id":1,"method":"textDocument/rename","params":{"newName":"count",)"
        R"("position":{"character":4,"line":2},"textDocument":{"uri":"file:///a.c"}}})");
    const corvane::Value* whole = std::get_if<corvane::Value>(&message);
    const corvane::Value* params = whole && whole->isObject() ? whole->asObject().find("params") : nullptr;
    ASSERT_NE(params, nullptr);
    corvane::Result<corvane::RenameParams> rename = corvane::parseJSON<corvane::RenameParams>(*params);
    ASSERT_TRUE(rename) << rename.failure().describe();
    EXPECT_EQ(rename->_newName, "count");
    EXPECT_EQ(rename->_position._line, 2u);
    EXPECT_EQ(rename->_position._character, 4u);
    EXPECT_EQ(rename->_textDocument._uri, corvane::Uri("file:///a.c"));
    EXPECT_FALSE(rename->_workDoneToken.has_value());

    // A failure's path starts at the parameters, not at the message.
    auto unnamed = corvane::json::parse(R"({"id":2,"params":{"position":{"character":4,"line":2},"textDocument":{"uri":"f"}}})");
    auto failed = corvane::parseJSON<corvane::RenameParams>(*std::get<corvane::Value>(unnamed).asObject().find("params"));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.failure().describe(), R"(Error in $: key "newName" not found)");
}

// A response built around a typed result, and the initialize handshake, whose types the library
// does not carry, read and answered as JSON values.
TEST(ReadmeExamples, AResponseAndTheTypesTheLibraryDoesNotCarry) {
    auto message = corvane::json::parse(R"({"jsonrpc":"2.0","id":1,"method":"textDocument/formatting",)"
                                        R"("params":{"options":{"insertSpaces":true,"tabSize":4},"textDocument":{"uri":"file:///a.c"}}})");
    const corvane::Value* whole = std::get_if<corvane::Value>(&message);
    ASSERT_NE(whole, nullptr);
    std::vector<corvane::TextEdit> edits{{._range = {{0, 0}, {0, 3}}, ._newText = "int"}};
    const corvane::Value* id = whole && whole->isObject() ? whole->asObject().find("id") : nullptr;
    ASSERT_NE(id, nullptr);
    corvane::Value response = corvane::JsonObject{{"jsonrpc", "2.0"}, {"id", *id}, {"result", corvane::toJSON(edits)}};
    std::string reply = corvane::json::write(response);
    EXPECT_EQ(reply, R"({"id":1,"jsonrpc":"2.0","result":[{"newText":"int","range":{"end":{"character":3,"line":0},)"
                     R"("start":{"character":0,"line":0}}}]})");
    // The same method as a notification has no id.
    auto notification = corvane::json::parse(R"({"jsonrpc":"2.0","method":"textDocument/formatting","params":{}})");
    EXPECT_EQ(std::get<corvane::Value>(notification).asObject().find("id"), nullptr);
    // A protocol value does not convert to a Value by itself.
    static_assert(!std::is_convertible_v<const std::vector<corvane::TextEdit>&, corvane::Value>);

    auto initialize = corvane::json::parse(R"({"processId":7,"rootUri":null,"capabilities":{"workspace":{"applyEdit":true}}})");
    const corvane::Value* params = std::get_if<corvane::Value>(&initialize);
    ASSERT_NE(params, nullptr);
    const corvane::Value* capabilities = params && params->isObject() ? params->asObject().find("capabilities") : nullptr;
    const corvane::Value* workspace = capabilities && capabilities->isObject() ? capabilities->asObject().find("workspace") : nullptr;
    ASSERT_NE(workspace, nullptr);
    corvane::Result<corvane::WorkspaceClientCapabilities> client =
        corvane::parseJSON<corvane::WorkspaceClientCapabilities>(*workspace);
    ASSERT_TRUE(client.ok());
    EXPECT_EQ(client->_applyEdit, std::optional<bool>(true));
    corvane::JsonObject serverCapabilities{{"textDocumentSync", 2}, {"renameProvider", true}};
    corvane::JsonObject result{{"capabilities", serverCapabilities}, {"serverInfo", corvane::JsonObject{{"name", "example"}}}};
    EXPECT_EQ(corvane::json::write(result), R"({"capabilities":{"renameProvider":true,"textDocumentSync":2},"serverInfo":{"name":"example"}})");
}

// Replaces the five characters at the position by the new name.
corvane::WorkspaceEdit renameSymbol(const corvane::RenameParams& p) {
    corvane::TextEdit edit{._range = {p._position, {p._position._line, p._position._character + 5}}, ._newText = p._newName};
    return {._changes = std::map<corvane::Uri, std::vector<corvane::TextEdit>>{{p._textDocument._uri, {edit}}}};
}

corvane::Value errorReply(corvane::Value id, int code, std::string message) {
    return corvane::JsonObject{{"jsonrpc", "2.0"}, {"id", std::move(id)},
                               {"error", corvane::JsonObject{{"code", code}, {"message", std::move(message)}}}};
}

// The reply to a message's text; none for a notification or a response.
std::optional<std::string> answer(std::string_view text) {
    auto parsed = corvane::json::parse(text);
    const corvane::Value* message = std::get_if<corvane::Value>(&parsed);
    if (!message) return corvane::json::write(errorReply(nullptr, -32700, "Parse error"));
    auto invalid = [](const corvane::Value* id) {            // under the id where a string or a number, else null
        bool echoed = id && (id->isString() || id->isNumber());
        return corvane::json::write(errorReply(echoed ? *id : corvane::Value(), -32600, "Invalid Request"));
    };
    if (!message->isObject()) return invalid(nullptr);       // a batch too: not taken apart
    corvane::json::ObjectView members = message->asObject();
    const corvane::Value* jsonrpc = members.find("jsonrpc");
    const corvane::Value* id = members.find("id");
    const corvane::Value* method = members.find("method");
    const corvane::Value* params = members.find("params");
    if (!jsonrpc || !jsonrpc->isString() || jsonrpc->asString() != "2.0") return invalid(id);
    if (id && !id->isString() && !id->isNumber() && !id->isNull()) return invalid(id);
    if (!method && (members.find("result") || members.find("error")))
        return std::nullopt;   // a response: handed on to the server's own request that it answers
    if (!method || !method->isString()) return invalid(id);
    if (params && !params->isObject() && !params->isArray() && !params->isNull()) return invalid(id);
    if (!id) return std::nullopt;                            // a notification: never answered
    if (method->asString() != "textDocument/rename")
        return corvane::json::write(errorReply(*id, -32601, "Method not found"));
    corvane::Result<corvane::RenameParams> rename =          // no params, or null: null, which does not decode
        corvane::parseJSON<corvane::RenameParams>(params ? *params : corvane::Value());
    if (!rename) return corvane::json::write(errorReply(*id, -32602, rename.failure().describe()));
    corvane::WorkspaceEdit edit = renameSymbol(*rename);     // the program's own
    return corvane::json::write(corvane::JsonObject{{"jsonrpc", "2.0"}, {"id", *id}, {"result", corvane::toJSON(edit)}});
}

// The replies the README's answer() gives, each written out from JSON-RPC 2.0's rules: a
// result; -32602 for parameters that do not decode (null ones and missing ones included) and
// -32601 for a method not served, each carrying the request's id as it came (a string, a null);
// -32600 for a JSON value that is no well-formed message, under the message's id where that is
// a string or a number, and with a null id where there is none, or one of another type, or the
// value is no object (a batch included); -32700, with a null id, for a text that is no JSON; and
// none for a notification, whether its method is served and its parameters decode or not, nor
// for a response. What json::parse does before answer() reads the message shows here too: a
// byte order mark and nesting beyond json::maxDepth refused, the last of members of one name kept.
TEST(ReadmeExamples, ErrorReplies) {
    const std::string position = R"("position":{"character":4,"line":2},"textDocument":{"uri":"file:///a.c"})";
    const std::string rename = R"("method":"textDocument/rename","params":{"newName":"count",)" + position + "}";
    const std::string invalid = R"({"error":{"code":-32600,"message":"Invalid Request"},"id":null,"jsonrpc":"2.0"})";
    const std::string parseError = R"({"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"})";
    // -32600 under an id, given as the reply writes it.
    auto invalidUnder = [](const std::string& id) {
        return R"({"error":{"code":-32600,"message":"Invalid Request"},"id":)" + id + R"(,"jsonrpc":"2.0"})";
    };
    // A rename request without a new name, nesting `levels` deep: its own object, its params,
    // and arrays below them.
    auto nested = [&position](std::size_t levels) {
        return R"({"jsonrpc":"2.0","id":17,"method":"textDocument/rename","params":{"x":)" + std::string(levels - 2, '[') +
               std::string(levels - 2, ']') + "," + position + "}}";
    };
    const struct {
        std::string text;
        std::optional<std::string> reply;
    } cases[] = {
        {R"({"jsonrpc":"2.0","id":1,)" + rename + "}",
         R"({"id":1,"jsonrpc":"2.0","result":{"changes":{"file:///a.c":[{"newText":"count",)"
         R"("range":{"end":{"character":9,"line":2},"start":{"character":4,"line":2}}}]}}})"},

        // Parameters that do not decode, or are not there, or are null.
        {R"({"jsonrpc":"2.0","id":2,"method":"textDocument/rename","params":{)" + position + "}}",
         R"({"error":{"code":-32602,"message":"Error in $: key \"newName\" not found"},"id":2,"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":"r-2","method":"textDocument/rename","params":{"newName":"n","position":{"character":4},)"
         R"("textDocument":{"uri":"file:///a.c"}}})",
         R"({"error":{"code":-32602,"message":"Error in $.position: key \"line\" not found"},"id":"r-2","jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":2,"method":"textDocument/rename"})",
         R"({"error":{"code":-32602,"message":"Error in $: parsing RenameParams failed, expected Object, but encountered Null"},)"
         R"("id":2,"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":11,"method":"textDocument/rename","params":null})",
         R"({"error":{"code":-32602,"message":"Error in $: parsing RenameParams failed, expected Object, but encountered Null"},)"
         R"("id":11,"jsonrpc":"2.0"})"},
        // An array is a structured value: it gets as far as decoding, which wants an object.
        {R"({"jsonrpc":"2.0","id":12,"method":"textDocument/rename","params":[]})",
         R"({"error":{"code":-32602,"message":"Error in $: parsing RenameParams failed, expected Object, but encountered Array"},)"
         R"("id":12,"jsonrpc":"2.0"})"},
        // A null id is an id: the request is answered.
        {R"({"jsonrpc":"2.0","id":null,"method":"textDocument/rename","params":{)" + position + "}}",
         R"({"error":{"code":-32602,"message":"Error in $: key \"newName\" not found"},"id":null,"jsonrpc":"2.0"})"},

        // A method not served: a request is told so, a notification is not, with "params":null
        // too, as language clients send shutdown and exit.
        {R"({"jsonrpc":"2.0","id":5,"method":"textDocument/hover","params":{)" + position + "}}",
         R"({"error":{"code":-32601,"message":"Method not found"},"id":5,"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":5}})", std::nullopt},
        {R"({"jsonrpc":"2.0","id":6,"method":"shutdown","params":null})",
         R"({"error":{"code":-32601,"message":"Method not found"},"id":6,"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":"s-1","method":"shutdown","params":null})",
         R"({"error":{"code":-32601,"message":"Method not found"},"id":"s-1","jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","method":"exit","params":null})", std::nullopt},

        // Not JSON: cut short, empty, after a byte order mark (a notification too, which would
        // get no reply), or nesting one level deeper than json::maxDepth (at it, it is answered).
        {R"({"jsonrpc":"2.0","id":3,"method":"textDocument/rename","params":)", parseError},
        {"", parseError},
        {"\xEF\xBB\xBF" R"({"jsonrpc":"2.0","id":1,)" + rename + "}", parseError},
        {"\xEF\xBB\xBF" R"({"jsonrpc":"2.0","method":"exit"})", parseError},
        {nested(513), parseError},
        {nested(512), R"({"error":{"code":-32602,"message":"Error in $: key \"newName\" not found"},"id":17,"jsonrpc":"2.0"})"},

        // Of members of one name, the last is kept: the id answered, the method looked up.
        {R"({"jsonrpc":"2.0","id":1,"method":"textDocument/hover","id":"last"})",
         R"({"error":{"code":-32601,"message":"Method not found"},"id":"last","jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":1,"id":true,)" + rename + "}", invalid},
        {R"({"jsonrpc":"2.0","id":true,"id":14,"method":"textDocument/rename","params":"x"})", invalidUnder("14")},
        {R"({"jsonrpc":"2.0","id":15,"method":"textDocument/hover","method":"textDocument/rename","params":{)" + position + "}}",
         R"({"error":{"code":-32602,"message":"Error in $: key \"newName\" not found"},"id":15,"jsonrpc":"2.0"})"},

        // Not an object: a batch, even of a request that would be answered alone, and an empty one.
        {R"([{"jsonrpc":"2.0","id":4}])", invalid},
        {R"([{"jsonrpc":"2.0","id":1,)" + rename + "}]", invalid},
        {"[]", invalid},

        // No JSON-RPC 2.0 message, each otherwise a request that would be answered: under its id.
        {R"({"jsonrpc":"1.0","id":1,)" + rename + "}", invalidUnder("1")},
        {R"({"id":1,)" + rename + "}", invalidUnder("1")},
        {R"({"jsonrpc":2,"id":1,)" + rename + "}", invalidUnder("1")},
        {R"({"jsonrpc":"2.1","id":"r-3",)" + rename + "}", invalidUnder(R"("r-3")")},
        {R"({"jsonrpc":"1.0","id":3,"method":"shutdown","params":null})", invalidUnder("3")},
        // An id of no type JSON-RPC allows is not echoed back, whatever else is wrong; a null one
        // goes back as null.
        {R"({"jsonrpc":"2.0","id":{"n":1},)" + rename + "}", invalid},
        {R"({"jsonrpc":"2.0","id":[1],)" + rename + "}", invalid},
        {R"({"jsonrpc":"2.0","id":true,)" + rename + "}", invalid},
        {R"({"jsonrpc":"1.0","id":true,)" + rename + "}", invalid},
        {R"({"jsonrpc":"2.0","id":false,"method":1})", invalid},
        {R"({"jsonrpc":"1.0","id":null,)" + rename + "}", invalid},
        // A method that is no string: under the request's id, a string or any number, and with
        // a null id where there is none.
        {R"({"jsonrpc":"2.0","id":6,"method":7,"params":{"newName":"count",)" + position + "}}", invalidUnder("6")},
        {R"({"jsonrpc":"2.0","id":"a","method":1})", invalidUnder(R"("a")")},
        {R"({"jsonrpc":"2.0","id":2.5,"method":null})", invalidUnder("2.5")},
        {R"({"jsonrpc":"2.0","method":1,"params":"bar"})", invalid},
        // Parameters that are no structured value nor null, in a request and in a notification.
        {R"({"jsonrpc":"2.0","id":11,"method":"textDocument/rename","params":"bar"})", invalidUnder("11")},
        {R"({"jsonrpc":"2.0","id":7,"method":"textDocument/rename","params":"x"})", invalidUnder("7")},
        {R"({"jsonrpc":"2.0","id":"b","method":"textDocument/rename","params":true})", invalidUnder(R"("b")")},
        {R"({"jsonrpc":"2.0","method":"textDocument/rename","params":3})", invalid},
        // No method, and no result or error either.
        {R"({"jsonrpc":"2.0","id":10,"params":{"newName":"count",)" + position + "}}", invalidUnder("10")},
        {R"({"jsonrpc":"2.0","id":1})", invalidUnder("1")},
        {"{}", invalid},

        // Responses to the server's own requests (workspace/applyEdit, client/registerCapability).
        {R"({"jsonrpc":"2.0","id":1,"result":{"applied":true}})", std::nullopt},
        {R"({"jsonrpc":"2.0","id":8,"result":null})", std::nullopt},
        {R"({"jsonrpc":"2.0","id":9,"error":{"code":-32603,"message":"cannot apply"}})", std::nullopt},

        // Notifications, whether their parameters decode or not, or are null.
        {R"({"jsonrpc":"2.0","method":"textDocument/rename","params":{}})", std::nullopt},
        {R"({"jsonrpc":"2.0",)" + rename + "}", std::nullopt},
        {R"({"jsonrpc":"2.0","method":"textDocument/rename","params":null})", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(answer(c.text), c.reply) << c.text;
}

#if defined(__clang__)
template <class P>
concept BuildsInBraces = requires(P p) { corvane::Value({p}); };
#endif

// What compiles of what is no Value, and what it builds.
TEST(ReadmeExamples, WhatConvertsToAValue) {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion-null"
#pragma GCC diagnostic ignored "-Waddress"
#endif
    corvane::Value text = "x";
    corvane::Value none = nullptr;
    corvane::Value zero = NULL;
    corvane::Value comma = ',';
    corvane::Value on(std::atomic<bool>{true});
    auto f = [] { return 1; };
    corvane::Value called(f);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    EXPECT_EQ(corvane::json::write(corvane::json::Array{text, none, zero, comma, on, called}), R"(["x",null,0,44,true,true])");

    // A pointer in braces of its own: g++ builds the bool its narrowing gives, clang refuses it.
    const corvane::Value* p = &text;
#if defined(__clang__)
    static_assert(!BuildsInBraces<const corvane::Value*>);
    (void)p;
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnarrowing"
    const corvane::Value* nowhere = nullptr;
    corvane::Value braced({p}), alsoBraced{{p}}, bracedNull({nowhere});
#pragma GCC diagnostic pop
    EXPECT_EQ(corvane::json::write(corvane::json::Array{braced, alsoBraced, bracedNull}), "[true,true,false]");
#endif
}

TEST(ReadmeExamples, FailurePathQuotesMemberNamesThatAreNotIdentifiers) {
    auto edit = corvane::decode<corvane::WorkspaceEdit>(R"({"changes":{"file:///a.c":[{"newText":"x","range":{}}]}})");
    ASSERT_FALSE(edit);
    EXPECT_EQ(edit.failure().path, R"($.changes["file:///a.c"][0].range)");
    EXPECT_EQ(edit.failure().describe(), R"(Error in $.changes["file:///a.c"][0].range: key "start" not found)");
}

}  // namespace
