/*
 * Takes a quest through its states (Disabled, Enabled, Started, Paused, Completed) and runs the
 * authored action lists on the way. On_Create completes the authored data and joins the level-play
 * listeners; Init_Quest then applies the state, whether authored or restored. A started or paused
 * quest listens to the actions of the player and of the quest registry, and these lead to
 * Check_Requirements, which resumes a paused quest or completes a started one that has
 * Auto_Complete. Completed is final for the methods that enable, disable, start, pause, resume or
 * complete. The popup drives the same methods through callbacks.
 */
#include "game/quests/quest.h"

#include <utility>

#include "engine/core/read_context.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/entities/entity.h"
#include "game/entities/waterable_entity.h"
#include "game/player/player_control.h"
#include "game/quests/quest_control.h"
#include "game/services/analytics_control.h"
#include "game/services/audio_control.h"
#include "game/services/game_cycle.h"
#include "game/services/kelvar.h"
#include "game/util/kelvar_utils.h"
#include "game/util/world_channel.h"

void Quest::Requirement::Describe(Engine::Record_Builder<Requirement>& r) {
  r.Field("Type", &Requirement::Type)
      .Field("Item", &Requirement::Item)
      .Field("Structure", &Requirement::Structure)
      .Field("Entity", &Requirement::Entity)
      .Field("Waterable_Entity", &Requirement::Waterable_Entity)
      .Field("Quest", &Requirement::Quest);
}

void Quest::Describe(Engine::Class_Builder<Quest>& c) {
  // Quests are found in the save by their identifier: one without would never keep its state.
  Saveable::Describe(c, Engine::Not_Empty());
  c.Field("State", &Quest::State)
      .Saved(&Quest::Restore_State, {.Required = true})
      .Field("Silent", &Quest::Silent)
      .Field("No_UI", &Quest::No_UI)
      .Field("Auto_Start", &Quest::Auto_Start)
      .Field("Auto_Resume", &Quest::Auto_Resume)
      .Field("Auto_Complete", &Quest::Auto_Complete)
      .Field("Arrow_When_Paused", &Quest::Arrow_When_Paused)
      .Field("Quest_Text", &Quest::Quest_Text)
      .Field("Icon", &Quest::Icon, Engine::Names_File_In("icons"))
      .Field("Custom_SFX", &Quest::Custom_SFX)
      .Field("Collect_Complete_SFX", &Quest::Collect_Complete_SFX, Engine::Names_File_In("sounds"))
      .Field("Quest_Complete_SFX", &Quest::Quest_Complete_SFX, Engine::Names_File_In("sounds"))
      .Field("Cheer_Animation", &Quest::Cheer_Animation)
      .Field("Use_Linked_Structure", &Quest::Use_Linked_Structure)
      .Field("Linked_Structure", &Quest::Linked_Structure)
      .Field("Requirements", &Quest::Requirements)
      .Field("Hide_Icons", &Quest::Hide_Icons)
      .Field("Spend_Items_On_Complete", &Quest::Spend_Items_On_Complete)
      .Field("Enable_Actions", &Quest::Enable_Actions)
      .Field("Start_Actions", &Quest::Start_Actions)
      .Field("Complete_Actions", &Quest::Complete_Actions)
      .Operation<&Quest::Enable_Quest>("Enable_Quest")
      .Operation<&Quest::Disable_Quest>("Disable_Quest")
      .Operation<&Quest::Start_Quest>("Start_Quest")
      .Saved_Field("Collect_Done", &Quest::Collect_Done, {.Required = true});
  // After the state: activating a quest authored inactive runs its creation hook, which
  // appends its own actions after the authored ones. A record without the flags (an older
  // save) leaves them as they are.
  Save_Action_Flags(c, "Enable_Action_Data", &Quest::Enable_Actions);
  Save_Action_Flags(c, "Start_Action_Data", &Quest::Start_Actions);
  Save_Action_Flags(c, "Complete_Action_Data", &Quest::Complete_Actions);
}

namespace {

int Completed_Quest_Count() {
  ::Quest_Control* registry = Kelvar::Quest_Control.Get();
  return registry ? registry->Get_Completed_Quest_Count() : 0;
}

}  // namespace

