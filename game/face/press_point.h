// Where on the screen a press reaches an element, as a finger would find it.
#pragma once

#include <optional>

#include "engine/core/math.h"

namespace Engine {
class Scene_Object;
}

// A point of `object`'s screen rectangle where a press reaches it (or what it holds),
// tried from the middle out towards the corners and the edges; none when the element is
// hidden or covered everywhere tried.
std::optional<Engine::Vector2> Press_Point(const Engine::Scene_Object& object);
