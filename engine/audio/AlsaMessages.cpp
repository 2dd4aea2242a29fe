#include "engine/audio/AlsaMessages.h"

#include <dlfcn.h>

#include <atomic>

namespace engine {

namespace {

std::atomic<int> swallowed{0};

extern "C" void CountAlsaMessage(const char*, int, const char*, int, const char*, ...)
{
    swallowed.fetch_add(1, std::memory_order_relaxed);
}

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);

}  // namespace

void AlsaMessages::Capture()
{
    // SDL loads the same library by the same name; holding it open keeps the handler in place even
    // when SDL lets go of it.
    static void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    static bool installed = false;
    if (!library || installed) return;
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"))) {
        set(&CountAlsaMessage);
        installed = true;
    }
}

int AlsaMessages::TakeCount()
{
    return swallowed.exchange(0, std::memory_order_relaxed);
}

}  // namespace engine
