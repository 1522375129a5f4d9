// Every operation of a record, derived from its field table Meta<T>::fields (declaration
// order) and Meta<T>::keyOrder (the same fields sorted by JSON member name, the order in
// which the JSON facility writes an object's members).
#pragma once

#include <cstring>
#include <deque>
#include <optional>
#include <utility>

#include "Language/LSP/Protocol/Core/Codec.hpp"
#include "Language/LSP/Protocol/Core/Inline.hpp"

namespace corvane::core {

// The operations of a chain, a record whose last field holds another of its own type (see
// Types/Indirect.hpp); the record operations below hand chains to them.
template <class T>
Value chainToJSON(const T& x);
template <class T>
void chainWrite(Writer& out, const T& x);
template <class T, class N>
bool chainDecode(N v, T& out, Decoder& d);
template <class T>
void chainRender(std::string& out, int prec, const T& x);
template <class T>
bool chainEqual(const T& a, const T& b);
template <class T>
std::strong_ordering chainOrder(const T& a, const T& b);
template <class T>
std::uint64_t chainHash(std::uint64_t s, const T& x);

// Calls f on each field in JSON member-name order.
template <class T, class F>
void forEachFieldByKey(F&& f) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (f(fieldAt<Meta<T>::keyOrder[I]>(Meta<T>::fields)), ...);
    }(std::make_index_sequence<fieldCount<T>>{});
}

// Adds the member of one field of x, if it is there.
template <class T, class Field>
void encodeMember(std::vector<json::Member>& members, const Field& field, const T& x) {
    using F = typename Field::Type;
    const F& v = x.*field.member;
    if constexpr (IsOptional<F>::value) {
        if (v) members.emplace_back(field.key, Codec<typename F::value_type>::encode(*v));
    } else {
        members.emplace_back(field.key, Codec<F>::encode(v));
    }
}

template <class T>
Value recordToJSON(const T& x) {
    if constexpr (isChain<T>) {
        return chainToJSON(x);
    } else {
        std::vector<json::Member> members;
        members.reserve(fieldCount<T>);
        forEachFieldByKey<T>([&](const auto& field) { encodeMember(members, field, x); });
        return Value(JsonObject::fromSorted(std::move(members)));
    }
}

// The fields' JSON member names in declaration order.
template <class T>
inline constexpr auto fieldKeys = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<std::string_view, fieldCount<T>>{fieldAt<I>(Meta<T>::fields).key...};
}(std::make_index_sequence<fieldCount<T>>{});

// A member name as written, with the comma before it: ,"name": (plain identifiers, so no
// escaping). It is padded to a fixed size so that writing it is one fixed-size copy.
struct QuotedKey {
    static constexpr std::size_t room = 48;
    char text[room + 1]{};
    std::size_t length = 0;
};

// Fails to compile (a throw in a constant expression) for a name that does not fit.
constexpr QuotedKey quoted(std::string_view key) {
    QuotedKey q;
    if (key.size() + 4 > QuotedKey::room) throw "a member name too long to write in one copy";
    q.text[0] = ',';
    q.text[1] = '"';
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (key[i] == '"' || key[i] == '\\' || static_cast<unsigned char>(key[i]) < 0x20)
            throw "a member name that needs escaping";
        q.text[2 + i] = key[i];
    }
    q.text[2 + key.size()] = '"';
    q.text[3 + key.size()] = ':';
    q.length = key.size() + 4;
    return q;
}

template <class T, std::size_t F>
inline constexpr QuotedKey quotedKey = quoted(fieldAt<F>(Meta<T>::fields).key);

// Writes field F of x, if it is there, as a member of the object being written.
template <class T, std::size_t F>
void writeMember(Writer& out, const T& x, bool& first) {
    constexpr auto& field = fieldAt<F>(Meta<T>::fields);
    using Type = typename std::remove_cvref_t<decltype(field)>::Type;
    const Type& v = x.*field.member;
    auto member = [&](const auto& codec, const auto& value) {
        const QuotedKey& key = quotedKey<T, F>;
        out.reserve(QuotedKey::room);
        std::memcpy(out.cursor(), key.text + first, QuotedKey::room);  // the first member has no comma
        out.advance(key.length - first);
        first = false;
        codec.write(out, value);
    };
    if constexpr (IsOptional<Type>::value) {
        if (v) member(Codec<typename Type::value_type>{}, *v);
    } else {
        member(Codec<Type>{}, v);
    }
}

