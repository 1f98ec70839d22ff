// A world for the interactables' tests on the real content: the tools world's player
// (collector, player and character controllers, an advertisement service the test
// finishes by hand) with the build tool on the character, and makers of small
// structures placed away from the player.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/colliders.h"
#include "game/world/structure.h"
#include "game/tools/tools_world.h"

namespace Kelvar_Test {

inline Item_Kind Kind(e_Item_Type type) { return Item::Get_Item_Type(type); }

class Interactables_World : public Tools_World {
 public:
  Interactables_World() {
    auto& c = World->Classes();
    auto& builder_object = World->Create_Object("Build_Tool", Player);
    builder_object.Set_Active(false);  // as authored: the character switches it on
    builder_object.Set_Layer(Layer("Player"));
    auto& sphere = c.Add_Component<Engine::Sphere_Collider>(builder_object);
    sphere.Set_Is_Trigger(true);
    sphere.Set_Radius(0.8f);
    Builder = &c.Add_Component<Build_Tool>(builder_object);
    Character->Build_Tool = Builder;
  }

  // A structure at `position` with the three named groups and `parts` parts in its built
  // group, a box volume, and `needs` as its requirements.
  Structure& Add_Structure(const std::string& name, Engine::Vector3 position, std::vector<Collect_Set> needs,
                           int parts = 3, Structure::e_Structure_State state = Structure::e_Structure_State::Unbuilt) {
    auto& c = World->Classes();
    auto& o = World->Create_Object(name, Elements);
    o.Set_Active(false);
    o.Transform().Set_Position(position);
    for (const char* group : {"Unbuilt_Group", "Active_Group", "Built_Group"}) World->Create_Object(group, &o);
    for (int i = 0; i < parts; ++i) {
      auto& part = World->Create_Object("Part_" + std::to_string(i), o.Find_Child("Built_Group"));
      part.Transform().Set_Local_Scale({2, 2, 2});
    }
    auto& box = c.Add_Component<Engine::Box_Collider>(o);
    box.Set_Is_Trigger(true);
    Structure& s = c.Add_Component<Structure>(o);
    s.Requirements = std::move(needs);
    s.State = state;
    o.Set_Active(true);
    return s;
  }

  void Give(e_Item_Type type, int count) { Player_Control->Earn_Item(Kind(type), count); }
  int Held(e_Item_Type type) { return Player_Control->Item_Count_In_Inventory(Kind(type)); }
  // Moves the player's body to `position` and lets the physics see it.
  void Walk_To(Engine::Vector3 position) {
    Player->Transform().Set_Position(position);
    Run_For(*World, 0.1);
  }

  Build_Tool* Builder = nullptr;
};

}  // namespace Kelvar_Test
