// Calls that do not compile, one per MISUSE_* macro: the library declares each unavailable
// (Core/Unavailable.hpp) with a hint that names what to use instead, and expect_hint.cmake
// checks that the compiler's error message says it, with the quoted source lines turned off,
// and that the errors are short, with them and without. No line that fails may itself hold a
// hint's text.
#include <iostream>
#include <unordered_set>

#include "Language/LSP/Protocol/Types.hpp"

// A program's own type, which no operation of the library takes.
struct Mine {
    int a = 0;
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
#elif defined(MISUSE_SHOW_OWN_TYPE)
    (void)corvane::show(Mine{});
#elif defined(MISUSE_SHOW_POINTER)
    const corvane::Position p;
    (void)corvane::show(&p);
#elif defined(MISUSE_PRETTY_OWN_TYPE)
    (void)corvane::pretty(Mine{});
#elif defined(MISUSE_HASH_OWN_TYPE)
    (void)corvane::hash(Mine{});
#elif defined(MISUSE_HASH_WITH_SALT_OWN_TYPE)
    (void)corvane::hashWithSalt(corvane::hashing::defaultSalt, Mine{});
#elif defined(MISUSE_TO_JSON_OWN_TYPE)
    (void)corvane::toJSON(Mine{});
#endif
    (void)v;
}
