// Part 14 of 16 of the properties of every type on random values (see properties.hpp).
#include "properties.hpp"

TEST(Properties, EveryTypeOnRandomValuesPart14) { checkPart<13, 16>(AllTypes{}); }