// Writes the same text as writing recordToJSON, without building the object.
template <class T>
void recordWrite(Writer& out, const T& x) {
    if constexpr (isChain<T>) {
        chainWrite(out, x);
    } else {
        out.put('{');
        bool first = true;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (writeMember<T, Meta<T>::keyOrder[I]>(out, x, first), ...);
        }(std::make_index_sequence<fieldCount<T>>{});
        out.put('}');
    }
}

// Whether two member names are the same: lengths first, then bytes (names are short).
inline bool sameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The position of the field whose member name is key, or fieldCount<T> if there is none.
// Senders write an object's members in one order (ours in member-name order), so the scan
// starts after the field found last (`next`, a place in member-name order): one comparison
// per member in the common case.
template <class T>
CORVANE_INLINE std::size_t fieldIndex(std::string_view key, std::size_t& next) {
    constexpr std::size_t count = fieldCount<T>;
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t place = next + n < count ? next + n : next + n - count;
        const std::size_t field = Meta<T>::keyOrder[place];
        if (sameKey(fieldKeys<T>[field], key)) {
            next = place + 1 < count ? place + 1 : 0;
            return field;
        }
    }
    return count;
}

// Decodes one field from its member (if the object has one). A required member must be
// there; an optional one may be missing, and may be null unless its type admits null (then
// null is a value of its own, so "present and null" round trips). Counts the member in
// `taken` (see Decoder::kept); what its value keeps below, its decoder counts.
template <class S, class N>
CORVANE_INLINE bool decodeMember(std::string_view key, N member, S& slot, Decoder& d, std::size_t& taken) {
    ++taken;
    if constexpr (hasPlainRead<S>) {
        if (plainRead(member, slot)) return true;
    }
    json::Enter at(d, key);
    return Codec<S>::decode(member, slot, d);
}

[[gnu::noinline]] inline bool failMissing(std::string_view key, Decoder& d) {
    if (d.quiet) return d.fail({});
    std::string m = "key ";
    json::writeString(m, key);
    m += " not found";
    return d.fail(std::move(m));
}

template <class T, class Field, class N>
CORVANE_INLINE bool readField(const Field& field, const std::optional<N>& member, T& out, Decoder& d, std::size_t& taken) {
    using F = typename Field::Type;
    if constexpr (IsOptional<F>::value) {
        auto& slot = out.*field.member;
        if (!member) {
            slot.reset();
            return true;
        }
        if (member->isNull() && !Codec<typename F::value_type>::admitsNull) {
            slot.reset();
            d.lose();  // the member is not written back
            return true;
        }
        return decodeMember(field.key, *member, slot.emplace(), d, taken);
    } else {
        if (!member) return failMissing(field.key, d);
        return decodeMember(field.key, *member, out.*field.member, d, taken);
    }
}

// The plain reading: takes the object's members in one pass (of repeated keys the last one
// counts, as in a JSON object), then decodes the fields in declaration order, so the first
// failure reported is that of the first field that fails.
// A chain's link is not read: its member is handed back in `link`, for chainDecode.
template <class T, class N>
[[gnu::noinline]] bool readFieldsInDeclarationOrder(N v, T& out, Decoder& d, std::size_t& taken, std::optional<N>* link = nullptr) {
    std::array<std::optional<N>, fieldCount<T>> members{};
    std::size_t next = 0;
    v.forEachMember([&](std::string_view key, N member) {
        const std::size_t i = fieldIndex<T>(key, next);
        if (i < fieldCount<T>) members[i] = member;
        else d.lose();
        return true;
    });
    if constexpr (isChain<T>) {
        *link = members[linkIndex<T>];
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            return (readField(fieldAt<I>(Meta<T>::fields), members[I], out, d, taken) && ...);
        }(std::make_index_sequence<linkIndex<T>>{});
    } else {
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            return (readField(fieldAt<I>(Meta<T>::fields), members[I], out, d, taken) && ...);
        }(std::make_index_sequence<fieldCount<T>>{});
    }
}

// Whether key is the member name of field I of T, a constant here.
template <class T, std::size_t I>
CORVANE_INLINE bool isKeyOf(std::string_view key) {
    constexpr std::string_view name = fieldAt<I>(Meta<T>::fields).key;
    return isText(key, name);
}

