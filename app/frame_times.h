// The wall-clock time of every frame of a headless run (`--frame-times FILE`): one line
// a frame in the file, and a summary of the worst frame of the first minute of game time
// against the median, which shows a hitch of first use (a file read, a sound made, a
// template parsed) as a frame far above the others.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

class Frame_Times {
 public:
  // Room for `expected_frames`, so that recording a frame allocates nothing.
  explicit Frame_Times(size_t expected_frames) { Frames_.reserve(expected_frames); }

  // One frame that ended at `game_seconds` of game time and took `wall_seconds`.
  void Add(double game_seconds, double wall_seconds) { Frames_.push_back({game_seconds, wall_seconds}); }

  struct Summary {
    size_t Frames = 0;     // frames summarised
    double Median_Ms = 0;  // the median frame, milliseconds
    double Worst_Ms = 0;   // the slowest frame
    double Worst_At = 0;   // the game time at the end of the slowest frame
  };
  // The frames that ended at or before `up_to_game_seconds`.
  Summary Summarise(double up_to_game_seconds) const;

  // Writes "<game seconds> <milliseconds>" a line, in frame order; on failure returns
  // false with a reason in `error`.
  bool Write(const std::filesystem::path& file, std::string& error) const;

 private:
  struct Frame {
    double Game_Seconds, Wall_Seconds;
  };
  std::vector<Frame> Frames_;
};

// "median 0.031 ms, worst 2.4 ms at 0.52 s (77x the median) over the 3600 frames of the
// first 60 s"
std::string Describe(const Frame_Times::Summary& summary, double up_to_game_seconds);
