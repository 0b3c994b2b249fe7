// The binding half of the libraries loaded at their first call (cmake/LazyLibraries.cmake writes
// the other: a function per exported name that jumps through a table). The first call into a
// library opens it by its soname and fills its whole table; a later call jumps straight through.
#include <dlfcn.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// Laid out as the generated assembly writes it.
struct LazyLibrary {
    const char* soname;
    const char* const* names;
    void** table;
    std::size_t count;
    std::size_t bound;
};

std::mutex& bindLock() {
    static std::mutex lock;
    return lock;
}

[[noreturn]] void cannotCall(const LazyLibrary& library, std::size_t index, const char* why) {
    std::fprintf(stderr, "orvo: %s from %s cannot be called: %s\n", library.names[index], library.soname, why);
    std::abort();
}

} // namespace

// Called by an entry's first-call thunk with the entry's index; the thunk then jumps through the
// entry again, so it must leave it pointing at the library's function.
extern "C" void orvo_lazy_bind(LazyLibrary* library, std::size_t index) {
    const std::lock_guard<std::mutex> hold(bindLock());
    // Lazy binding inside the library too: its own calls are resolved as they are first made.
    // Once bound, dlopen only finds the library again: a call that waited here while another
    // thread bound it, or one into a name the library loaded lacks.
    void* handle = ::dlopen(library->soname, RTLD_LAZY | RTLD_GLOBAL);
    if (!handle) cannotCall(*library, index, ::dlerror());
    const bool first = !library->bound;
    if (first) {
        for (std::size_t i = 0; i < library->count; ++i)
            if (void* function = ::dlsym(handle, library->names[i])) library->table[i] = function;
        library->bound = 1;
    }
    const bool present = ::dlsym(handle, library->names[index]) != nullptr;
    if (!first) ::dlclose(handle);
    if (!present) cannotCall(*library, index, "the library loaded has no such function");
}
