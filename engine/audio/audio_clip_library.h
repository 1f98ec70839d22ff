// Audio clip library: the world's clips by sound name. A clip is rendered once from the recipe
// content/sounds/<Name>.json through the synthesiser, and then shared by every voice that plays
// it. The game prepares every recipe up front, behind its loading screen (Prepare_All), so that
// no frame of play reads a file or synthesises; until then a clip is rendered on first request.
// Given a cache folder, the library reads rendered clips from there and renders only those
// missing (Audio_Clip_Cache).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/render/content_cache.h"

namespace Engine {

class Audio_Clip_Cache;
class Log;
class World;
struct Sound_Recipe;

// Clips rendered from the recipes of one folder, cached by name.
class Audio_Clip_Library {
 public:
  // Serves the recipes of `sounds_folder`; problems are written to `log`, which must
  // outlive the library (the world's log does). With a `cache_folder`, rendered clips are
  // kept there between runs.
  Audio_Clip_Library(std::filesystem::path sounds_folder, Engine::Log& log,
                     std::optional<std::filesystem::path> cache_folder = std::nullopt);
  ~Audio_Clip_Library();

  // The clip of the sound `name`, or null when there is no readable recipe of that name
  // (logged once per name). An empty name is no sound and is not logged. Once everything is
  // prepared, a name that was not among the recipes is missing without a look at the folder.
  std::shared_ptr<const Audio_Clip> Get(std::string_view name);

  // Renders every recipe of the folder that is not rendered yet, and logs each one refused.
  // Long loops make this the slow step of starting a world: call it while loading. Calls
  // after the first do nothing.
  void Prepare_All();

  // Whether Prepare_All has run.
  bool Prepared() const { return Prepared_; }

  // The world's library; installed as a world service, serving <content root>/sounds,
  // on first use when the world has none.
  static Audio_Clip_Library& Of(World& world);

 private:
  // The clip of a recipe that was read well: from the cache when there is one.
  std::shared_ptr<const Audio_Clip> Render(const Sound_Recipe& recipe);
  // The clip of the sound `name` read from its recipe, or null after logging why.
  std::shared_ptr<const Audio_Clip> Read_Clip(std::string_view name);

  std::filesystem::path Folder_;
  Engine::Log& Log_;
  std::unique_ptr<Audio_Clip_Cache> Cache_;  // null: every clip is synthesised
  bool Prepared_ = false;
  // By sound name; names found missing or refused are kept, so each is logged once.
  Content_Cache<const Audio_Clip> Clips_;
};

}  // namespace Engine
