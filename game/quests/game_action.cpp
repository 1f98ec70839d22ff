/*
 * Holds the life of an action record: copying it, describing its fields, running it now or later,
 * and saving its run-once flag. Handle_Action either calls Run at once or leaves it to a delayed
 * routine; Run applies the once-test and passes the record to the registry of kinds, which knows
 * what the action does. The list functions at the end apply these steps to an owner's whole list,
 * in list order.
 */
#include "game/quests/game_action.h"

#include "engine/animation/animator.h"
#include "engine/core/callback.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "game/quests/game_action_kinds.h"
#include "game/quests/quest.h"
#include "game/services/kelvar.h"
#include "game/util/kelvar_utils.h"

Game_Action::Game_Action(const Game_Action& other) : Game_Action() { *this = other; }

// Copies the fields one by one, so a new field has to be added here too or copies lose it. Life_
// is deliberately left out: the target keeps its own token, so runs already pending on it stay
// valid and will perform the newly assigned values.
Game_Action& Game_Action::operator=(const Game_Action& other) {
  if (this == &other) return *this;
  std::shared_ptr<char> own_life = std::move(Life_);
  Action_Type = other.Action_Type;
  Trigger_Once = other.Trigger_Once;
  Trigger_Delay = other.Trigger_Delay;
  Triggered = other.Triggered;
  Show_Object = other.Show_Object;
  Structure = other.Structure;
  Quest = other.Quest;
  Tool = other.Tool;
  Unlock_Tool_Text = other.Unlock_Tool_Text;
  Item_Image = other.Item_Image;
  Found_Item_Text = other.Found_Item_Text;
  Player_Animation = other.Player_Animation;
  Animation_Controller = other.Animation_Controller;
  Trigger_Name = other.Trigger_Name;
  Component = other.Component;
  Craft_Station = other.Craft_Station;
  Merchant = other.Merchant;
  Camera = other.Camera;
  Camera_Transition = other.Camera_Transition;
  Cinematic = other.Cinematic;
  Life_ = own_life ? std::move(own_life) : std::make_shared<char>();
  return *this;
}

void Game_Action::Describe(Engine::Record_Builder<Game_Action>& r) {
  r.Field("Action_Type", &Game_Action::Action_Type)
      .Field("Trigger_Once", &Game_Action::Trigger_Once)
      .Field("Trigger_Delay", &Game_Action::Trigger_Delay)
      .Field("Show_Object", &Game_Action::Show_Object)
      .Field("Structure", &Game_Action::Structure)
      .Field("Quest", &Game_Action::Quest)
      .Field("Tool", &Game_Action::Tool)
      .Field("Unlock_Tool_Text", &Game_Action::Unlock_Tool_Text)
      .Field("Item_Image", &Game_Action::Item_Image, Engine::Names_File_In("icons"))
      .Field("Found_Item_Text", &Game_Action::Found_Item_Text)
      .Field("Player_Animation", &Game_Action::Player_Animation)
      .Field("Animation_Controller", &Game_Action::Animation_Controller)
      .Field("Trigger_Name", &Game_Action::Trigger_Name)
      .Field("Component", &Game_Action::Component)
      .Field("Camera", &Game_Action::Camera)
      .Field("Camera_Transition", &Game_Action::Camera_Transition);
  // Adds the fields registered by the subsystems; a field registered after this call is not among
  // them.
  for (const Engine::Field_Info& field : Game_Action_Kinds::Game().Fields()) r.Field(field);
}

void Game_Action::Handle_Action() {
  if (Trigger_Delay > 0) {
    // The callback holds a bare `this`, so it also watches Life_, which goes when the record is
    // destroyed. Holding a shared pointer instead would keep the token alive and defeat the test.
    std::weak_ptr<char> life = Life_;
    Kelvar::Start_Lasting_Routine(
        Kelvar_Utils::Call_After(Trigger_Delay, Engine::Callback<>::From_Function([this, life] {
                                   if (!life.expired()) Run();
                                 })));
    return;
  }
  Run();
}

void Game_Action::Run() {
  if (Trigger_Once && Triggered) return;
  // Set before Perform, so an action that leads back to itself is stopped by the once-test. With
  // Trigger_Once, two delayed requests made together end in one run: the second finds Triggered
  // set.
  Triggered = true;
  Perform();
}

void Game_Action::Perform() { Game_Action_Kinds::Game().Perform(*this); }

void Game_Action::Check_Fields(Engine::Read_Context& context, const std::string& parent_name) const {
  Game_Action_Check check(context, parent_name);
  Game_Action_Kinds::Game().Check(*this, check);
}

void Check_Actions(const std::vector<Game_Action>& actions, Engine::Read_Context& context,
                   const std::string& parent_name) {
  for (const Game_Action& action : actions) action.Check_Fields(context, parent_name);
}

void Run_Actions(std::vector<Game_Action>& actions) {
  // By index: an action may lead its owner to append to or clear the list meanwhile.
  for (size_t i = 0; i < actions.size(); ++i) actions[i].Handle_Action();
}

Engine::Json Action_Flags(const std::vector<Game_Action>& actions) {
  Engine::Json flags = Engine::Json::array();
  for (const Game_Action& action : actions) flags.push_back({{"Triggered", action.Triggered}});
  return flags;
}

std::string Restore_Action_Flags(std::vector<Game_Action>& actions, const Engine::Json& flags) {
  if (!flags.is_array()) return "expected an array";
  Engine::Read_Context context;
  context.Strict = false;
  std::vector<bool> triggered(flags.size(), false);  // an entry without the flag: not run
  for (size_t i = 0; i < flags.size(); ++i) {
    Engine::Field_Scope entry(context, i);
    if (!flags[i].is_object()) {
      context.Error("expected an object");
      continue;
    }
    if (auto it = flags[i].find("Triggered"); it != flags[i].end()) {
      Engine::Field_Scope field(context, "Triggered");
      bool value = false;
      Engine::Field_Codec<bool>::Read(*it, value, context);
      triggered[i] = value;
    }
  }
  // All entries are read before any action is touched, so one bad entry leaves the whole list as
  // it was.
  if (context.Failed()) return context.First_Error();
  // With three actions and the flags [{"Triggered":true},{}], the first becomes true, the second
  // false, and the third keeps its value.
  for (size_t i = 0; i < actions.size() && i < triggered.size(); ++i) actions[i].Triggered = triggered[i];
  return {};
}
