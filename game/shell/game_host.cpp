/*
 * Lets the surrounding program load, save and steer the game through free functions that find the
 * live Game_Control in the Kelvar registry. Load_Game has to come first: the level check reads the
 * registry, so it runs only after the main scene has loaded. The other functions look the control
 * up anew on each call and return a neutral result when there is none.
 */
#include "game/shell/game_host.h"

#include <memory>
#include <vector>

#include "engine/core/read_context.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "game/services/kelvar.h"
#include "game/shell/game_control.h"

namespace Game_Host {

namespace {

// The first game control in the roots of `scene`, or null.
const Game_Control* Find_Game_Control(Engine::Scene& scene) {
  std::vector<Game_Control*> found;
  for (size_t i = 0; i < scene.Root_Count() && found.empty(); ++i)
    scene.Root(i)->Get_Components_In_Children(found, true);
  return found.empty() ? nullptr : found.front();
}

// Passes without checking when no game control or scene loader exists. Otherwise a failed check is
// recorded in `place` and the loop moves on, so one run can report faults in several levels.
bool Check_Level_Scenes(Engine::World& world, std::string& error) {
  const Game_Control* game = Kelvar::Game_Control.Get();
  Engine::Scene_Loader* loader = world.Service<Engine::Scene_Loader>();
  if (!game || !loader) return true;
  Engine::Read_Context place;
  place.File = (world.Content_Root() / "scenes" / (std::string(Main_Scene) + ".json")).string();
  place.Object_Path = game->Object().Path();
  // The scopes nest, so a fault in the third listed level is placed under Game_Control, Levels,
  // index 2.
  Engine::Field_Scope class_scope(place, "Game_Control");
  Engine::Field_Scope levels(place, "Levels");
  place.Check(!game->Levels.empty(), "must name at least one level scene");
  for (size_t i = 0; i < game->Levels.size(); ++i) {
    const std::string& level = game->Levels[i];
    Engine::Field_Scope item(place, i);
    // Loaded as a level, the main scene would bring a second game, which loads a third.
    if (!place.Check(level != Main_Scene, "names the main scene, which is no level scene")) continue;
    std::string why;
    // The scene is read only to be judged: its owner goes out of scope at the end of this pass, so
    // nothing of it stays loaded.
    std::unique_ptr<Engine::Scene> scene = loader->Read_Scene(level, why);
    if (!place.Check(scene != nullptr, why)) continue;
    if (const Game_Control* other = Find_Game_Control(*scene))
      place.Error("the level scene \"" + level + "\" holds a Game_Control (" + other->Object().Path() +
                  "): only the main scene has one");
  }
  error = place.Errors_Text();
  return !place.Failed();
}

}  // namespace

bool Load_Game(Engine::World& world, std::string& error) {
  // The && stops at a failed load, so `error` keeps the loader's reason.
  return world.Load_Scene(Main_Scene, error) && Check_Level_Scenes(world, error);
}

bool Save_Now() {
  Game_Control* game = Kelvar::Game_Control.Get();
  // Having no control counts as success, since there is nothing to save; false means a save was
  // tried and failed.
  return !game || game->Save_Now();
}

std::string Take_Save_Notice() {
  Game_Control* game = Kelvar::Game_Control.Get();
  return game ? game->Take_Save_Notice() : std::string();
}

void Start_At_Level(int index) {
  if (Game_Control* game = Kelvar::Game_Control.Get()) game->Development_Level_Index = index;
}

}  // namespace Game_Host
