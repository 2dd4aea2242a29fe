// The bots' template tuning: any bytes are either a tuning with every distance and time usable or one
// error line naming the file.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/templates/BotTemplates.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzInputFile.h"

namespace {
// The finite test is what rejects positive infinity, which would pass the comparison; zero is
// accepted.
bool Usable(float v)
{
    return std::isfinite(v) && v >= 0.f;
}
// Covers the numbers of one bot, so the hider and the seeker are held to the same rule by a single
// call each.
bool Usable(const content::BotTuning::Bot& bot)
{
    return Usable(bot.agent.speed) && Usable(bot.agent.angularSpeed) && Usable(bot.agent.acceleration) &&
           Usable(bot.agent.radius) && Usable(bot.agent.height) && Usable(bot.collider.radius) &&
           Usable(bot.collider.height) && Usable(bot.walkRadius) &&
           Usable(bot.minTimeDelayChangeDestination) && Usable(bot.maxTimeDelayChangeDestination);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The static initialiser runs once per process, so the silent log sink is installed on the
    // first input and stays for later ones.
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const auto file = WriteFuzzInput("tavrin-fuzz-bots", data, size);
    std::string error;
    auto tuning = content::BotTuning::LoadFromFile(file, &error);
    // A refusal has to mention the exact path that was passed in.
    if (!tuning && error.find(file.string()) == std::string::npos) std::abort();
    // Checked on success too, so whatever is left in the error text must fit on one line.
    if (error.find('\n') != std::string::npos) std::abort();
    // Hider and seeker go through the Bot overload, the remaining fields through the float one. An
    // accepted tuning with one negative or non-finite number aborts, which the fuzzer reports as a
    // crash.
    if (tuning && !(Usable(tuning->hider) && Usable(tuning->seeker) && Usable(tuning->rangeAvoid) &&
                    Usable(tuning->timeDelayChangeCharacterNearestTaget) && Usable(tuning->attacker.range) &&
                    Usable(tuning->petFollowSpeed) && Usable(tuning->petTargerDistance)))
        std::abort();
    return 0;
}
