/*
 * Hands out shared clips by name from one store, Clips_, which is filled in two ways. Get looks a
 * name up there, and a miss calls back into Read_Clip, which reads and renders that one recipe;
 * Prepare_All renders the whole folder and puts the clips in directly. Once Prepared_ is set,
 * Read_Clip only logs and returns null.
 */
#include "engine/audio/audio_clip_library.h"

#include <algorithm>

#include "engine/audio/audio_clip_cache.h"
#include "engine/audio/sound_recipe.h"
#include "engine/audio/synthesiser.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"

namespace Engine {
Audio_Clip_Library::Audio_Clip_Library(std::filesystem::path sounds_folder, Engine::Log& log,
                                       std::optional<std::filesystem::path> cache_folder)
    : Folder_(std::move(sounds_folder)),
      Log_(log),
      Cache_(cache_folder ? std::make_unique<Audio_Clip_Cache>(std::move(*cache_folder)) : nullptr),
      Clips_([this](std::string_view name, std::string&) { return Read_Clip(name); },
             Content_Cache<const Audio_Clip>::e_Failures::Kept) {}

// Defaulted here because destroying Cache_ needs the full Audio_Clip_Cache, which the header only
// declares.
Audio_Clip_Library::~Audio_Clip_Library() = default;

std::shared_ptr<const Audio_Clip> Audio_Clip_Library::Render(const Sound_Recipe& recipe) {
  return std::make_shared<const Audio_Clip>(Cache_ ? Cache_->Clip_Of(recipe) : Synthesise(recipe));
}

std::shared_ptr<const Audio_Clip> Audio_Clip_Library::Get(std::string_view name) {
  if (name.empty()) return nullptr;
  std::string unused;  // the reader logs it
  return Clips_.Find(name, unused);
}

std::shared_ptr<const Audio_Clip> Audio_Clip_Library::Read_Clip(std::string_view name) {
  // A name with a separator or a dot could reach files outside the sounds folder.
  if (!Scene_Loader::Is_Plain_Name(name)) {
    Log_.Error("Sound \"" + std::string(name) + "\": not a plain sound name");
  } else if (Prepared_) {
    Log_.Error("Sound \"" + std::string(name) + "\" cannot be played: no recipe of that name was prepared from " +
               Folder_.string());
  } else {
    Sound_Recipe_Result read = Read_Sound_Recipe_File(Folder_ / (std::string(name) + ".json"));
    if (read.Recipe) return Render(*read.Recipe);
    Log_.Error("Sound \"" + std::string(name) + "\" cannot be played: " + read.Error);
  }
  return nullptr;
}

void Audio_Clip_Library::Prepare_All() {
  if (Prepared_) return;
  // Set before the loop without blocking it, since the loop calls Render itself and does not go
  // through Read_Clip.
  Prepared_ = true;
  for (Sound_Recipe_Result& read : Read_Sound_Recipe_Folder(Folder_)) {
    if (!read.Recipe) {
      Log_.Error("A sound cannot be played: " + read.Error);
      continue;
    }
    // A name already in the store is not rendered a second time, so clips handed out earlier stay
    // the shared ones.
    if (!Clips_.Cached(read.Recipe->Name)) Clips_.Put(read.Recipe->Name, Render(*read.Recipe));
  }
}

Audio_Clip_Library& Audio_Clip_Library::Of(World& world) {
  if (Audio_Clip_Library* library = world.Service<Audio_Clip_Library>()) return *library;
  // This library gets no cache folder and so synthesises every clip; one with a cache must be
  // installed in the world before the first call here.
  world.Set_Service(std::make_unique<Audio_Clip_Library>(world.Content_Root() / "sounds", world.Log()));
  return *world.Service<Audio_Clip_Library>();
}

}  // namespace Engine
