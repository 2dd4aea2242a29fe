/*
 * One flag shared by both signals, set in a handler and polled elsewhere.
 */
#include "app/InterruptFlag.h"

#include <csignal>

namespace app {

namespace {

volatile std::sig_atomic_t raised = 0;

extern "C" void OnInterrupt(int signal)
{
    if (raised) {
        // Restoring the default action first lets the raised signal end the process.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    raised = 1;
}

}  // namespace

void InterruptFlag::Install()
{
    raised = 0;
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
}

bool InterruptFlag::IsRaised()
{
    return raised != 0;
}

}  // namespace app
