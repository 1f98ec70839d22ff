#include "game/face/press_point.h"

#include <array>
#include <iterator>

#include "engine/core/scene_object.h"
#include "engine/ui/pointer_dispatch.h"
#include "engine/ui/rect_transform.h"

namespace {
bool Inside(const Engine::Scene_Object* hit, const Engine::Scene_Object& object) {
  for (; hit; hit = hit->Parent())
    if (hit == &object) return true;
  return false;
}
}  // namespace

std::optional<Engine::Vector2> Press_Point(const Engine::Scene_Object& object) {
  if (!object.Active_In_Hierarchy()) return std::nullopt;
  const Engine::Pointer_Dispatch& pointers = Engine::Pointer_Dispatch::Of(object.World());
  const Engine::Rect rect = Engine::Ui_Frame::Of(object, pointers.Screen_Size()).Screen_Rect();
  // The middle first, then towards the corners and the edges: a badge or a count may lie
  // over a part.
  constexpr Engine::Vector2 Shares[] = {{0.5f, 0.5f},  {0.3f, 0.3f},  {0.7f, 0.3f},  {0.3f, 0.7f}, {0.7f, 0.7f},
                                        {0.12f, 0.5f}, {0.88f, 0.5f}, {0.5f, 0.12f}, {0.5f, 0.88f}};
  constexpr size_t Count = std::size(Shares);
  std::array<Engine::Vector2, Count> points;
  for (size_t i = 0; i < Count; ++i)
    points[i] = {rect.Min.x + rect.Size().x * Shares[i].x, rect.Min.y + rect.Size().y * Shares[i].y};
  std::array<Engine::Scene_Object*, Count> hits{};
  pointers.Hit_Test(points, hits);  // one walk of the UI for all of them
  for (size_t i = 0; i < Count; ++i)
    if (Inside(hits[i], object)) return points[i];
  return std::nullopt;
}
