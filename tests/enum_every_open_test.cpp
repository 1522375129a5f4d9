// The checks every enumeration passes (enum_every.hpp), over the open enumerations.
#include "enum_every.hpp"

INSTANTIATE_TYPED_TEST_SUITE_P(Open, EnumAll, OpenEnums, EnumName);
