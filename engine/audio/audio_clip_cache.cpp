/*
 * Gets a recipe's clip by way of a file: the recipe is hashed to a key, the file of that key is
 * read and checked, and when a check fails the recipe is synthesised and the result stored. Both
 * ways pass through the same 16-bit form, expanded to floats on return. A failed write goes
 * unreported, because the clip is already in memory.
 */
#include "engine/audio/audio_clip_cache.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/audio/synthesiser.h"
#include "engine/core/fields.h"
#include "engine/store/data_directory.h"

namespace Engine {
namespace {

constexpr std::array<char, 4> Magic = {'K', 'S', 'N', 'D'};
// Read refuses any other number, so a change to Header or to the sample encoding must raise it:
// the key covers only the recipe and the synthesiser's version.
constexpr std::uint32_t Format_Version = 1;

// The fixed part at the start of every file.
struct Header {
  std::array<char, 4> Magic;
  std::uint32_t Format;
  std::uint64_t Key;
  std::uint64_t Sample_Count;
  std::uint64_t Checksum;  // of the sample bytes
  float Scale;
  // Names the four bytes that 8-byte alignment would add at the end of the struct, so that no
  // unset bytes reach the disk.
  std::uint32_t Padding;
};

// FNV-1a, 64 bits: stable across runs and machines, which std::hash is not.
std::uint64_t Hash(const void* bytes, std::size_t size, std::uint64_t hash = 14695981039346656037ull) {
  const auto* byte = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ byte[i]) * 1099511628211ull;
  return hash;
}

std::uint64_t Checksum(const std::vector<std::int16_t>& samples) {
  return Hash(samples.data(), samples.size() * sizeof(std::int16_t));
}

}  // namespace

Stored_Clip Stored_Clip::From(const std::vector<float>& samples) {
  float peak = 0;
  for (float sample : samples) peak = std::max(peak, std::fabs(sample));
  Stored_Clip stored;
  // The loudest sample maps to 32767 or -32767, so a quiet clip still uses the full 16-bit range.
  // With a peak of 0.5, a sample of 0.1 is stored as 6553 and read back as about 0.09999. A silent
  // clip gets 0, which From tests before dividing.
  stored.Scale = peak > 0 ? peak / 32767 : 0;
  stored.Samples.reserve(samples.size());
  for (float sample : samples)
    stored.Samples.push_back(static_cast<std::int16_t>(stored.Scale > 0 ? std::lround(sample / stored.Scale) : 0));
  return stored;
}

std::vector<float> Stored_Clip::To_Samples() const {
  std::vector<float> samples;
  samples.reserve(Samples.size());
  for (std::int16_t sample : Samples) samples.push_back(static_cast<float>(sample) * Scale);
  return samples;
}

Audio_Clip_Cache::Audio_Clip_Cache(std::filesystem::path folder) : Folder_(std::move(folder)) {}

std::uint64_t Audio_Clip_Cache::Key_Of(const Sound_Recipe& recipe) {
  const std::string text = Record_To_Json(recipe).dump();
  const std::uint64_t version = Synthesiser_Version;
  return Hash(text.data(), text.size(), Hash(&version, sizeof version));
}

std::filesystem::path Audio_Clip_Cache::File_Of(std::uint64_t key) const {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.sound", static_cast<unsigned long long>(key));
  return Folder_ / name;
}

Audio_Clip Audio_Clip_Cache::Clip_Of(const Sound_Recipe& recipe) {
  const std::uint64_t key = Key_Of(recipe);
  Stored_Clip stored;
  // A refused file may have left samples in `stored`; the assignment replaces them whole.
  if (!Read(key, stored)) {
    stored = Stored_Clip::From(Synthesise(recipe).Samples);
    Write(key, stored);
  }
  return Audio_Clip{recipe.Name, stored.To_Samples()};
}

bool Audio_Clip_Cache::Read(std::uint64_t key, Stored_Clip& clip) const {
  std::ifstream in(File_Of(key), std::ios::binary);
  Header header{};
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return false;
  // The longest sound a recipe may ask for bounds what a file may claim to hold.
  const float longest = std::max(Longest_Sound_Seconds, Longest_Loop_Seconds);
  const auto most_samples = static_cast<std::uint64_t>(longest * Audio_Sample_Rate) + 1;
  // Tested before the resize, so that a damaged count cannot ask for a huge buffer. NaN is not
  // below zero, hence the separate finite test.
  if (header.Magic != Magic || header.Format != Format_Version || header.Key != key ||
      header.Sample_Count > most_samples || !std::isfinite(header.Scale) || header.Scale < 0)
    return false;
  clip.Scale = header.Scale;
  clip.Samples.resize(header.Sample_Count);
  const auto bytes = static_cast<std::streamsize>(header.Sample_Count * sizeof(std::int16_t));
  if (!in.read(reinterpret_cast<char*>(clip.Samples.data()), bytes)) return false;
  if (in.peek() != std::ifstream::traits_type::eof()) return false;  // more than the header says
  return Checksum(clip.Samples) == header.Checksum;
}

void Audio_Clip_Cache::Write(std::uint64_t key, const Stored_Clip& clip) const {
  std::string problem;
  if (!Create_Private_Directories(Folder_, problem)) return;
  const Header header{Magic, Format_Version, key, clip.Samples.size(), Checksum(clip.Samples), clip.Scale, 0};
  const std::filesystem::path file = File_Of(key);
  // The process id keeps two runs that store the same key out of each other's partial file;
  // sharing the folder keeps the rename within one file system.
  const std::filesystem::path temporary = file.string() + "." + std::to_string(getpid()) + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(clip.Samples.data()),
              static_cast<std::streamsize>(clip.Samples.size() * sizeof(std::int16_t)));
    // Stream errors stick, so this one test covers both writes as well as the flush.
    if (!out.flush()) {
      out.close();
      std::remove(temporary.c_str());
      return;
    }
  }
  if (std::rename(temporary.c_str(), file.c_str()) != 0) std::remove(temporary.c_str());
}

}  // namespace Engine
