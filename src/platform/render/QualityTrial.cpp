/*
 * Judges a level by the median of its timed frames, which one slow frame cannot spoil, and starts
 * counting afresh after each step down.
 */
#include "platform/render/QualityTrial.h"

#include <algorithm>

namespace stuntline {

QualityTrial::QualityTrial(Quality start, const QualityTrialSettings& settings)
    : settings_(settings), quality_(start) {
  times_.reserve(static_cast<std::size_t>(std::max(settings_.timedFrames, 1)));
}

Quality QualityTrial::Add(double workMs) {
  if (settled_) return quality_;
  if (++seen_ <= settings_.warmupFrames) return quality_;
  times_.push_back(workMs);
  if (static_cast<int>(times_.size()) < std::max(settings_.timedFrames, 1)) return quality_;
  // For 20 times this is index 10, the upper of the two middle values; nth_element puts the right
  // value there without a full sort.
  auto middle = times_.begin() + static_cast<std::ptrdiff_t>(times_.size() / 2);
  std::nth_element(times_.begin(), middle, times_.end());
  if (*middle <= settings_.budgetMs || quality_ == Quality::Low) {
    settled_ = true;
  } else {
    quality_ = static_cast<Quality>(static_cast<int>(quality_) - 1);
    seen_ = 0;
    times_.clear();
  }
  return quality_;
}

}  // namespace stuntline
