// The game control: the level's life cycle, the coin balance, the ticks that reach the
// player while a level plays, the slow tick, and the save store with its save cycle.
//
// The save cycle owns four keys of the store: "Coins", "Current_Level_Index",
// "Save_Data_Version" and "Scene_Save_Data", the envelope of every saveable under the
// world root (game/save/save_envelope.h). It restores them once at launch, saves every
// Autosave_Interval seconds, and holds at most one pending delayed save, whose flag is
// cleared however its routine ends (done, stopped, or an exception in the save or the
// interstitial), so the cycle never stops.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "game/player/input_listeners.h"
#include "game/services/game_cycle.h"

class Level_Control;

// What the floors below the shell use of it (Playing, the level-play and slow-tick
// listeners, the player's link, delayed saves) is its Game_Cycle.
class Game_Control : public Game_Cycle,
                     public Pointer_Down_Listener,
                     public Pointer_Up_Listener,
                     public Drag_Listener,
                     public Joystick_Listener {
 public:
  int Save_Data_Version = 5;                       // version of the save layout
  int Coins = 0;                                   // coin balance, saved
  int Current_Level_Coins = 0;                     // coins earned since the level loaded
  Engine::Ref<Engine::Scene> Current_Level_Scene;  // the level scene linked last
  std::string Current_Scene_Name;                  // the level scene requested last
  int Current_Level_Index = 0;                     // grows without bound; saved
  Engine::Ref<::Level_Control> Level_Control;      // the linked level scene's control
  std::vector<std::string> Levels;                 // level scene names, in play order
  std::vector<std::string> Level_Icons;            // pictures; nothing reads them
  Engine::Callback<> Level_Ready_Callback;
  Engine::Callback<> Level_Completed_Callback;
  Engine::Callback<> Level_Failed_Callback;
  float Slow_Update_Interval = 1;  // seconds between slow ticks
  float Autosave_Interval = 20;    // seconds between autosaves
  bool Delay_Saving = false;       // a delayed save is pending
  // A development start at this level index, over the saved one (`--level N`); never
  // authored in shipped content.
  std::optional<int> Development_Level_Index;

  // Backups of stored games that could not be used whole: the prefix of their keys,
  // and how many of the newest are kept (besides the oldest that holds an envelope, so
  // that launches which each back up what the last one saved never lose the first).
  static constexpr std::string_view Backup_Key_Prefix = "Scene_Save_Data.unreadable-";
  static constexpr int Backups_Kept = 3;

  void On_Create() override;
  void On_Destroy() override;
  void On_Update(float delta_seconds) override;
  void On_Fixed_Update(float step_seconds) override;

  // --- Level life cycle ---
  void Start_Level(Engine::Callback<> level_ready_callback, Engine::Callback<> level_completed_callback,
                   Engine::Callback<> level_failed_callback);
  // Restores the saved game and refreshes the coin display (once, at launch).
  void Load_Game_State();
  // Whether the saved game has been restored (a save before it would write the
  // authored state over the player's progress).
  bool Game_State_Loaded() const { return Game_State_Loaded_; }
  // Sets Playing, wires the player, then runs the level-play listeners.
  void Play_Level();
  void Level_Completed();
  void Level_Failed();
  void Finish_Current_Level() { ++Current_Level_Index; }
  // The scene name of the current level index (wrapping past the last level).
  std::string Get_Current_Level_Scene_Name() const;
  // `level` modulo the number of levels, with the sign of `level`.
  int Get_Real_Level_Index(int level) const;

  // --- Coins ---
  void Earn_Coins(int amount);
  // Spends when the balance suffices; returns whether it did.
  bool Spend_Coins(int amount);

  // --- Save store and cycle ---
  void Load_Game_Data();
  bool Is_Save_Data_Valid();
  // Returns false, and logs why, when the store could not take the save. Writes nothing
  // over a stored game of a newer save layout (see Saves_Held_Back).
  bool Save_Game_Data();
  // Whether this run saves nothing because the stored game has a newer save layout
  // than Save_Data_Version: a newer build wrote it, and only that build may replace it.
  bool Saves_Held_Back() const { return Newer_Stored_Version_ != 0; }
  // What the player should be told about saving, once: the first call after the restore
  // found a newer stored game returns it, every other call returns "".
  std::string Take_Save_Notice();
  // Saves at once, with no interstitial: when the game is left (quit, minimise, focus
  // loss, a signal). Nothing happens before the restore at launch; returns false when
  // the save failed.
  bool Save_Now();
  void Delay_Save_Game(float delay, bool show_interstitial) override;

  // --- Ticks and input ---
  void On_Joystick(Engine::Vector2 vector) override;
  void On_Pointer_Down(Engine::Vector2) override {}
  void On_Pointer_Up(Engine::Vector2) override {}
  void On_Drag(Engine::Vector2) override {}

  // The scene-loaded notification.
  void On_Scene_Loaded(Engine::Scene* scene);

  static void Describe(Engine::Class_Builder<Game_Control>& c);

 private:
  bool Game_State_Loaded_ = false;
  int Newer_Stored_Version_ = 0;  // the stored save layout when newer than ours, else 0
  std::string Save_Notice_;       // see Take_Save_Notice

  void Load_Level();
  void Unset_Links();
  bool Set_Links(Engine::Scene& scene);
  void Update_Game_Screen();
  Engine::Routine Unload_Scene_Completely(Engine::Ref<Engine::Scene> scene);
  Engine::Routine Slow_Update();
  Engine::Routine Autosave_Loop();
  Engine::Routine Delay_Save(float delay, bool show_interstitial);
  // Keeps the stored game under a new backup key before a save can write over it.
  void Back_Up_Stored_Game(const std::string& reason);
  // Run-time copies of templates do not share their template's save identifiers.
  void On_Instantiate(Engine::Scene_Object* copy);
};
