// Part 3 of 6 of the corpus test's checkers (see corpus.hpp).
#include "corpus.hpp"

namespace corpus {

void addCheckersPart3(Checkers& m) { addPart<2>(m, AllTypes{}); }

}  // namespace corpus
