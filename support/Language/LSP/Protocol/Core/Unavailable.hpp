// Declarations a misused call reaches, so that its error says what to write instead, in the
// error's message itself: a hint only in a comment on the declaration's line shows only where
// the compiler quotes that line, which -fno-diagnostics-show-caret, clang's
// -fno-caret-diagnostics and many editors' problem lists leave out. Written as
//
//   CORVANE_UNAVAILABLE("hint", template parameters, if any)
//   declaration [trailing requires-clause] CORVANE_UNAVAILABLE_END;
//
// g++ 12 names a deleted function template's arguments in its error, so there the declaration
// is a deleted template whose last parameter, hint, defaults to the hint's text. clang 14 names
// none of them, but gives an unavailable declaration's message as the error; it treats using
// one where a requires-expression or a type trait asks as it does a deleted one (no such
// call), so the declaration is left undeleted there. g++'s unavailable attribute does not do
// that (a requires-expression would find the call), hence the two ways. Either way a call that
// asks whether the misuse compiles gets a plain false, never an error.
//
// A requires-clause goes after the declarator: clang takes none between the attribute and the
// declaration.
#pragma once

#include "Language/LSP/Protocol/Core/FixedText.hpp"

#if defined(__clang__)
#define CORVANE_UNAVAILABLE(text, ...) __VA_OPT__(template <__VA_ARGS__>) __attribute__((unavailable(text)))
#define CORVANE_UNAVAILABLE_END
#else
#define CORVANE_UNAVAILABLE(text, ...) template <__VA_ARGS__ __VA_OPT__(, )::corvane::FixedText hint = text>
#define CORVANE_UNAVAILABLE_END = delete
#endif
