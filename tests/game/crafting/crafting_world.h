// A world for the crafting tests on the real content: the tools world's player with its
// collector and controllers, the game screen with both station popups, the item
// templates and icons in the settings, and a maker of small stations (inlet, outlet and
// an optional worker, each with its volume) away from the player.
#pragma once

#include <functional>
#include <string>

#include "engine/animation/animator.h"
#include "engine/physics/colliders.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/crafting/craft_station.h"
#include "game/crafting/craft_station_inlet.h"
#include "game/crafting/craft_station_outlet.h"
#include "game/crafting/craft_station_worker.h"
#include "game/shell/screens.h"
#include "game/ui/auto_repeat_button.h"
#include "game/ui/craft_station_popups.h"
#include "support/tools_world.h"

namespace Kelvar_Test {

inline Item_Kind Kind(e_Item_Type type) { return Item::Get_Item_Type(type); }

// The defaults turn one wood into one plank. Tests override single fields with designated
// initializers, which C++ accepts only in declaration order, so keep that order when adding a
// field.
struct Station_Recipe {
  e_Item_Type In = e_Item_Type::Wood_Item;
  int In_Count = 1;
  e_Item_Type Out = e_Item_Type::Plank_Item;
  int Out_Count = 1;
  float Process_Interval = 2;
  float Worker_Spend_Amount = 0.25f;
  int Outlet_Capacity = 5;
};

// The worker's first slot, as authored.
struct Worker_Slot {
  e_Item_Type Kind = e_Item_Type::Berry_Item;
  int Count = 0;
  int Capacity = 10;
};

// The constructor points the global settings lists, Craft_Station_Control and UI_Control at this
// world's objects. A second world built while the first is alive would take those globals over, so
// tests that play a relaunch let one world end before they make the next.
class Crafting_World : public Tools_World {
 public:
  Crafting_World() {
    ::Settings* settings = Kelvar::Settings.Get();
    // Cleared first so that both lists end up with one entry per enum name, whatever they held
    // before.
    settings->Item_Icons.clear();
    settings->Item_Prefabs.clear();
    // Walking the names in enum order puts the entry for enum value i at position i, the same
    // indexing that Add_Station uses to name the worker's item type.
    for (std::string_view name : Engine::Enum_Names<e_Item_Type>::Names) {
      settings->Item_Icons.emplace_back(name);
      settings->Item_Prefabs.push_back({std::string(name)});
    }
    // The controller and its global pointer are in place before any test can add a station.
    Station_Control = &World->Create_Object("Craft_Station_Control").Add_Component<Craft_Station_Control>();
    Kelvar::Craft_Station_Control = Station_Control;

    auto& ui = World->Create_Object("UI");
    auto& ui_control = ui.Add_Component<UI_Control>();
    auto& screen_object = World->Create_Object("Game_Screen", &ui);
    auto& screen = screen_object.Add_Component<Game_Screen>();
    ui_control.Game_Screen = &screen;
    Kelvar::UI_Control = &ui_control;

    auto& inlet_popup = World->Create_Object("Inlet_Popup", &screen_object);
    // Made inactive before the component is added, so the popup's labels, icon and button are
    // wired up before it can first be shown.
    inlet_popup.Set_Active(false);
    Inlet_Popup = &inlet_popup.Add_Component<Craft_Station_Inlet_Popup>();
    Inlet_Popup->Station_Name = &Label(inlet_popup, "Station_Name");
    Inlet_Popup->In_Item_Icon = &Icon(inlet_popup, "In_Item_Icon");
    // The callback binds the value Inlet_Popup holds at this moment, so the member must be
    // assigned before the button is built.
    Inlet_Popup->Add_One_Button =
        &Repeat_Button(inlet_popup, Engine::Bind<&Craft_Station_Inlet_Popup::Add_One_Clicked>(Inlet_Popup));
    screen.Craft_Station_Inlet_Popup = Inlet_Popup;

    auto& worker_popup = World->Create_Object("Worker_Popup", &screen_object);
    worker_popup.Set_Active(false);
    Worker_Popup = &worker_popup.Add_Component<Craft_Station_Worker_Popup>();
    Worker_Popup->Worker_Text = &Label(worker_popup, "Worker_Text");
    Worker_Popup->In_Item_Count = &Label(worker_popup, "In_Item_Count");
    Worker_Popup->Add_One_Button =
        &Repeat_Button(worker_popup, Engine::Bind<&Craft_Station_Worker_Popup::Add_One_Clicked>(Worker_Popup));
    screen.Craft_Station_Worker_Popup = Worker_Popup;
    screen.Subscribe_Popups();  // as the entry component does when it fills the registry
  }

