// What a player waits for, measured on the built game as a whole process: exec to the window's
// first presented frame and to the level being up (needs a display: run under xvfb-run), a headless
// run of 36,000 frames (ten minutes of play), and the peak memory of each kind of run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Run {
    double wallSeconds = 0.0;
    double peakMegabytes = 0.0;
    int status = -1;
    std::string output;  // standard output (the summary line)
};

// Runs the game with the arguments (and a fresh data folder), standard error discarded.
Run RunGame(std::vector<std::string> arguments)
{
    const fs::path data = fs::temp_directory_path() / ("tavrin-bench-start-" + std::to_string(getpid()));
    fs::remove_all(data);
    arguments.insert(arguments.begin(), TAVRIN_BINARY);
    arguments.insert(arguments.end(), {"--seed", "1", "--data-dir", data.string()});
    int out[2];
    Run run;
    if (pipe(out) != 0) return run;
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        if (std::FILE* null = std::freopen("/dev/null", "w", stderr)) (void)null;
        close(out[0]);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0)
        run.output.append(buffer, static_cast<size_t>(got));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    fs::remove_all(data);
    return run;
}

// The number before `label` in the summary ("first frame after 0.123 s"), or -1.
double After(const std::string& summary, const std::string& label)
{
    const size_t at = summary.find(label);
    return at == std::string::npos ? -1.0 : std::atof(summary.c_str() + at + label.size());
}

// Exec to the first frame the window presents, and to the level being up; the process runs 30
// frames, then exits. The game counts from its static start-up, after the dynamic linker's work:
// exec_to_main_s is a whole `--help` run (exec, linking, start-up, exit), so first_frame_s plus it
// bounds exec to the first frame from above.
void BM_WindowStartToFirstFrame(benchmark::State& state)
{
    if (!std::getenv("DISPLAY")) return state.SkipWithError("needs a display (run under xvfb-run)");
    double firstFrame = 0.0, levelUp = 0.0, peak = 0.0, toMain = 0.0;
    for (auto _ : state) {
        const Run run = RunGame({"--frames", "30"});
        const double first = After(run.output, "first frame after ");
        if (run.status != 0 || first < 0.0)
            return state.SkipWithError(("no window frame: " + run.output).c_str());
        state.SetIterationTime(first);
        firstFrame += first;
        levelUp += After(run.output, "level up after ");
        peak = std::max(peak, run.peakMegabytes);
        toMain += RunGame({"--help"}).wallSeconds;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_frame_s"] = firstFrame / n;
    state.counters["level_up_s"] = levelUp / n;
    state.counters["exec_to_main_s"] = toMain / n;
    state.counters["peak_rss_MB"] = peak;
}
BENCHMARK(BM_WindowStartToFirstFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// Ten minutes of play headless, as a whole process (start and exit included).
void BM_HeadlessRun36000Frames(benchmark::State& state)
{
    double peak = 0.0;
    for (auto _ : state) {
        const Run run = RunGame({"--headless", "--frames", "36000"});
        if (run.status != 0) return state.SkipWithError(("the run failed: " + run.output).c_str());
        state.SetIterationTime(run.wallSeconds);
        peak = std::max(peak, run.peakMegabytes);
    }
    state.counters["peak_rss_MB"] = peak;
    state.counters["x_real_time"] = benchmark::Counter(600.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HeadlessRun36000Frames)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The offscreen path: start, wait for the level, render 540 x 960 and write the picture.
void BM_OffscreenScreenshotRun(benchmark::State& state)
{
    const fs::path picture =
        fs::temp_directory_path() / ("tavrin-bench-shot-" + std::to_string(getpid()) + ".png");
    double peak = 0.0;
    for (auto _ : state) {
        const Run run = RunGame({"--screenshot", picture.string()});
        if (run.status != 0) return state.SkipWithError(("the run failed: " + run.output).c_str());
        state.SetIterationTime(run.wallSeconds);
        peak = std::max(peak, run.peakMegabytes);
    }
    fs::remove(picture);
    state.counters["peak_rss_MB"] = peak;
}
BENCHMARK(BM_OffscreenScreenshotRun)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
