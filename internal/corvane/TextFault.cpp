#include "corvane/TextFault.hpp"

#include <algorithm>
#include <cstring>

#include "corvane/Dom.hpp"

namespace corvane::json {

namespace {

// What the walk expects at the next token.
enum class Expect : std::uint8_t {
    Value,
    ValueOrEnd,   // after '[': a value or ']'
    KeyOrEnd,     // after '{': a key or '}'
    Key,          // after a comma in an object
    Colon,        // after a key
    CommaOrEnd,   // after a value inside an array or object
    Nothing,      // after the root value
};

class FaultWalk {
public:
    FaultWalk(std::string_view text, const std::uint32_t* indexes, std::size_t count)
        : text_(text), indexes_(indexes), count_(count) {}

    std::optional<TextFault> run() {
        if (count_ == 0) return TextFault{text_.size(), simdjson::EMPTY};
        Expect expect = Expect::Value;
        for (std::size_t k = 0; k < count_; ++k) {
            const std::size_t at = indexes_[k];
            if (at >= text_.size()) break;
            const char c = text_[at];
            // An empty array or object closes where its first value or key would stand.
            if ((expect == Expect::ValueOrEnd && c == ']') || (expect == Expect::KeyOrEnd && c == '}')) {
                expect = close();
                continue;
            }
            switch (expect) {
            case Expect::ValueOrEnd:
            case Expect::Value:
                if (c == '[' || c == '{') {
                    if (levels_ == maxDepth) return TextFault{at, simdjson::DEPTH_ERROR};
                    open(c == '{');
                    expect = c == '{' ? Expect::KeyOrEnd : Expect::ValueOrEnd;
                    break;
                }
                if (const simdjson::error_code e = scalar(at, nextAt(k)); e != simdjson::SUCCESS) return TextFault{at, e};
                expect = afterValue();
                break;
            case Expect::KeyOrEnd:
            case Expect::Key:
                if (c != '"') return TextFault{at, simdjson::TAPE_ERROR};
                if (!stringEscapesValid(at, nextAt(k))) return TextFault{at, simdjson::STRING_ERROR};
                expect = Expect::Colon;
                break;
            case Expect::Colon:
                if (c != ':') return TextFault{at, simdjson::TAPE_ERROR};
                expect = Expect::Value;
                break;
            case Expect::CommaOrEnd:
                if (c == ',') {
                    expect = inObject() ? Expect::Key : Expect::Value;
                } else if (c == (inObject() ? '}' : ']')) {
                    expect = close();
                } else {
                    return TextFault{at, simdjson::TAPE_ERROR};
                }
                break;
            case Expect::Nothing: return TextFault{at, simdjson::TRAILING_CONTENT};
            }
        }
        if (expect == Expect::Nothing) return std::nullopt;
        return TextFault{text_.size(), simdjson::TAPE_ERROR};  // the text ends before its value does
    }

private:
    // Where the token after the k-th starts: a string's escapes and a scalar stand before it.
    std::size_t nextAt(std::size_t k) const {
        return k + 1 < count_ ? std::min<std::size_t>(indexes_[k + 1], text_.size()) : text_.size();
    }

    Expect afterValue() const { return levels_ == 0 ? Expect::Nothing : Expect::CommaOrEnd; }

    void open(bool object) {
        const std::uint64_t bit = std::uint64_t{1} << (levels_ % 64);
        if (object) isObject_[levels_ / 64] |= bit;
        else isObject_[levels_ / 64] &= ~bit;
        ++levels_;
    }
    // Closes the innermost array or object: what may follow it.
    Expect close() {
        --levels_;
        return afterValue();
    }
    bool inObject() const { return (isObject_[(levels_ - 1) / 64] >> ((levels_ - 1) % 64) & 1) != 0; }

    // A string, literal or number starting at `at`, before the next token at `next`.
    simdjson::error_code scalar(std::size_t at, std::size_t next) {
        switch (text_[at]) {
        case '"': return stringEscapesValid(at, next) ? simdjson::SUCCESS : simdjson::STRING_ERROR;
        case 't': return literal(at, "true") ? simdjson::SUCCESS : simdjson::T_ATOM_ERROR;
        case 'f': return literal(at, "false") ? simdjson::SUCCESS : simdjson::F_ATOM_ERROR;
        case 'n': return literal(at, "null") ? simdjson::SUCCESS : simdjson::N_ATOM_ERROR;
        case '-':
        case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
            return number(at) ? simdjson::SUCCESS : simdjson::NUMBER_ERROR;
        default: return simdjson::TAPE_ERROR;  // no value starts so
        }
    }

    // Whether the byte at `at` ends a literal or number: the text's end, blank space or
    // punctuation, as the parser has it.
    bool endsScalar(std::size_t at) const {
        return at == text_.size() || simdjson::internal::structural_or_whitespace[static_cast<unsigned char>(text_[at])];
    }

    bool literal(std::size_t at, std::string_view word) const {
        return text_.substr(at, word.size()) == word && endsScalar(at + word.size());
    }

    bool number(std::size_t at) const {
        std::size_t end = at;
        while (end < text_.size() && isNumberChar(text_[end])) ++end;
        return endsScalar(end) && isJsonNumber(text_.substr(at, end - at));
    }
    static bool isNumberChar(char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    }

    // Whether the escapes of the string whose quote is at `at` are valid. Stage 1 has found
    // every string closed and free of control characters; a backslash between the quote and
    // the next token is in this string, so only a string with one is read through. The next
    // backslash of the text is looked for once and kept until the walk passes it.
    bool stringEscapesValid(std::size_t at, std::size_t next) {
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
    std::size_t levels_ = 0;
    std::uint64_t isObject_[(maxDepth + 63) / 64] = {};
    std::size_t backslash_ = 0;  // the first backslash at or after where it was last looked for
};

}  // namespace

std::optional<TextFault> findTextFault(std::string_view text, const std::uint32_t* indexes, std::size_t count) {
    return FaultWalk(text, indexes, count).run();
}

}  // namespace corvane::json
