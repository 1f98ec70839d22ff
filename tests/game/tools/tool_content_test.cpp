// The authored tools: the player's holder carries one tool of every kind, each with a
// sleeping range volume, a sound and an attack trigger that exist, its pictures, and
// its models in the character's hand; the popup's button template is whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/image.h"
#include "game/items/settings.h"
#include "game/player/character_control.h"
#include "game/services/kelvar.h"
#include "game/shell/screens.h"
#include "game/tools/attack_tool_control.h"
#include "game/tools/spear_tool.h"
#include "game/ui/powerup_hud.h"
#include "game/ui/tool_buttons_popup.h"
#include "support/game_world.h"

namespace {

// The content is read from the source tree through a path set by the build, so the tests do not
// depend on the directory they are started from.
std::filesystem::path Content() { return std::filesystem::path(KELVAR_SOURCE_DIR) / "content"; }

// Takes the name without its extension and checks just that the file exists, not that it can be
// parsed.
bool Content_File(const char* folder, const std::string& name) {
  return std::filesystem::exists(Content() / folder / (name + ".json"));
}

// The trigger parameters of the character's animation controller.
std::set<std::string> Character_Triggers() {
  // If the file cannot be opened, the parse of the empty stream throws and fails the test, so a
  // missing controller is not mistaken for one without triggers.
  std::ifstream file(Content() / "animators" / "Character.json");
  nlohmann::json controller = nlohmann::json::parse(file);
  std::set<std::string> triggers;
  for (const auto& p : controller["Parameters"])
    if (p["Type"] == "Trigger") triggers.insert(p["Name"].get<std::string>());
  return triggers;
}

TEST(Tool_Content, The_Player_Holds_Every_Tool_Kind_Ready_To_Use) {
  auto world = Kelvar_Test::Make_Game_World(Content());
  Engine::Scene& main = Kelvar_Test::Load(*world, "Main");
  Engine::Scene_Object* player = main.Find("Game_Elements/Player");
  ASSERT_NE(player, nullptr);
  auto* character = player->Get_Component<Character_Control>();
  ASSERT_NE(character, nullptr);
  Attack_Tool_Control* holder = character->Attack_Tool_Control.Get();
  ASSERT_NE(holder, nullptr) << "the character wires the holder";
  auto* screen = main.Find("Canvas/Game_Screen")->Get_Component<Game_Screen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_NE(screen->Tool_Buttons_Popup.Get(), nullptr) << "the game screen subscribes the tool choice popup";
  const ::Settings* settings = main.Find("Settings")->Get_Component<::Settings>();
  std::set<std::string> triggers = Character_Triggers();

  std::vector<Attack_Tool*> tools;
  // The flag lets the search reach sleeping objects too; the range lookup below relies on it in
  // the same way, since it finds a volume that must be asleep.
  holder->Object().Get_Components_In_Children(tools, true);
  std::set<Attack_Tool_Kind> kinds;
  for (Attack_Tool* tool : tools) {
    std::string name(tool->Tool_Kind()->Name);
    // A kind already in the set makes insert report false. Together with the count after the loop
    // this proves one tool for each kind: no doubles here, and no gaps there.
    EXPECT_TRUE(kinds.insert(tool->Tool_Kind()).second) << name << " twice";
    EXPECT_FALSE(tool->Attact_Targets.empty()) << name;
    EXPECT_TRUE(Content_File("sounds", tool->Attack_SFX)) << name << ": " << tool->Attack_SFX;
    EXPECT_TRUE(triggers.count(tool->Attack_Animation)) << name << ": " << tool->Attack_Animation;
    // Each kind needs two pictures, a plain and an upgraded one, such as Spear_Tool and
    // Spear_Tool_RV. Both must be listed in the settings, where the image lookup searches, and
    // have an icon file behind them.
    for (std::string image : {name, name + "_RV"}) {
      EXPECT_NE(std::find(settings->Attack_Tool_Images.begin(), settings->Attack_Tool_Images.end(), image),
                settings->Attack_Tool_Images.end())
          << image;
      EXPECT_TRUE(Content_File("icons", image)) << image;
    }
    auto* range = tool->Object().Get_Component_In_Children<Attack_Range_Trigger>(true);
    ASSERT_NE(range, nullptr) << name;
    EXPECT_FALSE(range->Object().Active_Self()) << name << ": asleep until the level plays";
    auto* volume = range->Object().Get_Component<Engine::Collider>();
    ASSERT_NE(volume, nullptr) << name;
    EXPECT_TRUE(volume->Is_Trigger()) << name;
    // The layer is looked up by name in the physics world, so the check holds even if the layers
    // are renumbered.
    EXPECT_EQ(range->Object().Layer(), world->Physics().Layer_Index("Trigger")) << name;
    for (const Engine::Ref<Engine::Scene_Object>& model : {tool->Tool_Model, tool->Tool_Model_Upgrade}) {
      // The hand hit tool is excused from having models, so neither of its two references is
      // checked; the spear check after this loop is still reached.
      if (tool->Tool_Kind() == Attack_Tool::Get_Attack_Tool_Type(e_Attack_Tool_Type::Hand_Hit_Tool)) continue;
      ASSERT_TRUE(model) << name;
      EXPECT_TRUE(model->Is_Under(*player->Find("Model/Arm_R/Tool_Hand"))) << name << ": held in the hand";
      EXPECT_FALSE(model->Active_Self()) << name << ": nothing in the hand before a tool is chosen";
    }
    // The spear needs two more things than the other tools: a point to throw from and a template
    // that can be read. A failed read gives null and leaves its reason in the error text.
    if (auto* spear = dynamic_cast<Spear_Tool*>(tool)) {
      EXPECT_TRUE(spear->Spear_Throw_Point) << name;
      std::string error;
      EXPECT_NE(world->Loader().Read_Template(spear->Thrown_Spear_Template.Name, error), nullptr) << error;
    }
  }
  // The count includes the value 0, which has no kind, hence one less.
  EXPECT_EQ(kinds.size(), static_cast<size_t>(Attack_Tool_Type_Count - 1)) << "one tool of every kind";

  Tool_Buttons_Popup* popup = screen->Tool_Buttons_Popup.Get();
  std::string error;
  auto button = world->Loader().Read_Template(popup->Tool_Button_Prefab.Name, error);
  ASSERT_NE(button, nullptr) << error;
  auto* tool_button = button->Get_Component<Tool_Button>();
  ASSERT_NE(tool_button, nullptr);
  EXPECT_TRUE(tool_button->Tool_Image && tool_button->Item_Image && tool_button->RV_Image && tool_button->Button);
  // The button is checked as authored, before a popup has filled it in, so the item and the badge
  // must be hidden in the template itself.
  EXPECT_FALSE(tool_button->Item_Image->Object().Active_Self() || tool_button->RV_Image->Object().Active_Self())
      << "the item and the badge show only when asked";
}

}  // namespace

