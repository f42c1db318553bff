// The intervals between the frames the program shows, for the frame-interval
// report ("--frame-report"): how many, their mean, median, 99th percentile,
// slowest and spread, how many came within 2 ms of the target and how many
// were late (longer than one and a half target intervals, so that a frame of
// the rate was missed); beside them the
// time each frame took to draw and show, which tells a frame whose work did
// not fit from one that waited for the processor.
#pragma once

#include <string>
#include <vector>

class FrameIntervals {
 public:
  // targetMs: the interval the rate asks for.
  explicit FrameIntervals(double targetMs) : m_TargetMs(targetMs) {}

  // A frame was shown at timeMs (any monotonic clock in milliseconds) after
  // workMs of drawing and showing.
  void Shown(double timeMs, double workMs);

  int Count() const { return int(m_Intervals.size()); }
  double MeanMs() const;
  // The interval that p (0..1) of the intervals do not exceed.
  double PercentileMs(double p) const;
  double DeviationMs() const;
  int Late() const;
  // Intervals within 2 ms of the target either way.
  int Steady() const;
  double MeanWorkMs() const;
  double MostWorkMs() const;

  // One line: "Frame intervals: ..." (or that there were none).
  std::string Report() const;

 private:
  double m_TargetMs;
  bool m_Started = false;
  double m_LastMs = 0;
  std::vector<double> m_Intervals, m_Work;
};
