/*
 * Helpers without state of their own: walks over scene subtrees, plane rotation, colour markup and
 * a delayed call. Markup_Richtext rewrites the short tags, while Markup_Problem and Markup_Tags
 * only read a text, both through one scanner that hands them the colour tags in order.
 */
#include "game/util/kelvar_utils.h"

#include <cmath>

namespace {
void Collect_Tagged(const Engine::Scene_Object& parent, std::string_view tag, std::vector<Engine::Scene_Object*>& out) {
  for (size_t i = 0; i < parent.Child_Count(); ++i) {
    Engine::Scene_Object* child = parent.Child(i);
    if (child->Tag() == tag) out.push_back(child);
    Collect_Tagged(*child, tag, out);
  }
}

void Replace_All(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement is never scanned again. `from`
  // must not be empty, as an empty text matches everywhere and the loop would not end.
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

// The standard rotation matrix: (1, 0) turned by 90 degrees gives (0, 1), up to rounding.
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

// Both closing tags become the same </color>, so a <red> closed by </blue> looks paired
// afterwards. Run Markup_Problem on the text before this conversion to notice such a mix.
std::string Kelvar_Utils::Markup_Richtext(std::string_view str) {
  std::string text(str);
  Replace_All(text, "<red>", "<color=#BF3939>");
  Replace_All(text, "</red>", "</color>");
  Replace_All(text, "<blue>", "<color=#0089E7>");
  Replace_All(text, "</blue>", "</color>");
  return text;
}

namespace {

// Each colour tag of `str` in order, as its name and whether it closes.
template <class Visit>
void For_Each_Markup_Tag(std::string_view str, Visit visit) {
  // Continues one character after the last '<', not after its '>', so in "<<red>" the inner tag is
  // still found.
  for (size_t at = str.find('<'); at != std::string_view::npos; at = str.find('<', at + 1)) {
    const size_t end = str.find('>', at);
    if (end == std::string_view::npos) return;
    std::string_view tag = str.substr(at + 1, end - at - 1);
    const bool closing = tag.starts_with('/');
    if (closing) tag.remove_prefix(1);
    // Cuts a value off: "color=#BF3939" gives "color". Without '=' the whole tag is the name.
    // Other tags are passed over, and case counts.
    const std::string name(tag.substr(0, tag.find('=')));
    if (name == "red" || name == "blue" || name == "color")
      if (!visit(name, closing)) return;
  }
}

}  // namespace

std::string Kelvar_Utils::Markup_Problem(std::string_view str) {
  std::vector<std::string> open;  // names of the tags open, innermost last
  std::string problem;
  // A stack of open names: "<red><blue></red>" meets </red> while blue is innermost and reports
  // "</red> closes <blue>".
  For_Each_Markup_Tag(str, [&](const std::string& name, bool closing) {
    if (!closing) open.push_back(name);
    else if (open.empty()) problem = "</" + name + "> closes no tag";
    else if (open.back() != name) problem = "</" + name + "> closes <" + open.back() + ">";
    else open.pop_back();
    // Stops the scan at the first problem, so a later one cannot overwrite it.
    return problem.empty();
  });
  if (problem.empty() && !open.empty()) problem = "<" + open.back() + "> does not close";
  return problem;
}

std::vector<std::string> Kelvar_Utils::Markup_Tags(std::string_view str) {
  std::vector<std::string> tags;
  For_Each_Markup_Tag(str, [&](const std::string& name, bool closing) {
    if (!closing) tags.push_back(name);
    return true;
  });
  return tags;
}

void Kelvar_Utils::Set_Layer_Recursive(Engine::Scene_Object& node, int layer) {
  node.Set_Layer(layer);
  for (size_t i = 0; i < node.Child_Count(); ++i) Set_Layer_Recursive(*node.Child(i), layer);
}

// The callback is taken by value so that the routine holds its own copy across the wait, when the
// caller's is long gone.
Engine::Routine Kelvar_Utils::Call_After(float seconds, Engine::Callback<> call) {
  co_await Engine::Wait_Seconds(seconds);
  if (call) call();
}
