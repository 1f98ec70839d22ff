/*
 * Reads the running game into plain value structs and ids, so that a caller can see the player,
 * quests, things and screens without handling the game's own objects. Controllers come from the
 * Kelvar registry at each call and may be null; a query then gives an empty, zero or false result,
 * except Input_Enabled, which answers true. Seen_Access makes the ids and turns them back into
 * objects or components. Walks holds the cached tree lookups behind the arrow, collector, tool and
 * button queries. Screen fills a member and returns a reference to it.
 */
#include "game/face/game_face.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_dispatch.h"
#include "game/crafting/craft_station.h"
#include "game/crafting/craft_station_inlet.h"
#include "game/crafting/craft_station_worker.h"
#include "game/entities/entity.h"
#include "game/entities/waterable_entity.h"
#include "game/face/found_below.h"
#include "game/face/press_point.h"
#include "game/items/item.h"
#include "game/items/item_collector.h"
#include "game/player/input_control.h"
#include "game/player/player_control.h"
#include "game/player/screen_touch.h"
#include "game/quests/quest.h"
#include "game/quests/quest_control.h"
#include "game/services/kelvar.h"
#include "game/shell/game_control.h"
#include "game/shell/screens.h"
#include "game/tools/attack_tool.h"
#include "game/tools/game_elements.h"
#include "game/ui/auto_repeat_button.h"
#include "game/ui/box_popups.h"
#include "game/ui/craft_station_popups.h"
#include "game/ui/found_item_popup.h"
#include "game/ui/merchant_popup.h"
#include "game/ui/powerup_hud.h"
#include "game/ui/quest_info_bar.h"
#include "game/ui/quest_popup.h"
#include "game/ui/target_arrow.h"
#include "game/ui/tool_buttons_popup.h"
#include "game/world/merchant.h"

// Quest_State casts one enumeration straight to the other, so their values must match; a
// renumbering on either side stops the build here.
static_assert(static_cast<int>(e_Quest_Seen::Completed) == static_cast<int>(Quest::e_Quest_State::Completed) &&
              static_cast<int>(e_Quest_Seen::Paused) == static_cast<int>(Quest::e_Quest_State::Paused) &&
              static_cast<int>(e_Quest_Seen::Started) == static_cast<int>(Quest::e_Quest_State::Started) &&
              static_cast<int>(e_Quest_Seen::Enabled) == static_cast<int>(Quest::e_Quest_State::Enabled) &&
              static_cast<int>(e_Quest_Seen::Disabled) == static_cast<int>(Quest::e_Quest_State::Disabled));

// Makes and reads the ids the face hands out.
struct Seen_Access {
  static Seen_Id Id(const Engine::Scene_Object* object) {
    Seen_Id id;
    id.Target_ = const_cast<Engine::Scene_Object*>(object);
    return id;
  }
  static Seen_Id Id(const Engine::Component* component) {
    Seen_Id id;
    id.Target_ = const_cast<Engine::Component*>(component);
    id.Component_ = id.Target_ ? const_cast<Engine::Component*>(component) : nullptr;
    return id;
  }
  // Component_ is read only while Target_ still holds, so an id that outlives its component gives
  // null instead of a dangling pointer.
  static Engine::Component* Component(const Seen_Id& id) { return id.Target_ ? id.Component_ : nullptr; }
  // The component as a T, or null.
  template <class T>
  static T* Get(const Seen_Id& id) {
    // The cast of null is null, so an empty id, a vanished component and one of another class all
    // end the same way.
    return dynamic_cast<T*>(Component(id));
  }
  static const Engine::Scene_Object* Object(const Seen_Id& id) {
    if (const Engine::Component* component = Component(id)) return &component->Object();
    return dynamic_cast<const Engine::Scene_Object*>(id.Target_.Get());
  }
};

