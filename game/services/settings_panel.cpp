/*
 * Builds the settings popup from two pages in one box, the settings and the reset confirmation,
 * and carries out what their buttons ask. A switch writes the opposite of the stored setting
 * through User_Settings, then Show_Switches composes the labels again from what is stored, so the
 * panel keeps no copy of its own. A confirmed reset runs as a routine on the service host, which
 * unloads the game, empties the store and loads the main scene while a cover hides the change.
 */
#include "game/services/settings_panel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/translations.h"
#include "game/services/audio_control.h"
#include "game/services/card_ui.h"
#include "game/services/kelvar.h"
#include "game/services/languages.h"
#include "game/services/service_host.h"
#include "game/services/user_settings.h"

namespace {

constexpr Engine::Color Panel_Color{0.2f, 0.28f, 0.4f, 1};
// The loading screen's colour, which the cover over a restart shares.
constexpr Engine::Color Cover_Color{0x16 / 255.0f, 0x32 / 255.0f, 0x4A / 255.0f, 1};

}  // namespace

Settings_Panel& Settings_Panel::Show(Engine::World& world) {
  Engine::Scene_Object& root = Card_Ui::Overlay(world, "Settings_Panel");
  auto& panel = root.Add_Component<Settings_Panel>();
  Engine::Scene_Object& box = Card_Ui::Box(root, "Panel", {{0.1f, 0.25f}, {0.9f, 0.75f}}, Panel_Color);

  Engine::Scene_Object& settings = world.Create_Object("Settings", &box);
  Card_Ui::Label(settings, "Title", "Settings", 72, {{0.05f, 0.82f}, {0.95f, 0.95f}});
  // The switches and the language button are made with empty labels; Show_Switches fills them once
  // all the buttons are there.
  panel.Sound_Button = &Card_Ui::Button(settings, "Sound", "", {{0.15f, 0.72f}, {0.85f, 0.80f}},
                                        Engine::Bind<&Settings_Panel::Toggle_Sound>(&panel));
  panel.Music_Button = &Card_Ui::Button(settings, "Music", "", {{0.15f, 0.63f}, {0.85f, 0.71f}},
                                        Engine::Bind<&Settings_Panel::Toggle_Music>(&panel));
  panel.Haptics_Button = &Card_Ui::Button(settings, "Haptics", "", {{0.15f, 0.54f}, {0.85f, 0.62f}},
                                          Engine::Bind<&Settings_Panel::Toggle_Haptics>(&panel));
  panel.Demo_Ads_Button = &Card_Ui::Button(settings, "Demo_Ads", "", {{0.15f, 0.45f}, {0.85f, 0.53f}},
                                           Engine::Bind<&Settings_Panel::Toggle_Demo_Ads>(&panel));
  panel.Language_Button = &Card_Ui::Button(settings, "Language", "", {{0.15f, 0.36f}, {0.85f, 0.44f}},
                                           Engine::Bind<&Settings_Panel::Next_Language>(&panel));
  panel.Reset_Button = &Card_Ui::Button(settings, "Reset", "Reset progress", {{0.15f, 0.24f}, {0.85f, 0.34f}},
                                        Engine::Bind<&Settings_Panel::Ask_Reset>(&panel));
  panel.Close_Button = &Card_Ui::Button(settings, "Close", "Close", {{0.3f, 0.06f}, {0.7f, 0.18f}},
                                        Engine::Bind<&Settings_Panel::Close>(&panel));
  panel.Close_Button->Back_Button = true;  // Esc closes the panel

  Engine::Scene_Object& confirm = world.Create_Object("Confirm", &box);
  Card_Ui::Label(confirm, "Question", "Erase all progress?\nThe game starts again from the beginning.", 52,
                 {{0.05f, 0.55f}, {0.95f, 0.9f}});
  panel.Confirm_Button = &Card_Ui::Button(confirm, "Erase", "Erase", {{0.1f, 0.2f}, {0.45f, 0.36f}},
                                          Engine::Bind<&Settings_Panel::Confirm_Reset>(&panel));
  panel.Cancel_Button = &Card_Ui::Button(confirm, "Cancel", "Cancel", {{0.55f, 0.2f}, {0.9f, 0.36f}},
                                         Engine::Bind<&Settings_Panel::Cancel_Reset>(&panel));
  panel.Cancel_Button->Back_Button = true;  // Esc keeps the progress
  // Both pages share the same box, so one is active at a time; the panel opens on the settings.
  confirm.Set_Active(false);

  panel.Settings_Page_ = &settings;
  panel.Confirm_Page_ = &confirm;
  // Must come after the buttons are stored, since it writes to five of them through the panel's
  // references.
  panel.Show_Switches();
  return panel;
}

void Settings_Panel::Toggle_Sound() {
  User_Settings::Set_Sound_On(World(), !User_Settings::Sound_On(World()));
  Switched();
}

void Settings_Panel::Toggle_Music() {
  User_Settings::Set_Music_On(World(), !User_Settings::Music_On(World()));
  Switched();
}

void Settings_Panel::Toggle_Haptics() {
  User_Settings::Set_Haptics_On(World(), !User_Settings::Haptics_On(World()));
  Switched();
}

