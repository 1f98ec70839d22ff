// Paints icon recipes into pictures on the CPU, with smooth edges: each shape is a
// signed distance from its edge, so coverage falls off across one pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/icon_recipe.h"

// RGBA, 8 bits a channel, alpha premultiplied, rows from the top.
struct Icon_Image {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;

  // How many pixels are not fully transparent.
  size_t Covered_Pixels() const;
};

// Paints `recipe` at `scale` picture pixels per recipe pixel.
Icon_Image Rasterise_Icon(const Engine::Icon_Recipe& recipe, float scale = 1);
