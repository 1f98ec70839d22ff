// The island's buildings as authored, in the real main scene: the stations, structures
// and the trader stand solid where the character walks, their inputs lie where the path
// brings a player, the character is stopped at their walls, and a building that hides
// the character from the camera turns see-through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/autoplay/walk_map.h"
#include "engine/core/scene_object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/see_through_fader.h"
#include "game/crafting/craft_station.h"
#include "game/crafting/craft_station_inlet.h"
#include "game/tools/game_elements.h"
#include "game/ui/hud_world.h"
#include "game/world/merchant.h"
#include "game/world/structure.h"

namespace {

using Engine::Vector3;

// Whether the ground point `p`, with the body's radius round it, meets the box volume.
bool Body_Meets(const Engine::Box_Collider& box, Engine::Vector2 p, float radius) {
  const Engine::Transform& t = box.Object().Transform();
  const Vector3 local = t.Inverse_Transform_Point({p.x, t.Position().y + box.Center().y, p.y}) - box.Center();
  const Vector3 scale = t.Lossy_Scale();
  return std::fabs(local.x) <= box.Size().x * 0.5f + radius / std::fabs(scale.x) &&
         std::fabs(local.z) <= box.Size().z * 0.5f + radius / std::fabs(scale.z);
}

// A building: what it is called, its touch volume (none when a quest builds it) and the
// solid colliders below it that stop the character.
struct Building {
  std::string Name;
  Engine::Box_Collider* Input = nullptr;
  std::vector<Engine::Collider*> Solids;
};

class Buildings : public ::testing::Test {
 protected:
  Buildings() {
    Player = &Kelvar::Player_Control->Object();
    Root = &Kelvar::Game_Elements->Object();
    Start = {Player->Transform().Position().x, Player->Transform().Position().z};
    Body.Layer = Player->Layer();
    Body.Bottom = Player->Transform().Position().y;
    Body.Top = Body.Bottom + 1.8f;
  }

  // Every station, structure and merchant, each structure shown in `state` (1 while it
  // waits to be built, 2 built) and every one of them active.
  std::vector<Building> All_Buildings(int state) {
    std::vector<Building> found;
    std::vector<Craft_Station*> stations;
    std::vector<Structure*> structures;
    std::vector<Merchant*> merchants;
    Root->Get_Components_In_Children(stations, true);
    Root->Get_Components_In_Children(structures, true);
    Root->Get_Components_In_Children(merchants, true);
    std::vector<Engine::Component*> owners;
    for (Craft_Station* s : stations) {
      s->Object().Set_Active(true);
      owners.push_back(s);
      found.push_back({s->Object().Name(), dynamic_cast<Engine::Box_Collider*>(s->Inlet()->Trigger_Collider.Get())});
    }
    for (Merchant* m : merchants) {
      m->Object().Set_Active(true);
      owners.push_back(m);
      found.push_back({m->Object().Name(), m->Object().Get_Component<Engine::Box_Collider>()});
    }
    for (Structure* s : structures) {
      s->Set_Save_Data(R"({"Active":true,"State":)" + std::to_string(state) + "}");
      owners.push_back(s);
      found.push_back(
          {s->Object().Name(), s->Auto_Build ? s->Object().Get_Component<Engine::Box_Collider>() : nullptr});
    }
    Engine::Physics_World& physics = Engine::Physics_World::Of(*W.World);
    for (size_t i = 0; i < owners.size(); ++i) {
      std::vector<Engine::Collider*> colliders;
      owners[i]->Object().Get_Components_In_Children(colliders);
      for (Engine::Collider* c : colliders)
        if (c->Enabled() && !c->Is_Trigger() && physics.Layers_Collide(c->Object().Layer(), Body.Layer))
          found[i].Solids.push_back(c);
    }
    return found;
  }

