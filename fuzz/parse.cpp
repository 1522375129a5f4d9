// Any bytes parse to a value or an error. A value writes back (compact or pretty) to text
// that parses to the same value, with the same hash, and writing is canonical: the written
// text writes back unchanged. The walk that places a refused text's fault finds one in
// exactly the texts the parser refuses, where the error says. The portable reading of the text
// gives the same value or error as the vector one, and so does the text behind 16 KB of blanks
// (a long text, scanned as it is copied, its numbers deep in it), its error's offset moved on
// by them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "Language/LSP/Protocol/Json/Parse.hpp"
#include "check.hpp"

// The library's seam for this check, in no public header: where the walk finds a fault in any
// text (nothing where it finds none).
namespace corvane::json {
std::optional<std::size_t> textFaultOffset(std::string_view text);
}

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
    const auto portable = corvane_fuzz::withPortableScans([&] { return json::parse(text); });
    const Value* u = parsed(portable);
    FUZZ_REQUIRE((v == nullptr) == (u == nullptr), errorOf(result) + errorOf(portable));
    if (v != nullptr) FUZZ_REQUIRE(*v == *u && json::write(*v) == json::write(*u), json::write(*v) + "\nportable: " + json::write(*u));
    else FUZZ_REQUIRE(errorOf(result) == errorOf(portable) && std::get<json::ParseError>(result).offset ==
                                                                  std::get<json::ParseError>(portable).offset,
                      errorOf(result) + "\nportable: " + errorOf(portable));
    const auto behind = json::parse(corvane_fuzz::behindBlanks(text));
    if (v != nullptr) FUZZ_REQUIRE(parsed(behind) != nullptr && *parsed(behind) == *v, errorOf(behind) + "\nbehind blanks: " + std::string(text));
    else FUZZ_REQUIRE(errorOf(behind) == corvane_fuzz::movedOn(errorOf(result)) &&
                          std::get<json::ParseError>(behind).offset == std::get<json::ParseError>(result).offset + corvane_fuzz::blanks,
                      errorOf(result) + "\nbehind blanks: " + errorOf(behind));
    const std::optional<std::size_t> fault = json::textFaultOffset(text);
    if (v == nullptr) {
        const auto& e = std::get<json::ParseError>(result);
        FUZZ_REQUIRE(!e.message.empty(), std::string(text));
        FUZZ_REQUIRE(e.offset <= size, e.message);
        FUZZ_REQUIRE(fault.has_value(), e.message + "\nno fault found in: " + std::string(text));
        FUZZ_REQUIRE(e.message.find(" at byte ") == std::string::npos || *fault == e.offset,
                     e.message + "\nthe fault found is at byte " + std::to_string(*fault));
        return 0;
    }
    FUZZ_REQUIRE(!fault.has_value(), "a fault at byte " + std::to_string(fault.value_or(0)) + " of a text the parser takes");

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
