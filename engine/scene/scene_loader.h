// Reads scenes and templates from content/ through the class registry.
//
// A scene file (content/scenes/<Name>.json) and a template file
// (content/templates/<Name>.json) hold objects:
//
//   { "Objects": [ {                       a scene: any number of roots
//       "Name": "Player",                  required
//       "Tag": "Player", "Layer": "Default", "Active": true,           optional
//       "Position": [0, 0, 0], "Rotation": [0, 90, 0], "Scale": [1, 1, 1]  (local;
//                                          rotation in Euler degrees)
//       "Components": [ { "Class": "Walker", "Enabled": true, <fields> } ],
//       "Children": [ <objects> ],
//       "Template": "Crate",               optional: the object is a copy of that
//                                          template, with the keys above applied on top
//       "Overrides": { "Lid/Hinge.Angle": 90, "Model/Mesh_Renderer.Color": "#ff0000" }
//                                          fields of the template's components, by
//                                          "[relative path/]Class.Field"
//   } ] }
//   { "Object": { ... } }                  a template: exactly one root
//
// References are object paths: "A/B" starts at a root of the same file; "." is the
// object itself, "./Child" below it, "../Sibling" beside it. They are resolved after
// the whole file is built; a path through a name that two objects beside each other
// share is refused as ambiguous. A "Scale" may not be 0 on any axis. A field that names
// a content file (a mesh, an animator, a sound, an icon) holds a plain name of a file
// that reads (Check_Content_File), so a missing or broken mesh refuses the scene that
// names it instead of being drawn as a placeholder. A bad file is refused whole:
// nothing of it is added, and the message names the file, the object path and the
// field.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/render/content_cache.h"
#include "engine/render/icon_recipe.h"

namespace Engine {

class World;

class Scene_Loader {
 public:
  explicit Scene_Loader(World& world);

  // Builds the scene content/scenes/<name>.json, not yet added to the world.
  std::unique_ptr<Scene> Read_Scene(std::string_view name, std::string& error);
  // Builds a copy of the template content/templates/<name>.json, not yet attached.
  std::unique_ptr<Scene_Object> Read_Template(std::string_view name, std::string& error);
  // Whether the template exists and builds without error.
  bool Check_Template(std::string_view name, std::string& error);
  // Whether the content file <folder>/<name>.json (a mesh, animator, sound or icon that
  // a field names) exists and reads without a problem; else false with the reason in
  // `error`. Each name is looked at once.
  bool Check_Content_File(std::string_view folder, std::string_view name, std::string& error);
  // Drops cached templates that no reader holds.
  void Release_Unused();

  // A scene or template name: letters, digits, '_' and '-', 1 to 64 characters.
  static bool Is_Plain_Name(std::string_view name);

 private:
  struct Template_Asset {
    std::filesystem::path File;
    Json Root;                // the template's root object
    bool Checked = false;     // built once without error
    bool Checking = false;    // being checked (breaks cycles)
    std::string Check_Error;  // what the check found
  };
  class Builder;

  std::shared_ptr<Template_Asset> Template(std::string_view name, std::string& error);
  // Reads the file of the template `name` for the cache.
  std::shared_ptr<Template_Asset> Read_Template_Asset(std::string_view name, std::string& error);
  std::filesystem::path Content_File(std::string_view folder, std::string_view name) const;
  std::string Content_File_Problem(std::string_view folder, std::string_view name);

  World& World_;
  Content_Cache<Template_Asset> Templates_;                                // a file that cannot be read is read again
  std::map<std::string, std::string, std::less<>> Content_File_Problems_;  // "folder/name": reason or empty
  std::unique_ptr<Content_Cache<Icon_Recipe>> Icons_;                      // made on first use
};

}  // namespace Engine
