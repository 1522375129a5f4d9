#include "corvane/KeepMapped.hpp"

#include <dlfcn.h>

namespace corvane::json {

// Called as the program exits where the thread-end key stays (Dom.cpp): a host that unloads the
// library after that (from an atexit handler it registered before it loaded the library, or a
// namespace-scope object's destructor) would otherwise unmap the key's destructor, which every
// thread that made a document and ends later calls. RTLD_NOLOAD finds the object already loaded
// and RTLD_NODELETE marks it never to be unmapped; in a program linked with the static library
// the program itself is no object dlopen loaded, and nothing changes. (An object cannot keep
// itself from within its own dlclose, which unmaps it all the same: the unload's own path deletes
// the key instead.)
void keepLibraryMapped() {
    Dl_info self;
    if (dladdr(reinterpret_cast<void*>(&keepLibraryMapped), &self) != 0 && self.dli_fname != nullptr && *self.dli_fname != '\0')
        (void)dlopen(self.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace corvane::json
