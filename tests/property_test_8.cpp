// Part 8 of 8 of the properties of every type on random values (see properties.hpp).
#include "properties.hpp"

TEST(Properties, EveryTypeOnRandomValuesPart8) { checkPart<7, 8>(AllTypes{}); }
