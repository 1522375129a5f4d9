// Semantic tokens messages for the benchmark: the number-dense case, where a bare parse is
// itself slowest.
#include <random>

#include "Language/LSP/Protocol/Types.hpp"
#include "messages.hpp"

using namespace corvane;

namespace {

std::mt19937_64 rng(20261217);

UInt below(UInt n) { return rng() % n; }

// One token: line delta, start delta, length, type and modifier bits, as a server sends them
// for a source file (mostly on the same or the next line, short, a dozen types).
void pushToken(std::vector<UInt>& data) {
    const UInt line = below(4) == 0 ? 1 + below(3) : 0;
    data.push_back(line);
    data.push_back(line ? below(16) : 1 + below(12));
    data.push_back(1 + below(20));
    data.push_back(below(23));
    data.push_back(below(8) == 0 ? below(1024) : 0);
}

}  // namespace

// The tokens of a big file: 200,000 tokens, 1,000,000 integers.
Message semanticTokensBigFile() {
    SemanticTokens t{};
    t._resultId = "1";
    t._data_.reserve(1'000'000);
    while (t._data_.size() < 1'000'000) pushToken(t._data_);
    return {"SemanticTokens: 1000000 integers", "SemanticTokens", toEncoding(t)};
}

// A delta of 1,000 edits over such a file, each replacing a few tokens.
Message semanticTokensDelta() {
    SemanticTokensDelta d{};
    d._resultId = "2";
    UInt start = 0;
    for (int i = 0; i < 1000; ++i) {
        start += 5 * (1 + below(200));
        std::vector<UInt> data;
        for (UInt n = below(6); n > 0; --n) pushToken(data);
        d._edits.push_back(SemanticTokensEdit{start, 5 * below(4), std::move(data)});
    }
    return {"SemanticTokensDelta: 1000 edits", "SemanticTokensDelta", toEncoding(d)};
}
