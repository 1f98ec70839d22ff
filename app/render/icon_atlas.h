// Every icon of content/icons/ painted and packed into one picture, so the renderer
// draws all of the UI from a single texture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/render/icon_raster.h"
#include "engine/core/log.h"

// Where one picture lies in the atlas, in atlas pixels (rows from the top).
struct Atlas_Region {
  int X = 0, Y = 0, Width = 0, Height = 0;
  int Slice = 0;  // border kept unstretched, atlas pixels (0: stretch the whole)
};

class Icon_Atlas {
 public:
  // Paints every recipe in `folder` at `scale` and packs them. A recipe that cannot be
  // read is written to `log` and left out (it draws as the placeholder).
  static Icon_Atlas Build(const std::filesystem::path& folder, float scale, Engine::Log& log);
  // Packs pictures given by name, with the nine-slice borders of those that have one.
  static Icon_Atlas Pack(const std::vector<std::pair<std::string, Icon_Image>>& pictures,
                         const std::map<std::string, int>& slices);

  // The picture `name`, or null.
  const Atlas_Region* Find(std::string_view name) const;
  // The picture, or the placeholder after writing to `log` the first time it is missing.
  const Atlas_Region& Get(std::string_view name, Engine::Log& log) const;
  // A small opaque white patch, for plain coloured boxes.
  const Atlas_Region& White() const { return White_; }

  int Width() const { return Width_; }
  int Height() const { return Height_; }
  // RGBA, premultiplied alpha, rows from the top.
  const std::vector<uint8_t>& Pixels() const { return Pixels_; }
  size_t Count() const { return Regions_.size(); }

 private:
  int Width_ = 0, Height_ = 0;
  std::vector<uint8_t> Pixels_;
  std::map<std::string, Atlas_Region, std::less<>> Regions_;
  Atlas_Region White_;
  Atlas_Region Placeholder_;
  mutable std::set<std::string, std::less<>> Reported_;
};
