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
    explicit Writer(std::string& out) : out_(out), start_(out.size()), used_(out.size()) {}
    ~Writer() { out_.resize(used_); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void reserve(std::size_t n) {
        if (out_.size() - used_ < n) grow(n);
    }
    void put(char c) {
        reserve(1);
        putUnchecked(c);
    }
    void put(std::string_view s) {
        reserve(s.size());
        putUnchecked(s);
    }
    void putUnchecked(char c) { out_[used_++] = c; }
    void putUnchecked(std::string_view s) {
        std::memcpy(&out_[used_], s.data(), s.size());
        used_ += s.size();
    }
    // Where the next byte goes, for code that writes in place (after reserve), and how far
    // it wrote.
    char* cursor() { return &out_[used_]; }
    void advance(std::size_t n) { used_ += n; }

private:
    void grow(std::size_t n);  // out of line, so that reserve stays small enough to inline

    std::string& out_;
    std::size_t start_;  // where this writer's text begins
    std::size_t used_;   // where it ends so far
};

}  // namespace corvane::json
