// Declarations a misused call reaches, so that its error says what to write instead, in the
// error's message itself: a hint only in a comment on the declaration's line shows only where
// the compiler quotes that line, which -fno-diagnostics-show-caret, clang's
// -fno-caret-diagnostics and many editors' problem lists leave out. Written as
//
//   CORVANE_UNAVAILABLE(("hint", template parameters, if any),
//                       declaration [trailing requires-clause]);
//
// g++ 12 names a deleted function template's arguments in its error, so there the declaration
// is a deleted template whose last parameter, hint, defaults to the hint's text. clang 14 names
// none of them, but gives an unavailable declaration's message as the error; it treats using
// one where a requires-expression or a type trait asks as it does a deleted one (no such
// call), so the declaration is left undeleted there. g++'s unavailable attribute does not do
// that (a requires-expression would find the call), hence the two ways. Either way a call that
// asks whether the misuse compiles gets a plain false, never an error.
//
// clang 14 does not carry the attribute over to a constructor a derived class inherits
// (`using Value::Value;`): the inherited one is a plain declaration there, which would compile
// and fail only at the link, or at the call in a shared library. So with clang a refused
// constructor is declared with this attribute and a body that fails a static_assert with the hint
// as its message, on a template parameter of its own, refusal, so that it fails only where a call
// instantiates it: a use of the inherited constructor fails there, and a use of the declaration
// itself fails at the attribute first, then there (an unevaluated operand instantiates no body: a
// trait still sees no such call). Those constructors are written out beside their class
// (Json/Value.hpp, Types/Common.hpp), not through a macro, whose notes would lengthen their
// errors; every other refused declaration is this macro's, with no body, as nothing else drops
// the attribute.
//
// A requires-clause goes after the declarator: clang takes none between the attribute and the
// declaration.
#pragma once

#include "Language/LSP/Protocol/Core/FixedText.hpp"

namespace corvane::core {
// False, but known to be so only where a template is instantiated: a static_assert on it fails
// there, not where the template is declared.
template <class>
inline constexpr bool refused = false;
}  // namespace corvane::core

#define CORVANE_UNAVAILABLE(hintAndParameters, ...) \
    CORVANE_UNAVAILABLE_HEAD_ hintAndParameters __VA_ARGS__ CORVANE_UNAVAILABLE_TAIL_
#if defined(__clang__)
#define CORVANE_UNAVAILABLE_HEAD_(text, ...) __VA_OPT__(template <__VA_ARGS__>) __attribute__((unavailable(text)))
#define CORVANE_UNAVAILABLE_TAIL_
#else
#define CORVANE_UNAVAILABLE_HEAD_(text, ...) template <__VA_ARGS__ __VA_OPT__(, )::corvane::FixedText hint = text>
#define CORVANE_UNAVAILABLE_TAIL_ = delete
#endif
