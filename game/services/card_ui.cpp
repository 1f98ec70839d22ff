/*
 * Builds cards from UI elements: an overlay with its canvas and backdrop, and the boxes, labels
 * and buttons put on it. Element makes the object and its rectangle; Box and Label add an image or
 * a text to it, and Button is a Box with a click listener and a Label inside. Show_Switch turns
 * such a button into an on/off switch, finding its pieces by their child names.
 */
#include "game/services/card_ui.h"

#include "engine/core/class_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/translations.h"
#include "game/services/service_host.h"

namespace Card_Ui {
namespace {

constexpr Engine::Color Backdrop_Color{0, 0, 0, 0.85f};
constexpr Engine::Color Button_Color{0.95f, 0.75f, 0.2f, 1};
constexpr Engine::Color Button_Label_Color{0.15f, 0.1f, 0.05f, 1};
constexpr Engine::Color Switch_On_Color{0.4f, 0.8f, 0.42f, 1};
constexpr Engine::Color Switch_Off_Color{0.56f, 0.58f, 0.62f, 1};
constexpr Engine::Color Track_On_Color{0.14f, 0.42f, 0.2f, 1};
constexpr Engine::Color Track_Off_Color{0.3f, 0.32f, 0.36f, 1};
constexpr Engine::Color Knob_Color{0.98f, 0.98f, 0.96f, 1};

// The anchors are fractions of the parent, and a zero size delta adds nothing to them, so the
// element covers exactly `area` and scales with its parent.
Engine::Scene_Object& Element(Engine::Scene_Object& parent, std::string name, Area area) {
  Engine::Scene_Object& object = parent.World().Create_Object(std::move(name), &parent);
  auto& rect = object.Add_Component<Engine::Rect_Transform>();
  rect.Anchor_Min = area.Min;
  rect.Anchor_Max = area.Max;
  rect.Size_Delta = {0, 0};
  return object;
}

}  // namespace

Engine::Scene_Object& Overlay(Engine::World& world, std::string name) {
  // The overlay has no parent and goes into the scene of the service host's object, whichever
  // scene asked for it.
  Engine::Scene* scene = Service_Host::Of(world).Object().Scene();
  Engine::Scene_Object& root = world.Create_Object(std::move(name), nullptr, scene);
  root.Add_Component<Engine::Canvas>().Sort_Order = Sort_Order;
  Box(root, "Backdrop", {}, Backdrop_Color);
  return root;
}

Engine::Scene_Object& Box(Engine::Scene_Object& parent, std::string name, Area area, Engine::Color color) {
  Engine::Scene_Object& box = Element(parent, std::move(name), area);
  box.Add_Component<Engine::Image>().Color = color;
  return box;
}

Engine::Text& Label(Engine::Scene_Object& parent, std::string name, std::string text, float font_size, Area area) {
  auto& label = Element(parent, std::move(name), area).Add_Component<Engine::Text>();
  label.Text = std::move(text);
  label.Font_Size = font_size;
  return label;
}

Engine::Button& Button(Engine::Scene_Object& parent, std::string name, std::string label, Area area,
                       const Engine::Callback<>& on_click) {
  Engine::Scene_Object& object = Box(parent, std::move(name), area, Button_Color);
  auto& button = object.Add_Component<Engine::Button>();
  Engine::Add_Listener(button.Click_Listeners, on_click);
  // Show_Switch looks this child up as "Label", so the name must stay the same in both.
  Label(object, "Label", std::move(label), 56, {}).Color = Button_Label_Color;
  return button;
}

// Relies on the image and the "Label" child that Button gives. The first call adds the track and
// knob; later calls find and reuse them, so it can be called again at each change.
void Show_Switch(Engine::Button& button, std::string_view what, bool on) {
  Engine::Scene_Object& object = button.Object();
  Engine::Scene_Object* track = object.Find_Child("Track");
  if (!track) {
    track = &Box(object, "Track", {{0.76f, 0.2f}, {0.95f, 0.8f}}, Track_Off_Color);
    Box(*track, "Knob", {}, Knob_Color);
    // The label keeps clear of the track.
    if (auto* label = object.Find_Child("Label")->Get_Component<Engine::Rect_Transform>())
      label->Anchor_Max = {0.74f, 1};
  }
  object.Get_Component<Engine::Image>()->Color = on ? Switch_On_Color : Switch_Off_Color;
  track->Get_Component<Engine::Image>()->Color = on ? Track_On_Color : Track_Off_Color;
  auto* knob = track->Find_Child("Knob")->Get_Component<Engine::Rect_Transform>();
  // The knob keeps a width of 0.42 of the track: from 0.52 to 0.94 when on, from 0.06 to 0.48 when
  // off, which leaves the same 0.06 margin at either end.
  knob->Anchor_Min = {on ? 0.52f : 0.06f, 0.1f};
  knob->Anchor_Max = {on ? 0.94f : 0.48f, 0.9f};
  const Engine::World& world = object.World();
  object.Find_Child("Label")->Get_Component<Engine::Text>()->Text =
      Engine::Translations::Format(world, on ? "{}: On" : "{}: Off", Engine::Translations::Display(world, what));
}

}  // namespace Card_Ui