void Quest::On_Create() {
  // Without a popup the player has no button to start or complete the quest, so it has to move on
  // by itself.
  if (No_UI) Auto_Complete = Auto_Start = Auto_Resume = true;
  const Structure_Link& structures = Structure_Link::Game();
  ::Structure* linked = Use_Linked_Structure ? Linked_Structure.Get() : nullptr;
  if (linked) {
    // The structure's own item list takes the place of any authored requirements, so the two are
    // never added together.
    Requirements.clear();
    for (const Collect_Set& item : structures.Requirements(*linked)) {
      Requirement req;
      req.Item = item;
      Requirements.push_back(req);
    }
    structures.Leave_Building_To_Quest(*linked);
    // The build itself is Complete_Quest's own step, not a complete action.
    Game_Action activate(e_Game_Action_Type::Activate_Structure);
    activate.Structure = Linked_Structure;
    // Appended after the authored actions, which keeps their saved flags at the same positions.
    Start_Actions.push_back(activate);
  }
  // Unless Custom_SFX is set, the default sounds replace whatever sound lists were authored.
  if (!Custom_SFX) {
    Collect_Complete_SFX = {"Requirement_Complete"};
    Quest_Complete_SFX = {"Quest_Complete"};
  }
  if (Use_Linked_Structure) Spend_Items_On_Complete = false;

  for (Requirement& req : Requirements)
    if (const ::Entity* entity = req.Entity.Get()) req.Entity_Icon = entity->Get_Icon();
  if (Use_Linked_Structure) Hide_Icons = false;
  // Comes after the linked structure's requirements and activation are in place, so the findings
  // cover them as well as the authored data.
  Log_Authoring(*this, World().Log());
  if (Cheer_Animation) {
    Game_Action cheer(e_Game_Action_Type::Player_Animation);
    cheer.Player_Animation = Character_Control::e_Character_Animation::Cheer;
    Complete_Actions.push_back(cheer);
  }
  Align_Quest_Sign();
  // The state is not acted on here but at level play, which leaves room for a restore to replace
  // it first.
  if (Game_Cycle* game = Kelvar::Game_Cycle.Get())
    game->Add_Level_Play_Listener(Engine::Bind<&Quest::Init_Quest>(this));
  Created_ = true;
}

void Quest::Check_Authoring(Engine::Read_Context& context) const {
  const std::string head = "Quest (" + Object().Name() + "): ";
  // Content may author states up to Enabled; the later ones are reached by playing or restoring.
  // The comparison depends on the order of e_Quest_State, so a new state must be placed with that
  // in mind.
  if (State > e_Quest_State::Enabled)
    context.Error(
        head + "State is not valid: " + std::string(Engine::Enum_Names<e_Quest_State>::Names[static_cast<int>(State)]));
  for (size_t i = 0; i < Requirements.size(); ++i) {
    const Requirement& req = Requirements[i];
    const char* missing = nullptr;
    if (req.Type == e_Action_Perform_Type::Build && !req.Structure) missing = "Build";
    else if (req.Type == e_Action_Perform_Type::Kill && !req.Entity) missing = "Kill";
    else if (req.Type == e_Action_Perform_Type::Water && !req.Waterable_Entity) missing = "Water";
    else if (req.Type == e_Action_Perform_Type::Complete && !req.Quest) missing = "Complete";
    // The reported index counts from 0: "Req: 1" is the second entry of the list.
    if (missing) context.Error(head + missing + " requirement is null! Req: " + std::to_string(i));
  }
  for (const auto* actions : {&Enable_Actions, &Start_Actions, &Complete_Actions})
    Check_Actions(*actions, context, Object().Name());
}

// Both kinds of listener are bound to this quest's address, so they have to be gone before the
// quest is.
void Quest::On_Destroy() {
  if (Game_Cycle* game = Kelvar::Game_Cycle.Get())
    game->Remove_Level_Play_Listener(Engine::Bind<&Quest::Init_Quest>(this));
  Remove_Listeners();
}

