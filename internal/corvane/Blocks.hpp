// How values reach their memory (see Value): the parts of a value's node, and the blocks that
// hold the items and members of arrays and objects. A block is one allocation: a header, then
// runs of nodes (an array's items) and of members (an object's), then the chars of the
// strings and keys those hold (or, for a value json::parse built, a chars block of their own
// that the header names). Only the library's sources see this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string_view>

#include "Language/LSP/Protocol/Json/Value.hpp"

namespace corvane::json {

struct Blocks {
    // A block's header, one word: whether a node inside the block owns memory of its own (a
    // Big number; in a block built in code, any item that owns its string, items or members),
    // when freeing the block must go through its nodes first; and a block of the strings'
    // chars that goes with this one (a parsed value's, see DomNode::buildDocument), or null.
    // The flag is the lowest bit of the chars block's address, which malloc aligns.
    class Header {
    public:
        bool holdsOwners() const { return (word_ & 1) != 0; }
        void setHoldsOwners(bool holds) { word_ = (word_ & ~std::uintptr_t{1}) | (holds ? 1 : 0); }
        char* chars() const { return reinterpret_cast<char*>(word_ & ~std::uintptr_t{1}); }
        void setChars(char* chars) { word_ = reinterpret_cast<std::uintptr_t>(chars) | (word_ & 1); }

    private:
        static_assert(alignof(std::max_align_t) >= 2);
        std::uintptr_t word_ = 0;
    };

    // A block with room for `bytes` after its header, which says it holds no owner yet.
    static char* allocate(std::size_t bytes) {
        void* p = std::malloc(sizeof(Header) + bytes);
        if (p == nullptr) throw std::bad_alloc();
        new (p) Header();
        return static_cast<char*>(p) + sizeof(Header);
    }
    static Header& headerOf(const void* run) {
        return *reinterpret_cast<Header*>(static_cast<char*>(const_cast<void*>(run)) - sizeof(Header));
    }
    static void free(const void* run) {
        std::free(headerOf(run).chars());
        std::free(&headerOf(run));
    }
    // Gives back what lies past the first `bytes` of run's block; the run's place now (the
    // allocator may have moved the block). shrinkChars does the same for a chars block.
    static char* shrink(char* run, std::size_t bytes) {
        void* p = std::realloc(&headerOf(run), sizeof(Header) + bytes);
        return p == nullptr ? run : static_cast<char*>(p) + sizeof(Header);
    }
    static char* shrinkChars(char* chars, std::size_t bytes) {
        void* p = std::realloc(chars, bytes);
        return p == nullptr ? chars : static_cast<char*>(p);
    }