namespace {

// Null counts as not showing, which lets callers pass a looked-up pointer without testing it
// first.
bool Showing(const Engine::Scene_Object* object) { return object && object->Active_In_Hierarchy(); }
bool Showing(const Engine::Component* component) { return component && Showing(&component->Object()); }

// Leaves out the height, so distances are taken on the ground: (3, 7, 4) becomes (3, 4).
Engine::Vector2 Flat(Engine::Vector3 p) { return {p.x, p.z}; }

// The first class that matches wins, and a component of none of them is Other. Up to five casts
// are made, which is why Walks::Kind_Of remembers its last answer.
e_Seen_Kind Kind_Of_Thing(const Engine::Component& thing) {
  if (dynamic_cast<const Item*>(&thing)) return e_Seen_Kind::Item;
  if (dynamic_cast<const Entity*>(&thing)) return e_Seen_Kind::Living;
  if (dynamic_cast<const Craft_Station*>(&thing)) return e_Seen_Kind::Station;
  if (dynamic_cast<const ::Merchant*>(&thing)) return e_Seen_Kind::Merchant;
  if (dynamic_cast<const ::Quest*>(&thing)) return e_Seen_Kind::Quest;
  return e_Seen_Kind::Other;
}

// A thing whose kind is known.
Seen_Thing Thing(const Engine::Component* component, e_Seen_Kind kind) {
  // Lets a search that found nothing be passed straight in; the result is then an empty
  // Seen_Thing.
  if (!component) return {};
  return {Seen_Access::Id(component), kind, component->Object().Transform().Position()};
}

// A tap button: it takes a press while it shows and is interactable.
Button_Seen Tap_Button(Engine::Button* button) {
  // A hidden button gives an empty record, while a shown one that cannot be pressed keeps its id
  // with the second field false.
  if (!Showing(button)) return {};
  return {Seen_Access::Id(&button->Object()), button->Is_Interactable(), false};
}
// The button on a shown object.
Button_Seen Tap_Button(Engine::Scene_Object* object) {
  return Showing(object) ? Tap_Button(object->Get_Component<Engine::Button>()) : Button_Seen{};
}
// A button held down to repeat: it takes a press while it shows and is enabled.
Button_Seen Held_Button(Auto_Repeat_Button* button) {
  if (!Showing(button)) return {};
  return {Seen_Access::Id(&button->Object()), button->Enabled(), true};
}

// The nearest T on a shown object below the world root that is `wanted`; null without a
// player or a root.
template <class T, class Wanted>
T* Nearest(Engine::World& world, Wanted wanted) {
  ::Game_Elements* root = Kelvar::Game_Elements.Get();
  ::Player_Control* player = Kelvar::Player_Control.Get();
  if (!root || !player) return nullptr;
  T* best = nullptr;
  float best_distance = 1e30f;
  const Engine::Vector2 from = Flat(player->Object().Transform().Position());
  for (T* candidate : world.All<T>()) {
    if (!candidate->Object().Active_In_Hierarchy() || !candidate->Object().Is_Under(root->Object())) continue;
    const float distance = (Flat(candidate->Object().Transform().Position()) - from).Sqr_Magnitude();
    // The distance is tested first, so `wanted` runs only for candidates nearer than the best so
    // far. With squared distances 25, 9 and 16, all wanted, it runs for 25 and 9 but not for 16.
    // An equal distance keeps the earlier candidate.
    if (distance < best_distance && wanted(*candidate)) {
      best = candidate;
      best_distance = distance;
    }
  }
  return best;
}

::Game_Screen* Game_Screen_Now() {
  ::UI_Control* ui = Kelvar::UI_Control.Get();
  return ui ? ui->Game_Screen.Get() : nullptr;
}

const Quest* Current_Quest() {
  ::Quest_Control* registry = Kelvar::Quest_Control.Get();
  return registry ? registry->Current_Quest.Get() : nullptr;
}

const Quest* Chain_Quest(int index) {
  ::Quest_Control* registry = Kelvar::Quest_Control.Get();
  // The negative test must precede the cast, which would turn -1 into a huge index. With five
  // quests, 4 is the last valid index and 5 gives null.
  if (!registry || index < 0 || static_cast<size_t>(index) >= registry->Quests.size()) return nullptr;
  return registry->Quests[static_cast<size_t>(index)].Get();
}

}  // namespace

