#include "game/quests/game_action.h"

#include "engine/animation/animator.h"
#include "engine/core/callback.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/crafting/craft_station.h"
#include "game/player/camera_control.h"
#include "game/player/input_control.h"
#include "game/player/player_control.h"
#include "game/quests/quest.h"
#include "game/shell/kelvar.h"
#include "game/shell/main_game_control.h"
#include "game/shell/screens.h"
#include "game/ui/found_item_popup.h"
#include "game/world/action_triggers.h"
#include "game/world/merchant.h"
#include "game/world/structure.h"

Game_Action::Game_Action(const Game_Action& other) : Game_Action() { *this = other; }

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
  // Crafting.
  r.Field("Craft_Station", &Game_Action::Craft_Station);
  // Interactables.
  r.Field("Merchant", &Game_Action::Merchant).Field("Cinematic", &Game_Action::Cinematic);
}

void Game_Action::Handle_Action() {
  if (Trigger_Delay > 0) {
    ::Main_Game_Control* entry = Kelvar::Main_Game_Control.Get();
    if (!entry) return;
    std::weak_ptr<char> life = Life_;
    entry->Call_Delay(Engine::Callback<>::From_Function([this, life] {
                        if (!life.expired()) Run();
                      }),
                      Trigger_Delay);
    return;
  }
  Run();
}

void Game_Action::Run() {
  if (Trigger_Once && Triggered) return;
  Triggered = true;
  Perform();
}

namespace {

// A controller's trigger parameter of exactly that name; a parameter of another type
// does not count.
bool Animator_Has_Trigger(const Engine::Animator& animator, const std::string& name) {
  for (const Engine::Animator_Parameter& parameter : animator.Parameters())
    if (parameter.Name == name && parameter.Type == Engine::e_Animator_Parameter_Type::Trigger) return true;
  return false;
}

// Scripted components and volumes have an enabled switch; bodies, meshes, sprites and
// particles are data without one, and stay as they are.
void Switch_Component(Engine::Component* component, bool enabled) {
  if (!component) return;
  if (dynamic_cast<Engine::Rigid_Body*>(component) || dynamic_cast<Engine::Mesh_Renderer*>(component) ||
      dynamic_cast<Engine::Sprite_Renderer*>(component) || dynamic_cast<Engine::Particle_System*>(component))
    return;
  component->Set_Enabled(enabled);
}

::Found_Item_Popup* Found_Item_Popup_Of_Game_Screen() {
  ::UI_Control* ui = Kelvar::UI_Control.Get();
  ::Game_Screen* screen = ui ? ui->Game_Screen.Get() : nullptr;
  return screen ? screen->Found_Item_Popup.Get() : nullptr;
}

}  // namespace

