// Part 1 of 16 of the properties of every type on random values (see properties.hpp).
#include "properties.hpp"

TEST(Properties, EveryTypeOnRandomValuesPart1) { checkPart<0, 16>(AllTypes{}); }
