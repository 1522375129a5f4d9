// The checks every enumeration passes (enum_every.hpp), over the closed enumerations.
#include "enum_every.hpp"

INSTANTIATE_TYPED_TEST_SUITE_P(Closed, EnumAll, ClosedEnums, EnumName);
