// Part 1 of 6 of the corpus test's checkers (see corpus.hpp).
#include "corpus.hpp"

namespace corpus {

void addCheckersPart1(Checkers& m) { addPart<0>(m, AllTypes{}); }

}  // namespace corpus
