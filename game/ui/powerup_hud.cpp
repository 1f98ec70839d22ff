/*
 * Runs the running-boots offer and the golden-axe gauge from world events that the panel
 * subscribes to. A tap on the offer locks the button, copies the current reward and asks for an
 * advertisement; success runs that copy, and the player's ticks then drive the fill. The button's
 * look is not stored but worked out again from the power-up's Active flag whenever something may
 * have changed it. The gauge keeps no state of the upgrade and shows the ratio it is handed.
 */
#include "game/ui/powerup_hud.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/player/player_control.h"
#include "game/services/analytics_control.h"
#include "game/services/audio_control.h"
#include "game/services/kelvar.h"
#include "game/services/monetization_control.h"
#include "game/tools/attack_tool.h"
#include "game/util/world_channel.h"

namespace {
// Seconds a tapped offer stays locked, so a second tap cannot ask for a second advertisement.
constexpr float Tap_Lock_Seconds = 5;
}  // namespace

// --- Running-boots button --------------------------------------------------------

void Powerup_Button::Describe(Engine::Class_Builder<Powerup_Button>& c) {
  c.Field("Fill_Image", &Powerup_Button::Fill_Image)
      .Field("Tool_Image", &Powerup_Button::Tool_Image)
      .Field("Item_Image", &Powerup_Button::Item_Image)
      .Field("RV_Image", &Powerup_Button::RV_Image)
      .Field("Button", &Powerup_Button::Button)
      .Field("Collect_SFX", &Powerup_Button::Collect_SFX, Engine::Names_File_In("sounds"))
      .Operation<&Powerup_Button::Button_Clicked>("Button_Clicked");
}

void Powerup_Button::Show_Button(const Powerup_Config& powerup, Engine::Callback<> callback) {
  // Keeps the address and not a copy, so each tick reads the live countdown. The config has to
  // stay alive until the button is hidden, which clears the pointer.
  Powerup = &powerup;
  Button_Click_Callback = std::move(callback);
  Update_Button_Active();
  Pop_.Pop_In(Object());
}

void Powerup_Button::Hide_Button() {
  Powerup = nullptr;
  // This does not cancel a reward already asked for, since the advertisement's callback carries
  // its own copy.
  Button_Click_Callback = {};
  Pop_.Pop_Out(Object());
}

void Powerup_Button::Hide_Button_If_Inactive() {
  if (Powerup && Powerup->Active) return;
  // Taking the offer away under its advertisement would leave the player's watch
  // without a button to show what it earned.
  if (Ad_Pending()) return;
  Hide_Button();
}

bool Powerup_Button::Is_Button_Active() const { return Object().Active_Self(); }

void Powerup_Button::Powerup_Update() {
  if (!Powerup) return;
  // With 30 s left of 120 the gauge is a quarter full; a timeout of 0 gives an empty gauge instead
  // of a division by zero.
  if (Engine::Image* fill = Fill_Image.Get())
    fill->Fill_Amount = Powerup->Timeout > 0 ? Powerup->Countdown / Powerup->Timeout : 0;
  // The button becomes tappable here only if the power-up's Active flag is already off when this
  // tick arrives.
  if (Powerup->Countdown <= 0) Update_Button_Active();
}

void Powerup_Button::Set_Tappable(bool tappable) {
  if (Engine::Button* button = Button.Get()) {
    button->Interactable = tappable;
    // The image stops catching touches as well, so a locked button does not swallow them.
    if (auto* target = button->Object().Get_Component<Engine::Image>()) target->Raycast_Target = tappable;
  }
}

void Powerup_Button::Update_Button_Active() {
  // The lock of an earlier tap can run out after the button was hidden; with no power-up there is
  // nothing to offer, so it stays locked.
  if (!Powerup) {
    Set_Tappable(false);
    return;
  }
  Set_Tappable(!Powerup->Active);
  if (RV_Image) RV_Image->Object().Set_Active(!Powerup->Active);
}

void Powerup_Button::Button_Clicked() {
  // The lock comes first, so it also holds when there is no advertisement service or the request
  // is refused; an offer still standing can then be tapped again after 5 s.
  Start_Routine(Disable_Button_Temporary());
  ::Monetization_Control* ads = Kelvar::Monetization_Control.Get();
  if (!ads) return;
  // The reward is the one offered at the tap; a hide or a new offer before the answer
  // must not change what the player watches for.
  Engine::Ref<Powerup_Button> self(this);
  Engine::Callback<> reward = Button_Click_Callback;
  // Set before the request: if the answer came during the call, setting it afterwards would mark a
  // finished request as still waiting.
  Awaiting_Reward_ = true;
  // The player has earned the reward even if the button is gone by then, so it still runs, only
  // without the report and the sound.
  bool asked = ads->Show_Rewarded(Engine::Callback<>::From_Function([self, reward] {
    if (Powerup_Button* button = self.Get()) button->Collect_Reward(reward);
    else if (reward) reward();
  }));
  if (!asked) Awaiting_Reward_ = false;
}

