/*
 * Lets the player open boxes that pay out once, either after a rewarded advertisement or for free.
 * Entering a volume raises an event on the world channel of that box class; Collect or Open_Free
 * then leads into the private Open, where Collected_ guards against a second payout. Open grants
 * the contents, runs the authored actions and asks for a delayed save. The item box stays visible
 * for its opening animation and hides through a delayed call, while the power-up box hides at
 * once, which is why the two save their active flag differently.
 */
#include "game/world/boxes.h"

#include "engine/animation/animator.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/player/player_control.h"
#include "game/services/analytics_control.h"
#include "game/services/audio_control.h"
#include "game/services/game_cycle.h"
#include "game/services/kelvar.h"
#include "game/util/kelvar_utils.h"
#include "game/util/world_channel.h"

namespace {
// This and the hide delay both count from the start of the opening, so the collect sound comes
// 1.57 s before the box disappears (1.85 - 0.28).
constexpr float Collect_SFX_Delay_Seconds = 0.28f;
constexpr float Hide_Delay_Seconds = 1.85f;  // the opening animation plays meanwhile
constexpr float Save_Delay_Seconds = 3;

bool Is_Player(const Engine::Collider& other) {
  ::Player_Control* player = Kelvar::Player_Control.Get();
  return player && &other.Object() == &player->Object();
}

void Play(const std::string& sound) {
  if (::Audio_Control* audio = Kelvar::Audio_Control.Get()) audio->Play(sound, false, false);
}

// Both kinds of opening ask for a save; only a rewarded one goes on to report the advertisement,
// under the box's name.
void After_Opening(const Engine::Component& box, bool rewarded) {
  if (Game_Cycle* game = Kelvar::Game_Cycle.Get()) game->Delay_Save_Game(Save_Delay_Seconds, true);
  if (!rewarded) return;
  if (::Analytics_Control* analytics = Kelvar::Analytics_Control.Get()) analytics->Send_Rewarded_Ad_Watched(box.Name());
}

void Earn(const std::vector<Collect_Set>& items) {
  if (::Player_Control* player = Kelvar::Player_Control.Get())
    for (const Collect_Set& set : items) player->Earn_Item(set.Collect_Item_Type(), set.Count);
}
}  // namespace

// --- Item box ---------------------------------------------------------------------

void Item_Box::Describe(Engine::Class_Builder<Item_Box>& c) {
  Saveable::Describe(c);
  // Active is listed before Collected but marked Applied_Last, because Restore_Active reads
  // Collected_ and would otherwise see its value from before the restore.
  c.Field("Items", &Item_Box::Items)
      .Field("Open_SFX", &Item_Box::Open_SFX, Engine::Names_File_In("sounds"))
      .Field("Collect_SFX", &Item_Box::Collect_SFX, Engine::Names_File_In("sounds"))
      .Field("Open_Burst", &Item_Box::Open_Burst)
      .Field("Opened_Actions", &Item_Box::Opened_Actions)
      .Field("Free_Open", &Item_Box::Free_Open)
      .Field("Rewarded_Items", &Item_Box::Rewarded_Items)
      .Operation<&Item_Box::Collect>("Collect")
      .Operation<&Item_Box::Open_Free>("Open_Free")
      .Operation<&Item_Box::Open_Box_Animation>("Open_Box_Animation")
      .Saved_Part("Active", &Item_Box::Active_Flag, &Item_Box::Restore_Active, {.Applied_Last = true})
      .Saved_Field("Collected", &Item_Box::Collected_);
}

void Item_Box::On_Create() { Log_Authoring(*this, World().Log()); }

void Item_Box::Check_Authoring(Engine::Read_Context& context) const {
  Check_Actions(Opened_Actions, context, Object().Name());
}

Engine::Animator* Item_Box::Box_Animator() const { return Object().Get_Component_In_Children<Engine::Animator>(true); }

void Item_Box::On_Trigger_Enter(Engine::Collider& other) {
  if (!Is_Player(other)) return;
  // A collected box can still be active while its opening plays. Entering it then hides it at once
  // and raises no event, so it is not offered again.
  if (Collected_) {
    Hide_Box();
    return;
  }
  Engine::Invoke_Listeners(World_Channel<Box_Events<Item_Box>>(World()).Entered, this);
}

void Item_Box::On_Trigger_Exit(Engine::Collider& other) {
  if (!Is_Player(other)) return;
  // Sent without the box, and for a collected one too, so a listener cannot tell from the event
  // which box was left.
  Engine::Invoke_Listeners(World_Channel<Box_Events<Item_Box>>(World()).Left);
}

void Item_Box::Collect() { Open(true); }

void Item_Box::Open_Free() {
  // Without Free_Open the call is ignored and the box stays closed.
  if (Free_Open) Open(false);
}

