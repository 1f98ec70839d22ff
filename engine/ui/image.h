// A UI image: a sprite of the renderer's atlas, tinted, optionally partly filled.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/graphic.h"

namespace Engine {

// How a partly filled image shows its Fill_Amount.
enum class e_Fill_Method { None, Horizontal, Vertical, Radial_360 };

template <>
struct Enum_Names<e_Fill_Method> {
  static constexpr std::string_view Names[] = {"None", "Horizontal", "Vertical", "Radial_360"};
};

class Image : public Graphic {
 public:
  std::string Sprite;     // picture name in the renderer's atlas; empty: a plain coloured box
  float Fill_Amount = 1;  // 0..1, the shown share when Fill_Method is not None
  e_Fill_Method Fill_Method = e_Fill_Method::None;
  // Where the fill starts. Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top;
  // Radial_360: 0 bottom, 1 right, 2 top, 3 left.
  int Fill_Origin = 0;
  bool Raycast_Target = true;    // catches the pointer
  bool Preserve_Aspect = false;  // draw the sprite unstretched, fitted inside the rect

  bool Is_Raycast_Target() const override { return Raycast_Target; }

  static void Describe(Class_Builder<Image>& c) {
    Graphic::Describe(c);
    c.Field("Sprite", &Image::Sprite, Names_File_In("icons"))
        .Field("Fill_Amount", &Image::Fill_Amount)
        .Field("Fill_Method", &Image::Fill_Method)
        .Field("Fill_Origin", &Image::Fill_Origin)
        .Field("Raycast_Target", &Image::Raycast_Target)
        .Field("Preserve_Aspect", &Image::Preserve_Aspect);
  }
};

}  // namespace Engine
