/*
 * Keeps a histogram of frame costs beside a running count, sum and maximum, so that sets can be
 * merged and only the percentile needs a walk through the bins.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace app {

FrameTimes::FrameTimes() : bins_(kBins, 0) {}

void FrameTimes::Add(double milliseconds)
{
    // Written as a negation so that NaN becomes zero too.
    if (!(milliseconds >= 0.0)) milliseconds = 0.0;  // a clock that went back counts as free
    const double micros = std::floor(milliseconds * 1000.0);
    // The comparison is made in double, before the cast, because a huge value would not fit an
    // int. 0.25 ms goes to bin 250.
    const int bin = micros >= kBins - 1 ? kBins - 1 : static_cast<int>(micros);
    ++bins_[static_cast<size_t>(bin)];
    ++count_;
    sumMs_ += milliseconds;
    worstMs_ = std::max(worstMs_, milliseconds);
}

void FrameTimes::Merge(const FrameTimes& other)
{
    for (size_t i = 0; i < bins_.size(); ++i) bins_[i] += other.bins_[i];
    count_ += other.count_;
    sumMs_ += other.sumMs_;
    worstMs_ = std::max(worstMs_, other.worstMs_);
}

void FrameTimes::Clear()
{
    std::fill(bins_.begin(), bins_.end(), 0u);
    count_ = 0;
    sumMs_ = 0.0;
    worstMs_ = 0.0;
}

FrameTimes::Figures FrameTimes::Summarise() const
{
    Figures figures;
    if (count_ == 0) return figures;
    figures.meanMs = sumMs_ / static_cast<double>(count_);
    figures.worstMs = worstMs_;
    // Rounded up to a whole frame: 10 frames give 9.5, so rank 10.
    const uint64_t rank = static_cast<uint64_t>(std::ceil(0.95 * static_cast<double>(count_)));
    uint64_t seen = 0;
    for (size_t bin = 0; bin < bins_.size(); ++bin) {
        seen += bins_[bin];
        if (seen >= rank) {
            // The slowest bin holds everything past its edge: the worst frame says how far.
            figures.p95Ms = bin + 1 == bins_.size() ? worstMs_ : static_cast<double>(bin + 1) / 1000.0;
            break;
        }
    }
    // A bin's upper edge can pass the worst frame: a lone 0.2505 ms frame gives 0.251, cut back to
    // 0.2505.
    figures.p95Ms = std::min(figures.p95Ms, worstMs_);
    return figures;
}

}  // namespace app