// Calls f(std::integral_constant<std::size_t, I>) for the field I whose member name is key,
// if there is one (tried in member-name order); says whether there was. This is the record's
// member lookup: one test per field, each against a name known at compile time, landing on
// the field's own decoding code.
template <class T, class F>
CORVANE_INLINE bool withFieldOf(std::string_view key, F&& f) {
    return [&]<std::size_t... P>(std::index_sequence<P...>) {
        return ((isKeyOf<T, Meta<T>::keyOrder[P]>(key) &&
                 (f(std::integral_constant<std::size_t, Meta<T>::keyOrder[P]>{}), true)) ||
                ...);
    }(std::make_index_sequence<fieldCount<T>>{});
}

// The fast reading: each member is decoded into its field as it comes, then the fields no
// member named are read as missing (in declaration order). It gives what the plain reading
// gives unless a key repeats or a member fails to decode; then it stops and says so (retry),
// and the plain reading decides.
template <class T, class N>
CORVANE_INLINE bool readFieldsInMemberOrder(N v, T& out, Decoder& d, std::size_t& taken, bool& retry,
                                            std::optional<N>* link = nullptr) {
    std::array<bool, fieldCount<T>> seen{};
    const bool ok = v.forEachMember([&](std::string_view key, N member) {
        bool read = true;
        const bool known = withFieldOf<T>(key, [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
            if (seen[I]) {
                read = false;
                return;
            }
            seen[I] = true;
            if constexpr (isChain<T>) {
                if constexpr (I == linkIndex<T>) {
                    *link = member;
                    return;
                }
            }
            read = readField(fieldAt<I>(Meta<T>::fields), std::optional<N>(member), out, d, taken);
        });
        if (!known) d.lose();
        if (!read) retry = true;
        return read;
    });
    constexpr std::size_t read = isChain<T> ? linkIndex<T> : fieldCount<T>;
    return ok && [&]<std::size_t... I>(std::index_sequence<I...>) {
        return ((seen[I] || readField(fieldAt<I>(Meta<T>::fields), std::optional<N>(), out, d, taken)) && ...);
    }(std::make_index_sequence<read>{});
}

// Members no field takes are dropped, a loss.
template <class T, class N>
CORVANE_INLINE bool recordDecodeInline(N v, T& out, Decoder& d) {
    if constexpr (isChain<T>) {
        return chainDecode(v, out, d);
    } else {
        if (!v.isObject()) return d.failMismatch(Meta<T>::name, "Object", v.kind());
        const std::size_t losses = d.losses, kept = d.kept;
        std::size_t taken = 0;
        bool retry = false;
        bool ok = readFieldsInMemberOrder(v, out, d, taken, retry);
        if (retry) {
            d.losses = losses;
            d.kept = kept;
            taken = 0;
            ok = readFieldsInDeclarationOrder(v, out, d, taken);
        }
        d.kept += taken;
        return ok;
    }
}

template <class T, class N>
bool recordDecode(N v, T& out, Decoder& d) {
    return recordDecodeInline(v, out, d);
}

template <class T>
void recordRender(std::string& out, int prec, const T& x) {
    if constexpr (isChain<T>) {
        chainRender(out, prec, x);
    } else if constexpr (fieldCount<T> == 0) {
        out += Meta<T>::name;  // a record without fields is just its name, never parenthesised
    } else {
        parenthesised(out, prec >= 11, [&] {
            out += Meta<T>::name;
            appendLiteral(out, " {");
            bool first = true;
            forEachField<T>([&](const auto& field) {
                using F = typename std::remove_cvref_t<decltype(field)>::Type;
                if (!first) appendLiteral(out, ", ");
                first = false;
                out += field.label;
                appendLiteral(out, " = ");
                Codec<F>::render(out, 0, x.*field.member);
            });
            out += '}';
        });
    }
}

// The body a record's equality, order and hash run over its fields: forced inline into the
// function that runs it (the record's own, or a record holding a small one, see Inline.hpp),
// which the compiler may otherwise leave as a call of its own.
#define CORVANE_FIELDS_INLINE __attribute__((always_inline))

template <class T>
CORVANE_FIELDS_INLINE inline bool fieldsEqual(const T& a, const T& b) {
    return Meta<T>::fields.apply([&](const auto&... field) CORVANE_FIELDS_INLINE {
        return (Inline<typename std::remove_cvref_t<decltype(field)>::Type>::equal(a.*field.member, b.*field.member) && ...);
    });
}