// If Items grants 5 and Rewarded_Items 2 of the same kind, Collect gives 7 and Open_Free gives 5.
// Whichever comes first uses up the box: Collect after Open_Free adds nothing.
void Item_Box::Open(bool rewarded) {
  if (Collected_) return;
  // Set before anything is handed out, so an opened action that reaches Collect or Open_Free again
  // returns at the check above.
  Collected_ = true;
  Open_Box_Animation();
  Earn(Items);
  if (rewarded) Earn(Rewarded_Items);
  Run_Actions(Opened_Actions);
  After_Opening(*this, rewarded);
}

// Grants nothing and leaves Collected_ alone. As a registered operation it can also be called by
// itself, and it then still hides the box once the delay has passed.
void Item_Box::Open_Box_Animation() {
  if (Engine::Animator* animator = Box_Animator()) animator->Set_Enabled(true);
  if (Engine::Particle_System* burst = Open_Burst.Get()) {
    // Removes particles left from an earlier play, so the burst starts from empty.
    burst->Clear();
    burst->Play();
  }
  Play(Open_SFX);
  Kelvar::Start_Lasting_Routine(
      Kelvar_Utils::Call_After(Collect_SFX_Delay_Seconds, Engine::Bind<&Item_Box::Play_Collect_SFX>(this)));
  Kelvar::Start_Lasting_Routine(Kelvar_Utils::Call_After(Hide_Delay_Seconds, Engine::Bind<&Item_Box::Hide_Box>(this)));
}

void Item_Box::Play_Collect_SFX() { Play(Collect_SFX); }

void Item_Box::Hide_Box() { Object().Set_Active(false); }

// A save made during the opening can hold Active true together with Collected true; !true && true
// gives false, so the box comes back hidden. An uncollected box takes the saved flag as it is.
void Item_Box::Restore_Active(bool active) { Object().Set_Active(!Collected_ && active); }

// --- Power-up box -----------------------------------------------------------------

void Powerup_Box::Describe(Engine::Class_Builder<Powerup_Box>& c) {
  Saveable::Describe(c);
  c.Field("Powerup_Type", &Powerup_Box::Powerup_Type)
      .Field("Title_Text", &Powerup_Box::Title_Text)
      .Field("Desc_Text", &Powerup_Box::Desc_Text)
      .Field("Powerup_Image", &Powerup_Box::Powerup_Image, Engine::Names_File_In("icons"))
      .Field("Collect_SFX", &Powerup_Box::Collect_SFX, Engine::Names_File_In("sounds"))
      .Field("Confetti_Particles", &Powerup_Box::Confetti_Particles)
      .Field("Opened_Actions", &Powerup_Box::Opened_Actions)
      .Field("Free_Open", &Powerup_Box::Free_Open)
      .Operation<&Powerup_Box::Collect>("Collect")
      .Operation<&Powerup_Box::Open_Free>("Open_Free")
      .Operation<&Powerup_Box::Play_Confetti>("Play_Confetti");
  // The plain active flag is enough here: Open deactivates the box and sets Collected_ in the same
  // call, with no delay in which a save could catch them apart.
  Save_Active_Flag(c);
  c.Saved_Field("Collected", &Powerup_Box::Collected_);
}

void Powerup_Box::On_Create() { Log_Authoring(*this, World().Log()); }

void Powerup_Box::Check_Authoring(Engine::Read_Context& context) const {
  Check_Actions(Opened_Actions, context, Object().Name());
}

void Powerup_Box::On_Trigger_Enter(Engine::Collider& other) {
  if (!Is_Player(other)) return;
  // Covers a collected box that has been activated again: it is put away without raising Entered.
  if (Collected_) {
    Object().Set_Active(false);
    return;
  }
  Engine::Invoke_Listeners(World_Channel<Box_Events<Powerup_Box>>(World()).Entered, this);
}

void Powerup_Box::On_Trigger_Exit(Engine::Collider& other) {
  if (!Is_Player(other)) return;
  Engine::Invoke_Listeners(World_Channel<Box_Events<Powerup_Box>>(World()).Left);
}

void Powerup_Box::Collect() { Open(true); }

void Powerup_Box::Open_Free() {
  if (Free_Open) Open(false);
}

// The object is already inactive when the power-up, the actions and the sound follow, so these
// steps must not depend on the box being active. Play_Confetti copes by moving the particles out
// first.
void Powerup_Box::Open(bool rewarded) {
  if (Collected_) return;
  Object().Set_Active(false);
  Collected_ = true;
  if (::Player_Control* player = Kelvar::Player_Control.Get()) player->Activate_Powerup(Powerup_Type);
  Run_Actions(Opened_Actions);
  // Saved like the item box's opening: a restart must not offer the box again.
  After_Opening(*this, rewarded);
  Play(Collect_SFX);
  Play_Confetti();
}

// Does nothing when no confetti is set. Called as an operation by itself, it moves the particles
// beside the box even while the box is still shown.
void Powerup_Box::Play_Confetti() {
  Engine::Particle_System* confetti = Confetti_Particles.Get();
  if (!confetti) return;
  // Out from under the hidden box, where it stays in view.
  confetti->Object().Set_Parent(Object().Parent(), true);
  confetti->Clear();
  confetti->Play();
}
