// Audio clip cache: rendered clips kept on disk between runs, so that a launch reads its
// sounds instead of synthesising them again. One file a clip, named after its key: a hash
// of the recipe as read (every field, in a fixed form) and of the synthesiser's version,
// so an edited recipe or a changed synthesiser is a new key and an old file is never
// used for it. The samples are stored as 16-bit integers scaled by the clip's peak,
// beside a checksum; a file that is missing, cut short, of another key or whose checksum
// fails is rendered again and written anew, never trusted. Writes go to a temporary
// file renamed into place, so a killed run leaves either the whole file or none.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_recipe.h"

namespace Engine {

// A clip in its stored form: 16-bit samples that times Scale give the clip's samples.
struct Stored_Clip {
  float Scale = 0;  // the clip's peak over 32767; 0 for a silent clip
  std::vector<std::int16_t> Samples;

  static Stored_Clip From(const std::vector<float>& samples);
  std::vector<float> To_Samples() const;
};

class Audio_Clip_Cache {
 public:
  // Keeps its files in `folder`, made (0700) when the first one is written.
  explicit Audio_Clip_Cache(std::filesystem::path folder);

  // The clip of `recipe`, from the folder when it holds a sound file for it, else
  // synthesised and written there for the next run (a folder that cannot be written only
  // costs the next run the synthesis). Either way the samples are those of the stored
  // form, so a warm launch plays exactly what a cold one did.
  Audio_Clip Clip_Of(const Sound_Recipe& recipe);

  // The key of `recipe`'s file.
  static std::uint64_t Key_Of(const Sound_Recipe& recipe);
  // The file of the clip with `key`.
  std::filesystem::path File_Of(std::uint64_t key) const;

 private:
  bool Read(std::uint64_t key, Stored_Clip& clip) const;
  void Write(std::uint64_t key, const Stored_Clip& clip) const;

  std::filesystem::path Folder_;
};

}  // namespace Engine
