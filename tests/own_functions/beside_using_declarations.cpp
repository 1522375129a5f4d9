// The program's own functions of conversions.hpp, where using-declarations bring the library's
// functions of the same names beside them.
#include "Language/LSP/Protocol/Types.hpp"

using corvane::hash;
using corvane::hashWithSalt;
using corvane::pretty;
using corvane::show;
using corvane::toJSON;

#include "conversions.hpp"

TEST(OwnFunctions, TakingAConversionKeepTheirCallsBesideUsingDeclarations) { expectEachCallReachesItsOwnFunction(); }
