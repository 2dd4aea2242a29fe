/*
 * Plays matches in one loop on a stepped clock, writes a JSON line for each and folds them into a
 * total. Each pass lets the player make one decision, which runs frames through the driver's
 * callback, then reads the match controller and the open screens to see how far the match has got.
 * Two flags carry that state: inPlay while play runs, then decided until a result screen names the
 * winner. The record is written at that point, and the per-match state is reset for the next one.
 */
#include "app/AutoplayRun.h"

#include <chrono>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "app/AutomationDriver.h"
#include "app/AutoplayPlayer.h"
#include "app/FrameTimes.h"
#include "app/GameSession.h"
#include "app/InterruptFlag.h"
#include "engine/core/World.h"
#include "game/DorskExtension/Common/PoolObjects.h"
#include "game/DorskExtension/GUI/GUIController.h"
#include "game/Scripts/Data/RunSettingsTavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"

namespace app {

using nlohmann::ordered_json;

namespace {

// A match that has not ended after this much play, or screens that offer nothing to tap for this
// long, mean the game is stuck: the run stops and says so.
constexpr double kMaxPlaySeconds = 30.0 * 60.0;
constexpr double kMaxScreenSeconds = 5.0 * 60.0;

bool IsOpen(const char* screen)
{
    auto* screens = DorskExtension::GUI::GUIController::Ins();
    if (!screens) return false;
    for (const auto& [name, gui] : screens->listGuis())
        if (name == screen && gui && gui->isOpenning) return true;
    return false;
}

ordered_json Timings(const FrameTimes& times)
{
    const FrameTimes::Figures figures = times.Summarise();
    return {{"mean", figures.meanMs}, {"p95", figures.p95Ms}, {"worst", figures.worstMs}};
}

// The indent of -1 keeps a record on one line, which the line-per-record output relies on. The
// replace handler puts U+FFFD where a string holds invalid UTF-8; the default handler would throw
// instead.
std::string Line(const ordered_json& record)
{
    return record.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

struct LevelTally {
    long long matches = 0;
    long long playerWins = 0;
};

}  // namespace

int RunAutoplay(const Options& options, std::FILE* output)
{
    auto clock = std::make_shared<engine::SteppedClock>();
    GameSession session(options, clock);
    // This check has to come before world(): when the preference store cannot be opened, the
    // session has no world to dereference.
    if (!session.StartFailure().empty()) {
        std::fprintf(stderr, "tavrin: %s\n", session.StartFailure().c_str());
        return 2;
    }
    engine::World& world = session.world();
    RunSettingsTavrin& settings = RunSettingsTavrin::Of(world);
    // GameSession has already filled the seed in, drawing one from the system when none was given,
    // so the total reports the number really used.
    const uint64_t seed = settings.seed.value_or(0);
    FrameTimes matchTimes, runTimes;
    // The clock moves before RunFrame so that the frame sees its own time. Only RunFrame is timed,
    // which keeps the driver's work and the JSON out of logicMs.
    AutomationDriver driver(session, [&] {
        clock->Advance(1.0 / 60.0);
        const auto started = std::chrono::steady_clock::now();
        world.RunFrame();
        matchTimes.Add(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
        return true;
    });
    AutoplayPlayer player(driver, world, seed, options.role);
    InterruptFlag::Install();

    const long long wanted = options.matches.value_or(1);
    long long played = 0, totalFrames = 0, playerWins = 0, framesAtLastEnd = 0;
    double totalSeconds = 0.0;
    std::map<std::string, long long> wins{{"Seeker", 0}, {"Hider", 0}};
    // The ordered key lists the total by level and then role, whatever order the matches came in.
    std::map<std::pair<int, int>, LevelTally> levels;  // (level, role)
    std::map<std::string, size_t> peakPools;
    bool inPlay = false, decided = false, failed = false;
    double playStarted = 0.0, playEnded = 0.0;
    int level = 0;
    Team role = Team::Seeker;
    std::optional<Team> winner;

    while (played < wanted && !InterruptFlag::IsRaised()) {
        if (!player.Act()) {
            std::fprintf(stderr, "tavrin: autoplay stopped, the game data did not load (the error above)\n");
            failed = true;
            break;
        }
        auto* match = GamePlayControllerTavrin::Ins();
        const double now = world.time().time;
        // Level and role are copied as play begins, because the outcome can change the current
        // level before the record is written. Testing decided keeps them untouched until then.
        if (match && match->IsPlaying() && !inPlay && !decided) {
            inPlay = true;
            playStarted = now;
            level = match->CurrentLevelIndex();
            role = match->GetCurTeam();
        } else if (inPlay && match && !match->IsPlaying()) {
            inPlay = false;
            decided = true;
            playEnded = now;
        }
        // This is game time: the 1800 s limit is 108,000 frames at 60 a second, however fast the
        // machine runs them.
        if (inPlay && now - playStarted > kMaxPlaySeconds) {
            std::fprintf(stderr, "tavrin: autoplay stopped, match %lld had no end after %.0f s of play\n",
                         played + 1, kMaxPlaySeconds);
            failed = true;
            break;
        }
        // Tested only outside play, since the figure counts from the last screen tap and a long
        // match may go without one.
        if (!inPlay && player.secondsSinceProgress() > kMaxScreenSeconds) {
            std::string buttons;
            const auto elements = driver.Execute({"elements", {{"cmd", "elements"}}});
            for (const auto& element : elements.value("elements", nlohmann::json::array()))
                if (element.value("kind", "") == "button") buttons += " " + element.value("path", "");
            std::fprintf(
                stderr,
                "tavrin: autoplay stopped, the screens offered nothing to tap for %.0f s (buttons:%s)\n",
                kMaxScreenSeconds, buttons.empty() ? " none" : buttons.c_str());
            failed = true;
            break;
        }
        if (!decided) continue;
        // The result screens speak from the player's side, so they are turned into a team: a hider
        // who gets LoseGUI makes the seeker the winner. While neither is open, decided stays set
        // and the loop goes on.
        if (IsOpen("WinGUI"))
            winner = role;
        else if (IsOpen("LoseGUI"))
            winner = Opposite(role);
        if (!winner) continue;

        ++played;
        const long long frames = driver.frames() - framesAtLastEnd;
        framesAtLastEnd = driver.frames();
        // To the millisecond: the sum of frame steps carries float noise in the last digits.
        const double duration = std::round((playEnded - playStarted) * 1000.0) / 1000.0;
        const bool won = *winner == role;
        totalFrames += frames;
        totalSeconds += duration;
        ++wins[std::string(ToString(*winner))];
        playerWins += won ? 1 : 0;
        LevelTally& tally = levels[{level, static_cast<int>(role)}];
        ++tally.matches;
        tally.playerWins += won ? 1 : 0;
        ordered_json pools = ordered_json::object();
        if (auto* pool = DorskExtension::Common::PoolObjects::Ins()) {
            // Counts run on from match to match, so the total keeps the largest instead of a sum:
            // 12 after one match and 15 after the next give 15, not 27.
            for (const auto& [name, count] : pool->CreatedCounts()) {
                pools[name] = count;
                peakPools[name] = std::max(peakPools[name], count);
            }
        }
        ordered_json record{{"match", played},
                            {"level", level + 1},
                            {"role", ToString(role)},
                            {"winner", ToString(*winner)},
                            {"won", won},
                            {"duration", duration},
                            {"frames", frames},
                            {"pools", std::move(pools)}};
        if (!options.noTimings) record["logicMs"] = Timings(matchTimes);
        std::fprintf(output, "%s\n", Line(record).c_str());
        // Flushed at once, so a reader on a pipe gets each match as it ends.
        std::fflush(output);
        // Merge must come before Clear, or this match's frames would be missing from the total's
        // timings.
        runTimes.Merge(matchTimes);
        matchTimes.Clear();
        player.MatchEnded();
        // The next match is on the level asked for, whatever the last one's outcome made current.
        if (options.level) settings.levelOverride = options.level;
        decided = false;
        winner.reset();
    }

    // An entry appears only when a match is counted in it, so the division below never meets zero;
    // 3 wins in 4 matches give 0.75.
    ordered_json byLevel = ordered_json::array();
    for (const auto& [key, tally] : levels)
        byLevel.push_back(
            {{"level", key.first + 1},
             {"role", ToString(static_cast<Team>(key.second))},
             {"matches", tally.matches},
             {"playerWins", tally.playerWins},
             {"winRate", static_cast<double>(tally.playerWins) / static_cast<double>(tally.matches)}});
    ordered_json total{{"matches", played},
                       {"seed", seed},
                       {"frames", totalFrames},
                       {"seconds", std::round(totalSeconds * 1000.0) / 1000.0},
                       {"wins", wins},
                       {"playerWins", playerWins},
                       {"levels", std::move(byLevel)},
                       {"pools", peakPools}};
    // Frames run since the last record, as after an interrupt, still count in the total's logicMs,
    // though not in its "frames".
    if (!options.noTimings) {
        runTimes.Merge(matchTimes);
        total["logicMs"] = Timings(runTimes);
    }
    std::fprintf(output, "%s\n", Line(ordered_json{{"total", std::move(total)}}).c_str());
    std::fflush(output);
    // An interrupt alone still gives 0, while a single logged error gives 1 even if every match
    // was played.
    return session.errors() == 0 && !failed && session.DataFailure().empty() ? 0 : 1;
}

}  // namespace app
