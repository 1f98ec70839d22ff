// A world for the interactables' tests on the real content: the tools world's player
// (collector, player and character controllers, an advertisement service the test
// finishes by hand) with the build tool on the character, and makers of small
// structures placed away from the player.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/colliders.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/shell/screens.h"
#include "game/ui/box_popups.h"
#include "game/ui/found_item_popup.h"
#include "game/ui/merchant_popup.h"
#include "game/world/boxes.h"
#include "game/world/merchant.h"
#include "game/world/structure.h"
#include "support/tools_world.h"

namespace Kelvar_Test {

inline Item_Kind Kind(e_Item_Type type) { return Item::Get_Item_Type(type); }

class Interactables_World : public Tools_World {
 public:
  Interactables_World() {
    // The body's own capsule, as the main scene has it: what volumes see of the player.
    Player->Add_Component<Engine::Capsule_Collider>();
    auto& builder_object = World->Create_Object("Build_Tool", Player);
    builder_object.Set_Active(false);  // as authored: the character switches it on
    builder_object.Set_Layer(Layer("Player"));
    auto& sphere = builder_object.Add_Component<Engine::Sphere_Collider>();
    sphere.Set_Is_Trigger(true);
    sphere.Set_Radius(0.8f);
    Builder = &builder_object.Add_Component<Build_Tool>();
    Character->Build_Tool = Builder;
    Add_Game_Screen();
  }

  // The game screen with the interactables' popups, each hidden, as the main scene has them.
  void Add_Game_Screen() {
    auto& ui_object = World->Create_Object("UI");
    auto& ui = ui_object.Add_Component<UI_Control>();
    Kelvar::UI_Control = &ui;
    auto& screen_object = World->Create_Object("Game_Screen", &ui_object);
    Screen = &screen_object.Add_Component<Game_Screen>();
    ui.Game_Screen = Screen;
    auto hidden = [&](const char* name) -> Engine::Scene_Object& {
      auto& o = World->Create_Object(name, &screen_object);
      o.Set_Active(false);
      return o;
    };
    Merchant_Popup = &hidden("Merchant_Popup").Add_Component<::Merchant_Popup>();
    Merchant_Popup->Merchant_List_Item_Prefab.Name = "Merchant_Row";
    Screen->Merchant_Popup = Merchant_Popup;
    Engine::Scene_Object& box_popup = hidden("Item_Box_Popup");
    Item_Box_Popup = &box_popup.Add_Component<::Item_Box_Popup>();
    Item_Box_Popup->Content_Group = &World->Create_Object("Content", &box_popup);
    Item_Box_Popup->Item_Icon_Prefab.Name = "Box_Item_Icon";
    Item_Box_Popup->Button = &World->Create_Object("Button", &box_popup).Add_Component<Engine::Button>();
    Engine::Add_Listener(Item_Box_Popup->Button->Click_Listeners,
                         Engine::Bind<&Item_Box_Popup::Collect_Clicked>(Item_Box_Popup));
    Item_Box_Popup->Free_Button = &World->Create_Object("Free_Button", &box_popup).Add_Component<Engine::Button>();
    Engine::Add_Listener(Item_Box_Popup->Free_Button->Click_Listeners,
                         Engine::Bind<&Item_Box_Popup::Free_Clicked>(Item_Box_Popup));
    Screen->Item_Box_Popup = Item_Box_Popup;
    Engine::Scene_Object& powerup_popup = hidden("Powerup_Box_Popup");
    Powerup_Box_Popup = &powerup_popup.Add_Component<::Powerup_Box_Popup>();
    Powerup_Box_Popup->Button = &World->Create_Object("Button", &powerup_popup).Add_Component<Engine::Button>();
    Engine::Add_Listener(Powerup_Box_Popup->Button->Click_Listeners,
                         Engine::Bind<&Powerup_Box_Popup::Collect_Clicked>(Powerup_Box_Popup));
    Powerup_Box_Popup->Free_Button =
        &World->Create_Object("Free_Button", &powerup_popup).Add_Component<Engine::Button>();
    Engine::Add_Listener(Powerup_Box_Popup->Free_Button->Click_Listeners,
                         Engine::Bind<&Powerup_Box_Popup::Free_Clicked>(Powerup_Box_Popup));
    Screen->Powerup_Box_Popup = Powerup_Box_Popup;
    Engine::Scene_Object& bubble = hidden("Talk_Bubble");
    Talk_Bubble = &bubble.Add_Component<::Talk_Bubble>();
    Talk_Bubble->Bubble_Text = &World->Create_Object("Text", &bubble).Add_Component<Engine::Text>();
    Screen->Player_Talk_Bubble = Talk_Bubble;
    Engine::Scene_Object& found = hidden("Found_Item_Popup");
    Found_Item_Popup = &found.Add_Component<::Found_Item_Popup>();
    Found_Item_Popup->Item_Text = &World->Create_Object("Text", &found).Add_Component<Engine::Text>();
    Screen->Found_Item_Popup = Found_Item_Popup;
    Screen->Subscribe_Popups();  // as the entry component does when it fills the registry
  }

  // A component of class T on a new object at `position` with a box volume of `size`.
  template <class T>
  T& Add_Volume(const std::string& name, Engine::Vector3 position, Engine::Vector3 size = {1, 2, 1}) {
    auto& o = World->Create_Object(name, Elements);
    o.Set_Active(false);
    o.Transform().Set_Position(position);
    auto& box = o.Add_Component<Engine::Box_Collider>();
    box.Set_Is_Trigger(true);
    box.Set_Size(size);
    T& t = o.Add_Component<T>();
    o.Set_Active(true);
    return t;
  }

  // A structure at `position` with the three named groups and `parts` parts in its built
  // group, a box volume, and `needs` as its requirements.
  Structure& Add_Structure(const std::string& name, Engine::Vector3 position, std::vector<Collect_Set> needs,
                           int parts = 3, Structure::e_Structure_State state = Structure::e_Structure_State::Unbuilt) {
    auto& o = World->Create_Object(name, Elements);
    o.Set_Active(false);
    o.Transform().Set_Position(position);
    for (const char* group : {"Unbuilt_Group", "Active_Group", "Built_Group"}) World->Create_Object(group, &o);
    for (int i = 0; i < parts; ++i) {
      auto& part = World->Create_Object("Part_" + std::to_string(i), o.Find_Child("Built_Group"));
      part.Transform().Set_Local_Scale({2, 2, 2});
    }
    auto& box = o.Add_Component<Engine::Box_Collider>();
    box.Set_Is_Trigger(true);
    Structure& s = o.Add_Component<Structure>();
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
  Game_Screen* Screen = nullptr;
  ::Merchant_Popup* Merchant_Popup = nullptr;
  ::Item_Box_Popup* Item_Box_Popup = nullptr;
  ::Powerup_Box_Popup* Powerup_Box_Popup = nullptr;
  ::Talk_Bubble* Talk_Bubble = nullptr;
  ::Found_Item_Popup* Found_Item_Popup = nullptr;
};

}  // namespace Kelvar_Test
