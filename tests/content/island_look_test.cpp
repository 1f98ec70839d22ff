// The island's look as authored: the sea's foam lies on the ground's real shoreline, and
// the decorative paths and clusters stay decoration, clear of everything a player uses.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>

#include "engine/physics/collider.h"
#include "engine/render/environment.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "game/save/saveable.h"
#include "support/game_world.h"

namespace {

std::filesystem::path Content() { return std::filesystem::path(KELVAR_SOURCE_DIR) / "content"; }

float Flat_Distance(Engine::Vector3 a, Engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class Island_Look : public ::testing::Test {
 protected:
  void SetUp() override {
    World = Kelvar_Test::Make_Game_World(Content());
    Kelvar_Test::Load(*World, "Main");
    Root = World->Find_Scene("Main")->Find_Root("Game_Elements");
    ASSERT_NE(Root, nullptr);
  }
  std::unique_ptr<Engine::Runtime> World;
  Engine::Scene_Object* Root = nullptr;
};

// Where the ground's triangles cross the water level, the outermost crossing in each
// of 36 directions is the shore a player sees; the foam band is drawn from the shore
// radius outwards and tolerates about a metre either way.
TEST_F(Island_Look, The_Foam_Circle_Follows_The_Grounds_Shoreline) {
  std::vector<Engine::Environment*> environments;
  Root->Get_Components_In_Children(environments);
  ASSERT_EQ(environments.size(), 1u);
  const Engine::Environment& env = *environments[0];
  ASSERT_GT(env.Shore_Radius, 0) << "the island has no foam";

  Engine::Scene_Object* ground = Root->Find("Island/Ground");
  ASSERT_NE(ground, nullptr);
  const Engine::Mesh_Data& mesh =
      Engine::Mesh_Library::Of(*World).Get(ground->Get_Component<Engine::Mesh_Renderer>()->Mesh, World->Log());
  std::array<float, 36> shore{};
  for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3)
    for (int e = 0; e < 3; ++e) {
      Engine::Vector3 a = mesh.Vertices[mesh.Indices[t + e]].Position;
      Engine::Vector3 b = mesh.Vertices[mesh.Indices[t + (e + 1) % 3]].Position;
      if ((a.y - env.Water_Level) * (b.y - env.Water_Level) >= 0) continue;
      float k = (env.Water_Level - a.y) / (b.y - a.y);
      Engine::Vector3 at{a.x + (b.x - a.x) * k, env.Water_Level, a.z + (b.z - a.z) * k};
      float angle = std::atan2(at.z - env.Shore_Center.z, at.x - env.Shore_Center.x) + 3.14159265f;
      size_t sector = std::min<size_t>(35, static_cast<size_t>(angle / (2 * 3.14159265f) * 36));
      shore[sector] = std::max(shore[sector], Flat_Distance(at, env.Shore_Center));
    }
  for (size_t sector = 0; sector < shore.size(); ++sector)
    EXPECT_NEAR(shore[sector], env.Shore_Radius, 1.2f) << "direction " << sector * 10 << " degrees";
}

TEST_F(Island_Look, Paths_And_Clusters_Are_Decoration_Clear_Of_What_The_Player_Uses) {
  Engine::Scene_Object* decor = Root->Find("Island_Paths_And_Clusters");
  ASSERT_NE(decor, nullptr) << "the template is not placed under the world root";
  std::vector<Engine::Collider*> own_colliders;
  std::vector<Saveable*> own_saveables;
  std::vector<Engine::Mesh_Renderer*> pieces;
  decor->Get_Components_In_Children(own_colliders, true);
  decor->Get_Components_In_Children(own_saveables, true);
  decor->Get_Components_In_Children(pieces, true);
  EXPECT_TRUE(own_colliders.empty()) << "decoration must not block the player";
  EXPECT_TRUE(own_saveables.empty()) << "decoration holds no saved state";
  ASSERT_GT(pieces.size(), 20u);

  // Saveables are the entities, items, stations, boxes and quests a player goes to.
  std::vector<Saveable*> used;
  Root->Get_Components_In_Children(used, true);
  ASSERT_FALSE(used.empty());
  for (Engine::Mesh_Renderer* piece : pieces) {
    if (piece->Object().Name() == "Paths") continue;  // paths lead to those places on purpose
    Engine::Vector3 at = piece->Object().Transform().Position();
    for (Saveable* thing : used) {
      Engine::Vector3 there = thing->Object().Transform().Position();
      if (there.y > 1) continue;  // the HUD's and the quests' markers above the ground
      EXPECT_GT(Flat_Distance(at, there), 1.2f)
          << piece->Object().Name() << " covers " << thing->Object().Name() << " at " << there.x << ", " << there.z;
    }
  }
}

}  // namespace
