// Part 2 of 16 of the properties of every type on random values (see properties.hpp).
#include "properties.hpp"

TEST(Properties, EveryTypeOnRandomValuesPart2) { checkPart<1, 16>(AllTypes{}); }
