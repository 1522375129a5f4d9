// Part 4 of 16 of the properties of every type on random values (see properties.hpp).
#include "properties.hpp"

TEST(Properties, EveryTypeOnRandomValuesPart4) { checkPart<3, 16>(AllTypes{}); }
