/*
 * Runs a tool that attacks on its own whatever targets are in its range. The range trigger
 * forwards colliders that enter or leave, matching entities are held in Entities_In_Range, and a
 * target among them leads to an activation request, whose grant starts the attack loop. A second
 * routine re-judges the held entities between trigger events, and a third counts down the timed
 * upgrade and informs its listeners. Init_Tool has to run first, because it sets the callbacks and
 * fills the list of target kinds.
 */
#include "game/tools/attack_tool.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween_manager.h"
#include "game/items/settings.h"
#include "game/services/analytics_control.h"
#include "game/services/audio_control.h"
#include "game/services/game_cycle.h"
#include "game/services/kelvar.h"
#include "game/util/world_channel.h"

namespace {
constexpr auto& Tool_Type_Names = Engine::Enum_Names<e_Attack_Tool_Type>::Names;
// Index 0 (None) has no kind; the table keeps the enumeration's positions.
constexpr Attack_Tool_Kind_Info Tool_Kinds[Attack_Tool_Type_Count] = {
    {Tool_Type_Names[0]}, {Tool_Type_Names[1]}, {Tool_Type_Names[2]}, {Tool_Type_Names[3]},
    {Tool_Type_Names[4]}, {Tool_Type_Names[5]}, {Tool_Type_Names[6]}, {Tool_Type_Names[7]}};

constexpr float Slower_RV_Rate = 1.2f;
constexpr float Faster_RV_Rate = 1.6f;
constexpr float Upgrade_Save_Delay_Seconds = 3;
// Roughly the longest a held entity's change of state goes unnoticed between trigger events.
constexpr float Target_Watch_Interval_Seconds = 0.25f;
constexpr float Swing_Shake_Seconds = 0.15f;
constexpr Engine::Vector3 Swing_Shake_Strength{0.03f, 0.03f, 0.03f};

void Set_Shown(const Engine::Ref<Engine::Scene_Object>& object, bool shown) {
  if (Engine::Scene_Object* o = object.Get()) o->Set_Active(shown);
}
}  // namespace

// Kinds are pointers into Tool_Kinds, so they can be compared by address. Zero, negative ids and
// ids from Attack_Tool_Type_Count up give null.
Attack_Tool_Kind Attack_Tool::Get_Attack_Tool_Type(int enum_id) {
  return enum_id > 0 && enum_id < Attack_Tool_Type_Count ? &Tool_Kinds[enum_id] : nullptr;
}

// The result is a name listed in the settings, or empty. With rv, a kind named Axe looks for
// Axe_RV, and there is no fallback to the plain picture.
std::string Attack_Tool::Get_Attack_Tool_Image(Attack_Tool_Kind kind, bool rv) {
  const ::Settings* settings = Kelvar::Settings.Get();
  if (!kind || !settings) return {};
  std::string name(kind->Name);
  if (rv) name += "_RV";
  for (const std::string& image : settings->Attack_Tool_Images)
    if (image == name) return image;
  return {};
}

std::string Attack_Tool::Get_Attack_Tool_Image(e_Attack_Tool_Type enum_id) {
  int index = static_cast<int>(enum_id);
  const ::Settings* settings = Kelvar::Settings.Get();
  // Index 0 passes here, unlike in Get_Attack_Tool_Type.
  if (index < 0 || index >= Attack_Tool_Type_Count || !settings) return {};
  for (const std::string& image : settings->Attack_Tool_Images)
    if (image == Tool_Type_Names[index]) return image;
  return {};
}

// The slower rate wins if both configs are on; with neither, the authored rate stays.
void Attack_Tool::On_Start() {
  if (Analytics_Control::Is_Remote_Config(World(), e_Remote_Config::Slower_RV_Axe))
    RV_Upgrade.Attack_Rate = Slower_RV_Rate;
  else if (Analytics_Control::Is_Remote_Config(World(), e_Remote_Config::Faster_RV_Axe))
    RV_Upgrade.Attack_Rate = Faster_RV_Rate;
}

