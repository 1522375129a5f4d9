#include "Language/LSP/Protocol/Json/Decode.hpp"

namespace corvane::json {

std::string typeMismatch(std::string_view expected, Kind found) {
    std::string m = "expected ";
    m += expected;
    m += ", but encountered ";
    m += kindName(found);
    return m;
}

bool Decoder::fail(std::string message) {
    if (!quiet) failure_ = Failure{std::move(message), currentPath()};
    return false;
}

bool Decoder::failMismatch(std::string_view what, std::string_view expected, Kind found) {
    if (quiet) return false;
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
