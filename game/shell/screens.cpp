/*
 * Drives the loading fade, the in-game screen with its buttons and coin display, the level-end
 * screens and the UI control that links them. Main_Game_Control calls Subscribe_Popups once the
 * registry is filled; from then on world events hide, show and refresh the game screen. Buttons
 * work through stored callbacks: a Show call stores one and reveals the button, and the click
 * operation runs it. Most links are tested before use, so a scene may leave out single elements.
 */
#include "game/shell/screens.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/items/item.h"
#include "game/player/camera_control.h"
#include "game/player/player_control.h"
#include "game/player/screen_touch.h"
#include "game/services/kelvar.h"
#include "game/shell/game_control.h"
#include "game/shell/small_components.h"
#include "game/ui/box_popups.h"
#include "game/ui/craft_station_popups.h"
#include "game/ui/found_item_popup.h"
#include "game/ui/item_indicators.h"
#include "game/ui/merchant_popup.h"
#include "game/ui/powerup_hud.h"
#include "game/ui/progress_bar.h"
#include "game/ui/quest_info_bar.h"
#include "game/ui/quest_popup.h"
#include "game/ui/tool_buttons_popup.h"
#include "game/ui/tutorial_elements.h"
#include "game/util/world_channel.h"
#include "game/world/action_triggers.h"

// --- Loading screen --------------------------------------------------------------

void Loading_Screen::Describe(Engine::Class_Builder<Loading_Screen>& c) {
  c.Field("Start_Black", &Loading_Screen::Start_Black)
      .Field("Fade_Duration", &Loading_Screen::Fade_Duration)
      .Field("Prevent_Touch", &Loading_Screen::Prevent_Touch)
      .Field("_Fade_Image", &Loading_Screen::_Fade_Image);
}

// Uses the authored image if there is one, else looks for one on this object and keeps it. While
// none is found the search is repeated on each call, and callers must expect null.
Engine::Image* Loading_Screen::Fade_Image() {
  if (!_Fade_Image) _Fade_Image = Object().Get_Component<Engine::Image>();
  return _Fade_Image.Get();
}

void Loading_Screen::On_Create() {
  if (Engine::Image* image = Fade_Image()) image->Set_Enabled(true);
  // A duration of 0 sets the alpha at once, so the screen starts fully opaque or fully clear with
  // no visible fade.
  Fade_To(Start_Black ? 1.0f : 0.0f, 0);
  Set_Prevent_Touch(Start_Black);
}

void Loading_Screen::Show(float fade_duration) {
  Fade_To(1, fade_duration);
  Set_Prevent_Touch(true);
}

void Loading_Screen::Hide(float fade_duration) {
  Fade_To(0, fade_duration);
  // Touches get through as soon as hiding begins, not when the fade has finished.
  Set_Prevent_Touch(false);
}

void Loading_Screen::Set_Prevent_Touch(bool prevent) {
  // Prevent_Touch only vetoes blocking. A request to stop blocking goes through regardless, so an
  // image authored as a raycast target is still released by Hide.
  if (prevent && !Prevent_Touch) return;
  if (Engine::Image* image = Fade_Image()) image->Raycast_Target = prevent;
}

void Loading_Screen::Fade_To(float alpha, float duration) {
  Engine::Image* image = Fade_Image();
  // Without a fade image nothing fades, not even the graphics below this object.
  if (!image) return;
  // What is drawn on the screen (its title) fades with it, so nothing of it lingers
  // over the game.
  std::vector<Engine::Graphic*> graphics;
  Object().Get_Components_In_Children(graphics, true);
  // The fade image may be linked from outside this object's hierarchy, so it is added when the
  // search missed it, and only then, to keep it from being handled twice.
  if (std::find(graphics.begin(), graphics.end(), image) == graphics.end()) graphics.push_back(image);
  for (Engine::Graphic* graphic : graphics) {
    // A new fade replaces one still running, so the screen never flickers between two.
    Engine::Tween_Manager::Of(World()).Kill_Tweens_Of(*graphic);
    // This direct write relies on the kill above: a tween still running would overwrite the alpha
    // on its next step.
    if (duration <= 0) graphic->Color.a = alpha;
    else Engine::Tween_Manager::Of(World()).Fade(*graphic, alpha, duration);
  }
}

// --- Game screen -----------------------------------------------------------------