void Attack_Tool::Init_Tool(Tool_Activation_Request_Callback activation_request,
                            Tool_Cancel_Request_Callback cancel_request, Tool_Activated_Callback_Type tool_activated,
                            Engine::Callback<Action_Info> action_performed_callback) {
  Tool_Activation_Request = std::move(activation_request);
  Cancel_Activation_Request = std::move(cancel_request);
  Tool_Activated_Callback = std::move(tool_activated);
  Action_Performed_Callback = std::move(action_performed_callback);
  if (auto* range = Object().Get_Component_In_Children<Attack_Range_Trigger>(true)) range->Object().Set_Active(true);
  // Has to precede taking targets: it fills the kinds they are matched against and empties the
  // list they go into.
  Set_Target_Entities();
  Take_Targets_In_Range();
}

// Picks up what already stands in the range. Entities that entered while the tool was locked were
// ignored, and they send no second enter event.
void Attack_Tool::Take_Targets_In_Range() {
  auto* range = Object().Get_Component_In_Children<Attack_Range_Trigger>(true);
  if (!range || !range->Object().Active_In_Hierarchy()) return;
  std::vector<Engine::Collider*> volumes, touching;
  range->Object().Get_Components(volumes);
  // Held by reference: taking one may start an attack that ends another.
  std::vector<Engine::Ref<Engine::Collider>> inside;
  for (Engine::Collider* volume : volumes) {
    Engine::Physics_World::Of(World()).Touching(*volume, touching);
    inside.insert(inside.end(), touching.begin(), touching.end());
  }
  // A collider touching two volumes is listed twice; the Holds check on entry drops the repeat.
  for (const Engine::Ref<Engine::Collider>& other : inside)
    if (Engine::Collider* c = other.Get()) On_Target_Trigger_Enter(*c);
}

void Attack_Tool::Set_Target_Entities() {
  Target_Entities.clear();
  for (e_Entity_Type v : Attact_Targets) Target_Entities.push_back(Entity::Get_Entity_Type(static_cast<int>(v)));
  Entities_In_Range.clear();
  Had_Targets_ = false;
}

bool Attack_Tool::Is_Entity_In_Target_List(const Entity& entity) const {
  // An entity without a kind never matches, even if the target list holds a null.
  Entity_Kind kind = entity.Kind();
  return kind && std::find(Target_Entities.begin(), Target_Entities.end(), kind) != Target_Entities.end();
}

Entity* Attack_Tool::Entity_Of(Engine::Collider& other) const {
  return other.Object().Get_Component_In_Parent<Entity>(true);
}

// An entry whose entity is gone yields null and so matches nothing.
bool Attack_Tool::Holds(const Entity& entity) const {
  return std::any_of(Entities_In_Range.begin(), Entities_In_Range.end(),
                     [&](const Engine::Ref<Entity>& r) { return r.Get() == &entity; });
}

std::vector<Entity*> Attack_Tool::Targets() const {
  std::vector<Entity*> targets;
  for (const Engine::Ref<Entity>& r : Entities_In_Range)
    if (Entity* e = r.Get(); e && Is_Target(*e)) targets.push_back(e);
  return targets;
}

bool Attack_Tool::Has_Targets() const {
  return std::any_of(Entities_In_Range.begin(), Entities_In_Range.end(), [&](const Engine::Ref<Entity>& r) {
    const Entity* e = r.Get();
    return e && Is_Target(*e);
  });
}

void Attack_Tool::On_Target_Trigger_Enter(Engine::Collider& other) {
  if (!Unlocked) return;
  Entity* entity = Entity_Of(other);
  // Holding an entity takes Keeps_In_Range, attacking it takes Is_Target. One that passes only the
  // first waits in the list until the watch routine finds it has become a target.
  if (!entity || !Is_Entity_In_Target_List(*entity) || !Keeps_In_Range(*entity) || Holds(*entity)) return;
  Entities_In_Range.emplace_back(entity);
  Ensure_Watching();
  if (Is_Target(*entity)) {
    // Marks the request as made, so the watch routine doesn't repeat it for the same situation.
    Had_Targets_ = true;
    Check_Request_Activation(Missing_Item());
  }
}

