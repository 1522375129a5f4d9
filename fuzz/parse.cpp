// Any bytes parse to a value or an error. A value writes back (compact or pretty) to text
// that parses to the same value, with the same hash, and writing is canonical: the written
// text writes back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "Language/LSP/Protocol/Json/Parse.hpp"
#include "check.hpp"

using namespace corvane;
using json::Value;

namespace {

const Value* parsed(const std::variant<Value, json::ParseError>& r) { return std::get_if<Value>(&r); }

std::string errorOf(const std::variant<Value, json::ParseError>& r) {
    const auto* e = std::get_if<json::ParseError>(&r);
    return e ? e->message : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = json::parse(text);
    const Value* v = parsed(result);
    if (v == nullptr) {
        const auto& e = std::get<json::ParseError>(result);
        FUZZ_REQUIRE(!e.message.empty(), std::string(text));
        FUZZ_REQUIRE(e.offset <= size, e.message);
        return 0;
    }

    const std::string written = json::write(*v);
    const auto again = json::parse(written);
    const Value* w = parsed(again);
    FUZZ_REQUIRE(w != nullptr, errorOf(again) + "\nwritten: " + written);
    FUZZ_REQUIRE(json::compare(*v, *w) == 0, written + "\nwrites back as " + json::write(*w));
    FUZZ_REQUIRE(*v == *w, written);
    FUZZ_REQUIRE(json::hashWithSalt(7, *v) == json::hashWithSalt(7, *w), written);
    FUZZ_REQUIRE(json::write(*w) == written, written + "\nthen " + json::write(*w));

    const std::string pretty = json::prettyJSON(*v);
    const auto fromPretty = json::parse(pretty);
    const Value* p = parsed(fromPretty);
    FUZZ_REQUIRE(p != nullptr && *p == *v, errorOf(fromPretty) + "\npretty: " + pretty);
    return 0;
}
