// Stands in for <simdjson.h> in the header check: public headers must compile without it.
#error "a public corvane header includes <simdjson.h>; keep it in the sources"
