// A small world for tool tests on the real content: the items world's player with its
// collector, the player and character controllers, a tool holder whose tools are made
// here with their range volumes, the tool choice popup, the monetization control over
// an advertisement service the test finishes by hand, and the settings' tool images.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/colliders.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/items/settings.h"
#include "game/player/character_control.h"
#include "game/player/player_control.h"
#include "game/services/ad_service.h"
#include "game/services/monetization_control.h"
#include "game/tools/attack_tool_control.h"
#include "game/ui/tool_buttons_popup.h"
#include "support/items_world.h"

namespace Kelvar_Test {

// Run under a name that a test body's own Run (gtest's) does not hide.
inline void Run_For(Engine::Runtime& world, double seconds) { Run(world, seconds); }

// Rewarded advertisements that end when the test says so.
class Held_Ad_Service final : public Ad_Service {
 public:
  std::vector<Engine::Callback<bool>> Pending;

  // Ends the oldest advertisement still showing.
  void Finish(bool watched = true) {
    Engine::Callback<bool> done = Pending.front();
    Pending.erase(Pending.begin());
    done(watched);
  }
  void Show_Rewarded(Engine::Callback<bool> completed) override { Pending.push_back(std::move(completed)); }
  void Show_Interstitial(Engine::Callback<> completed, float, bool) override { completed(); }
  float Interstitial_Interval_Seconds() const override { return 30; }
  bool Is_In_Sample(std::string_view name) const override { return name == Sample; }
  void Game_Started(int) override {}
  void Game_Finished(bool, int) override {}
  void Show_Settings_Panel() override {}
  std::string Sample;
};

class Action_Recorder : public Engine::Component {
 public:
  struct Heard_Action {
    Action_Info Info;
    double Time;
  };
  std::vector<Heard_Action> Heard;
  void Hear(Action_Info info) { Heard.push_back({info, World().Time()}); }
  // The times of the reports of one kind.
  std::vector<double> Times(e_Action_Perform_Type type) const {
    std::vector<double> times;
    for (const Heard_Action& h : Heard)
      if (h.Info.Action_Type == type) times.push_back(h.Time);
    return times;
  }
  size_t Count(e_Action_Perform_Type type) const { return Times(type).size(); }
};

class Tools_World : public Items_World {
 public:
  Tools_World() {
    auto ads = std::make_unique<Held_Ad_Service>();
    Ads = ads.get();
    World->Set_Service<Ad_Service>(std::move(ads));
    auto& services = World->Create_Object("Services");
    Kelvar::Monetization_Control = &services.Add_Component<Monetization_Control>();
    auto& settings = services.Add_Component<::Settings>();
    for (std::string_view name : Engine::Enum_Names<e_Attack_Tool_Type>::Names) {
      settings.Attack_Tool_Images.emplace_back(name);
      settings.Attack_Tool_Images.push_back(std::string(name) + "_RV");
    }
    settings.Item_Icons = {"Water_Item"};
    Kelvar::Settings = &settings;
    auto& popup_object = World->Create_Object("Popup");
    popup_object.Set_Active(false);
    Popup = &popup_object.Add_Component<Tool_Buttons_Popup>();
    Popup->Tool_Button_Prefab.Name = "Tool_Button";
    Popup->Subscribe();  // as the game screen subscribes its popup

    Add_Player({0, 0, 0});
    Character = &Player->Add_Component<Character_Control>();
    Character->Item_Collector = Collector;
    Player_Control = &Player->Add_Component<::Player_Control>();
    Kelvar::Player_Control = Player_Control;
    Holder = &World->Create_Object("Tools", Player);
    Holder->Set_Active(false);  // as authored: the holder collects its tools when it wakes
    Control = &Holder->Add_Component<Attack_Tool_Control>();
    Character->Attack_Tool_Control = Control;
    Recorder = &World->Create_Object("Recorder").Add_Component<Action_Recorder>();
  }

  // A tool under the holder with its two models and a range volume of `radius`,
  // unlocked unless told otherwise.
  template <class T>
  T& Add_Tool(const std::string& name, std::vector<e_Entity_Type> targets, float radius = 2, bool unlocked = true) {
    auto& o = World->Create_Object(name, Holder);
    T& tool = o.Add_Component<T>();
    tool.Unlocked = unlocked;
    tool.Attact_Targets = std::move(targets);
    auto& model = World->Create_Object("Model", &o);
    model.Set_Active(false);
    auto& upgraded = World->Create_Object("Model_RV", &o);
    upgraded.Set_Active(false);
    tool.Tool_Model = &model;
    tool.Tool_Model_Upgrade = &upgraded;
    auto& range = World->Create_Object("Range", &o);
    range.Set_Active(false);
    range.Set_Layer(Layer("Trigger"));
    auto& sphere = range.Add_Component<Engine::Sphere_Collider>();
    sphere.Set_Is_Trigger(true);
    sphere.Set_Radius(radius);
    range.Add_Component<Attack_Range_Trigger>();
    return tool;
  }

  // The level starts: the holder wakes and the character wires the tools to the recorder.
  void Play() {
    Holder->Set_Active(true);
    Character->Init_Character(Engine::Bind<&Action_Recorder::Hear>(Recorder));
  }

  // The popup's buttons, in order, skipping those that are being replaced.
  std::vector<Tool_Button*> Buttons() const {
    std::vector<Tool_Button*> buttons;
    for (size_t i = 0; i < Popup->Object().Child_Count(); ++i) {
      Engine::Scene_Object* child = Popup->Object().Child(i);
      if (!child->Destroy_Pending())
        if (auto* b = child->Get_Component<Tool_Button>()) buttons.push_back(b);
    }
    return buttons;
  }
  bool Popup_Shown() const { return Popup->Object().Active_Self(); }

  void Give_Water(int count) { Player_Control->Earn_Item(Item::Get_Item_Type(e_Item_Type::Water_Item), count); }
  int Water() { return Player_Control->Item_Count_In_Inventory(Item::Get_Item_Type(e_Item_Type::Water_Item)); }

  Held_Ad_Service* Ads = nullptr;
  Tool_Buttons_Popup* Popup = nullptr;
  Character_Control* Character = nullptr;
  ::Player_Control* Player_Control = nullptr;
  Engine::Scene_Object* Holder = nullptr;
  Attack_Tool_Control* Control = nullptr;
  Action_Recorder* Recorder = nullptr;
};

}  // namespace Kelvar_Test
