// Every installed header, in a source of the parent's own, which compiles with a user's strict
// warnings as errors (see CMakeLists.txt): a warning a public header gives in the files that
// include it fails the parent's build. Types.hpp brings every type and the operations; the
// others are the installed headers it does not include (scripts/subproject checks that this
// file reaches every one). The function instantiates the operations the consumer's program does
// not, so their templates are compiled with the same warnings; nothing calls it.
#include <cstdint>
#include <string>

#include "Language/LSP/Protocol/Core/Record.hpp"
#include "Language/LSP/Protocol/Core/Wrapper.hpp"
#include "Language/LSP/Protocol/Types.hpp"
#include "Language/LSP/Protocol/Version.hpp"

std::uint64_t everyHeader(const corvane::Value& params) {
    using namespace corvane;
    std::uint64_t h = hash(Position{._line = 1, ._character = 2}) ^ json::hashWithSalt(hashing::defaultSalt, params);
    if (Result<RenameParams> rename = parseJSON<RenameParams>(params)) h ^= hash(*rename);
    for (const WatchKind& kind : knownValues<WatchKind>()) h += toEnumBaseType(kind);
    const CodeActionKind move = fromString<CodeActionKind>("refactor.move");
    const Or<Int32, Text> id = Text("job-7");
    const std::string text = show(move) + pretty(Range{}) + encode(std::vector<Or<Int32, Text>>{id, 7}) +
                             encode(std::optional<Position>{}) + CORVANE_VERSION;
    h ^= hashWithSalt(h, id);
    id.visit([&](const auto& alternative) { h += encode(alternative).size(); });
    return h + text.size() + (decode<std::map<Uri, std::vector<TextEdit>>>("{}") ? 1u : 0u);
}
