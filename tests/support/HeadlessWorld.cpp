#include "support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <iostream>

#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"

namespace tavrin::test {

namespace {
std::atomic<int> tempCounter{0};
}

TempDir::TempDir()
{
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("tavrin-test-" + std::to_string(getpid()) + "-" + std::to_string(tempCounter++));
        if (std::filesystem::create_directories(path_)) break;
    }
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

LogCapture::LogCapture(bool echo) : echo_(echo)
{
    previous_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
        lines_.push_back(Line{level, std::string(text)});
        if (echo_) std::cerr << "[" << engine::ToString(level) << "] " << text << "\n";
    });
}

LogCapture::~LogCapture()
{
    engine::Log::SetSink(std::move(previous_));
    CheckErrors();
}

void LogCapture::CheckErrors() const
{
    if (allowErrors_) return;
    for (const auto& line : lines_) {
        if (line.level == engine::LogLevel::Error && !line.expected)
            ADD_FAILURE() << "an error was logged that the test did not expect: " << line.text;
    }
}

void LogCapture::Clear()
{
    CheckErrors();
    lines_.clear();
}

const std::vector<LogCapture::Line>& LogCapture::lines() const
{
    for (const auto& line : lines_) line.expected = true;
    return lines_;
}

std::vector<std::string> LogCapture::Texts(engine::LogLevel level) const
{
    std::vector<std::string> texts;
    for (const auto& line : lines_) {
        if (line.level != level) continue;
        line.expected = true;
        texts.push_back(line.text);
    }
    return texts;
}

bool LogCapture::Contains(std::string_view fragment) const
{
    bool found = false;
    for (const auto& line : lines_) {
        if (line.text.find(fragment) == std::string::npos) continue;
        line.expected = true;
        found = true;
    }
    return found;
}

HeadlessWorld::HeadlessWorld(uint64_t seed)
    : clock_(std::make_shared<engine::SteppedClock>()), world_(std::make_unique<engine::World>(clock_))
{
    engine::Random::InitState(seed);
    engine::Input::Reset();
    engine::PlayerPrefs::Open(dataDir_.path() / "prefs.db");
}

HeadlessWorld::~HeadlessWorld()
{
    world_.reset();
    engine::PlayerPrefs::Close();
    engine::Input::Reset();
}

void HeadlessWorld::Step(int frames, double dt)
{
    for (int i = 0; i < frames; ++i) {
        clock_->Advance(dt);
        world_->RunFrame();
    }
}

void HeadlessWorld::StepSeconds(double seconds, double dt)
{
    double end = clock_->Now() + seconds - 1e-9;
    while (clock_->Now() < end) Step(1, dt);
}

bool HeadlessWorld::StepUntil(const std::function<bool()>& condition, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        Step();
    }
    return condition();
}

engine::GameObject* HeadlessWorld::Find(std::string_view nameOrPath) const
{
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    for (const auto& scene : world_->scenes()) {
        for (engine::GameObject* root : scene->rootObjects()) {
            if (slash == std::string_view::npos) {
                if (root->name() == nameOrPath) return root;
                if (auto* found = root->transform().FindDeep(nameOrPath)) return &found->gameObject();
            } else if (root->name() == first) {
                if (auto* found = root->transform().Find(nameOrPath.substr(slash + 1)))
                    return &found->gameObject();
            }
        }
    }
    return nullptr;
}

}  // namespace tavrin::test
