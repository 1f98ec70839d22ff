// A UI text: a string (with rich-text colour tags, see rich_text.h) drawn by the
// renderer in its font at a size in canvas units.
#pragma once

#include <string>

#include "engine/ui/alignment.h"
#include "engine/ui/graphic.h"

namespace Engine {

class Text : public Graphic {
 public:
  std::string Text;      // may hold <color=#RRGGBB>…</color> tags
  float Font_Size = 48;  // canvas units
  e_Alignment Alignment = e_Alignment::Middle_Center;
  bool Raycast_Target = false;  // texts let the pointer through unless asked
  bool Bold = false;

  bool Is_Raycast_Target() const override { return Raycast_Target; }

  template <class T>
  static void Describe(Class_Builder<T>& c) {
    Graphic::Describe(c);
    c.Field("Text", &Engine::Text::Text)
        .Field("Font_Size", &Text::Font_Size)
        .Field("Alignment", &Text::Alignment)
        .Field("Raycast_Target", &Text::Raycast_Target)
        .Field("Bold", &Text::Bold);
  }
};

}  // namespace Engine