struct Game_Face::Walks {
  Found_Below<Target_Arrow> Arrows;
  Found_Below<Item_Collector> Collectors;
  // Found_Below remembers one root at a time, so each place searched has its own; sharing one
  // between the completed and failed screens would rebuild its list at every change of root.
  Found_Below<Engine::Button> Completed_Buttons, Failed_Buttons, Found_Item_Buttons;
  Found_Below<Tool_Button> Tools;
  Found_Below<Powerup_Button> Powerups;
  Found_Below<Attack_Tool> Tools_Held;  // the player's

  // The collector the player carries (whose counts the item indicators show), or none.
  const Item_Collector* Player_Collector() {
    ::Player_Control* player = Kelvar::Player_Control.Get();
    return player ? Collectors.First(player->Object()) : nullptr;
  }
  const Target_Arrow* Arrow() {
    ::Player_Control* player = Kelvar::Player_Control.Get();
    return player ? Arrows.First(player->Object()) : nullptr;
  }
  // The kind of `thing`, told apart once while it stays the one asked about (the arrow's
  // target changes seldom).
  e_Seen_Kind Kind_Of(const Engine::Component& thing) {
    if (Kind_Told_.Get() != &thing) {
      Kind_Told_ = const_cast<Engine::Component*>(&thing);
      Kind_ = Kind_Of_Thing(thing);
    }
    return Kind_;
  }
  Engine::Ref<Engine::Component> Kind_Told_;
  e_Seen_Kind Kind_ = e_Seen_Kind::None;

  // The first button that takes a tap at or below `object`, when it shows.
  Button_Seen First_Tap(const Engine::Component* below, Found_Below<Engine::Button>& buttons) {
    // A hidden screen ends here before any search. Buttons that refuse a press are passed over
    // below, so an inactive one ahead of a working one does not hide it.
    if (!Showing(below)) return {};
    return Tap_Button(buttons.Find(below->Object(), [](Engine::Button& b) { return b.Is_Interactable(); }));
  }
};

Game_Face::Game_Face(Engine::World& world) : World_(world), Walks_(std::make_unique<Walks>()) {}

// Defaulted here, where Walks is complete; a unique_ptr cannot destroy a type that is only
// declared.
Game_Face::~Game_Face() = default;

bool Game_Face::Playing() const {
  ::Game_Control* control = Kelvar::Game_Control.Get();
  return control && control->Playing;
}

bool Game_Face::Input_Enabled() const {
  const ::Input_Control* input = Kelvar::Input_Control.Get();
  // A missing Input_Control counts as enabled, the opposite of Playing, where a missing control
  // gives false.
  return !input || input->Input_Enabled;
}

std::optional<Player_Seen> Game_Face::Player() const {
  ::Player_Control* control = Kelvar::Player_Control.Get();
  if (!control) return std::nullopt;
  const Engine::Scene_Object& player = control->Object();
  Player_Seen seen;
  seen.Feet = player.Transform().Position();
  seen.Layer = player.Layer();
  // Without a capsule the position and layer still come back and Capsule stays unset.
  if (const auto* capsule = player.Get_Component<Engine::Capsule_Collider>()) {
    const Engine::Vector3 scale = player.Transform().Lossy_Scale();
    // Feet at y 2 with capsule centre 1, height 2 and vertical scale 1.5 give a centre of 3.5 and
    // an extent from 2 to 5.
    const float centre = seen.Feet.y + capsule->Center().y * scale.y;
    // The radius takes the wider of the two horizontal scales, so the body is not judged thinner
    // than it is; fabs drops the sign of a mirrored object.
    seen.Capsule =
        Body_Extent{capsule->Radius() * std::max(std::fabs(scale.x), std::fabs(scale.z)),
                    centre - capsule->Height() * 0.5f * scale.y, centre + capsule->Height() * 0.5f * scale.y};
  }
  return seen;
}

std::optional<Engine::Vector3> Game_Face::Player_Position() const {
  const ::Player_Control* control = Kelvar::Player_Control.Get();
  return control ? std::optional(control->Object().Transform().Position()) : std::nullopt;
}

