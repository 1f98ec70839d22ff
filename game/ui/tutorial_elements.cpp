/*
 * Shows two tutorial hints, each limited by a count that is read from the key-value store on
 * creation and written back on every showing. Both go through Show_Hint, which refuses unless a
 * level plays and the hint really becomes visible, so a refused attempt uses up nothing. A showing
 * then starts a timer on the entry component that hides the hint again. The hold hint also
 * switches input off and places its label around the button, the popup and the pointing part.
 */
#include "game/ui/tutorial_elements.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/pointer_dispatch.h"
#include "engine/ui/rect_transform.h"
#include "game/player/input_control.h"
#include "game/services/game_cycle.h"
#include "game/services/kelvar.h"
#include "game/util/display_helpers.h"
#include "game/util/kelvar_utils.h"

namespace {
constexpr const char* Swipe_Key = "Swipe_Freely_Shown";
constexpr const char* Hold_Key = "Hold_To_Auto_Tap_Shown";
constexpr float Swipe_Seconds = 5;
constexpr float Hold_Seconds = 4;
constexpr int Hold_Lock_Seconds = 3;
constexpr int Hold_Times = 3;
// The hold hint's words keep this share of their height clear of the popup.
constexpr float Label_Gap = 0.3f;

Engine::Rect Union(Engine::Rect a, Engine::Rect b) {
  return {{std::min(a.Min.x, b.Min.x), std::min(a.Min.y, b.Min.y)},
          {std::max(a.Max.x, b.Max.x), std::max(a.Max.y, b.Max.y)}};
}

// From the entry component: a hint hides, and input comes back, whatever befalls the hints.
void Call_Later(Engine::Callback<> call, float seconds) {
  Kelvar::Start_Lasting_Routine(Kelvar_Utils::Call_After(seconds, std::move(call)));
}
}  // namespace

void Tutorial_Elements::Describe(Engine::Class_Builder<Tutorial_Elements>& c) {
  c.Field("Swipe_Freely", &Tutorial_Elements::Swipe_Freely)
      .Field("Hold_To_Auto_Tap", &Tutorial_Elements::Hold_To_Auto_Tap)
      .Field("Hold_To_Auto_Tap_Focus", &Tutorial_Elements::Hold_To_Auto_Tap_Focus)
      .Field("Hold_To_Auto_Tap_Label", &Tutorial_Elements::Hold_To_Auto_Tap_Label)
      .Operation<&Tutorial_Elements::Show_Swipe_Freely>("Show_Swipe_Freely")
      .Operation<&Tutorial_Elements::Hide_Swipe_Freely>("Hide_Swipe_Freely")
      .Operation<&Tutorial_Elements::Hide_Hold_To_Auto_Tap>("Hide_Hold_To_Auto_Tap");
}

void Tutorial_Elements::On_Create() {
  Swipe_Freely_Shown = World().Store().Get_Int(Swipe_Key, 0);
  Hold_To_Auto_Tap_Shown = World().Store().Get_Int(Hold_Key, 0);
}

// Activates first and asks afterwards, because only an active hint can tell whether its parents
// are active too. Under an inactive parent it is switched off again, or it would appear untimed
// when that parent is activated.
bool Tutorial_Elements::Show_Hint(Engine::Scene_Object* hint) {
  Game_Cycle* game = Kelvar::Game_Cycle.Get();
  if (!hint || !game || !game->Playing) return false;
  hint->Set_Active(true);
  if (hint->Active_In_Hierarchy()) return true;
  hint->Set_Active(false);
  return false;
}

namespace {
bool Card_Over_Game(Engine::World& world) {
  for (const Card_Cover* cover : world.All<Card_Cover>())
    if (cover->Card_Over_Game()) return true;
  return false;
}
}  // namespace

void Tutorial_Elements::Show_Swipe_Freely() {
  if (Swipe_Freely_Shown == 1) return;
  if (Card_Over_Game(World())) Start_Routine(Show_Swipe_After_Cards());
  else Show_Swipe_Now();
}

Engine::Routine Tutorial_Elements::Show_Swipe_After_Cards() {
  // The condition looks at the world afresh on each check, so a second card that opens before the
  // first is gone prolongs the wait.
  Engine::Wait_Until answered([this] { return !Card_Over_Game(World()); });
  co_await answered;
  Show_Swipe_Now();
}

void Tutorial_Elements::Show_Swipe_Now() {
  // Checked again because several calls made while a card covers the game each leave a waiting
  // routine; the first to resume shows the hint and the rest stop here.
  if (Swipe_Freely_Shown == 1) return;
  if (!Show_Hint(Swipe_Freely.Get())) return;
  Swipe_Freely_Shown = 1;
  World().Store().Set_Int(Swipe_Key, 1);
  Call_Later(Engine::Bind<&Tutorial_Elements::Hide_Swipe_Freely>(this), Swipe_Seconds);
}