void Attack_Tool::On_Target_Trigger_Exit(Engine::Collider& other) {
  if (!Unlocked) return;
  Entity* entity = Entity_Of(other);
  if (!entity) return;
  std::erase_if(Entities_In_Range, [&](const Engine::Ref<Entity>& r) { return r.Get() == entity; });
  Check_Cancel_Activation();
}

void Attack_Tool::Check_Request_Activation(Item_Kind item_required) {
  // Remembered so that the watch routine asks again once the missing item changes.
  Asked_Missing_ = item_required;
  if (Tool_Active_ && !item_required) {
    Start_Auto_Attack();
    // An active tool with nothing missing attacks without a grant. The request still goes out
    // while an enabled upgrade is idle, since the answer may bring that upgrade.
    if (!(RV_Upgrade_Enabled && !RV_Upgrade_Active)) return;
  }
  if (Tool_Activation_Request)
    Tool_Activation_Request(this, Engine::Bind<&Attack_Tool::Activation_Granted>(this), item_required);
}

void Attack_Tool::Activation_Granted(bool rv) {
  // The upgrade comes before the attack, because starting the attack shows the model and
  // RV_Upgrade_Active decides which one.
  if (rv) {
    Activate_RV_Upgrade(RV_Upgrade_Timeout);
    if (::Analytics_Control* analytics = Kelvar::Analytics_Control.Get()) analytics->Send_Rewarded_Ad_Watched(Name());
  }
  Start_Auto_Attack();
}

void Attack_Tool::Check_Cancel_Activation() {
  if (Has_Targets()) return;
  // Lets the watch routine treat the next target as a new one and request activation again.
  Had_Targets_ = false;
  if (Cancel_Activation_Request) Cancel_Activation_Request(this);
}

void Attack_Tool::Activate_Tool() {
  Show_Model();
  Tool_Active_ = true;
  Set_Shown(Reach_Indicator, true);
  if (Tool_Activated_Callback) Tool_Activated_Callback(Tool_Kind());
}

void Attack_Tool::Unlock_Tool() {
  // Set before targets are taken, as a locked tool ignores them.
  Unlocked = true;
  Activate_Tool();
  Take_Targets_In_Range();
}

void Attack_Tool::Deactivate_Tool() {
  // The loop isn't stopped here; it sees the flag when it wakes and ends before another attack.
  Auto_Attack_Running = false;
  Hide_Model();
  Tool_Active_ = false;
  Set_Shown(Reach_Indicator, false);
}

void Attack_Tool::Start_Auto_Attack() {
  if (!Has_Targets() || Auto_Attack_Running) return;
  Activate_Tool();
  // Set before the routine starts, because the loop ends as soon as it finds the flag off.
  Auto_Attack_Running = true;
  // A loop told to stop may still be asleep: it must not wake into this one's rhythm.
  Stop_Routine(Attack_Loop_);
  Attack_Loop_ = Start_Routine(Auto_Attack_Loop());
}

Engine::Routine Attack_Tool::Auto_Attack_Loop() {
  for (bool first = true;; first = false) {
    if (!first) Remove_Dead_Entites_From_List();
    // Checked after the clean-up, whose cancel request may have led to the tool being deactivated.
    // The first pass skips the clean-up, as Start_Auto_Attack has just found a target.
    if (!Auto_Attack_Running || !Has_Targets()) {
      Auto_Attack_Running = false;
      co_return;
    }
    Perform_Attack();
    // The speed is read anew on each pass, so a change counts from the next wait. An interval of 1
    // s at speed 2 gives 0.5 s.
    co_await Engine::Wait_Seconds(Attack_Interval / Attack_Speed());
  }
}

void Attack_Tool::Remove_Dead_Entites_From_List() {
  // Only entries whose entity is gone leave; the state is judged where it matters.
  std::erase_if(Entities_In_Range, [](const Engine::Ref<Entity>& r) { return !r; });
  Check_Cancel_Activation();
}

