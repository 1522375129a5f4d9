// The program's own functions of conversions.hpp, where `using namespace corvane;` brings the
// library's names beside them.
#include "Language/LSP/Protocol/Types.hpp"

using namespace corvane;

#include "conversions.hpp"

TEST(OwnFunctions, TakingAConversionKeepTheirCallsBesideAUsingDirective) { expectEachCallReachesItsOwnFunction(); }
