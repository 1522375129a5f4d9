// The first byte picks a protocol type (by its position in AllTypes), the rest is JSON text.
// Any input decodes to a value or a failure, the same from the text as from its parsed tree. A decoded value writes the same text through
// every encoder, decodes from that text to an equal value with the same hash and order, and
// renders without trouble. The portable reading of the text decodes as the vector one does, and
// so does the text behind 16 KB of blanks (a long text, scanned as it is copied, its numbers
// deep in it).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Language/LSP/Protocol/Types.hpp"
#include "check.hpp"

using namespace corvane;

namespace {

// Decoding text reads the parser's document; decoding a parsed Value reads the tree. Both
// must give the same value, or the same failure.
template <class T>
void sameFromTextAndTree(std::string_view text, const Result<T>& fromText) {
    const auto parsed = json::parse(text);
    if (const auto* error = std::get_if<json::ParseError>(&parsed)) {
        FUZZ_REQUIRE(!fromText && fromText.failure().message == error->message && fromText.failure().path == "$",
                     std::string(text));
        return;
    }
    const Result<T> fromTree = parseJSON<T>(std::get<Value>(parsed));
    FUZZ_REQUIRE(fromTree.ok() == fromText.ok(), std::string(text));
    if (fromTree) FUZZ_REQUIRE(fromTree.value() == fromText.value(), std::string(text));
    else FUZZ_REQUIRE(fromTree.failure() == fromText.failure(), fromTree.failure().describe() + "\nfrom text: " +
                                                                    fromText.failure().describe());
}

template <class T>
void roundTrip(std::string_view text) {
    const Result<T> first = decode<T>(text);
    sameFromTextAndTree(text, first);
    const Result<T> portable = corvane_fuzz::withPortableScans([&] { return decode<T>(text); });
    FUZZ_REQUIRE(portable.ok() == first.ok(), std::string(text));
    if (first) FUZZ_REQUIRE(portable.value() == first.value() && encode(portable.value()) == encode(first.value()), std::string(text));
    else FUZZ_REQUIRE(portable.failure() == first.failure(), first.failure().describe() + "\nportable: " + portable.failure().describe());
    const Result<T> behind = decode<T>(corvane_fuzz::behindBlanks(text));
    FUZZ_REQUIRE(behind.ok() == first.ok(), std::string(text));
    if (first) FUZZ_REQUIRE(behind.value() == first.value(), std::string(text));
    else FUZZ_REQUIRE(behind.failure().message == corvane_fuzz::movedOn(first.failure().message) &&
                          behind.failure().path == first.failure().path,
                      first.failure().describe() + "\nbehind blanks: " + behind.failure().describe());
    if (!first) {
        const Failure& f = first.failure();
        FUZZ_REQUIRE(!f.message.empty(), std::string(text));
        FUZZ_REQUIRE(f.path.rfind('$', 0) == 0, f.describe());
        return;
    }
    const T& x = first.value();
    const std::string encoded = encode(x);
    FUZZ_REQUIRE(toEncoding(x) == encoded, show(x));
    FUZZ_REQUIRE(json::write(toJSON(x)) == encoded, show(x) + "\ntoEncoding: " + encoded);

    const Result<T> second = decode<T>(encoded);
    FUZZ_REQUIRE(second.ok(), second.failure().describe() + "\nencoded: " + encoded);
    const T& y = second.value();
    FUZZ_REQUIRE(y == x, show(x) + "\ncame back as " + show(y) + "\nencoded: " + encoded);
    FUZZ_REQUIRE(compare(x, y) == 0 && compare(y, x) == 0, show(x));
    FUZZ_REQUIRE(hash(x) == hash(y) && hashWithSalt(42, x) == hashWithSalt(42, y), show(x));
    FUZZ_REQUIRE(encode(y) == encoded, encoded + "\nthen " + encode(y));

    FUZZ_REQUIRE(x == x && compare(x, x) == 0 && !(x < x), show(x));
    const std::string shown = show(x);
    FUZZ_REQUIRE(!shown.empty(), encoded);
    const auto fromPretty = json::parse(pretty(x));
    FUZZ_REQUIRE(std::holds_alternative<Value>(fromPretty) && std::get<Value>(fromPretty) == toJSON(x), pretty(x));
}

using Check = void (*)(std::string_view);

template <class... T>
std::vector<Check> checks(TypeList<T...>) { return {&roundTrip<T>...}; }

const std::vector<Check> everyType = checks(AllTypes{});

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    everyType[data[0] % everyType.size()](text);
    return 0;
}