void Tutorial_Elements::Hide_Swipe_Freely() {
  if (Swipe_Freely) Swipe_Freely->Set_Active(false);
}

void Tutorial_Elements::Show_Hold_To_Auto_Tap(Engine::Vector3 position, Engine::Rect popup) {
  if (Hold_To_Auto_Tap_Shown >= Hold_Times) return;
  if (!Show_Hint(Hold_To_Auto_Tap.Get())) return;
  // Follows Show_Hint so that input is never blocked for a hint that could not be shown.
  Disable_Input_Temporary(Hold_Lock_Seconds);
  const Engine::Vector2 button{position.x, position.y};
  // Starts as a rectangle of no size on the button, so the label has something to avoid even
  // without a popup or a pointing part.
  Engine::Rect clear_of{button, button};
  // An empty popup is left out, since its corner would still stretch the area towards it.
  if (popup.Size().x > 0 && popup.Size().y > 0) clear_of = Union(clear_of, popup);
  if (Engine::Scene_Object* focus = Hold_To_Auto_Tap_Focus.Get())
    if (auto* rect = focus->Get_Component<Engine::Rect_Transform>()) {
      // The move comes before Screen_Rect is read, so the area covers the part where it now
      // points.
      Place_On_Screen(*rect, button);
      clear_of = Union(clear_of, rect->Screen_Rect());
    }
  Place_Hold_Label(button, clear_of);
  ++Hold_To_Auto_Tap_Shown;
  World().Store().Set_Int(Hold_Key, Hold_To_Auto_Tap_Shown);
  Call_Later(Engine::Bind<&Tutorial_Elements::Hide_Hold_To_Auto_Tap>(this), Hold_Seconds);
}

void Tutorial_Elements::Place_Hold_Label(Engine::Vector2 button, Engine::Rect clear_of) {
  Engine::Scene_Object* label = Hold_To_Auto_Tap_Label.Get();
  auto* rect = label ? label->Get_Component<Engine::Rect_Transform>() : nullptr;
  if (!rect) return;
  const Engine::Vector2 screen = Engine::Pointer_Dispatch::Of(World()).Screen_Size();
  const Engine::Vector2 size = rect->Screen_Rect().Size();
  const float gap = size.y * Label_Gap;
  // Above what it must keep clear of where the screen has room, else below it.
  float middle_y = clear_of.Max.y + gap + size.y * 0.5f;
  // With a screen 1000 high, a label 100 high and an area from 700 to 900, the gap is 30 and the
  // middle above would be 980. The top edge at 1030 does not fit, so the middle becomes 700 - 30 -
  // 50 = 620.
  if (middle_y + size.y * 0.5f > screen.y) middle_y = clear_of.Min.y - gap - size.y * 0.5f;
  // Centred on the button but kept within the side edges. The inner max keeps the upper bound from
  // falling below the lower one, which std::clamp requires; a label wider than the screen starts
  // at the left edge.
  const float middle_x = std::clamp(button.x, size.x * 0.5f, std::max(size.x * 0.5f, screen.x - size.x * 0.5f));
  // Place_On_Screen moves the pivot, not the middle. A pivot at the top edge (y = 1) of a label
  // 100 high needs 50 more.
  const Engine::Vector2 pivot_offset = Engine::Scale(rect->Pivot - Engine::Vector2{0.5f, 0.5f}, size);
  Place_On_Screen(*rect, Engine::Vector2{middle_x, middle_y} + pivot_offset);
}

void Tutorial_Elements::Hide_Hold_To_Auto_Tap() {
  if (Hold_To_Auto_Tap) Hold_To_Auto_Tap->Set_Active(false);
}

void Tutorial_Elements::Disable_Input_Temporary(int duration) {
  ::Input_Control* input = Kelvar::Input_Control.Get();
  if (!input) return;
  input->Disable_Input();
  // Read after the switch above, so the number stands for the state this lock left behind.
  uint64_t lock = input->Input_Switches();
  Call_Later(Engine::Callback<>::From_Function([lock] { End_Input_Lock(lock); }), static_cast<float>(duration));
}

void Tutorial_Elements::End_Input_Lock(uint64_t lock) {
  ::Input_Control* input = Kelvar::Input_Control.Get();
  // Someone switched input since this lock: theirs is the word that stands.
  if (input && input->Input_Switches() == lock) input->Enable_Input();
}