  // A station at `position` facing +z: its inlet volume at its centre, its outlet 3 units
  // along +x with a volume that catches what it throws, and a worker 3 units along -x
  // when `worker` is given; `author` sets more fields before the creation hook runs.
  Craft_Station& Add_Station(const std::string& name, Engine::Vector3 position, const Station_Recipe& recipe = {},
                             const Worker_Slot* worker = nullptr,
                             const std::function<void(Craft_Station&)>& author = {}) {
    auto& o = World->Create_Object(name, Elements);
    // The object stays inactive until the last step, so that the recipe, the child units and their
    // volumes all exist when the creation hooks run.
    o.Set_Active(false);
    o.Transform().Set_Position(position);
    Craft_Station& station = o.Add_Component<Craft_Station>();
    station.Station_Name = name;
    station.In_Item_Type = recipe.In;
    station.In_Count = recipe.In_Count;
    station.Out_Item_Type = recipe.Out;
    station.Out_Count = recipe.Out_Count;
    station.Process_Interval = recipe.Process_Interval;
    station.Worker_Spend_Amount = recipe.Worker_Spend_Amount;

    auto& inlet_object = World->Create_Object("Inlet", &o);
    inlet_object.Set_Layer(Layer("Trigger"));
    // Half extents of 1.5 along x make the inlet cover -1.5 to 1.5 and the outlet, centred at 3,
    // cover 1.5 to 4.5. The two volumes meet without overlapping, so an item lying in the outlet
    // is not in the inlet as well. The worker's box spans -4 to -2.
    auto& inlet_volume = Trigger_Box(inlet_object, {1.5f, 2, 1.5f});
    auto& inlet = inlet_object.Add_Component<Craft_Station_Inlet>();
    inlet.Trigger_Collider = &inlet_volume;
    inlet.Warning_Icon = &World->Create_Object("Warning", &inlet_object);
    inlet.Locator_Image = &World->Create_Object("Locator", &inlet_object);

    auto& outlet_object = World->Create_Object("Outlet", &o);
    outlet_object.Set_Layer(Layer("Trigger"));
    outlet_object.Transform().Set_Local_Position({3, 0, 0});
    Trigger_Box(outlet_object, {1.5f, 2, 1.5f});
    auto& outlet = outlet_object.Add_Component<Craft_Station_Outlet>();
    outlet.Capacity = recipe.Outlet_Capacity;
    outlet.Out_Point = {0, 0.5f, 0};
    // A slow throw, against a volume that reaches 1.5 units to each side, lets products come to
    // rest inside it, which the tests that read Get_Out_Items depend on.
    outlet.Out_Velocity = 0.5f;
    outlet.Warning_Icon = &World->Create_Object("Warning", &outlet_object);

    if (worker) {
      auto& worker_object = World->Create_Object("Worker", &o);
      worker_object.Set_Layer(Layer("Trigger"));
      worker_object.Transform().Set_Local_Position({-3, 0, 0});
      Trigger_Box(worker_object, {1, 2, 1});
      auto& w = worker_object.Add_Component<Craft_Station_Worker>();
      // The inventory is written through the field reader in the shape of scene data: Item_Slots
      // is a list holding one slot, with its type given by enum name and not by number.
      Set_Field(w, "Inventory",
                Engine::Json{{"Item_Slots",
                              {{{"Type_Enum", std::string(Engine::Enum_Names<e_Item_Type>::Names[int(worker->Kind)])},
                                {"Count", worker->Count},
                                {"Capacity", worker->Capacity}}}}});
      w.Req_OK_Text = "Happy";
      w.Req_Needed_Text = "Hungry";
      w.Warning_Icon = &World->Create_Object("Warning", &worker_object);
      auto& model = World->Create_Object("Model", &worker_object);
      auto& animator = model.Add_Component<Engine::Animator>();
      animator.Set_Controller("Worker");
      w.Worker_Animator = &animator;
    }
    // Runs last, while the object is still inactive, so it can override anything set above.
    if (author) author(station);
    o.Set_Active(true);
    return station;
  }