template <class T>
CORVANE_FIELDS_INLINE inline std::strong_ordering fieldsOrder(const T& a, const T& b) {
    std::strong_ordering result = std::strong_ordering::equal;
    Meta<T>::fields.apply([&](const auto&... field) CORVANE_FIELDS_INLINE {
        // Stops at the first field that differs.
        (void)(((result = Inline<typename std::remove_cvref_t<decltype(field)>::Type>::order(a.*field.member,
                                                                                             b.*field.member)) == 0) &&
               ...);
    });
    return result;
}

template <class T>
CORVANE_FIELDS_INLINE inline std::uint64_t fieldsHash(std::uint64_t s, const T& x) {
    if constexpr (fieldCount<T> == 0) {
        return hashing::mix(s, 0);
    } else {
        forEachField<T>([&](const auto& field) CORVANE_FIELDS_INLINE {
            s = Inline<typename std::remove_cvref_t<decltype(field)>::Type>::hash(s, x.*field.member);
        });
        return s;
    }
}

template <class T>
bool recordEqual(const T& a, const T& b) {
    if constexpr (isChain<T>) return chainEqual(a, b);
    else return fieldsEqual(a, b);
}

template <class T>
std::strong_ordering recordOrder(const T& a, const T& b) {
    if constexpr (isChain<T>) return chainOrder(a, b);
    else return fieldsOrder(a, b);
}

template <class T>
std::uint64_t recordHash(std::uint64_t s, const T& x) {
    if constexpr (isChain<T>) return chainHash(s, x);
    else return fieldsHash(s, x);
}

// ---- chains -------------------------------------------------------------------------------
//
// A chain (a record whose last field holds an optional value of its own type, such as a
// selection range and its parent) is written, read, rendered, compared and hashed exactly as
// the record operations above would do it level by level, but in a loop: a chain built in
// code may be far deeper than the stack allows nested calls.

// Applies f to each field of one level but the link, in declaration order, while f returns
// true (the link is the last field).
template <class T, class F>
bool levelFieldsWhile(F&& f) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return (f(fieldAt<I>(Meta<T>::fields)) && ...);
    }(std::make_index_sequence<linkIndex<T>>{});
}

template <class T>
inline constexpr auto& linkField = fieldAt<linkIndex<T>>(Meta<T>::fields);

// Where the link's member comes among the members as written (sorted by name).
template <class T>
inline constexpr std::size_t linkPlace = [] {
    std::size_t place = 0;
    while (Meta<T>::keyOrder[place] != linkIndex<T>) ++place;
    return place;
}();

template <class T>
Value chainToJSON(const T& x) {
    std::vector<const T*> levels;
    for (const T* at = &x; at; at = nextLevel(*at)) levels.push_back(at);
    // From the last level up: each level's object holds the one below it.
    Value below;
    for (std::size_t i = levels.size(); i-- > 0;) {
        std::vector<json::Member> members;
        members.reserve(fieldCount<T>);
        forEachFieldByKey<T>([&](const auto& field) {
            using F = typename std::remove_cvref_t<decltype(field)>::Type;
            if constexpr (isLinkOf<T, F>) {
                if (i + 1 < levels.size()) members.emplace_back(field.key, std::move(below));
            } else {
                encodeMember(members, field, *levels[i]);
            }
        });
        below = Value(JsonObject::fromSorted(std::move(members)));
    }
    return below;
}

// Writes the members of x at the places [From, To) of the written order.
template <class T, std::size_t From, std::size_t To>
void writeMembersAt(Writer& out, const T& x, bool& first) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (writeMember<T, Meta<T>::keyOrder[From + I]>(out, x, first), ...);
    }(std::make_index_sequence<To - From>{});
}

template <class T>
void chainWrite(Writer& out, const T& x) {
    constexpr std::size_t place = linkPlace<T>;
    // Down the chain: each level's members up to the link, then the link's name, whose value
    // is the next level; the last level is written whole.
    std::vector<const T*> open;
    for (const T* at = &x;;) {
        out.put('{');
        bool first = true;
        writeMembersAt<T, 0, place>(out, *at, first);
        const T* up = nextLevel(*at);
        if (!up) {
            writeMembersAt<T, place + 1, fieldCount<T>>(out, *at, first);
            out.put('}');
            break;
        }
        const QuotedKey& key = quotedKey<T, linkIndex<T>>;
        out.reserve(QuotedKey::room);
        std::memcpy(out.cursor(), key.text + first, QuotedKey::room);
        out.advance(key.length - first);
        open.push_back(at);
        at = up;
    }
    // Back up: the members after the link, and the closing brace, of each level.
    for (std::size_t i = open.size(); i-- > 0;) {
        bool first = false;
        writeMembersAt<T, place + 1, fieldCount<T>>(out, *open[i], first);
        out.put('}');
    }
}

