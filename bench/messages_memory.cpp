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

// The same cut short by its last byte: a refusal, which should cost no more than the decode.
std::string hugeRenameCutShort() {
    std::string text = hugeRename();
    text.pop_back();
    return text;
}

// The same with a member the type does not know, nested to the depth limit (512 levels with
// the message's own object) and not empty at the bottom: it should cost what the rename does.
std::string hugeRenameWithDeepMember() {
    std::string text = hugeRename();
    const int arrays = 511;
    text.insert(text.size() - 1, R"(,"x-deep":)" + std::string(arrays, '[') + "0" + std::string(arrays, ']'));
    return text;
}

// Semantic tokens of 7,000,000 integers (about 16 MB): 16 bytes of tape for each short number.
std::string manyTokens() {
    std::mt19937_64 rng(20261219);
    SemanticTokens t{};
    t._data_.reserve(7'000'000);
    while (t._data_.size() < 7'000'000) {
        const UInt line = rng() % 4 == 0 ? 1 + rng() % 3 : 0;
        for (UInt x : {line, line ? UInt(rng() % 16) : UInt(1 + rng() % 12), UInt(1 + rng() % 20), UInt(rng() % 23),
                       UInt(rng() % 8 == 0 ? rng() % 1024 : 0)})
            t._data_.push_back(x);
    }
    return toEncoding(t);
}

}  // namespace

std::vector<LargeMessage> largeMessages() {
    return {{"WorkspaceEdit: rename, 46000 files x 20 edits", "WorkspaceEdit", hugeRename},
            {"WorkspaceEdit: the same, with 1e400 in an unknown member", "WorkspaceEdit", hugeRenameWithHugeNumber, false, 0},
            {"WorkspaceEdit: the same, cut short by its last byte", "WorkspaceEdit", hugeRenameCutShort, true, 0},
            {"WorkspaceEdit: the same, with a member 512 levels deep", "WorkspaceEdit", hugeRenameWithDeepMember, false, 0},
            {"SemanticTokens: 7000000 integers", "SemanticTokens", manyTokens}};
}
