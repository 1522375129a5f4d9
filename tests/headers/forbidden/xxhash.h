// Stands in for <xxhash.h> in the header check: public headers must compile without it.
#error "a public corvane header includes <xxhash.h>; keep it in the sources"