void Quest::Align_Quest_Sign() {
  if (Engine::Scene_Object* sign = Object().Find_Child("Quest_Sign"))
    sign->Transform().Set_Euler_Angles(Engine::Vector3{30, 0, 0});
}

std::string Quest::Get_Quest_Text() const { return Kelvar_Utils::Markup_Richtext(Quest_Text); }

// Applies the current state by running the matching transition again, so that the object's
// activity, the listeners and the registry come to agree with it.
void Quest::Init_Quest() {
  switch (State) {
    case e_Quest_State::Disabled: Disable_Quest(); break;
    case e_Quest_State::Enabled: Enable(); break;
    // A restored start goes through Start again, start actions included, but without a second
    // analytics message; actions that must not repeat rely on Trigger_Once. A quest authored as
    // started has sent nothing yet, so it is announced.
    case e_Quest_State::Started: Start(!Start_Sent_); break;
    // Forced, because Pause_Quest otherwise accepts only a started quest and this one is already
    // Paused.
    case e_Quest_State::Paused: Pause_Quest(true); break;
    case e_Quest_State::Completed:
      Object().Set_Active(false);
      Hide_Popup();
      Remove_Listeners();
      break;
  }
}

void Quest::Enable_Quest() {
  // Only a disabled quest is enabled: a started one would otherwise fall back without
  // telling anybody, and its enable actions would run again.
  if (State == e_Quest_State::Disabled) Enable();
}

// Does the enabling without asking for the Disabled state, since Init_Quest needs it for a quest
// that is already Enabled. Calls from elsewhere go through Enable_Quest, which has that guard.
void Quest::Enable() {
  if (Is_Completed()) return;
  Object().Set_Active(true);
  State = e_Quest_State::Enabled;
  Run_Actions(Enable_Actions);
  if (!Silent)
    if (::Quest_Control* registry = Kelvar::Quest_Control.Get()) registry->Quest_Enabled(this);
  // Last, so the enable actions have been requested and the registry told before the quest starts.
  if (Auto_Start) Start_Quest();
}

void Quest::Disable_Quest() {
  if (Is_Completed()) return;
  Object().Set_Active(false);
  Hide_Popup();
  Remove_Listeners();
  State = e_Quest_State::Disabled;
  // A current quest that is disabled stops being current, and its bar goes with it.
  Engine::Invoke_Listeners(World_Channel<Quest_Events>(World()).Bar_Hidden, this);
  if (::Quest_Control* registry = Kelvar::Quest_Control.Get()) registry->Quest_Disabled(this);
}

void Quest::Start_Quest() { Start(true); }

// Starts the quest from any state but Completed; `announce` governs the analytics message alone.
// The quest may already be completed when this returns, so callers must look at the state again
// before going on.
void Quest::Start(bool announce) {
  if (Is_Completed()) return;
  if (announce) {
    if (::Analytics_Control* analytics = Kelvar::Analytics_Control.Get())
      analytics->Send_Quest_Start(Completed_Quest_Count(), Object().Name());
    Start_Sent_ = true;
  }
  // A silent quest waits in Paused rather than Started, so the registry never gets a start notice
  // for it. Once its requirements hold, Check_Requirements resumes it, and the check inside
  // Resume_Quest completes it if Auto_Complete is set.
  if (Silent) {
    Pause_Quest(true);
    Run_Actions(Start_Actions);
  } else {
    // The registry's notice may judge this quest at once; its start actions (a linked
    // structure's activation among them) must have run before it can complete.
    Starting_ = true;
    Object().Set_Active(true);
    Add_Listeners();
    State = e_Quest_State::Started;
    if (::Quest_Control* registry = Kelvar::Quest_Control.Get()) registry->Quest_Started(this);
    Run_Actions(Start_Actions);
    Set_Quest_Info_Bar();
    Starting_ = false;
  }
  // Catches requirements that were met before the start, and any check turned away while Starting_
  // was set.
  Check_Requirements();
}