void Attack_Tool::Ensure_Watching() {
  if (Watching_) return;
  // Set first: the routine clears it itself when it ends.
  Watching_ = true;
  // If the routine can't start, a flag left set would block later attempts; On_Enable tries again
  // while entities are held.
  if (!Start_Routine(Watch_Targets())) Watching_ = false;
}

Engine::Routine Attack_Tool::Watch_Targets() {
  while (!Entities_In_Range.empty()) {
    co_await Engine::Wait_Seconds(Target_Watch_Interval_Seconds);
    // Erased directly, because Remove_Dead_Entites_From_List would send a cancel on every pass
    // without targets. Below, the cancel goes out only when targets have just been lost.
    std::erase_if(Entities_In_Range, [](const Engine::Ref<Entity>& r) { return !r; });
    bool has = Has_Targets();
    // Two changes call for a new request: targets where there were none, or a different missing
    // item.
    if (has && (!Had_Targets_ || Missing_Item() != Asked_Missing_)) {
      Had_Targets_ = true;
      Check_Request_Activation(Missing_Item());
    } else if (!has && Had_Targets_) {
      Check_Cancel_Activation();
    }
  }
  Watching_ = false;
}

void Attack_Tool::Show_Model() {
  // Without an upgrade model the plain one stays visible during the upgrade.
  Set_Shown(Tool_Model, !RV_Upgrade_Active || !Tool_Model_Upgrade);
  Set_Shown(Tool_Model_Upgrade, RV_Upgrade_Active);
}

void Attack_Tool::Hide_Model() {
  Set_Shown(Tool_Model, false);
  Set_Shown(Tool_Model_Upgrade, false);
}

// With 20 seconds left, another 30 make 50, and the running counter simply goes on.
void Attack_Tool::Activate_RV_Upgrade(float timeout) {
  if (RV_Upgrade_Active) {
    // A second upgrade lengthens the running one: one countdown, never two.
    RV_Upgrade_Countdown += timeout;
    return;
  }
  RV_Upgrade_Active = true;
  RV_Upgrade_Countdown = timeout;
  Start_Upgrade_Counter();
  // Only the tool in the hand shows a model; the upgraded one from the first second.
  if (Tool_Active_) Show_Model();
  // Reached only by a fresh upgrade; lengthening a running one asks for no save.
  if (Game_Cycle* game = Kelvar::Game_Cycle.Get()) game->Delay_Save_Game(Upgrade_Save_Delay_Seconds, true);
}

void Attack_Tool::Start_Upgrade_Counter() {
  // A restore can reach a tool whose object is not active yet; On_Enable starts it then.
  Upgrade_Counting_ = true;
  if (!Start_Routine(RV_Upgrade_Counter())) Upgrade_Counting_ = false;
}

Engine::Routine Attack_Tool::RV_Upgrade_Counter() {
  // Counting shows the gauge, so an upgrade restored or woken with its tool shows it too.
  Engine::Invoke_Listeners(World_Channel<Tool_Upgrade_Events>(World()).Started, *this);
  // Counts in whole seconds and waits before the first check: 2.5 goes to 1.5, 0.5 and -0.5, so
  // the upgrade ends after 3 s and listeners can see a value below zero.
  do {
    co_await Engine::Wait_Seconds(1);
    RV_Upgrade_Countdown -= 1;
    Engine::Invoke_Listeners(World_Channel<Tool_Upgrade_Events>(World()).Counted, *this);
  } while (RV_Upgrade_Countdown > 0);
  // Both flags are cleared before Ended goes out, so its listeners find the upgrade already over.
  RV_Upgrade_Active = false;
  Upgrade_Counting_ = false;
  Engine::Invoke_Listeners(World_Channel<Tool_Upgrade_Events>(World()).Ended, *this);
  if (Tool_Active_) Show_Model();
}

