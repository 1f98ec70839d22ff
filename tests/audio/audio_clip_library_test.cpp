// The clip library: preparing every recipe up front, so that play never reads or renders.
#include "engine/audio/audio_clip_library.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "support/temp_content.h"

namespace {

constexpr const char* Short_Tone = R"({"Layers": [{"Wave": "sine", "Start_Frequency": 440,
                                        "Envelope": {"Attack": 0.01, "Decay": 0.05, "Release": 0.01}}]})";

// Counts lines, not occurrences: each comparison adds 0 or 1, even if a line holds the text twice.
int Lines_Naming(const Engine::Log& log, const std::string& text) {
  int lines = 0;
  for (const auto& line : log.Lines()) lines += line.Text.find(text) != std::string::npos;
  return lines;
}

TEST(Audio_Clip_Library, Prepares_Every_Recipe_Once_And_Then_Plays_Without_Reading_The_Folder) {
  Kelvar_Test::Temp_Content content;
  const std::filesystem::path folder = content.Root();
  // Each stream is a temporary, so its file is written and closed by the end of the statement,
  // before the library looks at the folder.
  std::ofstream(folder / "Tone.json") << Short_Tone;
  std::ofstream(folder / "Chime.json") << Short_Tone;
  std::ofstream(folder / "Broken.json") << R"({"Layers": []})";
  Engine::Log log;
  Engine::Audio_Clip_Library library(folder, log);
  // Fetched before preparing, so that the check on Chime below can show Prepare_All keeps this
  // very clip.
  const auto early = library.Get("Chime");
  ASSERT_NE(early, nullptr) << "before preparing, a clip renders on request";

  library.Prepare_All();
  // The second call must not report the broken recipe again.
  library.Prepare_All();
  EXPECT_EQ(Lines_Naming(log, "Broken.json"), 1) << "a refused recipe is reported once, while preparing";
  // With the folder gone, a clip that still comes back can only come from memory.
  std::filesystem::remove_all(folder);

  const auto tone = library.Get("Tone");
  ASSERT_NE(tone, nullptr) << "prepared clips need no file";
  EXPECT_EQ(tone->Name, "Tone");
  EXPECT_EQ(library.Get("Tone"), tone) << "one clip shared by every play";
  EXPECT_EQ(library.Get("Chime"), early) << "a clip rendered before is kept, not rendered again";
  EXPECT_EQ(library.Get("Gone"), nullptr);
  EXPECT_EQ(library.Get("Gone"), nullptr);
  // The quotes are part of the searched text, since the log line quotes the name.
  EXPECT_EQ(Lines_Naming(log, "\"Gone\""), 1) << "a missing sound is reported once";
}

}  // namespace
