// Part 11 of 16 of the properties of every type on random values (see properties.hpp).
#include "properties.hpp"

TEST(Properties, EveryTypeOnRandomValuesPart11) { checkPart<10, 16>(AllTypes{}); }
