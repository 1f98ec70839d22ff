// One run of the game, shared by the headless runner and the windowed game: the world
// with every class registered, the services, the key-value store, and the main scene.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/frame/runtime.h"
#include "engine/store/run_lock.h"

struct Session_Options {
  std::filesystem::path Content_Dir;        // folder with scenes/ and templates/
  std::filesystem::path Data_Dir;           // save folder; empty: the user's data directory
  uint64_t Seed = 1;                        // the world's random seed
  Engine::Vector2 Screen_Size{1080, 1920};  // pixels, portrait
  std::string Ads_Mode;                     // "" or "demo" (desktop cards), "success", "fail", "unavailable"
  std::string Sample;                       // A/B sample name, "" for none
  bool Windowed = false;                    // desktop services (sponsor cards, rumble) when true
  std::optional<int> Level_Index;           // development: start at this level, over the save
};

class Game_Session {
 public:
  explicit Game_Session(Session_Options options);
  ~Game_Session();

  // Takes the data folder's run lock (one run per save), opens the store, builds the
  // world, reads settings.json, loads the main scene and checks every level scene
  // (Game_Host::Load_Game): content that the content check refuses is refused here the
  // same way. On failure returns false with a message for the player in `error`.
  bool Start(std::string& error);
  // Runs one frame of `delta_seconds` of game time.
  void Step(float delta_seconds);
  // Writes the whole game to the store now, with no interstitial (quit, minimise, focus
  // loss, a stop signal); nothing before the first frame, which restores the saved game.
  // Returns false when the save failed (the log says why).
  bool Save_Now();
  // What the player should be told about saving, once; "" otherwise (Game_Host).
  std::string Take_Save_Notice();
  // Tells the UI the window's size in pixels.
  void Set_Screen_Size(Engine::Vector2 pixels);

  Engine::World& World() { return *World_; }
  const Session_Options& Options() const { return Options_; }

 private:
  Session_Options Options_;
  std::optional<Engine::Run_Lock> Lock_;  // before World_: let go only once the store has closed
  std::unique_ptr<Engine::Runtime> World_;
};
