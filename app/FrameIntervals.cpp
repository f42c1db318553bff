/*
 * Collects the time between shown frames and the work time of each, and sums them up. Shown fills
 * both lists; the statistics are worked out afresh from them at each call and give 0 for an empty
 * list, and Report puts them into one line.
 */
#include "app/FrameIntervals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

void FrameIntervals::Shown(double timeMs, double workMs) {
  m_Work.push_back(workMs);
  // The first frame has no predecessor: frames at 0, 16 and 50 ms give two intervals, 16 and 34,
  // but three work times.
  if (m_Started) m_Intervals.push_back(timeMs - m_LastMs);
  m_Started = true;
  m_LastMs = timeMs;
}

double FrameIntervals::MeanMs() const {
  if (m_Intervals.empty()) return 0;
  return std::accumulate(m_Intervals.begin(), m_Intervals.end(), 0.0) / double(m_Intervals.size());
}

double FrameIntervals::PercentileMs(double p) const {
  if (m_Intervals.empty()) return 0;
  std::vector<double> sorted = m_Intervals;
  std::sort(sorted.begin(), sorted.end());
  // Nearest rank, counted from 1: of 10 intervals p 0.99 gives 9.9, rounded up to 10, the largest;
  // p 0 is raised to rank 1, the smallest.
  const size_t at = size_t(std::ceil(std::clamp(p, 0.0, 1.0) * double(sorted.size())));
  return sorted[std::clamp<size_t>(at, 1, sorted.size()) - 1];
}

double FrameIntervals::DeviationMs() const {
  if (m_Intervals.empty()) return 0;
  const double mean = MeanMs();
  double sum = 0;
  for (double v : m_Intervals) sum += (v - mean) * (v - mean);
  // Divides by the full count: intervals of 10 and 20 give 5.
  return std::sqrt(sum / double(m_Intervals.size()));
}

int FrameIntervals::Late() const {
  // With a target of 16 ms an interval of exactly 24 is not late yet.
  return int(std::count_if(m_Intervals.begin(), m_Intervals.end(),
                           [this](double v) { return v > m_TargetMs * 1.5; }));
}

int FrameIntervals::Steady() const {
  // Both ends count: 14 to 18 ms for a target of 16. An interval of 20 is then neither steady nor
  // late.
  return int(std::count_if(m_Intervals.begin(), m_Intervals.end(),
                           [this](double v) { return std::abs(v - m_TargetMs) <= 2.0; }));
}

double FrameIntervals::MeanWorkMs() const {
  if (m_Work.empty()) return 0;
  return std::accumulate(m_Work.begin(), m_Work.end(), 0.0) / double(m_Work.size());
}

double FrameIntervals::MostWorkMs() const {
  return m_Work.empty() ? 0 : *std::max_element(m_Work.begin(), m_Work.end());
}

std::string FrameIntervals::Report() const {
  if (m_Intervals.empty()) return "Frame intervals: none (fewer than two frames shown)";
  const double mean = MeanMs();
  char text[480];
  std::snprintf(text, sizeof text,
                "Frame intervals: %d, mean %.2f ms (%.1f frames per second), median %.2f ms, "
                "99th percentile %.2f ms, slowest %.2f ms, deviation %.2f ms; %d within 2 ms "
                "of the target, %d late (over %.1f ms, target %.2f ms); drawing and showing a "
                "frame: mean %.2f ms, slowest %.2f ms",
                Count(), mean, mean > 0 ? 1000.0 / mean : 0.0, PercentileMs(0.5),
                PercentileMs(0.99), PercentileMs(1.0), DeviationMs(), Steady(), Late(),
                m_TargetMs * 1.5, m_TargetMs, MeanWorkMs(), MostWorkMs());
  return text;
}
