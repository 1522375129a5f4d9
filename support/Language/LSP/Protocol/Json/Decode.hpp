// Decoding results and the state a decoder carries: where it is in the value (for failure
// paths such as $.changes['file:///a.c'][3].range) and the first failure.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "Language/LSP/Protocol/Json/Value.hpp"

namespace corvane {

// A decoding failure: what went wrong and where, as a path from the root ("$").
struct Failure {
    std::string message;
    std::string path;
    // "Error in $.range.start: key \"line\" not found"
    std::string describe() const { return "Error in " + path + ": " + message; }
    friend bool operator==(const Failure&, const Failure&) = default;
};

// A decoded value or the failure that stopped decoding.
template <class T>
class Result {
public:
    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : v_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    const Failure& failure() const { return std::get<1>(v_); }

private:
    std::variant<T, Failure> v_;
};

namespace json {

// "expected Object, but encountered Array"
std::string typeMismatch(std::string_view expected, const Value& found);

class Decoder {
public:
    // Records a failure at the current path; returns false so callers can `return fail(...)`.
    bool fail(std::string message);
    // "parsing <what> failed, expected <kind>, but encountered <kind of found>"
    bool failMismatch(std::string_view what, std::string_view expected, const Value& found);

    void enter(std::string_view key) { path_.push_back(Step{key, 0, true}); }
    void enter(std::size_t index) { path_.push_back(Step{{}, index, false}); }
    void leave() { path_.pop_back(); }

    const Failure& failure() const { return failure_; }
    Failure takeFailure() { return std::move(failure_); }
    std::string currentPath() const;

private:
    struct Step {
        std::string_view key;
        std::size_t index;
        bool isKey;
    };
    std::vector<Step> path_;
    Failure failure_;
};

// Keeps a path step for the length of a scope.
class Enter {
public:
    template <class Step>
    Enter(Decoder& d, Step step) : d_(d) { d_.enter(step); }
    ~Enter() { d_.leave(); }
    Enter(const Enter&) = delete;
    Enter& operator=(const Enter&) = delete;

private:
    Decoder& d_;
};

}  // namespace json
}  // namespace corvane
