/*
 * Checks the record of wall-clock time spent on each frame: its summary over a window of game
 * time, the text describing that summary, and the file written from it. Frames_Of builds the
 * records, stamping frame n with game time n/60 s.
 */
#include "app/frame_times.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/temp_content.h"

namespace {

// Frames of 1/60 s of game time with the given wall-clock milliseconds.
Frame_Times Frames_Of(std::initializer_list<double> milliseconds) {
  Frame_Times times(milliseconds.size());
  int frame = 0;
  for (double ms : milliseconds) times.Add(++frame / 60.0, ms / 1000);
  return times;
}

TEST(Frame_Times, The_Summary_Sets_The_Worst_Frame_Against_The_Median_Of_The_Window) {
  // The hitch at the third frame counts; the later, slower frame lies past the window.
  Frame_Times times = Frames_Of({1, 2, 40, 3, 2, 500});
  // The tiny addition keeps the fifth frame in the window whatever the rounding, while the sixth,
  // at 0.1 s, stays out. The five sort to 1, 2, 2, 3, 40, so the median is 2 and the worst is 20
  // times that.
  const auto summary = times.Summarise(5 / 60.0 + 1e-9);
  EXPECT_EQ(summary.Frames, 5u);
  EXPECT_DOUBLE_EQ(summary.Median_Ms, 2);
  EXPECT_DOUBLE_EQ(summary.Worst_Ms, 40);
  EXPECT_DOUBLE_EQ(summary.Worst_At, 3 / 60.0);
  EXPECT_EQ(Describe(summary, 60).find("median 2.000 ms, worst 40.000 ms at 0.05 s (20x the median) over the 5 "), 0u)
      << Describe(summary, 60);
}

TEST(Frame_Times, A_Window_Without_Frames_Summarises_To_Nothing) {
  // One record is empty; the other's first frame, at 1/60 s, already lies past a window ending at
  // 0.
  for (const Frame_Times& times : {Frames_Of({}), Frames_Of({4, 5})}) {
    const auto summary = times.Summarise(0);
    EXPECT_EQ(summary.Frames, 0u);
    EXPECT_EQ(summary.Median_Ms, 0);
    EXPECT_EQ(summary.Worst_Ms, 0);
    EXPECT_NE(Describe(summary, 0).find("(0x the median)"), std::string::npos) << "no division by a zero median";
  }
}

TEST(Frame_Times, The_File_Holds_One_Line_A_Frame_In_Order) {
  Kelvar_Test::Temp_Content folder;
  const auto file = folder.Root() / "frames.txt";
  std::string error;
  ASSERT_TRUE(Frames_Of({1.5, 0.25}).Write(file, error)) << error;
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  EXPECT_EQ(text.str(), "0.0167 1.5000\n0.0333 0.2500\n");

  // A missing folder is not created but reported as an error.
  EXPECT_FALSE(Frames_Of({1}).Write(folder.Root() / "no_such_folder" / "frames.txt", error));
  EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
}

}  // namespace
