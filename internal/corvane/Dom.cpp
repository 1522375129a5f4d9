#include "corvane/Dom.hpp"

#include <cstring>
#include <memory>

namespace corvane::json {

namespace {

// The text with the zeroed padding simdjson reads past its end, in a buffer kept per thread
// so that decoding a message costs one copy and no allocation.
class PaddedCopy {
public:
    const char* copy(std::string_view text) {
        const std::size_t need = text.size() + simdjson::SIMDJSON_PADDING;
        if (need > capacity_) {
            capacity_ = std::max(need, capacity_ * 2);
            buffer_ = std::make_unique<char[]>(capacity_);
        }
        std::memcpy(buffer_.get(), text.data(), text.size());
        std::memset(buffer_.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
        return buffer_.get();
    }

private:
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
};

}  // namespace

std::optional<DomNode> parseDocument(std::string_view text) {
    // A limit one level below json::parse's: whatever this parser accepts, json::parse accepts
    // too, and texts right at the limit take the tree path, which counts levels exactly.
    thread_local simdjson::dom::parser parser(simdjson::SIMDJSON_MAXSIZE_BYTES);
    thread_local bool sized = (parser.allocate(1 << 16, maxDepth) == simdjson::SUCCESS);
    thread_local PaddedCopy padded;
    if (!sized) return std::nullopt;
    simdjson::dom::element root;
    if (parser.parse(padded.copy(text), text.size(), false).get(root) != simdjson::SUCCESS) return std::nullopt;
    return DomNode(root);
}

}  // namespace corvane::json
