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
    if (parser.parse(padded.copy(text), text.size(), false).error() != simdjson::SUCCESS) return std::nullopt;
    return DomNode(parser.doc, 1);  // the tape starts with a root word, then the value
}

Value DomNode::toValue() const {
    switch (kind()) {
    case Kind::Null: return Value();
    case Kind::Bool: return Value(asBool());
    case Kind::Number: return Value(asNumber());
    case Kind::String: return Value(asString());
    case Kind::Array: {
        Array items;
        items.reserve(itemCount());
        forEachItem([&](const DomNode& item) {
            items.push_back(item.toValue());
            return true;
        });
        return Value(std::move(items));
    }
    case Kind::Object: {
        std::vector<Member> members;
        members.reserve(memberCount());
        forEachMember([&](std::string_view key, const DomNode& item) {
            members.emplace_back(std::string(key), item.toValue());
            return true;
        });
        return Value(Object::fromMembers(std::move(members)));
    }
    }
    return Value();
}

}  // namespace corvane::json
