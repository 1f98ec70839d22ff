// The screens of the section flow, and the show/hide interfaces they offer.
#pragma once

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "game/ui/tutorial_elements.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine
class Screen_Touch;
class Progress_Bar;
class Item_Indicator_Control;
class Powerup_Info_Popup;
class Tutorial_Elements;
class Craft_Station_Inlet_Popup;
class Craft_Station_Worker_Popup;
class Tool_Buttons_Popup;
class Quest_Info_Bar;
class Quest_Popup;
// The world interactables' popups.
class Merchant_Popup;
class Item_Box_Popup;
class Powerup_Box_Popup;
class Found_Item_Popup;
class Talk_Bubble;

// A screen whose show takes no callback.
class Screen_0_Callback {
 public:
  virtual ~Screen_0_Callback() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

// A screen whose show takes one callback.
class Screen_1_Callback {
 public:
  virtual ~Screen_1_Callback() = default;
  virtual void Show(Engine::Callback<> callback) = 0;
  virtual void Hide() = 0;
};

// The full-screen image that fades in and out between sections and blocks touches.
class Loading_Screen : public Engine::Component, public Screen_0_Callback {
 public:
  bool Start_Black = false;     // opaque from the start
  float Fade_Duration = 0.25f;  // seconds of a fade
  bool Prevent_Touch = true;    // may block touches while shown
  Engine::Ref<Engine::Image> _Fade_Image;

  // The fading image: _Fade_Image, else the image on the screen's own object.
  Engine::Image* Fade_Image();

  void On_Create() override;
  void Show() override { Show(Fade_Duration); }
  void Show(float fade_duration);
  void Hide() override { Hide(Fade_Duration); }
  void Hide(float fade_duration);
  // The image catches touches exactly when `prevent` (switching on needs Prevent_Touch).
  void Set_Prevent_Touch(bool prevent);

  static void Describe(Engine::Class_Builder<Loading_Screen>& c);

 private:
  void Fade_To(float alpha, float duration);
};

// The in-level heads-up display.
class Game_Screen : public Card_Cover, public Screen_0_Callback {
 public:
  Engine::Ref<Engine::Text> Coins_Indicator;
  Engine::Ref<::Progress_Bar> Progress_Bar;  // no game flow drives it
  Engine::Ref<::Item_Indicator_Control> Item_Indicator_Control;
  Engine::Ref<Engine::Scene_Object> Next_Button;
  Engine::Ref<Engine::Scene_Object> Tap_To_Start_Button;
  Engine::Ref<::Powerup_Info_Popup> Powerup_Info_Popup;
  // The quests' bar and popup.
  Engine::Ref<::Quest_Info_Bar> Quest_Info_Bar;
  Engine::Ref<::Quest_Popup> Quest_Popup;
  // The world interactables' popups.
  Engine::Ref<::Found_Item_Popup> Found_Item_Popup;
  Engine::Ref<::Talk_Bubble> Player_Talk_Bubble;
  Engine::Ref<::Merchant_Popup> Merchant_Popup;
  Engine::Ref<::Item_Box_Popup> Item_Box_Popup;
  Engine::Ref<::Powerup_Box_Popup> Powerup_Box_Popup;
  Engine::Callback<> Next_Clicked_Callback;
  Engine::Callback<> Tap_To_Start_Clicked_Callback;
  // Crafting: the station popups.
  Engine::Ref<::Craft_Station_Inlet_Popup> Craft_Station_Inlet_Popup;
  Engine::Ref<::Craft_Station_Worker_Popup> Craft_Station_Worker_Popup;
  Engine::Ref<::Tool_Buttons_Popup> Tool_Buttons_Popup;  // the player's tool choice

  void Show() override { Object().Set_Active(true); }
  void Hide() override { Object().Set_Active(false); }
  // Subscribes the popups and HUD held here to the models they show (each listens on
  // its models' world channel, game/util/world_channel.h), and the screen itself to
  // the cinematics, which hide it while they play. The entry component calls it when
  // it fills the registry.
  void Subscribe_Popups();
  // Whether a card that waits for the player's tap covers the game: the found-item
  // popup, or the quest popup asking for an answer.
  bool Card_Over_Game() const override;
  // Shows the coins the player has (Coins_Held) in the coins panel.
  void Update_Screen();
  // The player's coins as one number: the game control's balance (kept in the store by
  // older games) and the coin items the player carries, which is how merchants pay.
  static int Coins_Held();
  void Show_Next_Button(Engine::Callback<> next_clicked);
  void Hide_Next_Button();
  void Next_Button_Clicked();
  void Show_Start_Button(Engine::Callback<> tap_to_start_clicked);
  void Hide_Start_Button();
  void Start_Button_Clicked();

  static void Describe(Engine::Class_Builder<Game_Screen>& c);
};

// A screen that shows with one callback and calls it from its authored button.
class Callback_Screen : public Engine::Component, public Screen_1_Callback {
 public:
  void Show(Engine::Callback<> callback) override;
  void Hide() override { Object().Set_Active(false); }

 protected:
  // The field that holds the shown callback.
  virtual Engine::Callback<>& Callback_Slot() = 0;
  // Invokes the stored callback if it is set.
  void Invoke_Stored();
};

class Home_Screen : public Callback_Screen {
 public:
  Engine::Callback<> Play_Callback;
  void Play_Button_Clicked() { Invoke_Stored(); }
  static void Describe(Engine::Class_Builder<Home_Screen>& c) {
    c.Operation<&Home_Screen::Play_Button_Clicked>("Play_Button_Clicked");
  }

 protected:
  Engine::Callback<>& Callback_Slot() override { return Play_Callback; }
};

class Level_Completed_Screen : public Callback_Screen {
 public:
  Engine::Callback<> Next_Callback;
  // Shows the screen and plays its confetti (the Confetti_Control components under it)
  // from the start, before the real camera.
  void Show(Engine::Callback<> callback) override;
  void Next_Clicked() { Invoke_Stored(); }
  static void Describe(Engine::Class_Builder<Level_Completed_Screen>& c) {
    c.Operation<&Level_Completed_Screen::Next_Clicked>("Next_Clicked");
  }

 protected:
  Engine::Callback<>& Callback_Slot() override { return Next_Callback; }
};

class Level_Failed_Screen : public Callback_Screen {
 public:
  Engine::Callback<> Next_Callback;
  void Next_Clicked() { Invoke_Stored(); }
  static void Describe(Engine::Class_Builder<Level_Failed_Screen>& c) {
    c.Operation<&Level_Failed_Screen::Next_Clicked>("Next_Clicked");
  }

 protected:
  Engine::Callback<>& Callback_Slot() override { return Next_Callback; }
};

// Holds the screens.
class UI_Control : public Engine::Component {
 public:
  Engine::Ref<::Screen_Touch> Screen_Touch;
  Engine::Ref<::Loading_Screen> Loading_Screen;
  Engine::Ref<::Home_Screen> Home_Screen;
  Engine::Ref<::Game_Screen> Game_Screen;
  Engine::Ref<::Level_Completed_Screen> Level_Completed_Screen;
  Engine::Ref<::Level_Failed_Screen> Level_Failed_Screen;
  Engine::Ref<Engine::Text> Coins_Indicator;
  Engine::Ref<::Tutorial_Elements> Tutorial_Elements;

  // Refreshes the game screen.
  void Update_All();

  static void Describe(Engine::Class_Builder<UI_Control>& c);
};
