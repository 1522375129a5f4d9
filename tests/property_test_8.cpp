// Part 8 of 16 of the properties of every type on random values (see properties.hpp).
#include "properties.hpp"

TEST(Properties, EveryTypeOnRandomValuesPart8) { checkPart<7, 16>(AllTypes{}); }
