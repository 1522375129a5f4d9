// The output of the JSON encoders: appends to a std::string through a cursor, so that a
// member name, a bracket or a number costs a few stores rather than a call each. Callers
// ask for room for what they are about to write (reserve), then put it unchecked; put()
// does both. The string is grown ahead in steps proportional to what this writer has
// written, and trimmed to the written text when the writer ends.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace corvane::json {

class Writer {
public:
    explicit Writer(std::string& out) : out_(out), start_(out.size()), next_(out.data() + out.size()), end_(next_) {}
    ~Writer() { out_.resize(used()); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void reserve(std::size_t n) {
        if (static_cast<std::size_t>(end_ - next_) < n) grow(n);
    }
    void put(char c) {
        reserve(1);
        putUnchecked(c);
    }
    void put(std::string_view s) {
        reserve(s.size());
        putUnchecked(s);
    }
    void putUnchecked(char c) { *next_++ = c; }
    void putUnchecked(std::string_view s) {
        std::memcpy(next_, s.data(), s.size());
        next_ += s.size();
    }
    // Where the next byte goes, for code that writes in place (after reserve), and how far
    // it wrote.
    char* cursor() { return next_; }
    void advance(std::size_t n) { next_ += n; }

private:
    void grow(std::size_t n);  // out of line, so that reserve stays small enough to inline
    std::size_t used() const { return static_cast<std::size_t>(next_ - out_.data()); }

    std::string& out_;
    std::size_t start_;  // where this writer's text begins
    // Where the written text ends and the string's grown room ends: pointers, not indices,
    // so that a put is one compare and one store, with no reload of the string's own fields.
    char* next_;
    char* end_;
};

}  // namespace corvane::json
