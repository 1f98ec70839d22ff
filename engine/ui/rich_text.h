// Rich-text colour tags in UI texts: "Coins <color=#FFD700>120</color>".
//
// A tag "<color=#RRGGBB>" or "<color=#RRGGBBAA>" colours the text up to its matching
// "</color>" (or the end); tags nest. Anything else that looks like a tag (unknown
// names, bad colours, a closing tag with nothing open) is kept as plain text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace Engine {

// A stretch of text in one colour.
struct Text_Run {
  std::string Text;
  Engine::Color Color;
  bool operator==(const Text_Run&) const = default;
};

// The runs of `text`, outside any tag in `base`. A tag's colour replaces the red, green
// and blue and multiplies the base alpha, so fading the text fades every run. Runs are
// never empty, and neighbours differ in colour.
std::vector<Text_Run> Parse_Rich_Text(std::string_view text, Color base);

}  // namespace Engine