const Engine::Scene_Object* Game_Face::Island() const {
  const ::Game_Elements* root = Kelvar::Game_Elements.Get();
  return root ? &root->Object() : nullptr;
}

int Game_Face::Held(Item_Kind kind) const {
  const Item_Collector* collector = Walks_->Player_Collector();
  // Zero stands for no player, no collector and no kind as well as for none held.
  return collector && kind ? collector->Get_Collected_Item_Count_In_Type(kind) : 0;
}

std::array<int, Item_Type_Count> Game_Face::Held_Counts() const {
  std::array<int, Item_Type_Count> counts{};
  // The collector is looked up once for the whole array, whose index is the e_Item_Type value.
  const Item_Collector* collector = Walks_->Player_Collector();
  if (!collector) return counts;
  for (int kind = 0; kind < Item_Type_Count; ++kind)
    counts[static_cast<size_t>(kind)] =
        collector->Get_Collected_Item_Count_In_Type(Kind_Of(static_cast<e_Item_Type>(kind)));
  return counts;
}

Item_Kind Game_Face::Kind_Of(e_Item_Type type) { return Item::Get_Item_Type(type); }

int Game_Face::Quest_Count() const {
  ::Quest_Control* registry = Kelvar::Quest_Control.Get();
  return registry ? static_cast<int>(registry->Quests.size()) : 0;
}

// An index outside the chain reads as Disabled, the same as a quest in that state.
e_Quest_Seen Game_Face::Quest_State(int index) const {
  const Quest* quest = Chain_Quest(index);
  return quest ? static_cast<e_Quest_Seen>(quest->State) : e_Quest_Seen::Disabled;
}

std::string Game_Face::Quest_Name(int index) const {
  const Quest* quest = Chain_Quest(index);
  return quest ? quest->Object().Name() : std::string();
}

// Collect_Total takes an enumeration value, so the loop looks for the value whose kind is the
// given one; a kind outside the enumeration gives 0.
int Game_Face::Quest_Asks_For(Item_Kind kind) const {
  const Quest* quest = Current_Quest();
  if (!quest || !kind) return 0;
  // Only the kinds of e_Item_Type are collected for quests.
  for (int i = 0; i < Item_Type_Count; ++i)
    if (const auto type = static_cast<e_Item_Type>(i); Kind_Of(type) == kind) return quest->Collect_Total(type);
  return 0;
}

std::optional<Quest_Bar_Seen> Game_Face::Quest_Bar() const {
  ::Game_Screen* screen = Game_Screen_Now();
  const ::Quest_Info_Bar* bar = screen ? screen->Quest_Info_Bar.Get() : nullptr;
  // The bar may show without a quest; the result is then empty, as it is for a hidden bar.
  const Quest* shown = Showing(bar) ? bar->Shown_Quest() : nullptr;
  if (!shown) return std::nullopt;
  Quest_Bar_Seen seen;
  seen.Quest = Seen_Access::Id(shown);
  // A plant is listed while its own requirement is unmet and its object shows, so a finished one
  // drops out at the next call. Requirements of other types are passed over.
  for (const Quest::Requirement& req : shown->Requirements)
    if (req.Type == e_Action_Perform_Type::Water && !shown->Water_Requirement_Done(req) &&
        Showing(req.Waterable_Entity.Get()))
      seen.Plants_To_Water.push_back(Thing(req.Waterable_Entity.Get(), e_Seen_Kind::Living));
  return seen;
}

Seen_Thing Game_Face::Arrow_Target() const {
  const Target_Arrow* arrow = Walks_->Arrow();
  // Closest_Target is asked only while the arrow is active, so an inactive arrow gives an empty
  // thing whatever target it holds.
  const Engine::Component* target = arrow && arrow->Arrow_Active() ? arrow->Closest_Target() : nullptr;
  return target ? Thing(target, Walks_->Kind_Of(*target)) : Seen_Thing{};
}

