// Part 4 of 6 of the corpus test's checkers (see corpus.hpp).
#include "corpus.hpp"

namespace corpus {

void addCheckersPart4(Checkers& m) { addPart<3>(m, AllTypes{}); }

}  // namespace corpus
