#include "corvane/Dom.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#define CORVANE_MAP_LARGE_BUFFERS 1
#else
#define CORVANE_MAP_LARGE_BUFFERS 0
#endif

namespace corvane::json {

namespace {

// A large text's buffers are new each time it comes (they are given back after it), and on
// many systems the first touch of a small page costs microseconds: ask for huge pages on the
// whole pages inside [p, p + size), of which one first touch stands for 512 small ones. A
// hint only: where the system has none to give, nothing changes.
void preferHugePages(const void* p, std::size_t size) {
#if CORVANE_MAP_LARGE_BUFFERS && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t page = 4096;
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(p) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(p) + size) & ~(page - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)p;
    (void)size;
#endif
}

// Sizes the parser for a text above keptTextSize before it parses, so that its buffers can
// ask for huge pages (the parser would size them itself, the same way). The sizes given are
// what simdjson allocates at least: 4 bytes of structural index, 8 of tape and 5/3 of string
// buffer per byte of text.
void prepareLarge(simdjson::dom::parser& parser, std::size_t size) {
    if (parser.capacity() < size && parser.allocate(size, maxDepth) != simdjson::SUCCESS) return;
    if (parser.doc.capacity() < size && parser.doc.allocate(size) != simdjson::SUCCESS) return;
    preferHugePages(parser.implementation->structural_indexes.get(), 4 * size);
    preferHugePages(parser.doc.tape.get(), 8 * size);
    preferHugePages(parser.doc.string_buf.get(), 5 * size / 3);
}

// The text with the zeroed padding simdjson reads past its end, in a buffer kept per thread
// so that decoding a message costs one copy and no allocation. It grows to the largest text
// seen, as the parser's own buffers do, up to the largest a thread keeps; a larger text gets
// a buffer mapped from the system for itself and unmapped as soon as the text is parsed, so
// that its memory goes back whatever the allocator would do with a freed block.
class PaddedCopy {
public:
    PaddedCopy() = default;
    PaddedCopy(const PaddedCopy&) = delete;
    PaddedCopy& operator=(const PaddedCopy&) = delete;
    ~PaddedCopy() { discard(); }

    const char* copy(std::string_view text) {
        const std::size_t need = text.size() + simdjson::SIMDJSON_PADDING;
        if (need > capacity_) {
            discard();  // never the old and the new buffer at once
            allocate(need);
        }
        std::memcpy(buffer_, text.data(), text.size());
        std::memset(buffer_ + text.size(), 0, simdjson::SIMDJSON_PADDING);
        return buffer_;
    }

    void releaseLarge() {
        if (textCapacity() > keptTextSize) discard();
    }

    std::size_t textCapacity() const {
        return capacity_ > simdjson::SIMDJSON_PADDING ? capacity_ - simdjson::SIMDJSON_PADDING : 0;
    }

private:
    // The text overwrites the buffer: it needs no zeroing first.
    void allocate(std::size_t size) {
#if CORVANE_MAP_LARGE_BUFFERS
        if (size > keptTextSize + simdjson::SIMDJSON_PADDING) {
            void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED) throw std::bad_alloc();
            preferHugePages(p, size);
            buffer_ = static_cast<char*>(p);
            mapped_ = true;
            capacity_ = size;
            return;
        }
#endif
        buffer_ = new char[size];
        capacity_ = size;
    }

    void discard() {
#if CORVANE_MAP_LARGE_BUFFERS
        if (mapped_) munmap(buffer_, capacity_);
        else delete[] buffer_;
#else
        delete[] buffer_;
#endif
        buffer_ = nullptr;
        capacity_ = 0;
        mapped_ = false;
    }

    char* buffer_ = nullptr;
    std::size_t capacity_ = 0;
    bool mapped_ = false;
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
    if (text.size() > keptTextSize) prepareLarge(p.parser, text.size());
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
