// Part 5 of 6 of the corpus test's checkers (see corpus.hpp).
#include "corpus.hpp"

namespace corpus {

void addCheckersPart5(Checkers& m) { addPart<4>(m, AllTypes{}); }

}  // namespace corpus
