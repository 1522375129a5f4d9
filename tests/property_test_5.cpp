// Part 5 of 16 of the properties of every type on random values (see properties.hpp).
#include "properties.hpp"

TEST(Properties, EveryTypeOnRandomValuesPart5) { checkPart<4, 16>(AllTypes{}); }