Seen_Thing Game_Face::Arrow_Lists(const Seen_Thing& thing) const {
  const Target_Arrow* arrow = Walks_->Arrow();
  const auto* component = Seen_Access::Component(thing.Id);
  if (!arrow || !Showing(component)) return {};
  // The kind comes from the caller, which saves working it out again, while the position is read
  // afresh.
  for (const Engine::Ref<Engine::Component>& entry : arrow->Target_List())
    if (entry.Get() == component) return Thing(component, thing.Kind);
  return {};
}

Seen_Thing Game_Face::Nearest_Item() const {
  return Thing(Nearest<Item>(World_, [](const Item&) { return true; }), e_Seen_Kind::Item);
}

Seen_Thing Game_Face::Nearest_Item_Of(Item_Kind kind) const {
  return Thing(Nearest<Item>(World_, [kind](const Item& item) { return item.Kind() == kind; }), e_Seen_Kind::Item);
}

Seen_Thing Game_Face::Nearest_Source(Item_Kind kind) const {
  // Each kind's item template bears the kind's name.
  return Thing(Nearest<Entity>(World_,
                               [kind](const Entity& entity) {
                                 // The null test comes first because kind->Name is read last. A
                                 // dead entity is no source, even though it still names a
                                 // template.
                                 return kind && entity.Is_Alive() && entity.Drop_Item_Prefab.Name == kind->Name;
                               }),
               e_Seen_Kind::Living);
}

Seen_Thing Game_Face::Nearest_Station_Making(Item_Kind kind, const Seen_Id& besides) const {
  // An empty id, or one that is not a station, gives null here and so leaves no station out.
  const Craft_Station* other_than = Seen_Access::Get<Craft_Station>(besides);
  return Thing(Nearest<Craft_Station>(World_,
                                      [&](const Craft_Station& station) {
                                        return &station != other_than && station.Enabled &&
                                               Kind_Of(station.Out_Item_Type) == kind;
                                      }),
               e_Seen_Kind::Station);
}

std::optional<Station_Seen> Game_Face::Station(const Seen_Id& thing) const {
  Craft_Station* station = Seen_Access::Get<Craft_Station>(thing);
  if (!station) return std::nullopt;
  Station_Seen seen;
  seen.Thing = Thing(station, e_Seen_Kind::Station);
  seen.Working = station->Enabled;
  seen.Takes = Kind_Of(station->In_Item_Type);
  seen.Makes = Kind_Of(station->Out_Item_Type);
  seen.Takes_A_Batch = station->In_Count;
  seen.Makes_A_Batch = station->Out_Count;
  // Inlet and Worker stay unset when the station has none; Shown tells apart one that exists but
  // is hidden.
  if (const Craft_Station_Inlet* inlet = station->Inlet()) {
    seen.Inlet.emplace();
    seen.Inlet->Thing = Thing(inlet, e_Seen_Kind::Other);
    seen.Inlet->Shown = Showing(inlet);
    seen.Inlet->Stacked = inlet->Get_Stacked_Count();
  }
  if (Craft_Station_Worker* worker = station->Worker()) {
    seen.Worker.emplace();
    seen.Worker->Thing = Thing(worker, e_Seen_Kind::Other);
    seen.Worker->Shown = Showing(worker);
    seen.Worker->Fed = worker->Requirements_OK();
    seen.Worker->Eats = worker->Get_Accepted_Item_Type();
  }
  return seen;
}

Seen_Id Game_Face::Station_Around(const Seen_Id& thing) const {
  const Engine::Scene_Object* object = Seen_Access::Object(thing);
  return object ? Seen_Access::Id(object->Get_Component_In_Parent<Craft_Station>()) : Seen_Id{};
}

std::optional<Merchant_Seen> Game_Face::Merchant(const Seen_Id& thing) const {
  const ::Merchant* merchant = Seen_Access::Get<::Merchant>(thing);
  if (!merchant) return std::nullopt;
  Merchant_Seen seen;
  seen.Thing = Thing(merchant, e_Seen_Kind::Merchant);
  for (const Item_Price& price : merchant->Item_Prices) seen.Buys.push_back(price.Type());
  return seen;
}

std::string Game_Face::Name_Of(const Seen_Id& thing) const {
  const Engine::Scene_Object* object = Seen_Access::Object(thing);
  return object ? object->Name() : std::string();
}

