#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace tavrin::test {

// A folder under the system temp directory, removed with everything in it when this goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Captures every log line while alive and restores the previous sink afterwards.
//
// An error line the test did not expect fails the test when the capture ends (or is cleared). A
// test expects an error by reading it: Contains marks the lines it matches, and errors(), Texts,
// Count and lines() mark every error line they return. AllowErrors is for tests that provoke errors
// on purpose without caring about their text (malformed input fed in bulk).
class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
        mutable bool expected = false;
    };

    // Lines still go to standard error when echo is set.
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const;
    std::vector<std::string> Texts(engine::LogLevel level) const;
    std::vector<std::string> errors() const { return Texts(engine::LogLevel::Error); }
    bool Contains(std::string_view fragment) const;
    size_t Count(engine::LogLevel level) const { return Texts(level).size(); }
    // Drops the lines so far; unexpected errors among them fail the test now.
    void Clear();
    void AllowErrors() { allowErrors_ = true; }

private:
    void CheckErrors() const;

    std::vector<Line> lines_;
    engine::Log::Sink previous_;
    bool echo_;
    bool allowErrors_ = false;
};

// A world on a stepped clock with a seeded random source, a fresh preference store in a temporary
// folder, empty input and captured log lines: everything a behaviour needs, frame by frame.
class HeadlessWorld {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit HeadlessWorld(uint64_t seed = 12345);
    ~HeadlessWorld();

    engine::World& world() { return *world_; }
    engine::SteppedClock& clock() { return *clock_; }
    LogCapture& log() { return log_; }
    const std::filesystem::path& dataDir() const { return dataDir_.path(); }

    // Advances real time by dt and runs one frame, count times.
    void Step(int frames = 1, double dt = kFrame);
    // Runs frames of kFrame until at least the given seconds of real time have passed.
    void StepSeconds(double seconds, double dt = kFrame);
    // Steps until the condition holds, at most maxFrames; returns whether it held.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 6000);

    engine::GameObject& Create(std::string name, engine::Transform* parent = nullptr)
    {
        return world_->CreateGameObject(std::move(name), parent);
    }
    // Finds an object by name or path in any loaded scene, inactive objects included.
    engine::GameObject* Find(std::string_view nameOrPath) const;

private:
    TempDir dataDir_;
    LogCapture log_;
    std::shared_ptr<engine::SteppedClock> clock_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace tavrin::test