  // Reads one authored field from JSON, as the scene loader would.
  static void Set_Field(Engine::Component& component, const char* field, const Engine::Json& value) {
    // `field` must name a field of the component's class, since the lookup result is used at once.
    // A value the reader refuses fails the test with the reader's own message but lets the test
    // carry on.
    Engine::Read_Context context;
    component.Class()->Find_Field(field)->Read(&component, value, context);
    EXPECT_FALSE(context.Failed()) << field << ": " << context.Errors_Text();
  }

  // Stock reaches the player through the player controller, and Held reads it back from the same
  // controller, so a unit that charges the player shows up as a lower Held.
  void Give(e_Item_Type type, int count) { Player_Control->Earn_Item(Kind(type), count); }
  int Held(e_Item_Type type) { return Player_Control->Item_Count_In_Inventory(Kind(type)); }
  // Moves the player's body to `position` and lets the physics see it.
  void Walk_To(Engine::Vector3 position) {
    // The body jumps instead of walking. Volumes notice arrivals and departures only when physics
    // steps, hence the short run. For station volumes to react, Give_Player_A_Body must have been
    // called before.
    Player->Transform().Set_Position(position);
    Run_For(*World, 0.1);
  }
  // The base world starts before the level does. Tests that wait for a station to make something
  // call this before they step the world.
  void Play() {
    Tools_World::Play();
    Game->Play_Level();
  }
  // The player's body needs a solid shape for the station volumes to see it.
  void Give_Player_A_Body() {
    auto& capsule = Player->Add_Component<Engine::Capsule_Collider>();
    capsule.Set_Center({0, 0.9f, 0});
  }
  // Counts every error line in the log since it was last cleared, from any source, so zero means
  // the whole world stayed quiet.
  int Errors() const {
    int errors = 0;
    for (const auto& line : World->Log().Lines()) errors += line.Level == Engine::e_Log_Level::Error;
    return errors;
  }

  // These point at components owned by the world's objects and must not be used once the world is
  // gone.
  Craft_Station_Control* Station_Control = nullptr;
  Craft_Station_Inlet_Popup* Inlet_Popup = nullptr;
  Craft_Station_Worker_Popup* Worker_Popup = nullptr;

 private:
  // Takes half extents and stands the box on the object's origin: {1.5, 2, 1.5} gives a size of
  // {3, 4, 3} centred at height 2, so it reaches from 0 to 4.
  Engine::Box_Collider& Trigger_Box(Engine::Scene_Object& o, Engine::Vector3 half) {
    auto& box = o.Add_Component<Engine::Box_Collider>();
    box.Set_Is_Trigger(true);
    box.Set_Size(half * 2);
    box.Set_Center({0, half.y, 0});
    return box;
  }
  Engine::Text& Label(Engine::Scene_Object& parent, const char* name) {
    return World->Create_Object(name, &parent).Add_Component<Engine::Text>();
  }
  // Unlike Label, this puts the image under a holder of its own named after it, so In_Item_Icon
  // hangs below In_Item_Icon_Parent.
  Engine::Image& Icon(Engine::Scene_Object& parent, const char* name) {
    auto& holder = World->Create_Object(std::string(name) + "_Parent", &parent);
    return World->Create_Object(name, &holder).Add_Component<Engine::Image>();
  }
  Auto_Repeat_Button& Repeat_Button(Engine::Scene_Object& parent, Engine::Callback<> action) {
    auto& o = World->Create_Object("Add_One_Button", &parent);
    o.Add_Component<Engine::Image>();
    auto& button = o.Add_Component<Auto_Repeat_Button>();
    button.Click_Action.push_back(std::move(action));
    return button;
  }
};

}  // namespace Kelvar_Test
