/*
 * Words decoding failures and works out where they happened. A failure reported through fail first
 * copies the chain of open steps, innermost first, into a trace, then, unless the decoder is
 * quiet, stores the message with its path. The trace outlasts the scopes that made the steps, so a
 * caller further out can still ask which member below it failed.
 */
#include "Language/LSP/Protocol/Json/Decode.hpp"

namespace corvane {

std::string Failure::describe() const { return "Error in " + path + ": " + message; }

// Describes the stored failure, since the parameter is moved from by then; this relies on failure_
// being declared before what_.
DecodeError::DecodeError(Failure failure) : failure_(std::move(failure)), what_(failure_.describe()) {}

}  // namespace corvane

namespace corvane::json {

std::string typeMismatch(std::string_view expected, Kind found) {
    std::string m = "expected ";
    m += expected;
    m += ", but encountered ";
    m += kindName(found);
    return m;
}

bool Decoder::fail(std::string message) {
    noteFailure();
    if (!quiet) failure_ = Failure{std::move(message), currentPath()};
    return false;
}

void Decoder::noteFailure() {
    trace_.clear();
    for (const Step* s = top_; s != nullptr; s = s->parent) trace_.push_back({s, s->key, s->isKey});
}

bool Decoder::failUnder(std::string_view key) {
    noteFailure();
    // The key becomes the innermost step; its null address matches no open step in failedMember.
    trace_.insert(trace_.begin(), Traced{nullptr, key, true});
    return false;
}

std::optional<std::string_view> Decoder::failedMember() const {
    // The traced step just inside the current one, if the failure was below it.
    std::size_t i = 0;
    // For a failure at $.range.start the trace is start, range: the root takes i = 2 and gets
    // range, while inside range i = 1 gives start.
    if (top_ == nullptr) {
        if (trace_.empty()) return std::nullopt;
        i = trace_.size();
    } else {
        while (i < trace_.size() && trace_[i].step != top_) ++i;
        // Zero means the failure was at this step itself, not below it.
        if (i == trace_.size() || i == 0) return std::nullopt;
    }
    const Traced& below = trace_[i - 1];
    if (!below.isKey) return std::nullopt;
    return below.key;
}

bool Decoder::failMismatch(std::string_view what, std::string_view expected, Kind found) {
    // While quiet, fail drops the message, so none is built.
    if (quiet) return fail({});
    std::string m = "parsing ";
    m += what;
    m += " failed, ";
    m += typeMismatch(expected, found);
    return fail(std::move(m));
}

namespace {
bool isIdentifier(std::string_view k) {
    if (k.empty()) return false;
    for (std::size_t i = 0; i < k.size(); ++i) {
        const char c = k[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
    }
    return true;
}
}  // namespace

std::string Decoder::currentPath() const {
    std::vector<const Step*> steps;
    for (const Step* s = top_; s != nullptr; s = s->parent) steps.push_back(s);
    std::string p = "$";
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const Step& s = **it;
        if (!s.isKey) {
            p += '[' + std::to_string(s.index) + ']';
        } else if (isIdentifier(s.key)) {
            p += '.';
            p += s.key;
        } else {
            p += "[";
            writeString(p, s.key);
            p += "]";
        }
    }
    return p;
}

}  // namespace corvane::json
