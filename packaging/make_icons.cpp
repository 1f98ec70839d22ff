// Paints the game's desktop icon, a recipe drawn from the content's own icons, as PNG
// pictures in the hicolor theme's layout:
//
//   kelvar_make_icons RECIPE CONTENT_ICONS OUT_DIR SIZE...
//
// writes OUT_DIR/<size>x<size>/apps/kelvar.png for each size. The recipe is square; it
// is painted at each size from its shapes, so every picture is crisp.
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "app/render/icon_raster.h"
#include "engine/core/json_read.h"
#include "engine/render/content_cache.h"
#include "engine/render/icon_recipe.h"

namespace fs = std::filesystem;

namespace {

// PNG keeps colour apart from alpha: undoes the premultiplication.
std::vector<uint8_t> Straight_Alpha(const Icon_Image& image) {
  std::vector<uint8_t> pixels = image.Pixels;
  for (size_t i = 0; i < pixels.size(); i += 4) {
    const int alpha = pixels[i + 3];
    if (alpha == 0) continue;
    for (size_t c = 0; c < 3; ++c)
      pixels[i + c] = static_cast<uint8_t>(std::min(255L, std::lround(pixels[i + c] * 255.0 / alpha)));
  }
  return pixels;
}

bool Parse_Size(std::string_view text, int& size) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
  return ec == std::errc() && end == text.data() + text.size() && size >= 8 && size <= 1024;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: kelvar_make_icons RECIPE CONTENT_ICONS OUT_DIR SIZE...\n";
    return 2;
  }
  const fs::path recipe_file = argv[1], out_dir = argv[3];
  Engine::Content_Cache<Engine::Icon_Recipe> content_icons(argv[2], "icons", &Engine::Parse_Icon_Recipe);
  std::string error;
  std::optional<Engine::Json> json = Engine::Read_Json_File(recipe_file, error);
  Engine::Icon_Recipe recipe;
  auto include = [&content_icons](std::string_view name, std::string& why) {
    return content_icons.Find(name, why).get();
  };
  if (!json || !Engine::Parse_Icon_Recipe(*json, recipe_file.filename().string(), include, recipe, error)) {
    std::cerr << "kelvar_make_icons: " << error << "\n";
    return 1;
  }
  if (recipe.Width != recipe.Height) {
    std::cerr << "kelvar_make_icons: " << recipe_file.string() << ": an icon is square\n";
    return 1;
  }
  for (int i = 4; i < argc; ++i) {
    int size = 0;
    if (!Parse_Size(argv[i], size)) {
      std::cerr << "kelvar_make_icons: '" << argv[i] << "' is not a size in pixels (8 to 1024)\n";
      return 2;
    }
    const Icon_Image image = Rasterise_Icon(recipe, static_cast<float>(size) / static_cast<float>(recipe.Width));
    const fs::path folder = out_dir / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    const fs::path file = folder / "kelvar.png";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec ||
        !stbi_write_png(file.c_str(), image.Width, image.Height, 4, Straight_Alpha(image).data(), image.Width * 4)) {
      std::cerr << "kelvar_make_icons: " << file.string() << ": cannot be written\n";
      return 1;
    }
  }
  return 0;
}
