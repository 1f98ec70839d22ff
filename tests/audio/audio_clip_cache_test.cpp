// The cache of rendered clips: a warm run reads what a cold one rendered, and a file
// that is damaged in any way is rendered again, never played.
#include "engine/audio/audio_clip_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "engine/audio/synthesiser.h"
#include "support/temp_content.h"

namespace {

// A recipe with one layer at a steady pitch, as the start and end frequencies are equal. Two calls
// differ in nothing but the frequency, which lets the key test compare them.
Engine::Sound_Recipe Tone(float frequency) {
  Engine::Sound_Recipe recipe;
  recipe.Name = "Tone";
  Engine::Sound_Layer layer;
  layer.Start_Frequency = layer.End_Frequency = frequency;
  layer.Envelope = {0.01f, 0.05f, 0.5f, 0.02f, 0.01f};
  recipe.Layers.push_back(layer);
  return recipe;
}

// Binary mode keeps every byte as stored, so two results can be compared exactly. A file that
// cannot be opened gives an empty string.
std::string Read_All(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole content. The stream is a temporary that closes at the end of the statement,
// so the bytes are written out before the cache next reads the file.
void Write_All(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(Audio_Clip_Cache, A_Warm_Run_Plays_What_The_Cold_One_Rendered_And_Stays_Close_To_The_Synthesis) {
  Kelvar_Test::Temp_Content folder;
  const Engine::Sound_Recipe recipe = Tone(440);
  // Each step makes a new cache on the same folder, so the warm clip cannot come from the memory
  // of the cold one's cache.
  const Engine::Audio_Clip cold = Engine::Audio_Clip_Cache(folder.Root()).Clip_Of(recipe);
  const std::filesystem::path file =
      Engine::Audio_Clip_Cache(folder.Root()).File_Of(Engine::Audio_Clip_Cache::Key_Of(recipe));
  // Without this check, a cache that stored nothing and rendered twice would pass the comparison
  // of samples too.
  ASSERT_TRUE(std::filesystem::exists(file));
  const Engine::Audio_Clip warm = Engine::Audio_Clip_Cache(folder.Root()).Clip_Of(recipe);
  EXPECT_EQ(warm.Name, "Tone");
  // Exact here, but only near in the loop below: storing may shift a sample by up to 0.0001, and
  // the cold run must already return the shifted values.
  EXPECT_EQ(warm.Samples, cold.Samples) << "a warm launch plays exactly what a cold one did";

  const Engine::Audio_Clip synthesised = Engine::Synthesise(recipe);
  ASSERT_EQ(cold.Samples.size(), synthesised.Samples.size());
  for (size_t i = 0; i < cold.Samples.size(); ++i) ASSERT_NEAR(cold.Samples[i], synthesised.Samples[i], 1e-4f) << i;
}

TEST(Audio_Clip_Cache, A_File_For_Another_Recipe_Or_Synthesiser_Is_Another_Key) {
  EXPECT_NE(Engine::Audio_Clip_Cache::Key_Of(Tone(440)), Engine::Audio_Clip_Cache::Key_Of(Tone(441)));
  Engine::Sound_Recipe renamed = Tone(440);
  renamed.Name = "Other";
  EXPECT_EQ(Engine::Audio_Clip_Cache::Key_Of(renamed), Engine::Audio_Clip_Cache::Key_Of(Tone(440)))
      << "the samples do not depend on the name";
}

TEST(Audio_Clip_Cache, A_Damaged_File_Is_Rendered_Again_And_Written_Anew) {
  struct Damage {
    const char* What;
    std::function<std::string(std::string)> Apply;
  };
  const std::vector<Damage> damages = {
      {"empty", [](std::string) { return std::string(); }},
      {"cut in the header", [](std::string bytes) { return bytes.substr(0, 10); }},
      {"cut in the samples", [](std::string bytes) { return bytes.substr(0, bytes.size() / 2); }},
      {"one sample changed",
       [](std::string bytes) {
         // Flips one bit in the middle and keeps the length, so the file's size cannot give the
         // damage away.
         bytes[bytes.size() / 2] ^= 0x40;
         return bytes;
       }},
      {"bytes after the samples", [](std::string bytes) { return bytes + "extra"; }},
      {"another format",
       [](std::string bytes) {
         // This position and the 23 below are tied to the layout of the header and have to follow
         // it if it changes.
         bytes[4] ^= 1;
         return bytes;
       }},
      {"a count past any sound",
       [](std::string bytes) {
         bytes[23] = 0x7f;
         return bytes;
       }},
  };
  const Engine::Sound_Recipe recipe = Tone(660);
  for (const Damage& damage : damages) {
    // A new folder for each damage, so the first call always renders and writes a whole file to
    // spoil.
    Kelvar_Test::Temp_Content folder;
    Engine::Audio_Clip_Cache cache(folder.Root());
    const Engine::Audio_Clip cold = cache.Clip_Of(recipe);
    const std::filesystem::path file = cache.File_Of(Engine::Audio_Clip_Cache::Key_Of(recipe));
    const std::string whole = Read_All(file);
    Write_All(file, damage.Apply(whole));
    EXPECT_EQ(cache.Clip_Of(recipe).Samples, cold.Samples) << damage.What;
    // Comparing with the bytes read before the damage also requires that rendering and writing a
    // recipe twice give the same file.
    EXPECT_EQ(Read_All(file), whole) << damage.What << ": the file is written again whole";
  }
}

TEST(Audio_Clip_Cache, A_Folder_That_Cannot_Be_Written_Only_Costs_The_Synthesis) {
  Kelvar_Test::Temp_Content folder;
  // A plain file stands where a parent folder is needed, so the cache's folder below it cannot be
  // created. The clip must still come back with samples.
  const std::filesystem::path blocked = folder.Write("not_a_folder", "a file where the cache folder would be");
  Engine::Audio_Clip_Cache cache(blocked / "sounds");
  EXPECT_FALSE(cache.Clip_Of(Tone(440)).Samples.empty());
}

}  // namespace