void Game_Screen::Describe(Engine::Class_Builder<Game_Screen>& c) {
  c.Field("Coins_Indicator", &Game_Screen::Coins_Indicator)
      .Field("Progress_Bar", &Game_Screen::Progress_Bar)
      .Field("Item_Indicator_Control", &Game_Screen::Item_Indicator_Control)
      .Field("Next_Button", &Game_Screen::Next_Button)
      .Field("Tap_To_Start_Button", &Game_Screen::Tap_To_Start_Button)
      .Field("Powerup_Info_Popup", &Game_Screen::Powerup_Info_Popup)
      .Field("Craft_Station_Inlet_Popup", &Game_Screen::Craft_Station_Inlet_Popup)
      .Field("Craft_Station_Worker_Popup", &Game_Screen::Craft_Station_Worker_Popup)
      .Field("Tool_Buttons_Popup", &Game_Screen::Tool_Buttons_Popup)
      .Field("Quest_Info_Bar", &Game_Screen::Quest_Info_Bar)
      .Field("Quest_Popup", &Game_Screen::Quest_Popup)
      // The world interactables' popups.
      .Field("Found_Item_Popup", &Game_Screen::Found_Item_Popup)
      .Field("Player_Talk_Bubble", &Game_Screen::Player_Talk_Bubble)
      .Field("Merchant_Popup", &Game_Screen::Merchant_Popup)
      .Field("Item_Box_Popup", &Game_Screen::Item_Box_Popup)
      .Field("Powerup_Box_Popup", &Game_Screen::Powerup_Box_Popup)
      .Operation<&Game_Screen::Next_Button_Clicked>("Next_Button_Clicked")
      .Operation<&Game_Screen::Start_Button_Clicked>("Start_Button_Clicked");
}

namespace {
// How far before the camera the level-complete confetti bursts, metres.
constexpr float Confetti_Distance = 8;
}  // namespace

// A popup counts only while this screen is itself active in the hierarchy, so a card left open
// under a hidden screen does not. The found-item popup counts whenever it is open, the quest popup
// only while it asks for an answer.
bool Game_Screen::Card_Over_Game() const {
  const ::Found_Item_Popup* found = Found_Item_Popup.Get();
  const ::Quest_Popup* quest = Quest_Popup.Get();
  return Object().Active_In_Hierarchy() && ((found && found->Is_Open()) || (quest && quest->Asks_For_Answer()));
}

void Game_Screen::Subscribe_Popups() {
  Cinematic_Events& cinematics = World_Channel<Cinematic_Events>(World());
  // The whole screen goes away when a cinematic begins and comes back when it ends.
  Listen_Afresh(cinematics.Began, Engine::Bind<&Game_Screen::Hide>(this));
  Listen_Afresh(cinematics.Ended, Engine::Bind<&Game_Screen::Show>(this));
  // The item indicators refresh before the coins panel, which counts the coin items held.
  if (::Item_Indicator_Control* items = Item_Indicator_Control.Get()) items->Subscribe();
  // Coin items are part of the displayed total, so each change in the player's holdings has to
  // refresh the text, even when the saved balance stays the same.
  Listen_Afresh(World_Channel<Player_Events>(World()).Holdings_Changed,
                Engine::Bind<&Game_Screen::Update_Screen>(this));
  if (::Powerup_Info_Popup* powerups = Powerup_Info_Popup.Get()) powerups->Subscribe();
  if (::Merchant_Popup* popup = Merchant_Popup.Get()) popup->Subscribe();
  if (::Item_Box_Popup* popup = Item_Box_Popup.Get()) popup->Subscribe();
  if (::Powerup_Box_Popup* popup = Powerup_Box_Popup.Get()) popup->Subscribe();
  if (::Talk_Bubble* bubble = Player_Talk_Bubble.Get()) bubble->Subscribe();
  if (::Craft_Station_Inlet_Popup* popup = Craft_Station_Inlet_Popup.Get()) popup->Subscribe();
  if (::Craft_Station_Worker_Popup* popup = Craft_Station_Worker_Popup.Get()) popup->Subscribe();
  if (::Tool_Buttons_Popup* popup = Tool_Buttons_Popup.Get()) popup->Subscribe();
  if (::Quest_Info_Bar* bar = Quest_Info_Bar.Get()) bar->Subscribe();
  if (::Quest_Popup* popup = Quest_Popup.Get()) popup->Subscribe();
}

void Game_Screen::Update_Screen() {
  if (Coins_Indicator) Coins_Indicator->Text = std::to_string(Coins_Held());
}

