// Part 15 of 16 of the properties of every type on random values (see properties.hpp).
#include "properties.hpp"

TEST(Properties, EveryTypeOnRandomValuesPart15) { checkPart<14, 16>(AllTypes{}); }
