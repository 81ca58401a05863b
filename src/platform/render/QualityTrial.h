#pragma once
// The first start's choice of quality: the frames are drawn at the level tried
// and their work timed; a level whose median frame fits the budget is kept,
// otherwise the next lower one is tried, down to the lowest.
#include <vector>

#include "platform/render/RenderQuality.h"

namespace stuntline {

class QualityTrial {
 public:
  QualityTrial(Quality start, const QualityTrialSettings& settings);

  /// The work of one frame drawn at quality(), in ms; returns the level to draw the next frame at.
  Quality Add(double workMs);
  /// The level tried now, or the one kept.
  Quality quality() const { return quality_; }
  /// A level has been kept.
  bool settled() const { return settled_; }

 private:
  QualityTrialSettings settings_;
  Quality quality_;
  bool settled_ = false;
  int seen_ = 0;
  std::vector<double> times_;
};

}  // namespace stuntline
