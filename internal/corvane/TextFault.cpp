#include "corvane/TextFault.hpp"

#include <algorithm>
#include <cstring>

#include "corvane/Dom.hpp"
#include "corvane/NumberText.hpp"

namespace corvane::json {

namespace {

class FaultWalk {
public:
    FaultWalk(std::string_view text, const std::uint32_t* indexes, std::size_t count)
        : text_(text), indexes_(indexes), count_(count) {}

    // The walk is the grammar's, one place in the code for each place in it (as the parser's
    // own second stage is written), so that each branch on the next token is one the processor
    // learns: after a member's value, a comma or the end of its object, and so on.
    std::optional<TextFault> run() {
        if (count_ == 0) return TextFault{text_.size(), simdjson::EMPTY};
        const TextFault endsTooSoon{text_.size(), simdjson::TAPE_ERROR};  // the text ends before its value does

    value:
        if (!next()) return endsTooSoon;
    valueRead:
        if (c_ == '{' || c_ == '[') {
            if (levels_ == maxDepth) return TextFault{at_, simdjson::DEPTH_ERROR};
            const bool object = c_ == '{';
            open(object);
            if (!next()) return endsTooSoon;
            if (c_ == (object ? '}' : ']')) {  // empty
                --levels_;
                goto afterValue;
            }
            if (object) goto key;
            goto valueRead;
        }
        if (const simdjson::error_code e = scalar(); e != simdjson::SUCCESS) return TextFault{at_, e};
    afterValue:
        if (levels_ == 0) {
            if (next()) return TextFault{at_, simdjson::TRAILING_CONTENT};
            return std::nullopt;
        }
        if (!next()) return endsTooSoon;
        if (inObject()) {
            if (c_ == ',') {
                if (!next()) return endsTooSoon;
                goto key;
            }
            if (c_ != '}') return TextFault{at_, simdjson::TAPE_ERROR};
        } else {
            if (c_ == ',') goto value;
            if (c_ != ']') return TextFault{at_, simdjson::TAPE_ERROR};
        }
        --levels_;
        goto afterValue;

    key:
        if (c_ != '"') return TextFault{at_, simdjson::TAPE_ERROR};
        if (!stringEscapesValid()) return TextFault{at_, simdjson::STRING_ERROR};
        if (!next()) return endsTooSoon;
        if (c_ != ':') return TextFault{at_, simdjson::TAPE_ERROR};
        goto value;
    }

private:
    // Reads the next token into at_ and c_; false at the end of the index.
    bool next() {
        if (k_ == count_ || indexes_[k_] >= text_.size()) return false;
        at_ = indexes_[k_++];
        c_ = text_[at_];
        return true;
    }

    // Where the token after the one read last starts: a string's escapes and a scalar stand before it.
    std::size_t nextStart() const { return k_ < count_ ? std::min<std::size_t>(indexes_[k_], text_.size()) : text_.size(); }

    void open(bool object) {
        const std::uint64_t bit = std::uint64_t{1} << (levels_ % 64);
        if (object) isObject_[levels_ / 64] |= bit;
        else isObject_[levels_ / 64] &= ~bit;
        ++levels_;
    }
    bool inObject() const { return (isObject_[(levels_ - 1) / 64] >> ((levels_ - 1) % 64) & 1) != 0; }

    // The string, literal or number read last.
    simdjson::error_code scalar() {
        switch (c_) {
        case '"': return stringEscapesValid() ? simdjson::SUCCESS : simdjson::STRING_ERROR;
        case 't': return literal("true") ? simdjson::SUCCESS : simdjson::T_ATOM_ERROR;
        case 'f': return literal("false") ? simdjson::SUCCESS : simdjson::F_ATOM_ERROR;
        case 'n': return literal("null") ? simdjson::SUCCESS : simdjson::N_ATOM_ERROR;
        case '-':
        case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
            return number() ? simdjson::SUCCESS : simdjson::NUMBER_ERROR;
        default: return simdjson::TAPE_ERROR;  // no value starts so
        }
    }

    // Whether the byte at `at` ends a literal or number: the text's end, blank space or
    // punctuation, as the parser has it.
    bool endsScalar(std::size_t at) const {
        return at == text_.size() || endsNumber(text_[at]);
    }

    bool literal(std::string_view word) const {
        return text_.substr(at_, word.size()) == word && endsScalar(at_ + word.size());
    }

    // Most numbers are digits alone, which need no more than a look at their first one.
    bool number() const {
        std::size_t end = at_;
        bool digitsOnly = true;
        for (; end < text_.size() && isNumberByte(text_[end]); ++end) digitsOnly = digitsOnly && text_[end] >= '0' && text_[end] <= '9';
        if (!endsScalar(end)) return false;
        if (digitsOnly) return text_[at_] != '0' || end == at_ + 1;
        return isJsonNumber(text_.substr(at_, end - at_));
    }

    // Whether the escapes of the string read last are valid. Stage 1 has found every string
    // closed and free of control characters; a backslash between the quote and the next token
    // is in this string, so only a string with one is read through. The next backslash of the
    // text is looked for once and kept until the walk passes it.
    bool stringEscapesValid() {
        return (backslash_ >= at_ && backslash_ >= nextStart()) || escapesValid();  // mostly the first
    }
    [[gnu::noinline]] bool escapesValid() {
        const std::size_t at = at_, next = nextStart();
        if (backslash_ < at) {
            const void* found = std::memchr(text_.data() + at, '\\', text_.size() - at);
            backslash_ = found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - text_.data()) : text_.size();
        }
        if (backslash_ >= next) return true;
        for (std::size_t i = at + 1; i < next && text_[i] != '"'; ++i) {
            if (text_[i] != '\\') continue;
            const std::size_t escape = i + 1;
            if (escape >= next) return false;
            switch (text_[escape]) {
            case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't': i = escape; break;
            case 'u': {
                const long unit = hexUnit(escape + 1, next);
                if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) return false;  // a low surrogate needs a high one before it
                i = escape + 4;
                if (unit >= 0xD800 && unit <= 0xDBFF) {  // a high surrogate needs a low one after it
                    if (i + 2 >= next || text_[i + 1] != '\\' || text_[i + 2] != 'u') return false;
                    const long low = hexUnit(i + 3, next);
                    if (low < 0xDC00 || low > 0xDFFF) return false;
                    i += 6;
                }
                break;
            }
            default: return false;
            }
        }
        return true;  // the backslash kept is behind the next string: it is looked for again there
    }

    // The four hexadecimal digits at `at`, or -1.
    long hexUnit(std::size_t at, std::size_t next) const {
        if (at + 4 > next) return -1;
        long unit = 0;
        for (std::size_t i = at; i < at + 4; ++i) {
            const char c = text_[i];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (digit < 0) return -1;
            unit = unit * 16 + digit;
        }
        return unit;
    }

    std::string_view text_;
    const std::uint32_t* indexes_;
    std::size_t count_;
    std::size_t k_ = 0;   // the token to read next
    std::size_t at_ = 0;  // where the token read last starts
    char c_ = 0;          // its first byte
    std::size_t levels_ = 0;
    std::uint64_t isObject_[(maxDepth + 63) / 64] = {};
    std::size_t backslash_ = 0;  // the first backslash at or after where it was last looked for
};

}  // namespace

std::optional<TextFault> findTextFault(std::string_view text, const std::uint32_t* indexes, std::size_t count) {
    return FaultWalk(text, indexes, count).run();
}

}  // namespace corvane::json
