// Part 2 of 6 of the corpus test's checkers (see corpus.hpp).
#include "corpus.hpp"

namespace corpus {

void addCheckersPart2(Checkers& m) { addPart<1>(m, AllTypes{}); }

}  // namespace corpus
