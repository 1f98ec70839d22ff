// The game's face: what a player sees of the game, read-only, for the autoplay bot (the
// app's one door into game/). It tells what stands where (the player, the items lying
// about, the living things, the stations, the merchants), what the player holds, what
// the quest asks and where the target arrow points, and what the screen shows: the
// buttons of the open popups and cards, whether each takes a press, where on the screen
// it is and where a press reaches it. Everything comes as values; a thing is named by a
// `Seen_Id`, which only the face looks into. Nothing here acts on the game: a player acts
// through the pointer (engine/ui/pointer_dispatch.h), and so does the bot.
//
// Answers come from the world's lists by type and from walks held while the tree stands
// (found_below.h), so asking every frame walks little.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "game/face/item_kinds.h"

namespace Engine {
class Component;
class Scene_Object;
class World;
}  // namespace Engine

// Which thing of the world or the screen is meant: equal for the same thing, empty (false)
// for none and once the thing is gone. Only the face (game_face.cpp) makes and reads one.
class Seen_Id {
 public:
  Seen_Id() = default;
  explicit operator bool() const { return static_cast<bool>(Target_); }
  bool operator==(const Seen_Id& other) const { return Target_ == other.Target_; }

 private:
  friend struct Seen_Access;
  Engine::Ref<Engine::Ref_Target> Target_;
  Engine::Component* Component_ = nullptr;  // Target_ as a component, when it is one
};

// What a thing in the world is, as a player tells it apart.
enum class e_Seen_Kind {
  None,
  Item,      // lying about, to pick up
  Living,    // a tree, a rock, an animal, a plant, water: it is worked with a tool
  Station,   // a crafting station
  Merchant,  // buys items for coins
  Quest,     // a quest's giver
  Other,     // a station's inlet or worker, a volume, anything else the arrow shows
};

struct Seen_Thing {
  Seen_Id Id;
  e_Seen_Kind Kind = e_Seen_Kind::None;
  Engine::Vector3 Position;  // world, where its object stands
  explicit operator bool() const { return static_cast<bool>(Id); }
};

// What a body takes up: its radius, the heights its sides span (world y).
struct Body_Extent {
  float Radius = 0, Bottom = 0, Top = 0;
};

// The player's body, as the walk needs it.
struct Player_Seen {
  Engine::Vector3 Feet;  // the object's position
  int Layer = 0;
  std::optional<Body_Extent> Capsule;  // the capsule it bumps with, when it has one
};

// The states of a quest of the level's chain, as the quest log shows them.
enum class e_Quest_Seen { Disabled, Enabled, Started, Paused, Completed };

// The quest the bar shows.
struct Quest_Bar_Seen {
  Seen_Id Quest;  // the quest (the arrow points at its giver)
  // The plants its water asks name that are not yet watered and stand shown, in its order.
  std::vector<Seen_Thing> Plants_To_Water;
};

// A part of a station a player stands at.
struct Station_Part_Seen {
  Seen_Thing Thing;
  bool Shown = false;
};
struct Inlet_Seen : Station_Part_Seen {
  int Stacked = 0;  // items on its stack
};
struct Worker_Seen : Station_Part_Seen {
  bool Fed = false;  // has food and has not run dry
  Item_Kind Eats = nullptr;
};
struct Station_Seen {
  Seen_Thing Thing;
  bool Working = false;  // enabled: it takes items and makes them
  Item_Kind Takes = nullptr, Makes = nullptr;
  int Takes_A_Batch = 1, Makes_A_Batch = 1;  // as authored (a batch of 0 may stand)
  std::optional<Inlet_Seen> Inlet;
  std::optional<Worker_Seen> Worker;
};

struct Merchant_Seen {
  Seen_Thing Thing;
  std::vector<Item_Kind> Buys;  // in the order of its popup's rows
};

// A button on the screen, when it shows (empty otherwise). `Takes_Press`: it answers a
// press now (a tap button interactable, a held one enabled); where a press reaches it is
// Game_Face::Press_Point.
struct Button_Seen {
  Seen_Id Id;
  bool Takes_Press = false;
  bool Hold = false;  // pressed and held: it repeats while held
};

struct Tool_Button_Seen {
  Seen_Id Tool;  // the player's tool it stands for, or none
  Button_Seen Button;
  bool Rewarded = false;  // taken after an advertisement
};

struct Powerup_Button_Seen {
  Button_Seen Button;
  bool Rewarded = false;  // its advertisement badge shows
};

// A station popup: the unit it shows and its add-one button.
struct Unit_Popup_Seen {
  Seen_Id Unit;     // the inlet or worker shown, or none
  Seen_Id Station;  // the shown station that unit belongs to, or none
  int Stacked = 0;  // an inlet's stack
  Button_Seen Add_One;
};

struct Merchant_Row_Seen {
  Item_Kind Kind = nullptr;
  Button_Seen Sell;
  bool Greyed = true;  // its sell button is off (or it has none)
};

// The merchant popup: its merchant and rows.
struct Merchant_Popup_Seen {
  Seen_Id Merchant;  // or none
  std::vector<Merchant_Row_Seen> Rows;
};