// Without `force` this does nothing unless the quest is Started. Init_Quest and the silent start
// force it, as they arrive from other states.
void Quest::Pause_Quest(bool force) {
  if (Is_Completed() || (!force && State != e_Quest_State::Started)) return;
  Object().Set_Active(true);
  ::Quest_Control* registry = Kelvar::Quest_Control.Get();
  // Paused means the quest can come back by itself, so it needs its listeners. A quest with
  // neither flag returns to Enabled and has to be started again.
  if (Auto_Resume || Silent) {
    Add_Listeners();
    State = e_Quest_State::Paused;
    if (registry) registry->Quest_Paused(this);
    Set_Quest_Info_Bar();
  } else {
    State = e_Quest_State::Enabled;
    if (registry) registry->Quest_Enabled(this);
  }
}

// Unlike Start, this neither runs the start actions again nor sends analytics: the quest was
// merely waiting. The check at the end may complete it at once.
void Quest::Resume_Quest() {
  if (Is_Completed()) return;
  Object().Set_Active(true);
  State = e_Quest_State::Started;
  if (!Silent)
    if (::Quest_Control* registry = Kelvar::Quest_Control.Get()) registry->Quest_Started(this);
  Set_Quest_Info_Bar();
  Check_Requirements();
}

// Completes the quest without testing its requirements; callers decide whether it is due.
// `ui_button` tells that the player pressed the popup's button, which affects just the sound.
void Quest::Complete_Quest(bool ui_button) {
  if (State != e_Quest_State::Started) {
    if (Is_Completed()) return;
    // A quest that is not running is started first, so its start actions and announcement are not
    // skipped. That start can itself complete the quest, and the second test keeps the items from
    // being spent and the actions from running twice.
    Start_Quest();
    if (Is_Completed()) return;
  }
  if (!Use_Linked_Structure && Spend_Items_On_Complete)
    if (::Player_Control* player = Kelvar::Player_Control.Get())
      for (const Collect_Set& total : Collect_Totals()) player->Spend_Item(total.Collect_Item_Type(), total.Count);
  // The linked structure is built before anybody hears of the completion, so a quest
  // that completes on that notice cannot spend the structure's items first. The build
  // is unconditional: the items were the quest's requirements.
  if (::Structure* linked = Use_Linked_Structure ? Linked_Structure.Get() : nullptr)
    Structure_Link::Game().Build(*linked);
  Object().Set_Active(false);
  Remove_Listeners();
  // Set before the registry is told, so another quest that requires this one already finds it
  // completed when it checks on that notice.
  State = e_Quest_State::Completed;
  if (!Silent)
    if (::Quest_Control* registry = Kelvar::Quest_Control.Get()) registry->Quest_Completed(this);
  // With the state now Completed, this hides the bar.
  Set_Quest_Info_Bar();
  if (::Analytics_Control* analytics = Kelvar::Analytics_Control.Get())
    analytics->Send_Quest_Complete(Completed_Quest_Count() - 1, Object().Name());
  Run_Actions(Complete_Actions);
  if (Game_Cycle* game = Kelvar::Game_Cycle.Get()) game->Delay_Save_Game(2, true);
  // Stays true only when there are requirements and all of them are Collect. Such a quest has the
  // collect sound from Check_Requirements, so completing by itself adds no second one; the button
  // does play it. One Collect and one Kill, or an empty list, gives false, and the sound plays
  // either way.
  bool collect_only = !Requirements.empty();
  for (const Requirement& req : Requirements) collect_only = collect_only && req.Type == e_Action_Perform_Type::Collect;
  if (ui_button || !collect_only) Play_Sounds(Quest_Complete_SFX);
  if (!Silent)
    if (::Quest_Control* registry = Kelvar::Quest_Control.Get()) registry->Celebrate();
  Hide_Popup();
}

