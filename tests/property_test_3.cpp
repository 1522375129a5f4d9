// Part 3 of 16 of the properties of every type on random values (see properties.hpp).
#include "properties.hpp"

TEST(Properties, EveryTypeOnRandomValuesPart3) { checkPart<2, 16>(AllTypes{}); }
