/*
 * Brings one game up in a fixed order and then forwards frames, saves and screen sizes to it.
 * Start settles the data folder, locks it, opens the store, registers classes and services, and
 * loads the game last, stopping at the first failure with its reason in `error`. Step, Save_Now
 * and the rest rely on a Start that succeeded.
 */
#include "app/game_session.h"

#include "app/services/sdl_rumble_haptics.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_mixer.h"
#include "engine/engine_classes.h"
#include "engine/frame/runtime.h"
#include "engine/store/data_directory.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/pointer_dispatch.h"
#include "game/game_classes.h"
#include "game/services/install_services.h"
#include "game/shell/game_host.h"

Game_Session::Game_Session(Session_Options options)
    : Options_(std::move(options)), World_(std::make_unique<Engine::Runtime>(Options_.Content_Dir, Options_.Seed)) {}

Game_Session::~Game_Session() = default;

bool Game_Session::Start(std::string& error) {
  Engine::World& world = *World_;
  std::filesystem::path data_dir = Options_.Data_Dir.empty() ? Engine::Default_Data_Directory() : Options_.Data_Dir;
  if (data_dir.empty()) {
    error = "No data directory: set XDG_DATA_HOME or HOME, or pass --data-dir.";
    return false;
  }
  // Kept, so that Options() tells the folder in use even when none was asked for.
  Options_.Data_Dir = data_dir;
  std::string problem;
  // Locked before the store is opened, so a second run on the same folder is turned away without
  // touching the save.
  Lock_ = Engine::Run_Lock::Acquire(data_dir, problem);
  if (!Lock_) {
    error = "The save cannot be used: " + problem;
    return false;
  }
  auto store = Engine::Key_Value_Store::Open(Engine::Store_File(data_dir), problem);
  if (!store) {
    error = "The save store cannot be opened: " + problem;
    return false;
  }
  // An opened store can still come with a problem to report; it is logged and the start goes on.
  if (!problem.empty()) world.Log().Warning(problem);
  world.Set_Store(std::move(store));

  Engine::Register_Engine_Classes(world.Classes());
  Register_Game_Classes(world.Classes());
  // A player's window plays sound, from clips rendered once and then kept in the user's
  // cache; a headless run hears nothing, so it renders nothing.
  if (Options_.Windowed) {
    const std::filesystem::path cache = Engine::Default_Cache_Directory();
    // With no cache folder the library gets nullopt: joining "sounds" to an empty path would name
    // a folder under the working directory.
    world.Set_Service(std::make_unique<Engine::Audio_Clip_Library>(
        world.Content_Root() / "sounds", world.Log(),
        cache.empty() ? std::nullopt : std::optional<std::filesystem::path>(cache / "sounds")));
    world.Set_Service(std::make_unique<Engine::Audio_Mixer>());
  }
  Services_Setup services{Options_.Ads_Mode, Options_.Sample, Options_.Windowed, data_dir, nullptr};
  // Only a player's window has game controllers to rumble.
  if (Options_.Windowed) services.Make_Haptics = [] { return std::make_unique<Sdl_Rumble_Haptics>(); };
  error = Install_Services(world, services);
  if (!error.empty()) return false;
  Set_Screen_Size(Options_.Screen_Size);

  if (!Game_Host::Load_Game(world, error)) return false;
  // Tests whether an index was given, not its value, so level 0 can be asked for.
  if (Options_.Level_Index) Game_Host::Start_At_Level(*Options_.Level_Index);
  return true;
}

void Game_Session::Step(float delta_seconds) { World_->Step_Frame(delta_seconds); }

bool Game_Session::Save_Now() { return Game_Host::Save_Now(); }

std::string Game_Session::Take_Save_Notice() { return Game_Host::Take_Save_Notice(); }

void Game_Session::Set_Screen_Size(Engine::Vector2 pixels) {
  Options_.Screen_Size = pixels;
  World_->Pointers().Set_Screen_Size(pixels);
}
