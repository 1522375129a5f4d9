// Part 1 of 8 of the properties of every type on random values (see properties.hpp).
#include "properties.hpp"

TEST(Properties, EveryTypeOnRandomValuesPart1) { checkPart<0, 8>(AllTypes{}); }
