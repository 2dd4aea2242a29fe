/*
 * Loads libcurl at run time and hands out its functions as pointers. The first Get runs Open,
 * which binds the names and then starts the library; later calls return that same result.
 */
#include "engine/services/CurlLibrary.h"

#include <dlfcn.h>

namespace engine::services {

namespace {

struct Loaded {
    CurlLibrary library;
    std::string failure;
};

template <class Fn>
bool Bind(void* handle, const char* name, Fn& fn)
{
    fn = reinterpret_cast<Fn>(dlsym(handle, name));
    return fn != nullptr;
}

Loaded Open()
{
    Loaded loaded;
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        loaded.failure = std::string("libcurl.so.4 could not be opened: ") + (error ? error : "?");
        return loaded;
    }
    CurlLibrary& c = loaded.library;
    decltype(&curl_global_init) globalInit = nullptr;
    // The first missing name ends the chain, and libcurl is started only once all of them are
    // found.
    if (!Bind(handle, "curl_global_init", globalInit) || !Bind(handle, "curl_easy_init", c.easyInit) ||
        !Bind(handle, "curl_easy_setopt", c.easySetopt) ||
        !Bind(handle, "curl_easy_perform", c.easyPerform) ||
        !Bind(handle, "curl_easy_getinfo", c.easyGetinfo) ||
        !Bind(handle, "curl_easy_cleanup", c.easyCleanup) ||
        !Bind(handle, "curl_easy_strerror", c.easyStrerror)) {
        loaded.failure = "libcurl.so.4 lacks a function the fetch uses";
    } else if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        loaded.failure = "libcurl did not start";
    }
    // Kept open for the process: a detached fetch may still be running at exit.
    return loaded;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string* why)
{
    // Initialised once even if several threads arrive together. A failure is kept too, so later
    // calls report it without trying again.
    static const Loaded loaded = Open();
    if (!loaded.failure.empty()) {
        if (why) *why = loaded.failure;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace engine::services
