/*
 * Boils a run's recorded frame times down to a median and a worst frame, and writes the full list
 * to a file. Times are kept in seconds and turned into milliseconds on the way out.
 */
#include "app/frame_times.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

Frame_Times::Summary Frame_Times::Summarise(double up_to_game_seconds) const {
  Summary summary;
  std::vector<double> wall;
  for (const Frame& frame : Frames_) {
    // Stopping here relies on frames having been added in rising game time.
    if (frame.Game_Seconds > up_to_game_seconds) break;
    wall.push_back(frame.Wall_Seconds);
    if (frame.Wall_Seconds * 1000 > summary.Worst_Ms) {
      summary.Worst_Ms = frame.Wall_Seconds * 1000;
      summary.Worst_At = frame.Game_Seconds;
    }
  }
  summary.Frames = wall.size();
  if (wall.empty()) return summary;
  // For an even count this is the upper of the two middle frames: 1, 2, 3 and 9 ms give 3.
  const auto middle = wall.begin() + static_cast<std::ptrdiff_t>(wall.size() / 2);
  std::nth_element(wall.begin(), middle, wall.end());
  summary.Median_Ms = *middle * 1000;
  return summary;
}

bool Frame_Times::Write(const std::filesystem::path& file, std::string& error) const {
  std::ofstream out(file);
  char line[64];
  for (const Frame& frame : Frames_) {
    std::snprintf(line, sizeof line, "%.4f %.4f\n", frame.Game_Seconds, frame.Wall_Seconds * 1000);
    out << line;
  }
  out.close();
  // Tested after close, so that a failed last flush is caught as well as a failed open.
  if (!out) {
    error = file.string() + ": cannot be written";
    return false;
  }
  return true;
}

std::string Describe(const Frame_Times::Summary& summary, double up_to_game_seconds) {
  char text[200];
  const double ratio = summary.Median_Ms > 0 ? summary.Worst_Ms / summary.Median_Ms : 0;
  std::snprintf(text, sizeof text,
                "median %.3f ms, worst %.3f ms at %.2f s (%.0fx the median) over the %zu frames of the first %.0f s",
                summary.Median_Ms, summary.Worst_Ms, summary.Worst_At, ratio, summary.Frames, up_to_game_seconds);
  return text;
}
