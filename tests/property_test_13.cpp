// Part 13 of 16 of the properties of every type on random values (see properties.hpp).
#include "properties.hpp"

TEST(Properties, EveryTypeOnRandomValuesPart13) { checkPart<12, 16>(AllTypes{}); }
