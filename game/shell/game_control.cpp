#include "game/shell/game_control.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "engine/core/world.h"
#include "engine/store/key_value_store.h"
#include "game/player/input_control.h"
#include "game/player/joystick_control.h"
#include "game/player/player_control.h"  // the authored reference's type; the player is driven through Player_Link
#include "game/save/save_envelope.h"
#include "game/save/saveable.h"
#include "game/services/kelvar.h"
#include "game/services/monetization_control.h"
#include "game/shell/level_control.h"
#include "game/shell/screens.h"
#include "game/tools/game_elements.h"

namespace {
// The store's keys.
constexpr const char* Coins_Key = "Coins";
constexpr const char* Level_Index_Key = "Current_Level_Index";
constexpr const char* Version_Key = "Save_Data_Version";
constexpr const char* Scene_Data_Key = "Scene_Save_Data";
// The main scene's root object that every level scene carries.
constexpr const char* Level_Control_Object = "Level_Control";

// A stored text that is not UTF-8 cannot be a JSON string as it is, so a backup holds it
// under the key with this suffix, each byte as the character of that number (Latin-1),
// which gives every byte back.
constexpr const char* Latin1_Suffix = ".latin1";

bool Is_Utf8(const std::string& text) {
  try {
    (void)Engine::Json(text).dump();
    return true;
  } catch (const Engine::Json::exception&) {
    return false;
  }
}

std::string Latin1_To_Utf8(std::string_view bytes) {
  std::string text;
  for (unsigned char byte : bytes) {
    if (byte < 0x80) {
      text += static_cast<char>(byte);
    } else {
      text += static_cast<char>(0xC0 | (byte >> 6));
      text += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return text;
}

// A backup key's time stamp and counter, by which backups sort oldest first.
std::pair<std::string, int> Backup_Order(std::string_view key) {
  // The key must begin with Backup_Key_Prefix, as the prefix is cut off by length and not checked.
  std::string_view rest = key.substr(Game_Control::Backup_Key_Prefix.size());
  size_t dash = rest.find('-');
  // The stamp holds no dash, so the first dash starts the counter. A key without one counts as 1,
  // "-2" as 2 and "-10" as 10; compared as numbers, 10 sorts after 2, which plain text order would
  // get wrong.
  int counter = dash == std::string_view::npos ? 1 : std::atoi(std::string(rest.substr(dash + 1)).c_str());
  return {std::string(rest.substr(0, dash)), counter};
}

// The key of a backup made now: the UTC time, with the next counter when this second
// already has a backup among `existing`.
std::string New_Backup_Key(const std::vector<std::string>& existing) {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  // UTC keeps the order of the stamps free of time zones and clock changes for summer. Each part
  // has a fixed width, so text order is time order.
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  // Stays 0 when no backup has this stamp. Otherwise it ends as the highest counter in use, not
  // the number of keys, because older ones may have been deleted.
  int counter = 0;
  for (const std::string& key : existing)
    if (auto [when, n] = Backup_Order(key); when == stamp) counter = std::max(counter, n);
  std::string key = std::string(Game_Control::Backup_Key_Prefix) + stamp;
  // The first backup of a second gets the bare stamp, which counts as 1, so the second one ends in
  // "-2". With counters 1 and 3 present, the next is "-4".
  return counter > 0 ? key + "-" + std::to_string(counter + 1) : key;
}
}  // namespace

void Game_Control::Describe(Engine::Class_Builder<Game_Control>& c) {
  c.Field("Save_Data_Version", &Game_Control::Save_Data_Version)
      .Field("Coins", &Game_Control::Coins)
      .Field("Current_Level_Index", &Game_Control::Current_Level_Index)
      .Field("Player_Control", &Game_Control::Player_Control)
      .Field("Levels", &Game_Control::Levels)
      .Field("Level_Icons", &Game_Control::Level_Icons)
      .Field("Slow_Update_Interval", &Game_Control::Slow_Update_Interval)
      .Field("Autosave_Interval", &Game_Control::Autosave_Interval, Engine::Above(0))
      .Operation<&Game_Control::Level_Completed>("Level_Completed")
      .Operation<&Game_Control::Level_Failed>("Level_Failed");
}

void Game_Control::On_Create() {
  // Must be in place before a level is requested: Load_Level only asks for the scene, and its
  // arrival is heard through this listener.
  Engine::Add_Listener(World().Scene_Loaded_Listeners, Engine::Bind<&Game_Control::On_Scene_Loaded>(this));
  Engine::Add_Listener(World().Instantiate_Listeners, Engine::Bind<&Game_Control::On_Instantiate>(this));
  if (::Input_Control* input = Kelvar::Input_Control.Get()) {
    input->Add_Pointer_Down_Listener(this);
    input->Add_Pointer_Up_Listener(this);
    input->Add_Drag_Listener(this);
    if (::Joystick_Control* joystick = input->Joystick_Control.Get()) joystick->Add_Joystick_Listener(this);
  }
  Kelvar::Player_Control = Player_Control;
  Start_Routine(Slow_Update());
  Start_Routine(Autosave_Loop());
}

void Game_Control::On_Destroy() {
  // The world can live on after this object's scene is unloaded, so its lists must not keep
  // callbacks bound to this object.
  Engine::Remove_Listener(World().Scene_Loaded_Listeners, Engine::Bind<&Game_Control::On_Scene_Loaded>(this));
  Engine::Remove_Listener(World().Instantiate_Listeners, Engine::Bind<&Game_Control::On_Instantiate>(this));
}

void Game_Control::On_Instantiate(Engine::Scene_Object* copy) {
  // A copy made during play must not share a save ID with its original, or the two could not be
  // told apart in the saved data.
  if (copy) Saveable::Clear_Copied_IDs(*copy);
}

// --- Level life cycle ------------------------------------------------------------

void Game_Control::Start_Level(Engine::Callback<> ready, Engine::Callback<> completed, Engine::Callback<> failed) {
  // The callbacks are replaced before the load is requested, so the new level can't report to the
  // previous caller.
  Level_Ready_Callback = std::move(ready);
  Level_Completed_Callback = std::move(completed);
  Level_Failed_Callback = std::move(failed);
  // The new load does not wait for the old scene's unload.
  if (Current_Level_Scene) Start_Routine(Unload_Scene_Completely(Current_Level_Scene));
  Load_Level();
}

// Takes its own reference to the old scene, because Set_Links points Current_Level_Scene at the
// new one while this may still be waiting.
Engine::Routine Game_Control::Unload_Scene_Completely(Engine::Ref<Engine::Scene> scene) {
  Engine::World& world = World();
  if (Engine::Scene* s = scene.Get()) world.Unload_Scene(*s);
  Engine::Wait_Until unloaded([scene] { return !scene; });
  co_await unloaded;
  // Released only after the scene is really gone; before that, its objects could still be using
  // the assets.
  world.Release_Unused_Assets();
}

void Game_Control::Load_Level() {
  // Between levels both links are empty, so code that reads them doesn't reach into the level that
  // is being unloaded.
  Unset_Links();
  Current_Level_Coins = 0;
  if (Levels.empty()) {
    World().Log().Error("Game_Control has no level scenes to load.");
    return;
  }
  Current_Scene_Name = Get_Current_Level_Scene_Name();
  World().Load_Scene_Additive(Current_Scene_Name);
}

void Game_Control::Unset_Links() {
  Level_Control.Reset();
  Kelvar::Level_Control.Reset();
}

bool Game_Control::Set_Links(Engine::Scene& scene) {
  Current_Level_Scene = &scene;
  Engine::Scene_Object* root = scene.Find_Root(Level_Control_Object);
  ::Level_Control* control = root ? root->Get_Component<::Level_Control>() : nullptr;
  // Both links are written even when the root or its component is missing, which leaves them null
  // and not pointing at an earlier level. The return value tells the caller which case it was.
  Level_Control = control;
  Kelvar::Level_Control = control;
  return root != nullptr && control != nullptr;
}

void Game_Control::On_Scene_Loaded(Engine::Scene* scene) {
  // The listener hears of every scene the world loads. The scene this object lives in is told
  // apart by name and skipped; any other is taken for a level.
  if (!scene || (Object().Scene() && scene->Name() == Object().Scene()->Name())) return;
  if (!Set_Links(*scene)) {
    World().Log().Warning("Cannot link to level scene!");
    return;
  }
  Level_Control->Init_Level(Engine::Bind<&Game_Control::Level_Completed>(this),
                            Engine::Bind<&Game_Control::Level_Failed>(this));
  // Comes after Init_Level, so whoever is waiting may start play at once on a level that is set up
  // and linked.
  if (Level_Ready_Callback) Level_Ready_Callback();
}

void Game_Control::Load_Game_State() {
  Load_Game_Data();
  // Applied after the load, so it wins over the stored index; the next save then writes this index
  // as the player's progress.
  if (Development_Level_Index) {
    Current_Level_Index = *Development_Level_Index;
    World().Log().Info("Development start at level index " + std::to_string(Current_Level_Index) + ".");
  }
  // From here on Save_Now really writes. Before it, the fields hold only authored values, which
  // would replace the stored game.
  Game_State_Loaded_ = true;
  Update_Game_Screen();
}

void Game_Control::Play_Level() {
  // Set before the listeners are called, so that one which asks whether play is on gets the right
  // answer.
  Playing = true;
  // Stations, quests and triggers may use the player's tools, collector and input as
  // soon as they hear that play began, whatever their place in the scene.
  if (Player.Init) Player.Init();
  Engine::Invoke_Listeners(Level_Play_Listeners);
}

void Game_Control::Level_Completed() {
  // Cleared before the callback: if the callback starts play again, that must not be undone
  // afterwards.
  Playing = false;
  if (Level_Completed_Callback) Level_Completed_Callback();
}

void Game_Control::Level_Failed() {
  Playing = false;
  if (Level_Failed_Callback) Level_Failed_Callback();
}

// The index may run past the last level and wraps round: with three levels, 4 gives 1. A negative
// index gives a result of zero or below, which the caller has to fold. An empty list gives 0 to
// avoid dividing by zero.
int Game_Control::Get_Real_Level_Index(int level) const {
  if (Levels.empty()) return 0;
  return level % static_cast<int>(Levels.size());
}

std::string Game_Control::Get_Current_Level_Scene_Name() const {
  if (Levels.empty()) return {};
  // C++ keeps the remainder's sign, so a negative index is folded back into range.
  int index = Get_Real_Level_Index(Current_Level_Index);
  // With three levels, index -1 leaves the remainder -1, which becomes 2, the last level.
  if (index < 0) index += static_cast<int>(Levels.size());
  return Levels[index];
}

// --- Coins -----------------------------------------------------------------------

void Game_Control::Earn_Coins(int amount) {
  Coins += amount;
  // Counts what was earned in this level only; Spend_Coins leaves it alone. Earning 10 and
  // spending 4 adds 6 to Coins but 10 here.
  Current_Level_Coins += amount;
  Update_Game_Screen();
}

bool Game_Control::Spend_Coins(int amount) {
  // All or nothing: when the coins don't suffice, nothing is taken and the screen is not redrawn.
  if (Coins < amount) return false;
  Coins -= amount;
  Update_Game_Screen();
  return true;
}

void Game_Control::Update_Game_Screen() {
  if (::UI_Control* ui = Kelvar::UI_Control.Get())
    if (::Game_Screen* screen = ui->Game_Screen.Get()) screen->Update_Screen();
}

// --- Save store and cycle --------------------------------------------------------

bool Game_Control::Is_Save_Data_Valid() {
  bool valid = World().Store().Get_Int(Version_Key, 0) == Save_Data_Version;
  if (!valid) World().Log().Info("Game data invalid!");
  return valid;
}

void Game_Control::Load_Game_Data() {
  Engine::Key_Value_Store& store = World().Store();
  if (!Is_Save_Data_Valid()) {
    const int stored = store.Get_Int(Version_Key, 0);
    if (stored > Save_Data_Version) {
      // A newer build's save stays whole for that build: this run writes none.
      Newer_Stored_Version_ = stored;
      Save_Notice_ =
          "This save comes from a newer version of the game. Progress will not be saved until the game is "
          "updated.";
      World().Log().Warning("The stored game has save layout version " + std::to_string(stored) +
                            ", newer than this build's " + std::to_string(Save_Data_Version) +
                            ": it is kept as it is, and progress will not be saved until the game is updated.");
    } else if (store.Has_Key(Scene_Data_Key)) {
      // An older layout is not read, but kept for a version that can.
      Back_Up_Stored_Game("save layout version " + std::to_string(stored) + ", not " +
                          std::to_string(Save_Data_Version));
    } else if (!store.Has_Key(Version_Key)) {
      World().Log().Info("No saved game was found; a new game starts.");
    }
    return;
  }
  Coins = store.Get_Int(Coins_Key, 0);
  // The player's progress wins over the authored start.
  Current_Level_Index = store.Get_Int(Level_Index_Key, Current_Level_Index);
  if (::Game_Elements* elements = Kelvar::Game_Elements.Get())
    if (!Apply_Envelope(store.Get_String(Scene_Data_Key, ""), Collect_Saveables(elements->Object()), World().Log()))
      Back_Up_Stored_Game("part of the scene save data could not be restored");
  World().Log().Info("Game Data Loaded!");
}

void Game_Control::Back_Up_Stored_Game(const std::string& reason) {
  Engine::Key_Value_Store& store = World().Store();
  Engine::Json backup = {{"Reason", reason},
                         {Version_Key, store.Get_Int(Version_Key, 0)},
                         {Coins_Key, store.Get_Int(Coins_Key, 0)},
                         {Level_Index_Key, store.Get_Int(Level_Index_Key, 0)}};
  std::string scene_data = store.Get_String(Scene_Data_Key, "");
  if (Is_Utf8(scene_data)) backup[Scene_Data_Key] = std::move(scene_data);
  else backup[std::string(Scene_Data_Key) + Latin1_Suffix] = Latin1_To_Utf8(scene_data);
  std::vector<std::string> backups;
  for (const auto& entry : store.All_Entries())
    if (entry.Key.starts_with(Backup_Key_Prefix)) backups.push_back(entry.Key);
  std::string key = New_Backup_Key(backups);
  backups.push_back(key);
  std::sort(backups.begin(), backups.end(),
            [](const auto& a, const auto& b) { return Backup_Order(a) < Backup_Order(b); });
  // The oldest backup of a stored game that was an envelope may be the player's real
  // save, which every later launch backed up only in what it made of it.
  auto keeps_envelope = [&](const std::string& backup_key) {
    if (backup_key == key) return Looks_Like_Envelope(backup.value(Scene_Data_Key, ""));
    const Engine::Json kept = Engine::Json::parse(store.Get_String(backup_key, ""), nullptr, false);
    return kept.is_object() && kept.contains(Scene_Data_Key) && kept[Scene_Data_Key].is_string() &&
           Looks_Like_Envelope(kept[Scene_Data_Key].get<std::string>());
  };
  const auto oldest_envelope = std::find_if(backups.begin(), backups.end(), keeps_envelope);
  auto transaction = store.Begin_Transaction();
  bool ok = transaction.Is_Active() && store.Set_String(key, backup.dump());
  for (auto old = backups.begin(); ok && old + Backups_Kept < backups.end(); ++old)
    if (old != oldest_envelope) ok = store.Delete_Key(*old);
  if (!ok || !transaction.Commit()) {
    World().Log().Error("The stored game (" + reason + ") could not be backed up: " + store.Last_Error());
    return;
  }
  World().Log().Warning("The stored game was not used whole (" + reason + "); it is kept under \"" + key + "\".");
}

bool Game_Control::Save_Game_Data() {
  if (Saves_Held_Back()) {
    World().Log().Info("Game data not saved: the stored game is of a newer version.");
    return true;
  }
  Engine::Key_Value_Store& store = World().Store();
  const auto stored = [&store] { return store.Get_String(Scene_Data_Key, ""); };
  std::string_view envelope =
      Kelvar::Game_Elements ? Write_Envelope(Kelvar::Game_Elements->Object(), stored, World().Log()) : "";
  // One transaction: a crash leaves the old save or the new one, never a mix.
  auto transaction = store.Begin_Transaction();
  if (!transaction.Is_Active()) {
    World().Log().Error("Game data could not be saved: " + store.Last_Error());
    return false;
  }
  store.Set_Int(Coins_Key, Coins);
  store.Set_Int(Level_Index_Key, Current_Level_Index);
  store.Set_Int(Version_Key, Save_Data_Version);
  store.Set_String(Scene_Data_Key, envelope);
  if (!transaction.Commit()) {
    World().Log().Error("Game data could not be saved: " + store.Last_Error());
    return false;
  }
  World().Log().Info("Game Data Saved!");
  return true;
}

bool Game_Control::Save_Now() {
  if (!Game_State_Loaded_) {
    World().Log().Info("Game data not saved: the saved game has not been restored yet.");
    return true;
  }
  return Save_Game_Data();
}

std::string Game_Control::Take_Save_Notice() { return std::exchange(Save_Notice_, {}); }

void Game_Control::Delay_Save_Game(float delay, bool show_interstitial) {
  // While one save is pending, further requests are dropped and not queued, together with their
  // wish for an interstitial. The pending save reads the state when it runs, so it includes later
  // changes.
  if (Delay_Saving) return;
  Delay_Saving = true;
  // A refused routine (the game control switched off) must not leave the flag set, or
  // no save would ever run again.
  if (!Start_Routine(Delay_Save(delay, show_interstitial))) Delay_Saving = false;
}

Engine::Routine Game_Control::Delay_Save(float delay, bool show_interstitial) {
  // However the routine ends (done, stopped with its object, or an exception in the
  // save or the interstitial), the next request must be able to save again.
  struct Clear_Pending {
    // A reference and not a plain pointer, because the routine may be torn down together with its
    // owner.
    Engine::Ref<Game_Control> Owner;
    ~Clear_Pending() {
      if (Owner) Owner->Delay_Saving = false;
    }
  } clear_pending{this};
  co_await Engine::Wait_Seconds(delay);
  // The save comes first, so progress is in the store before an advertisement interrupts play.
  Save_Game_Data();
  if (show_interstitial)
    if (::Monetization_Control* ads = Kelvar::Monetization_Control.Get()) ads->Show_Interstitial();
}

Engine::Routine Game_Control::Autosave_Loop() {
  for (;;) {
    co_await Engine::Wait_Seconds(Autosave_Interval);
    // Only asks for the save and goes back to waiting, so the save itself runs three seconds later
    // in its own routine. If another one is pending, this round is skipped.
    Delay_Save_Game(3, true);
  }
}

// --- Ticks and input -------------------------------------------------------------

Engine::Routine Game_Control::Slow_Update() {
  for (;;) {
    // The loop keeps turning while play is off, so ticks resume by themselves once Playing is set.
    // Listeners get the nominal interval, not the time measured since the last tick.
    if (Playing) Engine::Invoke_Listeners(Slow_Update_Listeners, Slow_Update_Interval);
    co_await Engine::Wait_Seconds(Slow_Update_Interval);
  }
}

void Game_Control::On_Joystick(Engine::Vector2 vector) {
  // The player is reached through optional callbacks, each tested before its call, so a player
  // that has not set one is passed over. The two updates below follow the same rule.
  if (Playing && Player.Joystick) Player.Joystick(vector);
}

void Game_Control::On_Update(float) {
  if (Playing && Player.Update) Player.Update();
}

void Game_Control::On_Fixed_Update(float) {
  if (Playing && Player.Fixed_Update) Player.Fixed_Update();
}