// Judges the whole quest anew and moves it on if everything is done. In Disabled, Enabled or
// Completed it changes no state, though it still notes watered plants and may mark the collecting
// as done.
void Quest::Check_Requirements() {
  // Ahead of the early return, so a watering is remembered even while the quest is starting or
  // other requirements are open.
  Note_Watered_Plants();
  if (Starting_ || !Requirements_Done()) return;
  // Plays the collect sound once, when the whole list is first met and has a Collect entry.
  // Collect_Done is saved, so a loaded quest does not play it again.
  if (!Collect_Done) {
    bool has_collect = false;
    for (const Requirement& req : Requirements) has_collect = has_collect || req.Type == e_Action_Perform_Type::Collect;
    if (has_collect) {
      Collect_Done = true;
      Play_Sounds(Collect_Complete_SFX);
    }
  }
  if (State == e_Quest_State::Paused) {
    // Not inside another quest's start: the two would pause and resume each other.
    ::Quest_Control* registry = Kelvar::Quest_Control.Get();
    if (!registry || !registry->Starting_Quest()) Resume_Quest();
  } else if (State == e_Quest_State::Started && Auto_Complete) {
    Complete_Quest(false);
  }
}

// An empty list counts as done, so a quest without requirements and with Auto_Complete completes
// as soon as it starts.
bool Quest::Requirements_Done() const {
  for (const Requirement& req : Requirements)
    if (!Requirement_Done(req)) return false;
  return true;
}

bool Quest::Requirement_Done(const Requirement& req) const {
  switch (req.Type) {
    case e_Action_Perform_Type::Collect: return Collect_Requirement_Done(req);
    case e_Action_Perform_Type::Build: return Build_Requirement_Done(req);
    case e_Action_Perform_Type::Kill: return Kill_Requirement_Done(req);
    case e_Action_Perform_Type::Complete: return Complete_Requirement_Done(req);
    case e_Action_Perform_Type::Water: return Water_Requirement_Done(req);
    case e_Action_Perform_Type::Attack: return false;
  }
  return false;
}

bool Quest::Collect_Requirement_Done(const Requirement& req) const {
  ::Player_Control* player = Kelvar::Player_Control.Get();
  if (!player) return false;
  // A kind listed twice needs both counts: the requirement is judged by its kind's total.
  return player->Inventory_Has_Item(req.Item.Collect_Item_Type(), Collect_Total(req.Item.Collect_Item));
}

// Adds up the Collect entries of one kind: with entries of 3 and 2 of the same item, both are
// judged against 5, so holding 3 does not satisfy the first on its own.
int Quest::Collect_Total(e_Item_Type kind) const {
  int total = 0;
  for (const Requirement& req : Requirements)
    if (req.Type == e_Action_Perform_Type::Collect && req.Item.Collect_Item == kind) total += req.Item.Count;
  return total;
}

std::vector<Collect_Set> Quest::Collect_Totals() const {
  std::vector<Collect_Set> collects;
  for (const Requirement& req : Requirements)
    if (req.Type == e_Action_Perform_Type::Collect) collects.push_back(req.Item);
  return Totalled_Per_Kind(collects);
}

bool Quest::Kill_Requirement_Done(const Requirement& req) const {
  const ::Entity* entity = req.Entity.Get();
  // An entity that can no longer be reached counts as killed, whereas a missing structure, plant
  // or quest leaves its requirement open.
  return !entity || !entity->Is_Alive();
}

namespace {

// Watered and growing, or grown: what the player did counts, whenever the plant grows.
bool Plant_Back_To_Life(const Quest::Requirement& req) {
  const ::Waterable_Entity* plant = req.Waterable_Entity.Get();
  return plant && plant->State != Waterable_Entity::e_Waterable_Entity_State::Dead;
}

}  // namespace

// Watered is set here and never cleared, so a plant that dies again later does not undo the
// requirement.
void Quest::Note_Watered_Plants() {
  for (Requirement& req : Requirements)
    if (req.Type == e_Action_Perform_Type::Water && Plant_Back_To_Life(req)) req.Watered = true;
}

// Asks the plant as well as the note, so the answer is right even if Note_Watered_Plants has not
// run since the watering.
bool Quest::Water_Requirement_Done(const Requirement& req) const { return req.Watered || Plant_Back_To_Life(req); }

bool Quest::Build_Requirement_Done(const Requirement& req) const {
  const ::Structure* structure = req.Structure.Get();
  return structure && Structure_Link::Game().Built(*structure);
}

