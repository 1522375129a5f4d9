// Part 16 of 16 of the properties of every type on random values (see properties.hpp).
#include "properties.hpp"

TEST(Properties, EveryTypeOnRandomValuesPart16) { checkPart<15, 16>(AllTypes{}); }
