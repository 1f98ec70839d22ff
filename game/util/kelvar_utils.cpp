#include "game/util/kelvar_utils.h"

#include <cmath>

#include "engine/core/component.h"
#include "game/services/kelvar.h"

namespace {
void Collect_Tagged(const Engine::Scene_Object& parent, std::string_view tag, std::vector<Engine::Scene_Object*>& out) {
  for (size_t i = 0; i < parent.Child_Count(); ++i) {
    Engine::Scene_Object* child = parent.Child(i);
    if (child->Tag() == tag) out.push_back(child);
    Collect_Tagged(*child, tag, out);
  }
}

void Replace_All(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}
}  // namespace

std::vector<Engine::Scene_Object*> Kelvar_Utils::FindObjectsWithTag(const Engine::Scene_Object& parent,
                                                                    std::string_view tag) {
  std::vector<Engine::Scene_Object*> found;
  Collect_Tagged(parent, tag, found);
  return found;
}

Engine::Vector2 Kelvar_Utils::Rotate(Engine::Vector2 v, float delta) {
  float a = delta * Engine::Deg_To_Rad;
  float c = std::cos(a), s = std::sin(a);
  return {c * v.x - s * v.y, c * v.y + s * v.x};
}

Engine::Vector3 Kelvar_Utils::Rotate_Z(Engine::Vector3 v, float delta) {
  Engine::Vector2 r = Rotate({v.x, v.y}, delta);
  return {r.x, r.y, v.z};
}

std::vector<Engine::Scene_Object*> Kelvar_Utils::Get_Children_List(const Engine::Scene_Object& parent) {
  std::vector<Engine::Scene_Object*> children;
  for (size_t i = 0; i < parent.Child_Count(); ++i) children.push_back(parent.Child(i));
  return children;
}

std::string Kelvar_Utils::Markup_Richtext(std::string_view str) {
  std::string text(str);
  Replace_All(text, "<red>", "<color=#BF3939>");
  Replace_All(text, "</red>", "</color>");
  Replace_All(text, "<blue>", "<color=#0089E7>");
  Replace_All(text, "</blue>", "</color>");
  return text;
}

void Kelvar_Utils::Set_Layer_Recursive(Engine::Scene_Object& node, int layer) {
  node.Set_Layer(layer);
  for (size_t i = 0; i < node.Child_Count(); ++i) Set_Layer_Recursive(*node.Child(i), layer);
}

Engine::Routine Kelvar_Utils::Call_After(float seconds, Engine::Callback<> call) {
  co_await Engine::Wait_Seconds(seconds);
  if (call) call();
}

void Kelvar_Utils::Start_Lasting_Routine(Engine::Routine routine) {
  if (Engine::Component* entry = Kelvar::Main_Game_Control.Get()) entry->Start_Routine(std::move(routine));
}