    // Room for n nodes (or members) at `at`, to be made in place by the caller.
    template <class Node>
    static Node* takeRun(char*& at, std::size_t n) {
        Node* run = reinterpret_cast<Node*>(at);
        at += n * sizeof(Node);
        return run;
    }
    // The same, made null (and with empty keys).
    template <class Node>
    static Node* newRun(char*& at, std::size_t n) {
        Node* run = takeRun<Node>(at, n);
        for (std::size_t i = 0; i < n; ++i) new (run + i) Node();
        return run;
    }
    // Copies n bytes; those of a key or a short string with a few fixed-size moves, not a call.
    static void copyBytes(char* to, const char* from, std::size_t n) {
        if (n > 16) {
            std::memcpy(to, from, n);
        } else if (n >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + n - 8, from + n - 8, 8);
        } else if (n >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + n - 4, from + n - 4, 4);
        } else if (n > 0) {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        }
    }
    static StringRef copyText(char*& at, std::string_view s) {
        copyBytes(at, s.data(), s.size());
        const StringRef copied(std::string_view(at, s.size()));
        at += s.size();
        return copied;
    }

    static std::uint32_t checkedLength(std::size_t n) {
        if (n > UINT32_MAX) throw std::length_error("corvane::json::Value: more than 2^32 - 1 bytes or items");
        return static_cast<std::uint32_t>(n);
    }

    // Whether v is a number held as an int64 (Number::Repr::Int), and that integer.
    static bool isInt(const Value& v) { return v.holdsInt64(); }
    static std::int64_t intOf(const Value& v) { return v.int64(); }

    static bool owns(const Value& v) { return (v.tag_ & Value::owns) != 0; }
    static bool pointsOut(const Value& v) { return v.pointsOut(); }
    static bool hasItems(const Value& v) { return (v.isArray() || v.isObject()) && v.length() != 0; }
    static std::uint32_t length(const Value& v) { return v.length(); }
    static const void* run(const Value& v) { return v.payload<const void*>(); }
    static Value* items(const Value& v) { return const_cast<Value*>(v.payload<const Value*>()); }
    static MemberRef* members(const Value& v) { return const_cast<MemberRef*>(v.payload<const MemberRef*>()); }

    // Node setters: each sets v (whose old contents are gone already) whole.
    static void setContainer(Value& v, Kind k, const void* run, std::size_t n, bool own) {
        v.kind_ = k;
        v.tag_ = own ? Value::owns : 0;
        v.setLength(checkedLength(n));
        v.setPayload(run);
    }
    static void setLength(Value& v, std::size_t n) { v.setLength(static_cast<std::uint32_t>(n)); }
    static void setOwned(Value& v) { v.tag_ |= Value::owns; }
    static void setInlineText(Value& v, std::string_view s) {
        v.kind_ = Kind::String;
        v.tag_ = static_cast<std::uint8_t>(Value::inlineText | s.size() << 4);
        copyBytes(v.text_, s.data(), s.size());
    }
    static void setText(Value& v, const char* chars, std::size_t n, bool own) {
        v.kind_ = Kind::String;
        v.tag_ = own ? Value::owns : 0;
        v.setLength(checkedLength(n));
        v.setPayload(chars);
    }
    // A string held in place when it fits, else in a copy the node owns.
    static void setOwnedString(Value& v, std::string_view s) {
        if (s.size() <= Value::inlineCapacity) return setInlineText(v, s);
        char* chars = static_cast<char*>(::operator new(s.size()));
        std::memcpy(chars, s.data(), s.size());
        setText(v, chars, s.size(), true);
    }
    // A string in place when it fits, else in the block's chars at `at`.
    static void setStringIn(Value& v, std::string_view s, char*& at) {
        if (s.size() <= Value::inlineCapacity) return setInlineText(v, s);
        setText(v, copyText(at, s).data(), s.size(), false);
    }
    static void setBool(Value& v, bool b) {
        v.kind_ = Kind::Bool;
        v.tag_ = 0;
        v.setPayload<std::uint64_t>(b ? 1 : 0);
    }
    static void setInt(Value& v, std::int64_t i) {
        v.kind_ = Kind::Number;
        v.tag_ = 0;  // Number::Repr::Int
        v.setPayload(i);
    }
    // A number; a Big one owns a share of its decimal.
    // The share is made first, so that v is as it was where memory runs out.
    static void setNumber(Value& v, const Number& n) {
        Number::DecimalRef* share = n.repr_ == Number::Repr::Big ? new Number::DecimalRef(n.big_) : nullptr;
        v.kind_ = Kind::Number;
        v.tag_ = static_cast<std::uint8_t>(static_cast<std::uint8_t>(n.repr_) << Value::reprShift);
        if (share != nullptr) {
            v.tag_ |= Value::owns;
            v.setPayload(share);
        } else {
            v.setPayload(n.i_);
        }
    }
    // Gives back the share of its decimal that a Big number's node owns.
    static void releaseDecimal(const Value& v) noexcept { delete static_cast<const Number::DecimalRef*>(run(v)); }
    static void setPlain(Value& v, const Value& from) { v.copyBits(from); }
    // Takes v's node into `to`, v left null (its owner is `to` now, if it owned).
    static void take(Value& to, Value& v) {
        to.copyBits(v);
        v.kind_ = Kind::Null;
        v.tag_ = 0;
    }

    // Frees what v owns, and what nodes inside it own, leaving v null. v may be a node inside
    // a block (a container that owns nothing itself): then only what is inside it goes, and the
    // nodes below it are left as the walk leaves them, to be reached no more.
    static void release(Value& v) noexcept;
    // Makes `to` (its bits unset) a copy of the array or object `from`, in one block. Where
    // memory runs out it throws bad_alloc, with what it made given back (`to` is null then,
    // or still unset where the block itself found no room).
    static void copyTree(Value& to, const Value& from);
};

}  // namespace corvane::json