  Kelvar_Test::Hud_World W;
  Engine::Scene_Object* Player = nullptr;
  Engine::Scene_Object* Root = nullptr;
  Engine::Vector2 Start;
  Walk_Body Body;
};

// The island's path as the player sees it: the points of its mesh, on the ground.
std::vector<Engine::Vector2> Path_Points(Engine::Runtime& world, Engine::Scene_Object& root) {
  std::vector<Engine::Vector2> points;
  Engine::Scene_Object* paths = root.Find("Island_Paths_And_Clusters/Paths");
  if (!paths) return points;
  const Engine::Mesh_Renderer* renderer = paths->Get_Component<Engine::Mesh_Renderer>();
  const Engine::Mesh_Data& mesh = Engine::Mesh_Library::Of(world).Get(renderer->Mesh, world.Log());
  for (const Engine::Mesh_Vertex& v : mesh.Vertices) {
    const Vector3 at = paths->Transform().Transform_Point(v.Position);
    points.push_back({at.x, at.z});
  }
  return points;
}

TEST_F(Buildings, Each_Stands_Solid_With_Its_Input_Where_The_Path_Brings_A_Player) {
  for (const Building& b : All_Buildings(2))
    EXPECT_FALSE(b.Solids.empty()) << b.Name << " has no solid collider on the layer the character meets";

  // The inputs, while the structures wait to be built.
  const std::vector<Building> buildings = All_Buildings(1);
  const std::vector<Engine::Vector2> path = Path_Points(*W.World, *Root);
  ASSERT_FALSE(path.empty()) << "the island has no path";
  Walk_Map map;
  map.Build(*W.World, *Root, Body, {-30, -30}, {30, 30});
  for (const Building& b : buildings) {
    if (!b.Input) continue;
    // Somewhere on the path the body stands clear of every solid, touches the input,
    // and is reached from where the player starts.
    bool reached = false;
    for (Engine::Vector2 p : path) {
      if (reached) break;
      if (map.Blocked(p) || !Body_Meets(*b.Input, p, Body.Radius)) continue;
      const std::vector<Engine::Vector2> way = map.Find_Path(Start, p, Walk_Map::Cell);
      reached = !way.empty() && (way.back() - p).Magnitude() <= Walk_Map::Cell * 1.5f;
    }
    EXPECT_TRUE(reached) << b.Name << ": the path leads to no free place in its input";
  }
}

// Buildings that stand in the open from the start, each with a side to walk at it from.
struct Walk_Case {
  const char* Path;        // below the world root
  Engine::Vector2 Toward;  // the way the character walks at it
};
constexpr Walk_Case Walls[] = {
    {"Craft_Stations/Sawmill", {0, -1}},  // from the island's middle, down the screen
    {"Craft_Stations/Sawmill", {1, 0}},   // from the logs' side
    {"World_Interactables/Trader", {1, 0}},
    {"Quest_Chain/Hut", {0, -1}},  // once built
};

// The solid box of a building, shown as built.
Engine::Box_Collider* Solid_Box(Engine::Scene_Object& building, int player_layer, Engine::Runtime& world) {
  std::vector<Engine::Box_Collider*> boxes;
  building.Get_Components_In_Children(boxes);
  for (Engine::Box_Collider* box : boxes)
    if (!box->Is_Trigger() && Engine::Physics_World::Of(world).Layers_Collide(box->Object().Layer(), player_layer))
      return box;
  return nullptr;
}

TEST_F(Buildings, The_Character_Walking_At_One_Is_Stopped_At_Its_Wall) {
  for (const Walk_Case& c : Walls) {
    Engine::Scene_Object* building = Root->Find(c.Path);
    ASSERT_NE(building, nullptr) << c.Path;
    if (auto* structure = building->Get_Component<Structure>())
      structure->Set_Save_Data(R"({"Active":true,"State":2})");
    // Where the building's model stands: the character walks at its middle.
    const Engine::Mesh_Renderer* model = building->Get_Component_In_Children<Engine::Mesh_Renderer>();
    ASSERT_NE(model, nullptr) << c.Path;
    const Vector3 middle = model->Object().Transform().Position();
    Player->Transform().Set_Position(
        {middle.x - c.Toward.x * 3.5f, Player->Transform().Position().y, middle.z - c.Toward.y * 3.5f});
    Kelvar::Player_Control->On_Joystick(c.Toward);
    float closest = 1e30f;
    for (int frame = 0; frame < 90; ++frame) {
      W.World->Step_Frame(Kelvar_Test::Frame);
      const Vector3 at = Player->Transform().Position();
      closest = std::min(closest, std::hypot(at.x - middle.x, at.z - middle.z));
    }
    Kelvar::Player_Control->On_Joystick({0, 0});
    EXPECT_GT(closest, 1) << c.Path << ": the character walked through its middle";
    const Engine::Box_Collider* wall = Solid_Box(*building, Body.Layer, *W.World);
    ASSERT_NE(wall, nullptr) << c.Path << " has no wall";
    const Vector3 at = Player->Transform().Position();
    EXPECT_FALSE(Body_Meets(*wall, {at.x, at.z}, Body.Radius * 0.5f))
        << c.Path << ": the character stands in its wall, " << closest << " m from its middle";
  }
}

TEST_F(Buildings, One_Between_The_Camera_And_The_Character_Fades) {
  Engine::Scene_Object* sawmill = Root->Find("Craft_Stations/Sawmill");
  ASSERT_NE(sawmill, nullptr);
  Engine::Mesh_Renderer* model = sawmill->Get_Component_In_Children<Engine::Mesh_Renderer>();
  ASSERT_NE(model, nullptr);
  // Just behind its far wall, as the camera looks: the sawmill stands between them.
  const Vector3 middle = model->Object().Transform().Position();
  Player->Transform().Set_Position({middle.x, Player->Transform().Position().y, middle.z + 1.6f});
  W.Run(2);  // the camera follows the character there
  const Engine::See_Through_Fader* fader = Player->Get_Component<Engine::See_Through_Fader>();
  ASSERT_NE(fader, nullptr);
  EXPECT_LT(model->Fade, 1) << "the sawmill hides the character and stays opaque";
}

}  // namespace
