// A small game world on the real content for item and entity tests: the entry
// component (delayed calls), the game control (saves), the audio control, a world root
// with ground, and a player with the collector and the magnet of the main scene.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/class_registry.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/store/key_value_store.h"
#include "game/items/item_collector.h"
#include "game/items/item_puller.h"
#include "game/services/audio_control.h"
#include "game/services/kelvar.h"
#include "game/shell/game_control.h"
#include "game/shell/main_game_control.h"
#include "game/tools/game_elements.h"
#include "support/game_world.h"

namespace Kelvar_Test {

class Items_World {
 public:
  // A world whose store is the file `store` (an in-memory one when empty).
  explicit Items_World(const std::filesystem::path& store = {})
      : World(Make_Game_World(std::filesystem::path(KELVAR_SOURCE_DIR) / "content")) {
    if (!store.empty()) {
      std::string problem;
      World->Set_Store(Engine::Key_Value_Store::Open(store, problem));
    }
    auto& entry = World->Create_Object("Main_Game_Control");
    entry.Set_Active(false);
    auto& mgc = entry.Add_Component<Main_Game_Control>();
    auto& game_object = World->Create_Object("Game_Control");
    game_object.Set_Active(false);
    Game = &game_object.Add_Component<::Game_Control>();
    Game->Autosave_Interval = 1e6f;  // saves only when a test asks
    game_object.Set_Active(true);
    Engine::Scene_Object* audio = World->Instantiate("Audio_Control", nullptr);
    Elements = &World->Create_Object("Game_Elements");
    auto& elements = Elements->Add_Component<Game_Elements>();
    auto& ground = World->Create_Object("Ground", Elements);
    ground.Set_Layer(Layer("Ground"));
    ground.Add_Component<Engine::Ground_Collider>();
    mgc.Game_Control = Game;
    mgc.Game_Elements = &elements;
    mgc.Audio_Control = audio ? audio->Get_Component<::Audio_Control>() : nullptr;
    entry.Set_Active(true);
  }

  // Gives a saveable the identifier that authored data would.
  static void Set_ID(Saveable& saveable, const std::string& id) {
    Engine::Read_Context context;
    saveable.Class()->Find_Field("_ID")->Read(&saveable, Engine::Json(id), context);
  }

  int Layer(const char* name) { return Engine::Physics_World::Of(*World).Layer_Index(name); }
  ::Audio_Control* Audio() const { return Kelvar::Audio_Control.Get(); }
  // Takes the ground away, for tests of motion in free space.
  void Physics_Quiet() {
    World->Destroy(*Elements->Find_Child("Ground"));
    World->Step_Frame(0);
  }

  // A copy of a content template under the world root, at `position`.
  Engine::Scene_Object& Spawn(const char* template_name, Engine::Vector3 position,
                              Engine::Scene_Object* parent = nullptr) {
    Engine::Scene_Object* o = World->Instantiate(template_name, parent ? parent : Elements);
    o->Transform().Set_Position(position);
    return *o;
  }

  // A kinematic player body with the collector and magnet as the main scene has them,
  // both switched on; `Player` moves it.
  Item_Collector& Add_Player(Engine::Vector3 position, float magnet_radius = 3) {
    Player = &World->Create_Object("Player", Elements);
    Player->Set_Layer(Layer("Player"));
    Player->Transform().Set_Position(position);
    Player->Add_Component<Engine::Rigid_Body>().Set_Is_Kinematic(true);
    auto& collector_object = World->Create_Object("Collector", Player);
    collector_object.Set_Layer(Layer("Trigger"));
    Collector = &collector_object.Add_Component<Item_Collector>();
    Add_Trigger(collector_object, 0.7f);
    auto& magnet_object = World->Create_Object("Magnet", Player);
    magnet_object.Set_Layer(Layer("Trigger"));
    Magnet = &magnet_object.Add_Component<Item_Puller>();
    Add_Trigger(magnet_object, magnet_radius);
    Collector->Item_Puller = Magnet;
    Collector->Init_Item_Collector({});
    return *Collector;
  }

  std::unique_ptr<Engine::Runtime> World;
  ::Game_Control* Game = nullptr;
  Engine::Scene_Object* Elements = nullptr;
  Engine::Scene_Object* Player = nullptr;
  Item_Collector* Collector = nullptr;
  Item_Puller* Magnet = nullptr;

 private:
  void Add_Trigger(Engine::Scene_Object& o, float radius) {
    auto& sphere = o.Add_Component<Engine::Sphere_Collider>();
    sphere.Set_Is_Trigger(true);
    sphere.Set_Radius(radius);
    sphere.Set_Center({0, 0.6f, 0});
  }
};

}  // namespace Kelvar_Test