void Attack_Tool::On_Enable() {
  if (RV_Upgrade_Active && !Upgrade_Counting_) Start_Upgrade_Counter();
  if (!Entities_In_Range.empty()) Ensure_Watching();
}

void Attack_Tool::On_Disable() {
  // The object's routines end with it.
  Auto_Attack_Running = false;
  // Routines cut off here never reach the lines that clear their flags, and a flag left set would
  // keep On_Enable from restarting them. The countdown keeps its value, so the upgrade resumes
  // where it paused.
  Upgrade_Counting_ = false;
  Watching_ = false;
}

void Attack_Tool::Report(e_Action_Perform_Type type, std::string type_info, Engine::Component* target,
                         std::string trigger_animation, float animation_speed) {
  if (Action_Performed_Callback)
    Action_Performed_Callback(
        Action_Info(type, std::move(type_info), target, std::move(trigger_animation), animation_speed));
}

void Attack_Tool::Report_Attack(float animation_speed) {
  // Tool_Kind() must not be null here, as its name is read unchecked.
  Report(e_Action_Perform_Type::Attack, std::string(Tool_Kind()->Name), nullptr, Attack_Animation, animation_speed);
}

void Attack_Tool::Strike(Entity& entity) {
  // A kill is reported only when Apply_Damage returns true, and it carries the entity, while an
  // attack report carries no target.
  if (entity.Apply_Damage()) Report(e_Action_Perform_Type::Kill, std::string(entity.Kind()->Name), &entity, "", 1);
}

// Compares squared distances, which keeps the order without a root: offsets (3, 0, 4) and (0, 0,
// 6) give 25 and 36, so the first wins. On a tie the earlier entry stays, and without targets the
// result is null.
Entity* Attack_Tool::Find_Closest_Target() const {
  Entity* choice = nullptr;
  float best = 1e15f;
  Engine::Vector3 at = Transform().Position();
  for (Entity* e : Targets()) {
    float d = (e->Transform().Position() - at).Sqr_Magnitude();
    if (d < best) {
      best = d;
      choice = e;
    }
  }
  return choice;
}

void Attack_Tool::Play_Attack_SFX() {
  if (::Audio_Control* audio = Kelvar::Audio_Control.Get()) audio->Play(Attack_SFX, false, false);
}

void Attack_Tool::Swing_Feedback() {
  if (Engine::Particle_System* particles = Swing_Particles.Get()) particles->Play();
  // With no model shown, only the particles play.
  if (Engine::Scene_Object* model = Shown_Model())
    Engine::Tween_Manager::Of(World()).Shake_Position(*model, Swing_Shake_Strength, Swing_Shake_Seconds, 12, 90);
}

Engine::Scene_Object* Attack_Tool::Shown_Model() const {
  for (const Engine::Ref<Engine::Scene_Object>& model : {Tool_Model_Upgrade, Tool_Model})
    if (Engine::Scene_Object* o = model.Get(); o && o->Active_Self()) return o;
  return nullptr;
}

void Attack_Tool::Restore_RV_Upgrade(float countdown) {
  RV_Upgrade_Countdown = countdown;
  // A countdown of zero or less starts no upgrade.
  if (RV_Upgrade_Countdown > 0) Activate_RV_Upgrade(RV_Upgrade_Countdown);
}

Attack_Tool* Attack_Range_Trigger::Tool() {
  // Found on first use and kept. An empty reference is looked up again, so a trigger event works
  // even before On_Create has run.
  if (!Attack_Tool) Attack_Tool = Object().Get_Component_In_Parent<::Attack_Tool>(true);
  return Attack_Tool.Get();
}

void Attack_Range_Trigger::On_Create() { Tool(); }

void Attack_Range_Trigger::On_Trigger_Enter(Engine::Collider& other) {
  if (::Attack_Tool* tool = Tool()) tool->On_Target_Trigger_Enter(other);
}

void Attack_Range_Trigger::On_Trigger_Exit(Engine::Collider& other) {
  if (::Attack_Tool* tool = Tool()) tool->On_Target_Trigger_Exit(other);
}
