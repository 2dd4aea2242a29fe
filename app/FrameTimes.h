#pragma once

#include <cstdint>
#include <vector>

namespace app {

// Wall-clock costs of game-logic frames: the mean, the 95th percentile and the worst, in milliseconds.
// Frames are counted in bins of one microsecond up to 100 ms (slower ones share the last bin), so a run
// of any length holds the same memory and adding a frame never allocates; the percentile is exact to
// the microsecond, the mean and the worst exact.
class FrameTimes {
public:
    struct Figures {
        double meanMs = 0.0;
        double p95Ms = 0.0;
        double worstMs = 0.0;
    };

    FrameTimes();

    void Add(double milliseconds);
    // Adds every frame of another.
    void Merge(const FrameTimes& other);
    void Clear();
    uint64_t count() const { return count_; }
    // Zeros for no frames; the percentile is the nearest-rank one, as the upper edge of its bin.
    Figures Summarise() const;

private:
    static constexpr int kBins = 100'000;
    std::vector<uint32_t> bins_;
    uint64_t count_ = 0;
    double sumMs_ = 0.0;
    double worstMs_ = 0.0;
};

}  // namespace app