// Haptics read their switch at every pulse; the sounds that already play are told.
void Settings_Panel::Switched() {
  // The audio control may be absent; the setting is stored by then, and the labels are still
  // brought up to date.
  if (::Audio_Control* audio = Kelvar::Audio_Control.Get()) audio->Apply_Settings();
  Show_Switches();
}

// Skips Switched, as this setting has nothing for the audio control to apply.
void Settings_Panel::Toggle_Demo_Ads() {
  User_Settings::Set_Demo_Interstitials_On(World(), !User_Settings::Demo_Interstitials_On(World()));
  Show_Switches();
}

// Every text on the screen shows the new language at the next frame; the switches'
// labels, composed here, are composed again.
void Settings_Panel::Next_Language() {
  Languages::Choose(World(), Languages::Next(World()).Code);
  Show_Switches();
}

void Settings_Panel::Ask_Reset() {
  Settings_Page_->Set_Active(false);
  Confirm_Page_->Set_Active(true);
}

void Settings_Panel::Cancel_Reset() {
  Confirm_Page_->Set_Active(false);
  Settings_Page_->Set_Active(true);
}

// The routine belongs to the service host, not to this panel, because Close destroys the panel
// while the reset still has several frames to go.
void Settings_Panel::Confirm_Reset() {
  Service_Host::Of(World()).Start_Routine(Start_Afresh(World()));
  Close();
}

void Settings_Panel::Close() { World().Destroy(Object()); }

void Settings_Panel::Show_Switches() {
  Card_Ui::Show_Switch(*Sound_Button, "Sound", User_Settings::Sound_On(World()));
  Card_Ui::Show_Switch(*Music_Button, "Music", User_Settings::Music_On(World()));
  Card_Ui::Show_Switch(*Haptics_Button, "Haptics", User_Settings::Haptics_On(World()));
  Card_Ui::Show_Switch(*Demo_Ads_Button, "Demo ads", User_Settings::Demo_Interstitials_On(World()));
  // A composed line such as "Language: Deutsch" is no key in a string table, so the pattern
  // "Language: {}" is translated first and the language's own name put in afterwards.
  Language_Button->Object().Find_Child("Label")->Get_Component<Engine::Text>()->Text =
      Engine::Translations::Format(World(), "Language: {}", Languages::Current(World()).Name);
}

// Static, and handed the world, because the panel that asked for it is gone while it runs. Its
// locals live in the routine's frame, so the wait conditions below may refer to them across each
// co_await.
Engine::Routine Settings_Panel::Start_Afresh(Engine::World& world) {
  std::vector<Engine::Ref<Engine::Scene>> game_scenes;
  for (size_t i = 0; i < world.Scene_Count(); ++i)
    if (Engine::Scene* scene = world.Scene_At(i); scene->Name() != Service_Host::Scene_Name && !scene->Unloading())
      game_scenes.emplace_back(scene);
  // Without a scene to load again nothing has been touched yet, and the progress stays.
  if (game_scenes.empty()) co_return;
  // Copied now, as the scene that owns the name no longer exists when it is loaded again.
  const std::string main_scene = game_scenes.front()->Name();
  // The game is gone for a frame or two: a cover with the title keeps the window from
  // flashing empty until the new main scene's loading screen (opaque from its creation)
  // is there.
  Engine::Ref<Engine::Scene_Object> cover = &Restart_Cover(world);
  for (const auto& scene : game_scenes) world.Unload_Scene(*scene);

  // A reference turns false once its scene is destroyed, so with two scenes the wait lasts until
  // both are gone.
  Engine::Wait_Until unloaded([&game_scenes] {
    return std::none_of(game_scenes.begin(), game_scenes.end(), [](const auto& scene) { return bool(scene); });
  });
  co_await unloaded;
  Engine::Key_Value_Store& store = world.Store();
  // A failed deletion is only logged: the old scenes are gone already, so the main scene must be
  // loaded either way.
  if (store.Delete_All()) world.Log().Info("Progress reset: the game starts afresh");
  else world.Log().Error("Progress reset failed: " + store.Last_Error());
  User_Settings::Forget(world);
  // Follows the deletion, because Apply reads the choice from the store: with Language_Key erased,
  // it falls to the system's language. It precedes the load so that the new scene starts in that
  // language.
  Languages::Apply(world);
  world.Load_Scene_Additive(main_scene);
  Engine::Wait_Until loaded([&world, &main_scene] { return world.Find_Scene(main_scene) != nullptr; });
  co_await loaded;
  // Taken away only once the new main scene can be found, and only if the cover still exists.
  if (cover) world.Destroy(*cover);
}

// Returns the overlay's root rather than the screen, so that destroying it takes the colour and
// the title along.
Engine::Scene_Object& Settings_Panel::Restart_Cover(Engine::World& world) {
  Engine::Scene_Object& root = Card_Ui::Overlay(world, "Restart_Cover");
  Engine::Scene_Object& screen = Card_Ui::Box(root, "Screen", {}, Cover_Color);
  Card_Ui::Label(screen, "Title", "Kelvar", 160, {{0, 0.55f}, {1, 0.72f}});
  return root;
}
