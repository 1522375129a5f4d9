// Messages of about 100 MB, for what decoding one costs in time and peak memory. They are
// built when their benchmark first runs, so that a run which filters them out pays nothing.
#include <random>

#include "Language/LSP/Protocol/Types.hpp"
#include "messages.hpp"

using namespace corvane;

namespace {

// A rename across a large project: 46,000 files, 20 edits each (about 100 MB of text).
std::string hugeRename() {
    std::mt19937_64 rng(20261218);
    auto below = [&](UInt n) { return static_cast<UInt>(rng() % n); };
    static const char* const names[] = {"renamedSymbol", "parseHeaderBlock", "m_totalBytes", "index", "configFor(x)"};
    std::map<Uri, std::vector<TextEdit>> changes;
    for (int f = 0; f < 46000; ++f) {
        std::vector<TextEdit> edits;
        edits.reserve(20);
        for (UInt e = 0; e < 20; ++e) {
            const UInt line = e * 7 + below(5), column = below(80);
            edits.push_back(TextEdit{Range{Position{line, column}, Position{line, column + 11}}, names[below(5)]});
        }
        changes.emplace(Uri("file:///home/dev/src/project/module" + std::to_string(f / 50) + "/source_file_" +
                            std::to_string(f) + ".cpp"),
                        std::move(edits));
    }
    WorkspaceEdit w{};
    w._changes = std::move(changes);
    return toEncoding(w);
}

// The same with one number no double holds, in a member the type does not know.
std::string hugeRenameWithHugeNumber() {
    std::string text = hugeRename();
    text.insert(text.size() - 1, R"(,"x-origin":{"checksum":1e400})");
    return text;
}

}  // namespace

std::vector<LargeMessage> largeMessages() {
    return {{"WorkspaceEdit: rename, 46000 files x 20 edits", "WorkspaceEdit", hugeRename},
            {"WorkspaceEdit: the same, with 1e400 in an unknown member", "WorkspaceEdit", hugeRenameWithHugeNumber}};
}
