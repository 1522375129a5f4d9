#include "corvane/KeepMapped.hpp"

#include <dlfcn.h>
#include <link.h>

// Weak, so that a program whose C library lacks them links all the same and does not call them.
// glibc holds both in every program, a fully static one included, where they serve its own
// loading of character sets and name services: there dladdr1 finds no object for this code.
#pragma weak dladdr1
#pragma weak dlsym

namespace corvane::json {

namespace {

using Open = void* (*)(const char*, int);

// The loader's dlopen, looked up rather than named: a fully static program that names dlopen is
// warned at its link that dlopen there needs the shared libraries of the glibc it was linked
// with, although this code never calls it in such a program (it finds no object to keep).
Open loadersOpen() {
    return reinterpret_cast<Open>(dlsym(RTLD_DEFAULT, "dlopen"));
}

}  // namespace

// Called as the program exits (Dom.cpp): a host that unloads the library after that (from an
// atexit handler it registered before it loaded the library, or a namespace-scope object's
// destructor) would otherwise unmap code that threads may still run: a call, or the key's
// destructor, which every thread that made a document and ends later calls where the key stays.
// The object that holds this function is found by the loader's own record of it: its name is
// the one the object was loaded by, and empty for the program itself (a program linked with the
// static library, where there is nothing to keep). RTLD_NOLOAD finds the object already loaded,
// and RTLD_NODELETE marks it never to be unmapped. (An object cannot keep itself from within its
// own dlclose, which unmaps it all the same: the unload's own path deletes the key instead.)
void keepLibraryMapped() {
    if (dladdr1 == nullptr || dlsym == nullptr) return;
    Dl_info info;
    link_map* object = nullptr;
    const void* self = reinterpret_cast<const void*>(&keepLibraryMapped);
    if (dladdr1(self, &info, reinterpret_cast<void**>(&object), RTLD_DL_LINKMAP) == 0 || object == nullptr ||
        object->l_name == nullptr || *object->l_name == '\0')
        return;
    if (const Open open = loadersOpen()) (void)open(object->l_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace corvane::json
