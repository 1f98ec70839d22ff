// The world channels between models and their popups when either side goes first: a
// popup destroyed before its models stays silent while one made after it hears them,
// and a model destroyed while its popup shows leaves the popup to serve the others.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/text.h"
#include "game/world/interactables_world.h"
#include "game/world/talk_bubble_trigger.h"

using Kelvar_Test::Interactables_World;

namespace {

constexpr Engine::Vector3 Away{20, 0, 0};
constexpr Engine::Vector3 Here{5, 0, 0};

struct Wiring_World : Interactables_World {
  Wiring_World() {
    Kelvar::Settings->Item_Icons = {"Wood_Item", "Stone_Item"};
    Player->Transform().Set_Position(Away);
    Play();
  }
  Engine::Scene_Object& Hidden_On_Screen(const char* name) {
    auto& o = World->Create_Object(name, &Screen->Object());
    o.Set_Active(false);
    return o;
  }
  Merchant& Add_Merchant(const std::string& name, Engine::Vector3 at) {
    Merchant& m = Add_Volume<Merchant>(name, at);
    m.Item_Prices = {{e_Item_Type::Wood_Item, 2}};
    return m;
  }
};

// One pair: how the model is placed, how its popup is made again, and what the popup shows.
struct Pair_Case {
  const char* Name;
  std::function<void(Wiring_World&)> Add_Model;
  std::function<Engine::Component*(Wiring_World&)> Make_Popup;  // held by the screen, subscribed
  std::function<Engine::Component*(Wiring_World&)> Popup;       // the one the screen holds
};

const Pair_Case Pairs[] = {
    {"Merchant", [](Wiring_World& w) { w.Add_Merchant("Trader", Here); },
     [](Wiring_World& w) -> Engine::Component* {
       auto& popup = w.Hidden_On_Screen("Merchant_Popup_2").Add_Component<Merchant_Popup>();
       popup.Merchant_List_Item_Prefab.Name = "Merchant_Row";
       w.Screen->Merchant_Popup = &popup;
       return &popup;
     },
     [](Wiring_World& w) -> Engine::Component* { return w.Screen->Merchant_Popup.Get(); }},
    {"Talk", [](Wiring_World& w) { w.Add_Volume<Talk_Bubble_Trigger>("Talk", Here).Talk_Text = "Hello"; },
     [](Wiring_World& w) -> Engine::Component* {
       Engine::Scene_Object& o = w.Hidden_On_Screen("Talk_Bubble_2");
       auto& bubble = o.Add_Component<Talk_Bubble>();
       bubble.Bubble_Text = &w.World->Create_Object("Text", &o).Add_Component<Engine::Text>();
       w.Screen->Player_Talk_Bubble = &bubble;
       return &bubble;
     },
     [](Wiring_World& w) -> Engine::Component* { return w.Screen->Player_Talk_Bubble.Get(); }},
};

TEST(Popup_Wiring, A_Destroyed_Popup_Stays_Silent_And_The_Popup_Made_After_It_Hears_The_Models) {
  for (const Pair_Case& pair : Pairs) {
    SCOPED_TRACE(pair.Name);
    Wiring_World w;
    pair.Add_Model(w);
    // Never shown, the first popup never ran its creation hook: nothing of it unsubscribes.
    w.World->Destroy(pair.Popup(w)->Object());
    Kelvar_Test::Run_For(*w.World, 0.1);
    w.Walk_To(Here);
    w.Walk_To(Away);

    Engine::Component* again = pair.Make_Popup(w);
    w.Screen->Subscribe_Popups();
    w.Walk_To(Here);
    EXPECT_TRUE(again->Object().Active_Self()) << "the new popup shows the model";
    w.Walk_To(Away);
    EXPECT_FALSE(again->Object().Active_Self());
  }
}

TEST(Popup_Wiring, A_Merchant_Destroyed_While_Its_Popup_Shows_Leaves_The_Popup_To_The_Others) {
  Wiring_World w;
  Merchant& gone = w.Add_Merchant("Gone", Here);
  w.Add_Merchant("Other", {-5, 0, 0});
  w.Walk_To(Here);
  ASSERT_EQ(w.Merchant_Popup->Shown_Merchant(), &gone);
  w.World->Destroy(gone.Object());
  Kelvar_Test::Run_For(*w.World, 0.1);
  EXPECT_EQ(w.Merchant_Popup->Shown_Merchant(), nullptr);

  w.Walk_To({-5, 0, 0});
  ASSERT_NE(w.Merchant_Popup->Shown_Merchant(), nullptr);
  EXPECT_EQ(w.Merchant_Popup->Shown_Merchant()->Object().Name(), "Other");
  w.Walk_To(Away);
  EXPECT_FALSE(w.Merchant_Popup->Object().Active_Self());
}

}  // namespace
