// Part 6 of 6 of the corpus test's checkers (see corpus.hpp).
#include "corpus.hpp"

namespace corpus {

void addCheckersPart6(Checkers& m) { addPart<5>(m, AllTypes{}); }

}  // namespace corpus