bool Quest::Complete_Requirement_Done(const Requirement& req) const {
  const ::Quest* quest = req.Quest.Get();
  return quest && quest->Is_Completed();
}

// What the action was does not matter: whatever happened, the whole list is judged again.
void Quest::On_Player_Action(Action_Info) { Check_Requirements(); }
void Quest::On_Quest_Action(Quest_Action_Info) { Check_Requirements(); }

void Quest::Add_Listeners() {
  if (::Player_Control* player = Kelvar::Player_Control.Get())
    player->Add_Action_Listener(Engine::Bind<&Quest::On_Player_Action>(this));
  if (::Quest_Control* registry = Kelvar::Quest_Control.Get())
    registry->Add_Action_Listener(Engine::Bind<&Quest::On_Quest_Action>(this));
}

// The bindings must name the same methods and object as in Add_Listeners, or the removal would not
// match them.
void Quest::Remove_Listeners() {
  if (::Player_Control* player = Kelvar::Player_Control.Get())
    player->Remove_Action_Listener(Engine::Bind<&Quest::On_Player_Action>(this));
  if (::Quest_Control* registry = Kelvar::Quest_Control.Get())
    registry->Remove_Action_Listener(Engine::Bind<&Quest::On_Quest_Action>(this));
}

// Shows the bar for a started quest and hides it in any other state, so it has to be called after
// State is set. Silent quests send no notice from here.
void Quest::Set_Quest_Info_Bar() {
  if (Silent) return;
  Quest_Events& quests = World_Channel<Quest_Events>(World());
  if (State == e_Quest_State::Started) Engine::Invoke_Listeners(quests.Bar_Shown, *this);
  else Engine::Invoke_Listeners(quests.Bar_Hidden, this);
}

void Quest::Hide_Popup() { Engine::Invoke_Listeners(World_Channel<Quest_Events>(World()).Popup_Closed, this); }

void Quest::Play_Sounds(const std::vector<std::string>& names) {
  if (::Audio_Control* audio = Kelvar::Audio_Control.Get())
    for (const std::string& name : names) audio->Play(name, false, false);
}

bool Quest::Is_Player(const Engine::Collider& other) const {
  const ::Player_Control* player = Kelvar::Player_Control.Get();
  return player && &other.Object() == &player->Object();
}

void Quest::Popup_Start_Clicked() { Start_Quest(); }

void Quest::Popup_Complete_Clicked() {
  // A paused quest is left to Complete_Quest, which starts it itself. If the start here already
  // completes the quest, the call below returns at once.
  if (State != e_Quest_State::Started && State != e_Quest_State::Paused) Start_Quest();
  Complete_Quest(true);
}

void Quest::On_Trigger_Enter(Engine::Collider& other) {
  if (!Is_Player(other)) return;
  // With a UI, the player's arrival asks for the popup and hands over the two callbacks for its
  // buttons. Without one, walking in resumes a paused quest, whether or not its requirements are
  // met.
  if (!No_UI) {
    Engine::Invoke_Listeners(World_Channel<Quest_Events>(World()).Popup_Asked,
                             Engine::Bind<&Quest::Popup_Start_Clicked>(this),
                             Engine::Bind<&Quest::Popup_Complete_Clicked>(this), *this);
  } else if (State == e_Quest_State::Paused) {
    Resume_Quest();
  }
}

void Quest::On_Trigger_Exit(Engine::Collider& other) {
  if (!Is_Player(other) || No_UI) return;
  Engine::Invoke_Listeners(World_Channel<Quest_Events>(World()).Popup_Closed, nullptr);
}

// Takes over the saved state without running any quest actions for it; Init_Quest carries it out
// at level play.
void Quest::Restore_State(e_Quest_State restored) {
  // A quest authored inactive must still apply its restored state at level play: its
  // creation hook, which joins the level-play listeners, runs only once it is active.
  // It runs here, before the state is taken, so it judges the authored state only.
  if (restored == e_Quest_State::Enabled || restored == e_Quest_State::Started || restored == e_Quest_State::Paused)
    Object().Set_Active(true);
  State = restored;
  // A start restored is one already announced.
  Start_Sent_ = restored == e_Quest_State::Started;
}