void Game_Action::Perform() {
  switch (Action_Type) {
    case e_Game_Action_Type::Show_Object:
    case e_Game_Action_Type::Hide_Object:
      if (Engine::Scene_Object* object = Show_Object.Get())
        object->Set_Active(Action_Type == e_Game_Action_Type::Show_Object);
      break;
    case e_Game_Action_Type::Enable_Quest:
      if (::Quest* quest = Quest.Get()) quest->Enable_Quest();
      break;
    case e_Game_Action_Type::Disable_Quest:
      if (::Quest* quest = Quest.Get()) quest->Disable_Quest();
      break;
    case e_Game_Action_Type::Start_Quest:
      if (::Quest* quest = Quest.Get()) quest->Start_Quest();
      break;
    case e_Game_Action_Type::Pause_Quest:
      if (::Quest* quest = Quest.Get()) quest->Pause_Quest(false);
      break;
    case e_Game_Action_Type::Complete_Quest:
      if (::Quest* quest = Quest.Get()) quest->Complete_Quest(false);
      break;
    case e_Game_Action_Type::Unlock_Tool:
      if (::Player_Control* player = Kelvar::Player_Control.Get()) player->Unlock_Tool(Tool);
      if (!Unlock_Tool_Text.empty())
        if (::Found_Item_Popup* popup = Found_Item_Popup_Of_Game_Screen())
          popup->Show(nullptr, Attack_Tool::Get_Attack_Tool_Image(Tool), Unlock_Tool_Text);
      break;
    case e_Game_Action_Type::Player_Animation:
      if (::Player_Control* player = Kelvar::Player_Control.Get()) player->Play_Animation(Player_Animation);
      break;
    case e_Game_Action_Type::Trigger_Animator:
      if (Engine::Animator* animator = Animation_Controller.Get()) {
        if (Animator_Has_Trigger(*animator, Trigger_Name)) animator->Set_Trigger(Trigger_Name);
        else animator->Play(Trigger_Name);
      }
      break;
    case e_Game_Action_Type::Enable_Component:
    case e_Game_Action_Type::Disable_Component:
      Switch_Component(Component.Get(), Action_Type == e_Game_Action_Type::Enable_Component);
      break;
    case e_Game_Action_Type::Set_Camera:
      if (::Camera_Control* camera_control = Kelvar::Camera_Control.Get()) {
        if (Engine::Camera* camera = Camera.Get()) camera_control->Set_External_Camera(camera, Camera_Transition);
        else camera_control->Unset_External_Camera(Camera_Transition);
      }
      break;
    case e_Game_Action_Type::Enable_Input:
      if (::Input_Control* input = Kelvar::Input_Control.Get()) input->Enable_Input();
      break;
    case e_Game_Action_Type::Disable_Input:
      if (::Input_Control* input = Kelvar::Input_Control.Get()) input->Disable_Input();
      break;
    // Structures.
    case e_Game_Action_Type::Activate_Structure:
      if (::Structure* structure = Structure.Get()) structure->Activate();
      break;
    case e_Game_Action_Type::Build_Structure:
      if (::Structure* structure = Structure.Get()) structure->Build();
      break;
    // Interactables.
    case e_Game_Action_Type::Found_Item_Popup:
      if (::Found_Item_Popup* popup = Found_Item_Popup_Of_Game_Screen())
        popup->Show(nullptr, Item_Image, Found_Item_Text);
      break;
    case e_Game_Action_Type::Enable_Merchant:
    case e_Game_Action_Type::Disable_Merchant:
      if (::Merchant* merchant = Merchant.Get())
        merchant->Set_Enabled(Action_Type == e_Game_Action_Type::Enable_Merchant);
      break;
    case e_Game_Action_Type::Play_Cinematic:
      if (::Cinematic* cinematic = Cinematic.Get()) cinematic->Play_Cinematic();
      break;
    // Crafting.
    case e_Game_Action_Type::Enable_Craft_Station:
    case e_Game_Action_Type::Disable_Craft_Station:
      if (::Craft_Station* station = Craft_Station.Get())
        station->Set_Enabled(Action_Type == e_Game_Action_Type::Enable_Craft_Station);
      break;
    default: break;
  }
}

void Game_Action::Check_Fields(Engine::Log& log, const std::string& parent_name) const {
  const std::string head = "Game_Action (" + parent_name;
  switch (Action_Type) {
    case e_Game_Action_Type::Show_Object:
    case e_Game_Action_Type::Hide_Object:
      if (!Show_Object) log.Error(head + "): Action Show_Object is null!");
      break;
    case e_Game_Action_Type::Activate_Structure:
    case e_Game_Action_Type::Build_Structure:
      if (!Structure) log.Error(head + "): Action Structure is null!");
      break;
    case e_Game_Action_Type::Enable_Quest:
    case e_Game_Action_Type::Disable_Quest:
    case e_Game_Action_Type::Start_Quest:
    case e_Game_Action_Type::Pause_Quest:
    case e_Game_Action_Type::Complete_Quest:
      if (!Quest) log.Error(head + "): Action Quest is null!");
      break;
    case e_Game_Action_Type::Unlock_Tool:
      if (Unlock_Tool_Text.empty()) log.Warning(head + "): Action Unlock_Tool_Text is empty!");
      break;
    case e_Game_Action_Type::Trigger_Animator:
      if (!Animation_Controller || Trigger_Name.empty())
        log.Warning(head + "): Trigger animator or trigger name is null!");
      break;
    case e_Game_Action_Type::Enable_Component:
    case e_Game_Action_Type::Disable_Component:
      if (!Component) log.Warning(head + "): Enable_Component is null!");
      break;
    // Crafting.
    case e_Game_Action_Type::Enable_Craft_Station:
    case e_Game_Action_Type::Disable_Craft_Station:
      if (!Craft_Station) log.Warning(head + "): Craft_Station is null!");
      break;
    // Interactables.
    case e_Game_Action_Type::Enable_Merchant:
    case e_Game_Action_Type::Disable_Merchant:
      if (!Merchant) log.Warning(head + "): Merchant is null!");
      break;
    case e_Game_Action_Type::Play_Cinematic:
      if (!Cinematic) log.Warning(head + "): Cinematic is null!");
      break;
    default: break;
  }
}

void Check_Actions(const std::vector<Game_Action>& actions, Engine::Log& log, const std::string& parent_name) {
  for (const Game_Action& action : actions) action.Check_Fields(log, parent_name);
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
  if (context.Failed()) return context.First_Error();
  for (size_t i = 0; i < actions.size() && i < triggered.size(); ++i) actions[i].Triggered = triggered[i];
  return {};
}
