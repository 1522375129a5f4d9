// Part 6 of 8 of the properties of every type on random values (see properties.hpp).
#include "properties.hpp"

TEST(Properties, EveryTypeOnRandomValuesPart6) { checkPart<5, 8>(AllTypes{}); }
