// Storage for exactly one of two values, read by position like a std::variant of two. A
// union's alternatives and a decoding result are held in one: destroying, copying or
// assigning a std::variant instantiates a table of visitors for each variant type in every
// file that does so, where two alternatives need only a flag.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <variant>  // std::bad_variant_access

namespace corvane::core {

template <class A, class B>
class Either {
    template <std::size_t I>
    using Type = std::conditional_t<I == 0, A, B>;

public:
    // The first value, default-built.
    Either() noexcept(std::is_nothrow_default_constructible_v<A>) : a_() {}
    template <class... Args>
    explicit Either(std::in_place_index_t<0>, Args&&... args) : a_(std::forward<Args>(args)...) {}
    template <class... Args>
    explicit Either(std::in_place_index_t<1>, Args&&... args) : first_(false), b_(std::forward<Args>(args)...) {}

    Either(const Either& o) : first_(o.first_) {
        if (first_) ::new (static_cast<void*>(&a_)) A(o.a_);
        else ::new (static_cast<void*>(&b_)) B(o.b_);
    }
    Either(Either&& o) noexcept(std::is_nothrow_move_constructible_v<A> && std::is_nothrow_move_constructible_v<B>)
        : first_(o.first_) {
        if (first_) ::new (static_cast<void*>(&a_)) A(std::move(o.a_));
        else ::new (static_cast<void*>(&b_)) B(std::move(o.b_));
    }
    // A copy of the other side is built apart first, so a copy that throws leaves this as it was.
    Either& operator=(const Either& o) {
        if (this == &o) return *this;
        if (first_ != o.first_) return *this = Either(o);
        if (first_) a_ = o.a_;
        else b_ = o.b_;
        return *this;
    }
    Either& operator=(Either&& o) noexcept(std::is_nothrow_move_constructible_v<A> && std::is_nothrow_move_constructible_v<B> &&
                                           std::is_nothrow_move_assignable_v<A> && std::is_nothrow_move_assignable_v<B>) {
        if (this == &o) return *this;
        if (first_ != o.first_) {
            if (o.first_) emplace<0>(std::move(o.a_));
            else emplace<1>(std::move(o.b_));
        } else if (first_) {
            a_ = std::move(o.a_);
        } else {
            b_ = std::move(o.b_);
        }
        return *this;
    }
    ~Either() { destroy(); }

    std::size_t index() const { return first_ ? 0 : 1; }

    // The value at I, or null when the other one is held.
    template <std::size_t I>
    const Type<I>* get_if() const {
        return const_cast<Either*>(this)->template get_if<I>();
    }
    template <std::size_t I>
    Type<I>* get_if() {
        if constexpr (I == 0) return first_ ? &a_ : nullptr;
        else return first_ ? nullptr : &b_;
    }
    // The value at I; a std::bad_variant_access is thrown when the other one is held.
    template <std::size_t I>
    const Type<I>& get() const {
        return const_cast<Either*>(this)->template get<I>();
    }
    template <std::size_t I>
    Type<I>& get() {
        if (Type<I>* p = get_if<I>()) return *p;
        throw std::bad_variant_access();
    }

    // Replaces the value held by one at I built from args. Should building it throw, the
    // first value is held, default-built.
    template <std::size_t I, class... Args>
    Type<I>& emplace(Args&&... args) {
        destroy();
        try {
            first_ = I == 0;
            return *::new (static_cast<void*>(get_if<I>())) Type<I>(std::forward<Args>(args)...);
        } catch (...) {
            first_ = true;
            ::new (static_cast<void*>(&a_)) A();
            throw;
        }
    }

private:
    void destroy() {
        if (first_) a_.~A();
        else b_.~B();
    }

    bool first_ = true;
    union {
        A a_;
        B b_;
    };
};

}  // namespace corvane::core
