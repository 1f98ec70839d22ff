#include "game/services/card_ui.h"

#include "engine/core/class_registry.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/services/service_host.h"

namespace Card_Ui {
namespace {

constexpr Engine::Color Backdrop_Color{0, 0, 0, 0.85f};
constexpr Engine::Color Button_Color{0.95f, 0.75f, 0.2f, 1};
constexpr Engine::Color Button_Label_Color{0.15f, 0.1f, 0.05f, 1};

template <class T>
T& Add(Engine::Scene_Object& object) {
  return object.World().Classes().Add_Component<T>(object);
}

Engine::Scene_Object& Element(Engine::Scene_Object& parent, std::string name, Area area) {
  Engine::Scene_Object& object = parent.World().Create_Object(std::move(name), &parent);
  auto& rect = Add<Engine::Rect_Transform>(object);
  rect.Anchor_Min = area.Min;
  rect.Anchor_Max = area.Max;
  rect.Size_Delta = {0, 0};
  return object;
}

}  // namespace

Engine::Scene_Object& Overlay(Engine::World& world, std::string name) {
  Engine::Scene* scene = Service_Host::Of(world).Object().Scene();
  Engine::Scene_Object& root = world.Create_Object(std::move(name), nullptr, scene);
  Add<Engine::Canvas>(root).Sort_Order = Sort_Order;
  Box(root, "Backdrop", {}, Backdrop_Color);
  return root;
}

Engine::Scene_Object& Box(Engine::Scene_Object& parent, std::string name, Area area, Engine::Color color) {
  Engine::Scene_Object& box = Element(parent, std::move(name), area);
  Add<Engine::Image>(box).Color = color;
  return box;
}

Engine::Text& Label(Engine::Scene_Object& parent, std::string name, std::string text, float font_size, Area area) {
  auto& label = Add<Engine::Text>(Element(parent, std::move(name), area));
  label.Text = std::move(text);
  label.Font_Size = font_size;
  return label;
}

Engine::Button& Button(Engine::Scene_Object& parent, std::string name, std::string label, Area area,
                       const Engine::Callback<>& on_click) {
  Engine::Scene_Object& object = Box(parent, std::move(name), area, Button_Color);
  auto& button = Add<Engine::Button>(object);
  Engine::Add_Listener(button.Click_Listeners, on_click);
  Label(object, "Label", std::move(label), 56, {}).Color = Button_Label_Color;
  return button;
}

}  // namespace Card_Ui
