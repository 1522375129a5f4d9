// Part 10 of 16 of the properties of every type on random values (see properties.hpp).
#include "properties.hpp"

TEST(Properties, EveryTypeOnRandomValuesPart10) { checkPart<9, 16>(AllTypes{}); }
