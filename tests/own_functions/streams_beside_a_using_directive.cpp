// The program's own operator<< of stream_shapes.hpp, where `using namespace corvane;` brings the
// library's names beside them.
#include "Language/LSP/Protocol/Types.hpp"

using namespace corvane;

#include "stream_shapes.hpp"

TEST(OwnFunctions, StreamOperatorsKeepTheirCallsBesideAUsingDirective) { expectEachStreamReachesTheProgramsOwnOperator(); }