// What the screen shows now. Buttons of what does not show are empty.
struct Screen_Seen {
  bool Level_Completed = false;  // the completed screen shows
  Button_Seen Completed_Button;  // the first of its buttons that takes a press
  Button_Seen Failed_Button;     // the same on the failed screen
  bool Game_Screen = false;      // the game screen shows (all below need it)
  Button_Seen Found_Item_Button;
  Button_Seen Quest_Start, Quest_Complete;  // the quest popup's
  Button_Seen Tap_To_Start, Next;
  std::vector<Tool_Button_Seen> Tools;  // shown, in the screen's order
  Button_Seen Item_Box_Rewarded, Item_Box_Free;
  Button_Seen Powerup_Box_Rewarded, Powerup_Box_Free;
  std::vector<Powerup_Button_Seen> Powerups;  // shown, in the screen's order
  std::optional<Unit_Popup_Seen> Inlet_Popup, Worker_Popup;
  std::optional<Merchant_Popup_Seen> Merchant_Popup;
};

class Game_Face {
 public:
  explicit Game_Face(Engine::World& world);
  ~Game_Face();
  Game_Face(const Game_Face&) = delete;
  Game_Face& operator=(const Game_Face&) = delete;

  // --- The game's state ---
  // A level is being played.
  bool Playing() const;
  // The game takes the pointer (it drops it during scripted moments).
  bool Input_Enabled() const;

  // --- The player ---
  std::optional<Player_Seen> Player() const;
  std::optional<Engine::Vector3> Player_Position() const;
  // The world's root: the island, whose static colliders bound the walk.
  const Engine::Scene_Object* Island() const;

  // --- What the player holds, as the item indicators show it ---
  int Held(Item_Kind kind) const;
  // Every kind of e_Item_Type, by its value (zeros when the player carries nothing).
  std::array<int, Item_Type_Count> Held_Counts() const;
  static Item_Kind Kind_Of(e_Item_Type type);

  // --- Quests ---
  // The level's chain, in order.
  int Quest_Count() const;
  e_Quest_Seen Quest_State(int index) const;  // Disabled for a slot with no quest
  std::string Quest_Name(int index) const;    // empty for a slot with no quest
  // How many items of `kind` the current quest asks to collect in all; 0 with none.
  int Quest_Asks_For(Item_Kind kind) const;
  // The quest the bar shows, when the bar shows.
  std::optional<Quest_Bar_Seen> Quest_Bar() const;

  // --- The target arrow ---
  // The nearest target the arrow shows, or none when it is hidden.
  Seen_Thing Arrow_Target() const;
  // `thing`, where it stands now, when the arrow shows it among its targets and it is
  // shown; none otherwise.
  Seen_Thing Arrow_Lists(const Seen_Thing& thing) const;

  // --- The world, round the player (shown things below the island, nearest first; ties
  // go to the one the world lists first) ---
  // The nearest item lying about.
  Seen_Thing Nearest_Item() const;
  // The nearest item of `kind` lying about.
  Seen_Thing Nearest_Item_Of(Item_Kind kind) const;
  // The nearest living thing that drops items of `kind`.
  Seen_Thing Nearest_Source(Item_Kind kind) const;
  // The nearest working station that makes `kind`, other than `besides`.
  Seen_Thing Nearest_Station_Making(Item_Kind kind, const Seen_Id& besides) const;
  // The station `thing` is, or none.
  std::optional<Station_Seen> Station(const Seen_Id& thing) const;
  // The shown station that `thing` is or stands in (an inlet, a worker), or none.
  Seen_Id Station_Around(const Seen_Id& thing) const;
  // The merchant `thing` is, or none.
  std::optional<Merchant_Seen> Merchant(const Seen_Id& thing) const;
  // The name of a thing's object (for a log), or empty.
  std::string Name_Of(const Seen_Id& thing) const;

  // --- Tools ---
  // Whether the living `thing` is among the targets the tool works on now.
  bool Tool_Works_On(const Seen_Id& tool, const Seen_Id& thing) const;
  // Whether another of the player's tools is at work on a target now.
  bool Another_Tool_At_Work(const Seen_Id& tool) const;

  // --- The screen ---
  // What shows, read afresh at each call (the answer is held until the next).
  const Screen_Seen& Screen();
  // Whether the level's completed screen shows.
  bool Level_Completed_Showing() const;
  // The merchant popup, when it shows (whatever else shows).
  std::optional<Merchant_Popup_Seen> Merchant_Popup() const;
  // The element's rectangle in screen pixels (x right, y up), when it shows.
  std::optional<Engine::Rect> Screen_Rect(const Seen_Id& element) const;
  // A point of the element's rectangle where a press reaches it (or what it holds): the
  // middle first, then towards the corners and the edges; none when it is hidden or
  // covered everywhere tried.
  std::optional<Engine::Vector2> Press_Point(const Seen_Id& element) const;
  // Whether a press at `point` lands on the touch surface (the joystick's ground).
  bool Touch_Surface_At(Engine::Vector2 point) const;
  // Whether the pointer held down is held on the touch surface.
  bool Touch_Surface_Held() const;

 private:
  struct Walks;

  Engine::World& World_;
  std::unique_ptr<Walks> Walks_;  // held walks of the player's and the screen's trees
  Screen_Seen Screen_;            // the last answer of Screen()
};
