// Decoding results and the state a decoder carries: where it is in the value (for failure
// paths such as $.changes["file:///a.c"][3].range: a member name that is not an identifier is
// written as a JSON string in brackets) and the first failure.
#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Language/LSP/Protocol/Core/Either.hpp"
#include "Language/LSP/Protocol/Json/Value.hpp"

namespace corvane {

// A decoding failure: what went wrong and where, as a path from the root ("$").
struct Failure {
    std::string message;
    std::string path;
    // "Error in $.range.start: key \"line\" not found"
    std::string describe() const;
    friend bool operator==(const Failure&, const Failure&) = default;
};

// Thrown by Result<T>::value() (and *, ->) when there is no value: carries the failure, and
// what() is its description ("Error in $.range: ...").
class DecodeError : public std::exception {
public:
    explicit DecodeError(Failure failure);
    const char* what() const noexcept override { return what_.c_str(); }
    const Failure& failure() const noexcept { return failure_; }
    const std::string& message() const noexcept { return failure_.message; }
    const std::string& path() const noexcept { return failure_.path; }

private:
    Failure failure_;
    std::string what_;
};

// A decoded value or the failure that stopped decoding, read like std::expected:
// has_value() (or ok(), or the explicit bool), value() or * and -> for the value, failure()
// for the failure. Reaching for a value that is not there throws DecodeError rather than
// being undefined.
template <class T>
class Result {
public:
    using value_type = T;

    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : v_(std::in_place_index<1>, std::move(failure)) {}

    bool has_value() const noexcept { return v_.index() == 0; }
    bool ok() const noexcept { return has_value(); }
    explicit operator bool() const noexcept { return has_value(); }

    const T& value() const& { return check(), *v_.template get_if<0>(); }
    T& value() & { return check(), *v_.template get_if<0>(); }
    T&& value() && { return check(), std::move(*v_.template get_if<0>()); }
    const T&& value() const&& { return check(), std::move(*v_.template get_if<0>()); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    // The failure; on a success, a std::bad_variant_access is thrown.
    const Failure& failure() const { return v_.template get<1>(); }

private:
    void check() const {
        if (v_.index() != 0) throw DecodeError(*v_.template get_if<1>());
    }
    core::Either<T, Failure> v_;
};

namespace json {

// The decoders read JSON through a small handle with one interface over two representations:
// a Value tree (ValueNode, here) and the parser's own document (DomNode, inside the library),
// so decoding text needs no tree in between. A handle is cheap to copy and has:
//   kind(), isNull() .. isObject(), asBool(), asNumber(), asString() (a view),
//   isInt64() and asInt64() (a number held as a 64-bit integer: the common case, read fast),
//   forEachItem(f) with f(node) -> bool, itemCount(),
//   forEachMember(f) with f(key, node) -> bool (stops when f returns false; false then),
//   toValue() (the untyped value, copied).
class DomNode;

class ValueNode {
public:
    explicit ValueNode(const Value& v) : v_(&v) {}

    Kind kind() const { return v_->kind(); }
    bool isNull() const { return v_->isNull(); }
    bool isBool() const { return v_->isBool(); }
    bool isNumber() const { return v_->isNumber(); }
    bool isString() const { return v_->isString(); }
    bool isArray() const { return v_->isArray(); }
    bool isObject() const { return v_->isObject(); }
    bool isInt64() const { return v_->holdsInt64(); }
    bool asBool() const { return v_->asBool(); }
    std::int64_t asInt64() const { return v_->int64(); }
    Number asNumber() const { return v_->asNumber(); }
    std::string_view asString() const { return v_->asString(); }
    const Value& toValue() const { return *v_; }

    std::size_t itemCount() const { return v_->asArray().size(); }
    std::size_t memberCount() const { return v_->asObject().size(); }
    template <class F>
    bool forEachItem(F&& f) const {
        for (const Value& item : v_->asArray())
            if (!f(ValueNode(item))) return false;
        return true;
    }
    template <class F>
    bool forEachMember(F&& f) const {
        for (const auto& [key, item] : v_->asObject())
            if (!f(std::string_view(key), ValueNode(item))) return false;
        return true;
    }

private:
    const Value* v_;
};

// "expected Object, but encountered Array"
std::string typeMismatch(std::string_view expected, Kind found);

class Enter;

class Decoder {
public:
    // Records a failure at the current path; returns false so callers can `return fail(...)`.
    bool fail(std::string message);
    // "parsing <what> failed, expected <kind>, but encountered <kind found>"
    bool failMismatch(std::string_view what, std::string_view expected, Kind found);

    const Failure& failure() const { return failure_; }
    Failure takeFailure() { return std::move(failure_); }
    std::string currentPath() const;

    // What the union decoder needs to choose between two alternatives that both decode:
    // whether a decoded value writes its input back unchanged, and if not, how much of it.
    // Both are running counts over everything decoded so far (a union takes back what an
    // alternative it did not choose added). `losses` counts what decoding dropped or changed
    // (a member no field takes, a null optional member read as absent, a float that does not
    // hold the number exactly); `kept` counts the input's members, at any depth, that the
    // value writes back, changed below or not (a member a field takes, a map entry, each
    // member inside an untyped value).
    std::size_t losses = 0;
    std::size_t kept = 0;
    void lose() { ++losses; }

    // While quiet, failures are noted but not described: a union trying its alternatives
    // needs the words only when both fail (or when it fails because of one of them), and
    // then decodes again to get them.
    bool quiet = false;

    // Where the last failure happened, for a union deciding between its alternatives: the
    // name of the member of the object being decoded here (at the current path) under which
    // it happened, or nothing if it happened here (a missing member, a value of the wrong
    // kind) or under an element index. Noted by every failure, quiet or not.
    std::optional<std::string_view> failedMember() const;
    // Fails quietly as if at member `key` of the value here (or below it).
    bool failUnder(std::string_view key);

private:
    friend class Enter;
    // One step of the path from the root, kept on the stack by Enter.
    struct Step {
        const Step* parent;
        std::string_view key;
        std::size_t index;
        bool isKey;
    };
    // A step of the last failure's path, innermost first: the step's address (to find the
    // place a caller is at) and a copy of its name (the step itself is gone by then).
    struct Traced {
        const Step* step;
        std::string_view key;
        bool isKey;
    };
    void noteFailure();

    const Step* top_ = nullptr;
    Failure failure_;
    std::vector<Traced> trace_;
};

// Adds a step (a member name or an element index) to the decoder's path for the length of
// a scope. The path lives on the stack, so a step costs nothing but two stores.
class Enter {
public:
    Enter(Decoder& d, std::string_view key) : d_(d), step_{d.top_, key, 0, true} { d_.top_ = &step_; }
    Enter(Decoder& d, std::size_t index) : d_(d), step_{d.top_, {}, index, false} { d_.top_ = &step_; }
    ~Enter() { d_.top_ = step_.parent; }
    Enter(const Enter&) = delete;
    Enter& operator=(const Enter&) = delete;

private:
    Decoder& d_;
    Decoder::Step step_;
};

}  // namespace json
}  // namespace corvane
