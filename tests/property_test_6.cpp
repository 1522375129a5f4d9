// Part 6 of 16 of the properties of every type on random values (see properties.hpp).
#include "properties.hpp"

TEST(Properties, EveryTypeOnRandomValuesPart6) { checkPart<5, 16>(AllTypes{}); }