// The steps "parent", "parent", ... of the decoder's path down a chain, taken back in order.
struct ChainPath {
    std::deque<json::Enter> steps;
    ~ChainPath() {
        while (!steps.empty()) steps.pop_back();
    }
};

template <class T, class N>
bool chainDecode(N v, T& out, Decoder& d) {
    ChainPath path;
    T* at = &out;
    for (;;) {
        if (!v.isObject()) return d.failMismatch(Meta<T>::name, "Object", v.kind());
        // One level as recordDecode reads a record, leaving the link for after its fields.
        const std::size_t losses = d.losses, kept = d.kept;
        std::size_t taken = 0;
        bool retry = false;
        std::optional<N> link;
        bool ok = readFieldsInMemberOrder(v, *at, d, taken, retry, &link);
        if (retry) {
            d.losses = losses;
            d.kept = kept;
            taken = 0;
            link.reset();
            ok = readFieldsInDeclarationOrder(v, *at, d, taken, &link);
        }
        d.kept += taken;
        if (!ok) return false;
        auto& slot = linkOf(*at);
        if (!link || link->isNull()) {
            // As readField takes an optional member: missing, or null (dropped: a loss).
            if (link) d.lose();
            slot.reset();
            return true;
        }
        ++d.kept;  // the link's member; the level below counts what it keeps
        path.steps.emplace_back(d, linkField<T>.key);
        at = &*slot.emplace();
        v = *link;
    }
}

template <class T>
void chainRender(std::string& out, int prec, const T& x) {
    std::size_t depth = 0;
    for (const T* at = &x;; ++depth) {
        // A parent is rendered after "Just " at precedence 11, so in parentheses.
        if (depth > 0 || prec >= 11) out += '(';
        out += Meta<T>::name;
        appendLiteral(out, " {");
        levelFieldsWhile<T>([&](const auto& field) {
            using F = typename std::remove_cvref_t<decltype(field)>::Type;
            out += field.label;
            appendLiteral(out, " = ");
            Codec<F>::render(out, 0, at->*field.member);
            appendLiteral(out, ", ");
            return true;
        });
        out += linkField<T>.label;
        appendLiteral(out, " = ");
        at = nextLevel(*at);
        if (!at) {
            appendLiteral(out, "Nothing");
            break;
        }
        appendLiteral(out, "Just ");
    }
    for (std::size_t i = depth + 1; i-- > 0;) {
        out += '}';
        if (i > 0 || prec >= 11) out += ')';
    }
}

template <class T>
bool chainEqual(const T& a, const T& b) {
    for (const T *x = &a, *y = &b;;) {
        const bool same = levelFieldsWhile<T>([&](const auto& field) {
            return Inline<typename std::remove_cvref_t<decltype(field)>::Type>::equal(x->*field.member, y->*field.member);
        });
        if (!same) return false;
        x = nextLevel(*x);
        y = nextLevel(*y);
        if (!x || !y) return !x && !y;
    }
}

template <class T>
std::strong_ordering chainOrder(const T& a, const T& b) {
    for (const T *x = &a, *y = &b;;) {
        std::strong_ordering result = std::strong_ordering::equal;
        levelFieldsWhile<T>([&](const auto& field) {
            result = Inline<typename std::remove_cvref_t<decltype(field)>::Type>::order(x->*field.member, y->*field.member);
            return result == 0;
        });
        if (result != 0) return result;
        x = nextLevel(*x);
        y = nextLevel(*y);
        if (!x || !y) return (x != nullptr) <=> (y != nullptr);  // the shorter chain first
    }
}

template <class T>
std::uint64_t chainHash(std::uint64_t s, const T& x) {
    for (const T* at = &x;;) {
        levelFieldsWhile<T>([&](const auto& field) {
            s = Inline<typename std::remove_cvref_t<decltype(field)>::Type>::hash(s, at->*field.member);
            return true;
        });
        at = nextLevel(*at);
        if (!at) return hashing::mix(s, 0);
        s = hashing::mix(s, hashing::presentMark);
    }
}

}  // namespace corvane::core

#undef CORVANE_FIELDS_INLINE
