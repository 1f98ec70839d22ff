// A folder of one test's own under the system's temporary directory, for content files
// written inline (scenes, templates, recipes) and for stores.
//
//   Kelvar_Test::Temp_Content content;
//   content.Write_Scene("Menu", R"({"Objects": [{"Name": "Canvas"}]})");
//   Engine::Runtime world(content.Root());
//
// The folder is named after the running test and the process (and a count when one test
// makes several), so tests running side by side under `ctest -j` never share one. It is
// emptied when made and removed with this object.
#pragma once

#include <filesystem>
#include <string>

namespace Kelvar_Test {

class Temp_Content {
 public:
  Temp_Content();
  ~Temp_Content();
  Temp_Content(const Temp_Content&) = delete;
  Temp_Content& operator=(const Temp_Content&) = delete;

  const std::filesystem::path& Root() const { return Root_; }

  // Writes `text` to the file at `relative` below the root, making its folders, and
  // returns the file's path.
  std::filesystem::path Write(const std::filesystem::path& relative, const std::string& text) const;
  // Writes the scene file `name` (scenes/<name>.json) that a world over Root() loads.
  std::filesystem::path Write_Scene(const std::string& name, const std::string& json) const;
  // Writes the template file `name` (templates/<name>.json).
  std::filesystem::path Write_Template(const std::string& name, const std::string& json) const;

 private:
  std::filesystem::path Root_;
};

}  // namespace Kelvar_Test
