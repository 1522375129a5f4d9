#include "corvane/KeepMapped.hpp"

#include <dlfcn.h>
#include <link.h>

// Weak, so that a fully static program, where the C library could load no shared object anyway,
// neither links its loader in (with a warning) for this nor calls it.
#pragma weak dladdr1
#pragma weak dlopen

namespace corvane::json {

// Called as the program exits where the thread-end key stays (Dom.cpp): a host that unloads the
// library after that (from an atexit handler it registered before it loaded the library, or a
// namespace-scope object's destructor) would otherwise unmap the key's destructor, which every
// thread that made a document and ends later calls. The object that holds this function, and
// the destructor beside it, is found by the loader's own record of it: its name is the one the
// object was loaded by, and empty for the program itself (a program linked with the static
// library, where there is nothing to keep). RTLD_NOLOAD finds the object already loaded, and
// RTLD_NODELETE marks it never to be unmapped. (An object cannot keep itself from within its own
// dlclose, which unmaps it all the same: the unload's own path deletes the key instead.)
void keepLibraryMapped() {
    if (dladdr1 == nullptr || dlopen == nullptr) return;
    Dl_info info;
    link_map* object = nullptr;
    const void* self = reinterpret_cast<const void*>(&keepLibraryMapped);
    if (dladdr1(self, &info, reinterpret_cast<void**>(&object), RTLD_DL_LINKMAP) == 0 || object == nullptr ||
        object->l_name == nullptr || *object->l_name == '\0')
        return;
    (void)dlopen(object->l_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace corvane::json
