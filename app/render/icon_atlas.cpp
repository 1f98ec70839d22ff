/*
 * Paints icon recipes and packs them into one RGBA picture with a table of where each one lies.
 * Build reads and rasterises the recipes, then hands the pictures to Pack, which adds a white
 * patch and a placeholder of its own. Pack first gives each picture a place on a shelf, then sizes
 * the atlas, then copies the pixels. Find and Get only look names up afterwards.
 */
#include "app/render/icon_atlas.h"

#include <algorithm>

#include "engine/render/content_cache.h"

using namespace Engine;

namespace {

constexpr int Atlas_Width = 2048;
constexpr int Padding = 4;  // around each picture, filled with its edge, so filtering never mixes neighbours
// Working names used while packing; Pack moves both regions into members and erases these entries,
// so Find cannot return them.
constexpr const char* White_Name = "*White";
constexpr const char* Placeholder_Name = "*Placeholder";

Icon_Image White_Patch() {
  Icon_Image image{8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)};
  return image;
}

// A neutral grey tile with a lighter dot: obviously a stand-in, never alarming.
Icon_Image Placeholder_Picture() {
  Icon_Recipe recipe;
  recipe.Width = recipe.Height = 64;
  Icon_Shape tile;
  tile.Type = e_Icon_Shape::Rounded_Rect;
  tile.Center = {32, 32};
  tile.Size = {56, 56};
  tile.Radius = 12;
  tile.Fill = {0.62f, 0.62f, 0.62f, 1};
  Icon_Shape dot;
  dot.Type = e_Icon_Shape::Circle;
  dot.Center = {32, 32};
  dot.Radius = 10;
  dot.Fill = {0.85f, 0.85f, 0.85f, 1};
  // Shapes are painted in this order, so the dot lands on top of the tile.
  recipe.Shapes = {tile, dot};
  return Rasterise_Icon(recipe);
}

}  // namespace

Icon_Atlas Icon_Atlas::Build(const std::filesystem::path& folder, float scale, Log& log) {
  Content_Cache<Icon_Recipe> recipes(folder, "icons", &Parse_Icon_Recipe);
  std::vector<std::pair<std::string, Icon_Image>> pictures;
  std::map<std::string, int> slices;
  for (const std::string& name : recipes.File_Names()) {
    std::string error;
    const Icon_Recipe* recipe = recipes.Find(name, error).get();
    if (!recipe) {
      log.Error("Icon \"" + name + "\" cannot be drawn: " + error);
      continue;
    }
    pictures.emplace_back(name, Rasterise_Icon(*recipe, scale));
    // Borders are given in recipe pixels and the atlas holds scaled ones: a slice of 6 at scale
    // 1.5 becomes 9.
    if (recipe->Slice > 0) slices[name] = static_cast<int>(std::lround(static_cast<float>(recipe->Slice) * scale));
  }
  return Pack(pictures, slices);
}

Icon_Atlas Icon_Atlas::Pack(const std::vector<std::pair<std::string, Icon_Image>>& given,
                            const std::map<std::string, int>& slices) {
  // Holds pointers to the caller's pictures and the two locals below, valid for this call only.
  // Names must be unique, since a second picture of the same name would take over the first one's
  // region.
  std::vector<std::pair<std::string, const Icon_Image*>> order;
  Icon_Image white = White_Patch(), placeholder = Placeholder_Picture();
  order.emplace_back(White_Name, &white);
  order.emplace_back(Placeholder_Name, &placeholder);
  for (const auto& [name, image] : given) order.emplace_back(name, &image);
  // Tallest first fills the shelves best.
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.second->Height > b.second->Height; });

  Icon_Atlas atlas;
  // The pen's position and the height of the tallest picture on the current shelf.
  int x = 0, y = 0, shelf = 0;
  for (const auto& [name, image] : order) {
    // The size with padding on both sides. A picture wider than 2040 keeps only its left 2040
    // pixels, so an empty shelf has room for any width.
    int w = std::min(image->Width, Atlas_Width - 2 * Padding) + 2 * Padding, h = image->Height + 2 * Padding;
    // Pictures 64 wide take 72 each, so 28 reach 2016 and the 29th starts a new shelf.
    if (x + w > Atlas_Width) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    // The region leaves the padding out, so drawing it never shows the border.
    Atlas_Region region{x + Padding, y + Padding, w - 2 * Padding, image->Height, 0};
    auto slice = slices.find(name);
    if (slice != slices.end()) region.Slice = slice->second;
    atlas.Regions_[name] = region;
    x += w;
    shelf = std::max(shelf, h);
  }
  // The last shelf is not yet in y, hence the sum. Doubling gives a power of two: 300 rows need
  // 512.
  int height = 1;
  while (height < y + shelf) height *= 2;
  atlas.Width_ = Atlas_Width;
  atlas.Height_ = height;
  atlas.Pixels_.assign(static_cast<size_t>(Atlas_Width) * height * 4, 0);

  for (const auto& [name, image] : order) {
    const Atlas_Region& r = atlas.Regions_[name];
    for (int py = -Padding; py < r.Height + Padding; ++py)
      for (int px = -Padding; px < r.Width + Padding; ++px) {
        // Clamping repeats the nearest edge pixel through the padding.
        int sx = std::clamp(px, 0, image->Width - 1), sy = std::clamp(py, 0, image->Height - 1);
        const uint8_t* src = &image->Pixels[(static_cast<size_t>(sy) * image->Width + sx) * 4];
        uint8_t* dst = &atlas.Pixels_[(static_cast<size_t>(r.Y + py) * Atlas_Width + (r.X + px)) * 4];
        std::copy(src, src + 4, dst);
      }
  }
  // Copied out before the erase below, which also keeps them out of Count.
  atlas.White_ = atlas.Regions_[White_Name];
  atlas.Placeholder_ = atlas.Regions_[Placeholder_Name];
  atlas.Regions_.erase(White_Name);
  atlas.Regions_.erase(Placeholder_Name);
  return atlas;
}

const Atlas_Region* Icon_Atlas::Find(std::string_view name) const {
  auto it = Regions_.find(name);
  return it == Regions_.end() ? nullptr : &it->second;
}

const Atlas_Region& Icon_Atlas::Get(std::string_view name, Log& log) const {
  if (const Atlas_Region* region = Find(name)) return *region;
  // The insert succeeds only for a name not seen before, so a sprite missing in every frame is
  // logged once.
  if (Reported_.insert(std::string(name)).second)
    log.Error("Sprite \"" + std::string(name) + "\" is not in content/icons/; a placeholder is drawn");
  return Placeholder_;
}