bool Game_Face::Tool_Works_On(const Seen_Id& tool, const Seen_Id& thing) const {
  const Attack_Tool* attack_tool = Seen_Access::Get<Attack_Tool>(tool);
  const Entity* entity = Seen_Access::Get<Entity>(thing);
  if (!attack_tool || !entity) return false;
  // The tool's own target list decides, so an entity that is near but not listed there gives
  // false.
  const std::vector<Entity*> targets = attack_tool->Targets();
  return std::find(targets.begin(), targets.end(), entity) != targets.end();
}

bool Game_Face::Another_Tool_At_Work(const Seen_Id& tool) const {
  ::Player_Control* player = Kelvar::Player_Control.Get();
  if (!player) return false;
  // If the id no longer names a tool, this_tool is null and every tool at work counts as another.
  const Attack_Tool* this_tool = Seen_Access::Get<Attack_Tool>(tool);
  return Walks_->Tools_Held.Find(player->Object(), [this_tool](const Attack_Tool& other) {
    return &other != this_tool && other.Tool_Active() && other.Auto_Attack_Running && other.Has_Targets();
  }) != nullptr;
}

bool Game_Face::Level_Completed_Showing() const {
  ::UI_Control* ui = Kelvar::UI_Control.Get();
  return ui && Showing(ui->Level_Completed_Screen.Get());
}

// Returns a reference to Screen_, which the next call rewrites, so a caller that needs an older
// picture must copy it. Each early return leaves the fields after it at their defaults.
const Screen_Seen& Game_Face::Screen() {
  // Afresh, keeping the lists' room.
  std::vector<Tool_Button_Seen> tools = std::move(Screen_.Tools);
  std::vector<Powerup_Button_Seen> powerups = std::move(Screen_.Powerups);
  tools.clear();
  powerups.clear();
  // The lists are moved out before this line because assigning a new Screen_Seen would throw away
  // their storage; clear keeps their capacity for reuse.
  Screen_ = Screen_Seen{};
  Screen_.Tools = std::move(tools);
  Screen_.Powerups = std::move(powerups);
  Screen_Seen& seen = Screen_;

  ::UI_Control* ui = Kelvar::UI_Control.Get();
  if (!ui) return seen;
  seen.Level_Completed = Showing(ui->Level_Completed_Screen.Get());
  // The completed and failed screens are read before the game screen is tested, so their buttons
  // are reported even while it is hidden.
  seen.Completed_Button = Walks_->First_Tap(ui->Level_Completed_Screen.Get(), Walks_->Completed_Buttons);
  seen.Failed_Button = Walks_->First_Tap(ui->Level_Failed_Screen.Get(), Walks_->Failed_Buttons);
  ::Game_Screen* screen = ui->Game_Screen.Get();
  seen.Game_Screen = Showing(screen);
  if (!seen.Game_Screen) return seen;

  seen.Found_Item_Button = Walks_->First_Tap(screen->Found_Item_Popup.Get(), Walks_->Found_Item_Buttons);
  if (const ::Quest_Popup* popup = screen->Quest_Popup.Get(); Showing(popup)) {
    seen.Quest_Start = Tap_Button(popup->Start_Button.Get());
    seen.Quest_Complete = Tap_Button(popup->Complete_Button.Get());
  }
  seen.Tap_To_Start = Tap_Button(screen->Tap_To_Start_Button.Get());
  seen.Next = Tap_Button(screen->Next_Button.Get());
  // Returning false keeps the walk going, so each shown tool button is recorded; returning true
  // would stop at the first.
  Walks_->Tools.Find(screen->Object(), [&](Tool_Button& tool) {
    seen.Tools.push_back({Seen_Access::Id(tool.Tool.Get()), Tap_Button(tool.Button.Get()), tool.RV_Button});
    return false;
  });
  if (const ::Item_Box_Popup* box = screen->Item_Box_Popup.Get(); Showing(box)) {
    seen.Item_Box_Rewarded = Tap_Button(box->Button.Get());
    seen.Item_Box_Free = Tap_Button(box->Free_Button.Get());
  }
  if (const ::Powerup_Box_Popup* box = screen->Powerup_Box_Popup.Get(); Showing(box)) {
    seen.Powerup_Box_Rewarded = Tap_Button(box->Button.Get());
    seen.Powerup_Box_Free = Tap_Button(box->Free_Button.Get());
  }
  Walks_->Powerups.Find(screen->Object(), [&](Powerup_Button& powerup) {
    // Tools take this mark from a flag, powerups from whether their image shows now.
    seen.Powerups.push_back({Tap_Button(powerup.Button.Get()), Showing(powerup.RV_Image.Get())});
    return false;
  });
  if (const ::Craft_Station_Inlet_Popup* popup = screen->Craft_Station_Inlet_Popup.Get(); Showing(popup)) {
    const Craft_Station_Inlet* inlet = popup->Shown_Inlet();
    const Seen_Id unit = Seen_Access::Id(inlet);
    seen.Inlet_Popup = Unit_Popup_Seen{unit, Station_Around(unit), inlet ? inlet->Get_Stacked_Count() : 0,
                                       Held_Button(popup->Add_One_Button.Get())};
  }
  if (const ::Craft_Station_Worker_Popup* popup = screen->Craft_Station_Worker_Popup.Get(); Showing(popup)) {
    const Seen_Id unit = Seen_Access::Id(popup->Shown_Worker());
    // The record is shared with the inlet popup, which fills in a stacked count; for a worker that
    // field is a fixed 0.
    seen.Worker_Popup = Unit_Popup_Seen{unit, Station_Around(unit), 0, Held_Button(popup->Add_One_Button.Get())};
  }
  seen.Merchant_Popup = Merchant_Popup();
  return seen;
}

