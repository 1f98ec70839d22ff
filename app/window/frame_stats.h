// Frames a second, frame time, draw calls and triangles, printed once a second (--stats).
#pragma once

#include <cstdint>

#include "app/render/render_stats.h"

class Frame_Stats {
 public:
  // Counts one frame: `frame_seconds` from its start to the next, `work_seconds` of it
  // spent stepping and drawing.
  void Add(double frame_seconds, double work_seconds, const Render_Stats& render);

 private:
  double Elapsed_ = 0, Work_ = 0;
  int Frames_ = 0;
  int64_t Draw_Calls_ = 0;
  size_t Triangles_ = 0;
};
