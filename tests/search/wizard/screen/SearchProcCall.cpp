// Calls the search library's entry point as a caller does: loads the
// library by its full path, calls SearchProcA20 with two null blocks the
// given number of times in one process, unloads it and prints each result.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define VAKO_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VAKO_LEAK_CHECKED 1
#endif
#endif

// Under the leak checker the unload leaves the image mapped: the library
// takes the toolkit with it when it goes, and the toolkit's process-long
// caches would then be reported under frames nobody can name (and naming
// each of them costs a re-read of the process's memory map, minutes in
// all). Elsewhere the library is really unloaded, as a caller may do.
#ifdef VAKO_LEAK_CHECKED
constexpr int kKeepImage = RTLD_NODELETE;
#else
constexpr int kKeepImage = 0;
#endif

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LIBRARY [CALLS]\n", argv[0]);
        return 2;
    }
    const int calls = argc > 2 ? std::atoi(argv[2]) : 1;
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL | kKeepImage);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    using SearchProc = int (*)(const void*, void*);
    auto search = reinterpret_cast<SearchProc>(dlsym(library, "SearchProcA20"));
    if (!search) {
        std::fprintf(stderr, "no SearchProcA20\n");
        return 2;
    }
    int result = 0;
    for (int call = 0; call < calls; ++call) {
        result = search(nullptr, nullptr);
        std::printf("call %d: %d\n", call + 1, result);
        std::fflush(stdout);
    }
    dlclose(library);
    return result;
}
