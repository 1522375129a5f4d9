// The program's own operator<< of stream_shapes.hpp, with the library's names left in their
// namespace.
#include "stream_shapes.hpp"

TEST(OwnFunctions, StreamOperatorsKeepTheirCalls) { expectEachStreamReachesTheProgramsOwnOperator(); }