// Adds the coin items in the inventory to the game control's balance: a balance of 30 with 5 coin
// items held gives 35. A missing control or player counts as 0, so the display also works before
// either is registered.
int Game_Screen::Coins_Held() {
  const int balance = Kelvar::Game_Control ? Kelvar::Game_Control->Coins : 0;
  ::Player_Control* player = Kelvar::Player_Control.Get();
  return balance + (player ? player->Item_Count_In_Inventory(Item::Get_Item_Type(e_Item_Type::Coin_Item)) : 0);
}

void Game_Screen::Show_Next_Button(Engine::Callback<> next_clicked) {
  // Replaces an earlier callback, so only the latest caller hears of the click.
  Next_Clicked_Callback = std::move(next_clicked);
  if (Next_Button) Next_Button->Set_Active(true);
}

void Game_Screen::Hide_Next_Button() {
  if (Next_Button) Next_Button->Set_Active(false);
}

void Game_Screen::Next_Button_Clicked() {
  // The button is hidden after the callback returns, so a callback that calls Show_Next_Button
  // again would see its button hidden at once. The callback stays stored after the click.
  if (Next_Clicked_Callback) Next_Clicked_Callback();
  Hide_Next_Button();
}

void Game_Screen::Show_Start_Button(Engine::Callback<> tap_to_start_clicked) {
  Tap_To_Start_Clicked_Callback = std::move(tap_to_start_clicked);
  if (Tap_To_Start_Button) Tap_To_Start_Button->Set_Active(true);
}

void Game_Screen::Hide_Start_Button() {
  if (Tap_To_Start_Button) Tap_To_Start_Button->Set_Active(false);
}

void Game_Screen::Start_Button_Clicked() {
  // Runs before the button is hidden, as with the next button: for a Drop_Small_Items section this
  // is where its objects drop, and its end comes a second later, after the button has gone.
  if (Tap_To_Start_Clicked_Callback) Tap_To_Start_Clicked_Callback();
  Hide_Start_Button();
}

// --- One-callback screens and the UI control -------------------------------------

void Callback_Screen::Show(Engine::Callback<> callback) {
  // Callback_Slot gives the storage that this screen uses, so one Show serves several screens. The
  // callback is stored before activation, so anything that activation sets off already finds it in
  // place.
  Callback_Slot() = std::move(callback);
  Object().Set_Active(true);
}

void Level_Completed_Screen::Show(Engine::Callback<> callback) {
  // The base call comes first because it activates the object: the confetti below is gathered and
  // played on a screen that is already showing.
  Callback_Screen::Show(std::move(callback));
  // The burst is in the world: it goes off before the camera, wherever the level ended.
  const ::Camera_Control* cameras = Kelvar::Camera_Control.Get();
  const Engine::Camera* camera = cameras ? cameras->Camera.Get() : nullptr;
  std::vector<Confetti_Control*> confetti;
  Object().Get_Components_In_Children(confetti);
  for (Confetti_Control* burst : confetti) {
    // Moves the burst along the view direction: a camera at (0, 10, 0) looking along +z puts it at
    // (0, 10, 8). Without a camera it plays where it stands.
    if (camera)
      burst->Transform().Set_Position(camera->Transform().Position() +
                                      camera->Transform().Forward() * Confetti_Distance);
    burst->Play_Confetti();
  }
}

void Callback_Screen::Invoke_Stored() {
  // Works on a copy, so the callback may show this screen again with a new callback, which
  // overwrites the slot, without replacing the function that is still running. An empty slot does
  // nothing.
  Engine::Callback<> callback = Callback_Slot();
  if (callback) callback();
}

void UI_Control::Describe(Engine::Class_Builder<UI_Control>& c) {
  c.Field("Screen_Touch", &UI_Control::Screen_Touch)
      .Field("Loading_Screen", &UI_Control::Loading_Screen)
      .Field("Home_Screen", &UI_Control::Home_Screen)
      .Field("Game_Screen", &UI_Control::Game_Screen)
      .Field("Level_Completed_Screen", &UI_Control::Level_Completed_Screen)
      .Field("Level_Failed_Screen", &UI_Control::Level_Failed_Screen)
      .Field("Coins_Indicator", &UI_Control::Coins_Indicator)
      .Field("Tutorial_Elements", &UI_Control::Tutorial_Elements);
}

// Refreshes only the game screen, and of that only what Update_Screen covers, the coin text; the
// popups follow their own subscriptions.
void UI_Control::Update_All() {
  if (Game_Screen) Game_Screen->Update_Screen();
}
