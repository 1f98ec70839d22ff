/*
 * Moves a structure from unbuilt through active to built and keeps its three visual groups in step
 * with that state. Activate makes it ready. Build then checks the player's items, spends them,
 * changes the state, refreshes the groups, starts the rise of the parts and plays the sound. The
 * build tool calls Build on the structures it touches and reports the touch through its callback.
 * State drives the rest: whatever changes it must refresh the groups afterwards, as they don't
 * follow by themselves.
 */
#include "game/world/structure.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween_manager.h"
#include "game/player/player_control.h"
#include "game/services/audio_control.h"
#include "game/services/kelvar.h"
#include "game/util/kelvar_utils.h"

namespace {
// Shorter than one rise, so neighbours overlap: the third part starts at 0.2 s, while the second,
// started at 0.1 s, rises until 0.35 s.
constexpr float Part_Rise_Stagger = 0.1f;  // seconds between two parts' rise
constexpr float Part_Rise_Seconds = 0.25f;

// Each entry is tested alone against the inventory, so a kind must not appear twice in the list.
// With no player, only an empty list passes.
bool Player_Holds(const std::vector<Collect_Set>& needs) {
  ::Player_Control* player = Kelvar::Player_Control.Get();
  if (!player) return needs.empty();
  for (const Collect_Set& need : needs)
    if (!player->Inventory_Has_Item(need.Collect_Item_Type(), need.Count)) return false;
  return true;
}
}  // namespace

void Structure::Describe(Engine::Class_Builder<Structure>& c) {
  Saveable::Describe(c);
  Save_Active_Flag(c);
  // Of the fields listed here, only State is followed by Saved; the groups' visibility is worked
  // out from it again after a restore.
  c.Field("Custom_Groups", &Structure::Custom_Groups)
      .Field("Unbuilt_Group", &Structure::Unbuilt_Group)
      .Field("Active_Group", &Structure::Active_Group)
      .Field("Built_Group", &Structure::Built_Group)
      .Field("Icon", &Structure::Icon, Engine::Names_File_In("icons"))
      .Field("Requirements", &Structure::Requirements)
      .Field("Build_SFX", &Structure::Build_SFX, Engine::Names_File_In("sounds"))
      .Field("Auto_Build", &Structure::Auto_Build)
      .Field("State", &Structure::State)
      .Saved()
      .Field("Build_Dust", &Structure::Build_Dust)
      .Operation<&Structure::Activate>("Activate")
      .Operation<&Structure::Build>("Build");
}

void Structure::On_Create() {
  int layer = Engine::Physics_World::Of(World()).Layer_Index("Structure");
  if (layer >= 0) Object().Set_Layer(layer);
  // A group that is already set is kept; only an empty one is looked up among the children by
  // name.
  auto find_missing = [this](Engine::Ref<Engine::Scene_Object>& group, const char* name) {
    if (!group.Get()) group = Object().Find_Child(name);
  };
  find_missing(Unbuilt_Group, "Unbuilt_Group");
  find_missing(Active_Group, "Active_Group");
  find_missing(Built_Group, "Built_Group");
}

void Structure::On_Start() { Set_Group_Visibility(); }

void Structure::Set_Group_Visibility() {
  auto show = [](Engine::Ref<Engine::Scene_Object>& group, bool shown) {
    if (Engine::Scene_Object* o = group.Get()) o->Set_Active(shown);
  };
  // The unbuilt group stays visible while the structure is active, so both groups show together
  // until it is built.
  show(Unbuilt_Group, State != e_Structure_State::Built);
  show(Active_Group, State == e_Structure_State::Active);
  show(Built_Group, State == e_Structure_State::Built);
}

void Structure::Activate() {
  // Built is final: a late activation must not bring back the active group or allow a second
  // payment.
  if (Built()) return;
  Object().Set_Active(true);
  State = e_Structure_State::Active;
  Set_Group_Visibility();
}

void Structure::Build() {
  if (State != e_Structure_State::Active) return;
  Object().Set_Active(true);
  // A kind listed twice is needed twice over: check and spend the totals.
  std::vector<Collect_Set> needs = Totalled_Per_Kind(Requirements);
  // With entries of 3 and 2 of one kind, a player holding 3 would pass each entry alone but fails
  // the total of 5. Nothing is spent until every kind has passed.
  if (!Player_Holds(needs)) return;
  if (::Player_Control* player = Kelvar::Player_Control.Get())
    for (const Collect_Set& need : needs) player->Spend_Item(need.Collect_Item_Type(), need.Count);
  // Must precede the refresh, which reads State; it also makes a repeated Build return at its
  // first check.
  State = e_Structure_State::Built;
  Set_Group_Visibility();
  Play_Build_Animation();
  if (::Audio_Control* audio = Kelvar::Audio_Control.Get()) audio->Play(Build_SFX, false, false);
}

void Structure::Play_Build_Animation() {
  Engine::Scene_Object* built = Built_Group.Get();
  if (!built) return;
  auto& tweens = Engine::Tween_Manager::Of(World());
  Engine::Sequence rise = tweens.Sequence();
  std::vector<Engine::Scene_Object*> parts = Kelvar_Utils::Get_Children_List(*built);
  for (size_t i = 0; i < parts.size(); ++i) {
    Engine::Scene_Object& part = *parts[i];
    // Read before the scale is zeroed, since it is the size the tween grows the part back to.
    Engine::Vector3 scale = part.Transform().Local_Scale();
    // Zeroed now and not when its tween begins, so later parts don't stand at full size while they
    // wait their turn.
    part.Transform().Set_Local_Scale({0, 0, 0});
    float at = static_cast<float>(i) * Part_Rise_Stagger;
    rise.Insert(at, tweens.Scale(part, scale, Part_Rise_Seconds).Ease(Engine::e_Ease::Out_Back));
    // The callback runs later, so it holds references and looks them up then; a missing dust
    // system or part just means no puff.
    Engine::Ref<Engine::Particle_System> dust = Build_Dust;
    Engine::Ref<Engine::Scene_Object> at_part(&part);
    rise.Insert_Callback(at, Engine::Callback<>::From_Function([dust, at_part] {
                           Engine::Particle_System* puff = dust.Get();
                           Engine::Scene_Object* o = at_part.Get();
                           if (puff && o) puff->Emit_At(o->Transform().Position());
                         }));
  }
}

void Build_Tool::Init_Build_Tool(Engine::Callback<Action_Info> structure_built_callback) {
  Structure_Built_Callback = std::move(structure_built_callback);
  Object().Set_Active(true);
}

void Build_Tool::On_Trigger_Enter(Engine::Collider& other) {
  auto* structure = other.Object().Get_Component<Structure>();
  // Finished structures are left out here, so walking over them again sends no report.
  if (!structure || structure->Built() || !structure->Auto_Build) return;
  structure->Build();
  // Reported whether or not it got built: listeners judge the structure by its state.
  if (Structure_Built_Callback)
    Structure_Built_Callback(
        Action_Info(e_Action_Perform_Type::Build, structure->Class_Name(), structure, std::string(), 1));
}
