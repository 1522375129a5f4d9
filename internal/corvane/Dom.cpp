#include "corvane/Dom.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

namespace corvane::json {

namespace {

// The text with the zeroed padding simdjson reads past its end, in a buffer kept per thread
// so that decoding a message costs one copy and no allocation. It grows by doubling up to the
// largest text a thread keeps buffers for; a larger text gets a buffer of its own size, given
// back as soon as the text is parsed.
class PaddedCopy {
public:
    const char* copy(std::string_view text) {
        const std::size_t need = text.size() + simdjson::SIMDJSON_PADDING;
        if (need > capacity_) {
            const std::size_t kept = keptTextSize + simdjson::SIMDJSON_PADDING;
            const std::size_t grown = need > kept ? need : std::min(std::max(need, capacity_ * 2), kept);
            buffer_.reset();  // never the old and the new buffer at once
            capacity_ = 0;
            buffer_.reset(new char[grown]);  // the text overwrites it: no need to zero it first
            capacity_ = grown;
        }
        std::memcpy(buffer_.get(), text.data(), text.size());
        std::memset(buffer_.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
        return buffer_.get();
    }

    void releaseLarge() {
        if (textCapacity() <= keptTextSize) return;
        buffer_.reset();
        capacity_ = 0;
    }

    std::size_t textCapacity() const {
        return capacity_ > simdjson::SIMDJSON_PADDING ? capacity_ - simdjson::SIMDJSON_PADDING : 0;
    }

private:
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
};

struct DocumentParser {
    // A limit one level below json::parse's: whatever this parser accepts, json::parse accepts
    // too, and texts right at the limit take the tree path, which counts levels exactly.
    simdjson::dom::parser parser{simdjson::SIMDJSON_MAXSIZE_BYTES};
    bool sized = (parser.allocate(initialTextCapacity, maxDepth) == simdjson::SUCCESS);
    PaddedCopy padded;
};

DocumentParser& documentParser() {
    thread_local DocumentParser p;
    return p;
}

}  // namespace

std::optional<DomNode> parseDocument(std::string_view text) {
    DocumentParser& p = documentParser();
    if (!p.sized) return std::nullopt;
    const bool parsed = p.parser.parse(p.padded.copy(text), text.size(), false).error() == simdjson::SUCCESS;
    p.padded.releaseLarge();  // the document is read from the tape, not from the copy
    if (!parsed) {
        releaseLarge(p.parser, maxDepth);  // before the tree path makes buffers of its own
        return std::nullopt;
    }
    return DomNode(p.parser.doc, 1);  // the tape starts with a root word, then the value
}

void releaseDocument() { releaseLarge(documentParser().parser, maxDepth); }

std::size_t keptTextCapacity() {
    const DocumentParser& p = documentParser();
    return std::max({textCapacity(p.parser), p.padded.textCapacity(), parseTextCapacity()});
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
