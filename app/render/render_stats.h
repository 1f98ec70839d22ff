// What the renderer did in one frame, for --stats and the benchmarks.
#pragma once

#include <cstddef>

struct Render_Stats {
  int Draw_Calls = 0;
  size_t Triangles = 0;
};
