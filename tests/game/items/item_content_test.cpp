// The authored items and entities: every kind has its template, icon and mesh; every
// entity drops a real item and names sounds that exist; the saveables of the main scene
// have identifiers that are set and unique.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_loader.h"
#include "game/entities/entity.h"
#include "game/items/item.h"
#include "support/game_world.h"

namespace {

std::filesystem::path Content() { return std::filesystem::path(KELVAR_SOURCE_DIR) / "content"; }

class Item_Content : public ::testing::Test {
 protected:
  // World is made in the initialiser list, so it exists when the body loads the scene. Each test
  // gets a fresh one.
  Item_Content() : World(Kelvar_Test::Make_Game_World(Content())) { Kelvar_Test::Load(*World, "Main"); }

  // A failed read is reported with the reader's own error text, but EXPECT does not stop the test:
  // null still comes back, so callers assert on the result before using it. The caller owns the
  // copy, which goes at the end of its scope, before World.
  std::unique_ptr<Engine::Scene_Object> Copy(const std::string& name) {
    std::string error;
    auto copy = World->Loader().Read_Template(name, error);
    EXPECT_NE(copy, nullptr) << error;
    return copy;
  }

  std::unique_ptr<Engine::Runtime> World;
};

TEST_F(Item_Content, Every_Kind_Has_A_Template_An_Icon_And_A_Mesh) {
  for (int i = 0; i < Item_Type_Count; ++i) {
    auto type = static_cast<e_Item_Type>(i);
    // One name ties the parts together: the kind's name must equal the icon's name, and that is
    // also the file name under icons.
    std::string name(Item::Get_Item_Type(type)->Name);
    EXPECT_EQ(Item::Get_Item_Icon(type), name);
    EXPECT_TRUE(std::filesystem::exists(Content() / "icons" / (name + ".json"))) << name;
    Engine::Template_Ref prefab = Item::Get_Item_Prefab(type);
    ASSERT_FALSE(prefab.Empty()) << name;
    auto copy = Copy(prefab.Name);
    ASSERT_NE(copy, nullptr);
    // Collected into a list because a single lookup would not reveal a second item component. The
    // size is asserted first, since items[0] is read right after.
    std::vector<Item*> items;
    copy->Get_Components(items);
    ASSERT_EQ(items.size(), 1u) << name << ": exactly one item component";
    EXPECT_EQ(items[0]->Kind(), Item::Get_Item_Type(type));
    EXPECT_TRUE(items[0]->Get_ID().empty()) << name << ": drops are saved by their owner, not by themselves";
    EXPECT_NE(copy->Get_Component<Engine::Rigid_Body>(), nullptr) << name;
    EXPECT_NE(copy->Get_Component<Engine::Collider>(), nullptr) << name;
    auto* mesh = copy->Get_Component_In_Children<Engine::Mesh_Renderer>(true);
    ASSERT_NE(mesh, nullptr) << name;
    EXPECT_TRUE(std::filesystem::exists(Content() / "meshes" / (mesh->Mesh + ".json"))) << name;
  }
}

TEST_F(Item_Content, Every_Entity_Drops_An_Item_And_Names_Sounds_That_Exist) {
  for (int i = 0; i < Entity_Type_Count; ++i) {
    std::string name(Entity::Get_Entity_Type(i)->Name);
    auto copy = Copy(name);
    ASSERT_NE(copy, nullptr);
    auto* entity = copy->Get_Component<Entity>();
    ASSERT_NE(entity, nullptr) << name;
    EXPECT_EQ(entity->Kind(), Entity::Get_Entity_Type(i)) << name;
    // The entity only names its drop, so that template is read in turn to see that it really
    // carries an item.
    auto drop = Copy(entity->Drop_Item_Prefab.Name);
    ASSERT_NE(drop, nullptr) << name;
    EXPECT_NE(drop->Get_Component<Item>(), nullptr) << name << " drops " << entity->Drop_Item_Prefab.Name;
    EXPECT_NE(copy->Find_Child("Alive"), nullptr) << name;
    // An empty name is passed over here, so an entity may go without a die sound. The hit sound is
    // required separately after the loop.
    for (const std::string& sound : {entity->Hit_SFX, entity->Die_SFX}) {
      if (!sound.empty()) {
        EXPECT_TRUE(std::filesystem::exists(Content() / "sounds" / (sound + ".json"))) << sound;
      }
    }
    EXPECT_FALSE(entity->Hit_SFX.empty()) << name;
    EXPECT_TRUE(entity->Hit_Chips) << name << ": hits throw chips";
  }
}

TEST_F(Item_Content, Saveables_Of_The_Main_Scene_Have_Set_And_Unique_Identifiers) {
  std::vector<Saveable*> saveables;
  World->Find_Scene("Main")->Find("Game_Elements")->Get_Components_In_Children(saveables, true);
  std::set<std::string> seen;
  int items = 0;
  for (Saveable* s : saveables) {
    EXPECT_FALSE(s->Get_ID().empty()) << s->Object().Path();
    // insert gives false in second when the identifier is already in the set, so the later of two
    // equal ones is reported, with its path.
    EXPECT_TRUE(seen.insert(s->Get_ID()).second) << "duplicate " << s->Get_ID() << " at " << s->Object().Path();
    // Items are counted among the saveables so that the test cannot pass on a scene where the
    // search found none.
    if (dynamic_cast<Item*>(s)) ++items;
  }
  EXPECT_GT(items, 0) << "items lie in the world";
}

}  // namespace
