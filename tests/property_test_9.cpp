// Part 9 of 16 of the properties of every type on random values (see properties.hpp).
#include "properties.hpp"

TEST(Properties, EveryTypeOnRandomValuesPart9) { checkPart<8, 16>(AllTypes{}); }
