// Part 7 of 16 of the properties of every type on random values (see properties.hpp).
#include "properties.hpp"

TEST(Properties, EveryTypeOnRandomValuesPart7) { checkPart<6, 16>(AllTypes{}); }