// The flag is corrected only when someone asks: after a failed advertisement it stays set until
// this check finds nothing pending.
bool Powerup_Button::Ad_Pending() {
  ::Monetization_Control* ads = Kelvar::Monetization_Control.Get();
  // Refused and failed advertisements never answer: ours is over once none is pending.
  if (Awaiting_Reward_ && !(ads && ads->Rewarded_Pending())) Awaiting_Reward_ = false;
  return Awaiting_Reward_;
}

Engine::Routine Powerup_Button::Disable_Button_Temporary() {
  Set_Tappable(false);
  if (RV_Image) RV_Image->Object().Set_Active(false);
  co_await Engine::Wait_Seconds(Tap_Lock_Seconds);
  // The state is worked out again and not simply restored: if the reward started the boots within
  // the 5 s, the button stays locked while they run.
  Update_Button_Active();
}

void Powerup_Button::Collect_Reward(const Engine::Callback<>& reward) {
  Awaiting_Reward_ = false;
  // The reward runs before the button's state is updated, so a power-up it activates already
  // counts as running when the tap and the badge are decided.
  if (reward) reward();
  if (::Analytics_Control* analytics = Kelvar::Analytics_Control.Get())
    analytics->Send_Rewarded_Ad_Watched(Object().Name());
  if (::Audio_Control* audio = Kelvar::Audio_Control.Get()) audio->Play(Collect_SFX, false, false);
  Update_Button_Active();
}

// --- Golden-axe gauge ------------------------------------------------------------

void Powerup_Indicator::Describe(Engine::Class_Builder<Powerup_Indicator>& c) {
  c.Field("Fill_Image", &Powerup_Indicator::Fill_Image).Field("Tool_Image", &Powerup_Indicator::Tool_Image);
}

void Powerup_Indicator::Show_Indicator() { Pop_.Pop_In(Object()); }

void Powerup_Indicator::Update_Indicator(float ratio) {
  // An upgrade lengthened past its timeout shows a full gauge, not more than one.
  if (Engine::Image* fill = Fill_Image.Get()) fill->Fill_Amount = std::clamp(ratio, 0.0f, 1.0f);
}

void Powerup_Indicator::Hide_Indicator() { Pop_.Pop_Out(Object()); }

// --- The panel --------------------------------------------------------------------

void Powerup_Info_Popup::Subscribe() {
  // The events go straight to the button's own methods; without a button none of them is
  // subscribed and offers pass unseen.
  if (Powerup_Button* boots = Running_Boots_Button.Get()) {
    Player_Events& player = World_Channel<Player_Events>(World());
    Listen_Afresh(player.Offer_Shown, Engine::Bind<&Powerup_Button::Show_Button>(boots));
    Listen_Afresh(player.Offer_Ticked, Engine::Bind<&Powerup_Button::Powerup_Update>(boots));
    Listen_Afresh(player.Offer_Withdrawn, Engine::Bind<&Powerup_Button::Hide_Button_If_Inactive>(boots));
    Listen_Afresh(player.Offer_Shown_Asked, Engine::Bind<&Powerup_Button::Tell_Shown>(boots));
  }
  Tool_Upgrade_Events& upgrades = World_Channel<Tool_Upgrade_Events>(World());
  Listen_Afresh(upgrades.Started, Engine::Bind<&Powerup_Info_Popup::Upgrade_Started>(this));
  Listen_Afresh(upgrades.Counted, Engine::Bind<&Powerup_Info_Popup::Upgrade_Counted>(this));
  Listen_Afresh(upgrades.Ended, Engine::Bind<&Powerup_Info_Popup::Upgrade_Ended>(this));
}

Powerup_Indicator* Powerup_Info_Popup::Gauge_For(const Attack_Tool& tool) const {
  // Tools of any other power-up type get null, which makes the three upgrade handlers ignore them.
  return tool.Powerup_Type == e_Powerup_Type::Golden_Axe ? Golden_Axe_Indicator.Get() : nullptr;
}

void Powerup_Info_Popup::Upgrade_Started(Attack_Tool& tool) {
  if (Powerup_Indicator* gauge = Gauge_For(tool)) gauge->Show_Indicator();
}

void Powerup_Info_Popup::Upgrade_Counted(Attack_Tool& tool) {
  if (Powerup_Indicator* gauge = Gauge_For(tool))
    gauge->Update_Indicator(tool.RV_Upgrade_Countdown / tool.RV_Upgrade_Timeout);
}

void Powerup_Info_Popup::Upgrade_Ended(Attack_Tool& tool) {
  if (Powerup_Indicator* gauge = Gauge_For(tool)) gauge->Hide_Indicator();
}
