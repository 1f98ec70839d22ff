/*
 * Sums frames until their lengths reach a second, prints the averages and starts over.
 */
#include "app/window/frame_stats.h"

#include <cstdio>

void Frame_Stats::Add(double frame_seconds, double work_seconds, const Render_Stats& render) {
  Elapsed_ += frame_seconds;
  Work_ += work_seconds;
  ++Frames_;
  Draw_Calls_ += render.Draw_Calls;
  Triangles_ += render.Triangles;
  if (Elapsed_ < 1.0) return;
  // Frames_ is at least 1 here, so the divisions hold; 60 frames over 1.0 s print 60.0 fps and
  // 16.67 ms.
  std::printf("%.1f fps, frame %.2f ms (work %.2f ms), %.1f draw calls, %zu triangles a frame\n", Frames_ / Elapsed_,
              1000.0 * Elapsed_ / Frames_, 1000.0 * Work_ / Frames_, static_cast<double>(Draw_Calls_) / Frames_,
              Triangles_ / static_cast<size_t>(Frames_));
  std::fflush(stdout);
  *this = {};
}