std::optional<Merchant_Popup_Seen> Game_Face::Merchant_Popup() const {
  ::Game_Screen* screen = Game_Screen_Now();
  const ::Merchant_Popup* popup = screen ? screen->Merchant_Popup.Get() : nullptr;
  if (!Showing(popup)) return std::nullopt;
  Merchant_Popup_Seen seen;
  seen.Merchant = Seen_Access::Id(popup->Shown_Merchant());
  for (const Engine::Ref<Merchant_List_Item>& row : popup->Rows())
    if (row) {
      Auto_Repeat_Button* sell = row->Sell_Button.Get();
      // The last field is true when the row has no sell button or a disabled one. A hidden but
      // enabled button leaves it false, though Held_Button then gives an empty record.
      seen.Rows.push_back({row->Item_Type, Held_Button(sell), !sell || !sell->Enabled()});
    }
  return seen;
}

std::optional<Engine::Rect> Game_Face::Screen_Rect(const Seen_Id& element) const {
  const Engine::Scene_Object* object = Seen_Access::Object(element);
  if (!Showing(object)) return std::nullopt;
  return Engine::Ui_Frame::Of(*object, Engine::Pointer_Dispatch::Of(World_).Screen_Size()).Screen_Rect();
}

std::optional<Engine::Vector2> Game_Face::Press_Point(const Seen_Id& element) const {
  const Engine::Scene_Object* object = Seen_Access::Object(element);
  // The leading :: picks the free function; without it the name would mean this method, which
  // takes an id.
  return object ? ::Press_Point(*object) : std::nullopt;
}

bool Game_Face::Touch_Surface_At(Engine::Vector2 point) const {
  const Engine::Scene_Object* hit = Engine::Pointer_Dispatch::Of(World_).Hit_Test(point);
  // The element hit may be a child of the touch surface, hence the search upward. An element
  // outside such a surface, or no hit, gives false.
  return hit && hit->Get_Component_In_Parent<Screen_Touch>();
}

bool Game_Face::Touch_Surface_Held() const {
  // Unlike Touch_Surface_At, this asks about the press in progress, not about a point.
  const Engine::Scene_Object* held = Engine::Pointer_Dispatch::Of(World_).Pressed_Element();
  return held && held->Get_Component_In_Parent<Screen_Touch>();
}
