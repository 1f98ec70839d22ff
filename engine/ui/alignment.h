// The nine anchor points of a box, shared by text alignment and layout groups.
#pragma once

#include <string_view>

#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace Engine {

enum class e_Alignment {
  Upper_Left,
  Upper_Center,
  Upper_Right,
  Middle_Left,
  Middle_Center,
  Middle_Right,
  Lower_Left,
  Lower_Center,
  Lower_Right,
};

template <>
struct Enum_Names<e_Alignment> {
  static constexpr std::string_view Names[] = {"Upper_Left",  "Upper_Center",  "Upper_Right",
                                               "Middle_Left", "Middle_Center", "Middle_Right",
                                               "Lower_Left",  "Lower_Center",  "Lower_Right"};
};

// Where the point lies in a box, as shares of its size: x from the left, y from the bottom.
constexpr Vector2 Alignment_Point(e_Alignment alignment) {
  int index = static_cast<int>(alignment);
  return {0.5f * static_cast<float>(index % 3), 1.0f - 0.5f * static_cast<float>(index / 3)};
}

}  // namespace Engine
