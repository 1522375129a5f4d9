// Calls that do not compile, one per MISUSE_* macro: the library declares each unavailable
// (Core/Unavailable.hpp) with a hint that names what to use instead, and expect_hint.cmake
// checks that the compiler's error message says it, with the quoted source lines turned off,
// and that the errors are short, with them and without. No line that fails may itself hold a
// hint's text.
#include <cstdint>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Language/LSP/Protocol/Types.hpp"

// A program's own types, which no operation of the library takes: a struct, a final one that
// holds a text (so that it cannot pass through a C "..." as it is), and a union; and a function.
struct Mine {
    int a = 0;
    int g() const { return a; }
};
struct MineFinal final {
    std::string name;
};
union MineUnion {
    int i;
    float f;
};
int function() { return 1; }

// A program's own classes that inherit the constructors of a Value and of a union of one type
// twice: an inherited constructor must refuse what the base's refuses.
struct MyValue : corvane::Value {
    using Value::Value;
};
using Twice = corvane::Or<corvane::Text, corvane::Text>;
struct MyOr : Twice {
    using Twice::Twice;
};

void misuse(const corvane::Value& v) {
#if defined(MISUSE_HASH)
    (void)corvane::hash(v);
#elif defined(MISUSE_HASH_WITH_SALT)
    (void)corvane::hashWithSalt(corvane::hashing::defaultSalt, v);
#elif defined(MISUSE_SHOW)
    (void)corvane::show(v);
#elif defined(MISUSE_PRETTY)
    (void)corvane::pretty(v);
#elif defined(MISUSE_STREAM)
    std::cout << v;
#elif defined(MISUSE_UNORDERED_SET)
    std::unordered_set<corvane::Value> s;
    s.insert(v);
#elif defined(MISUSE_UNION_OF_ONE_TYPE_TWICE)
    corvane::Or<corvane::Text, corvane::Text> x{corvane::Text("a")};
    (void)x;
#elif defined(MISUSE_UNION_OF_ONE_TYPE_TWICE_INHERITED)
    MyOr x(corvane::Text("a"));
    (void)x;
#elif defined(MISUSE_UNION_OF_ONE_TYPE_TWICE_COPIED)
    corvane::Or<corvane::Text, corvane::Text> x = corvane::Text("a");
    (void)x;
#elif defined(MISUSE_PARSE_TEXT)
    (void)corvane::parseJSON<corvane::Position>("{}");
#elif defined(MISUSE_SHOW_KNOWN_VALUES)
    (void)corvane::show(corvane::knownValues<corvane::WatchKind>());
#elif defined(MISUSE_ENCODE_KNOWN_VALUES)
    (void)corvane::encode(corvane::knownValues<corvane::WatchKind>());
#elif defined(MISUSE_DECODE_OWN_TYPE)
    (void)corvane::decode<Mine>("{}");
#elif defined(MISUSE_PARSE_OWN_TYPE)
    (void)corvane::parseJSON<Mine>(v);
#elif defined(MISUSE_ENCODE_OWN_TYPE)
    (void)corvane::encode(Mine{});
#elif defined(MISUSE_ENCODE_POINTER)
    const corvane::Position p;
    (void)corvane::encode(&p);
#elif defined(MISUSE_ENCODE_PAIR_OF_OWN_TYPE)
    (void)corvane::encode(std::pair<corvane::Position, Mine>{});
#elif defined(MISUSE_DECODE_MAP_OF_OWN_TYPE)
    (void)corvane::decode<std::map<corvane::Text, Mine>>("{}");
#elif defined(MISUSE_DECODE_MAP_KEYED_BY_OWN_TYPE)
    (void)corvane::decode<std::map<Mine, corvane::Position>>("{}");
#elif defined(MISUSE_ENCODE_UNION_OF_OWN_TYPE)
    (void)corvane::encode(corvane::Or<corvane::Position, Mine>{corvane::Position{}});
#elif defined(MISUSE_CALL)
    // One call of show, pretty, hash, hashWithSalt or toJSON, as MISUSE_CALL spells it, with one
    // of these.
    const Mine mine;
    const MineFinal mineFinal;
    const MineUnion mineUnion{};
    const corvane::Position position;
    const corvane::Position* pointer = &position;
    const std::uint64_t salt = corvane::hashing::defaultSalt;
    (void)mine, (void)mineFinal, (void)mineUnion, (void)pointer, (void)salt;
    (void)corvane::MISUSE_CALL;
#elif defined(MISUSE_POINTER)
    // A pointer where a Value is taken, as MISUSE_POINTER spells it: a forgotten `*`, a function
    // or a member named without its call or its object, an untyped pointer, a string of another
    // character type than char, an array that is no string.
    const corvane::Value* params = &v;
    const corvane::Value* volatile volatileParams = &v;
    const void* untyped = &v;
    const char8_t* utf8 = u8"a";
    const wchar_t* wide = L"a";
    const unsigned char* bytes = nullptr;
    const signed char* signedBytes = nullptr;
    int numbers[2] = {1, 2};
    const corvane::Value items[2] = {1, "a"};
    const std::uint64_t salt = corvane::hashing::defaultSalt;
    const std::string key = "a";
    corvane::JsonObject object;
    std::vector<corvane::Value> values;
    std::vector<MyValue> myValues;
    std::optional<corvane::Value> optional;
    corvane::Diagnostic diagnostic;
    (void)params, (void)volatileParams, (void)untyped, (void)utf8, (void)wide, (void)bytes, (void)signedBytes, (void)numbers, (void)items, (void)salt, (void)key,
        (void)object, (void)values, (void)myValues, (void)optional, (void)diagnostic;
    MISUSE_POINTER;
#endif
    (void)v;
}
