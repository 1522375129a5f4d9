// Part 12 of 16 of the properties of every type on random values (see properties.hpp).
#include "properties.hpp"

TEST(Properties, EveryTypeOnRandomValuesPart12) { checkPart<11, 16>(AllTypes{}); }
