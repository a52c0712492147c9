/*
 * Hands out one table of pointers to the PO library's functions, filled on the first call and kept
 * for the program's life. The Windows branch takes the addresses of linked functions and cannot
 * fail; the other opens the library by name and looks each function up. Both walk the same macro
 * list, so a function added there reaches both.
 */
#include "exchange/gettextpo.h"

#ifdef _WIN32
namespace skrivolt::exchange {

const TGettextPo* GettextPo(std::string& /*why*/) {
    static const TGettextPo linked = [] {
        TGettextPo functions;
#define SKRIVOLT_GETTEXTPO_TAKE(name) functions.name = &name;
        SKRIVOLT_GETTEXTPO_FUNCTIONS(SKRIVOLT_GETTEXTPO_TAKE)
#undef SKRIVOLT_GETTEXTPO_TAKE
        return functions;
    }();
    return &linked;
}

}  // namespace skrivolt::exchange
#else
#include <dlfcn.h>

namespace skrivolt::exchange {

namespace {

// The library's file name: its major version is part of its interface.
constexpr const char* kLibraryName = "libgettextpo.so.0";

// Two steps, since # does not expand its operand: a name the header maps, such as po_file_read,
// becomes po_file_read_v3 before it is quoted for dlsym.
#define SKRIVOLT_GETTEXTPO_NAME_OF(name) SKRIVOLT_GETTEXTPO_QUOTE(name)
#define SKRIVOLT_GETTEXTPO_QUOTE(name) #name

}  // namespace

TLoadedGettextPo LoadGettextPo(const char* libraryName) {
    TLoadedGettextPo loaded;
    const std::string named = std::string("GNU gettexts Bibliothek ") + libraryName;
    // Never closed: the library keeps state of its own for the program's life.
    void* library = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror may return null, which must not reach the string concatenation.
        const char* why = dlerror();
        loaded.failure = named + " lässt sich nicht laden (" + (why ? why : "unbekannter Grund") +
                         "); sie kommt mit dem Paket libgettextpo0";
        return loaded;
    }
// Only the first missing name is reported, but the lookup goes on; the pointers are complete only
// while failure is empty.
#define SKRIVOLT_GETTEXTPO_FIND(name)                                                          \
    loaded.functions.name =                                                                    \
        reinterpret_cast<decltype(&name)>(dlsym(library, SKRIVOLT_GETTEXTPO_NAME_OF(name)));   \
    if (!loaded.functions.name && loaded.failure.empty()) {                                    \
        loaded.failure = named + " ist zu alt: ihr fehlt " + SKRIVOLT_GETTEXTPO_NAME_OF(name); \
    }
    SKRIVOLT_GETTEXTPO_FUNCTIONS(SKRIVOLT_GETTEXTPO_FIND)
#undef SKRIVOLT_GETTEXTPO_FIND
    return loaded;
}

const TGettextPo* GettextPo(std::string& why) {
    // Initialised once, so a failed load is kept too: later calls repeat the reason without trying
    // again.
    static const TLoadedGettextPo loaded = LoadGettextPo(kLibraryName);
    if (!loaded.failure.empty()) {
        why = loaded.failure;
        return nullptr;
    }
    return &loaded.functions;
}

}  // namespace skrivolt::exchange
#endif