namespace {

// The axe's rewarded upgrade is the golden axe: the HUD's gauge pops in while it runs,
// empties with its countdown and goes when it ends.
TEST(Tool_Content, The_Golden_Axe_Gauge_Follows_The_Axe_Upgrade) {
  auto world = Kelvar_Test::Make_Game_World(Content());
  Engine::Scene& main = Kelvar_Test::Load(*world, "Main");
  Kelvar_Test::Run(*world, 1);
  Attack_Tool* axe = nullptr;
  std::vector<Attack_Tool*> tools;
  main.Find("Game_Elements/Player/Tools")->Get_Components_In_Children(tools, true);
  // Picks the tool by the powerup its upgrade stands for and not by name, so the gauge stays tied
  // to whichever tool is authored with it.
  for (Attack_Tool* tool : tools)
    if (tool->Powerup_Type == e_Powerup_Type::Golden_Axe) axe = tool;
  ASSERT_NE(axe, nullptr) << "a tool's upgrade is the golden axe";
  ASSERT_TRUE(Kelvar::UI_Control && Kelvar::UI_Control->Game_Screen &&
              Kelvar::UI_Control->Game_Screen->Powerup_Info_Popup);
  Powerup_Indicator* gauge = Kelvar::UI_Control->Game_Screen->Powerup_Info_Popup->Golden_Axe_Indicator.Get();
  ASSERT_NE(gauge, nullptr);
  EXPECT_FALSE(gauge->Object().Active_Self());

  // The gauge shows the time left as a share of the full length, so both are set to 4 to make the
  // upgrade start from a full gauge.
  axe->RV_Upgrade_Timeout = 4;
  axe->Activate_RV_Upgrade(4);
  // The countdown drops in whole seconds. After 1.5 s it stands at 3, and 3 / 4 = 0.75, where a
  // smooth drain would read about 0.63. Stopping halfway between two steps keeps the exact
  // comparison steady.
  Kelvar_Test::Run(*world, 1.5);
  EXPECT_TRUE(gauge->Object().Active_Self());
  ASSERT_TRUE(gauge->Fill_Image);
  EXPECT_FLOAT_EQ(gauge->Fill_Image->Fill_Amount, 0.75f) << "one second of four gone";
  // Brings the total to 5.5 s, past the 4 s of the upgrade, with 1.5 s to spare for the gauge to
  // pop out.
  Kelvar_Test::Run(*world, 4);
  EXPECT_FALSE(axe->RV_Upgrade_Active);
  EXPECT_FALSE(gauge->Object().Active_Self()) << "popped out with the upgrade";
}

}  // namespace
