/*
 * Turns a name into a shared, parsed controller or pose set by reading a JSON file below the
 * world's content root. Both kinds go through Read_Content, which checks the name, parses the file
 * and hands it to a reader; the first step that fails ends the read with a null result. Reading a
 * controller also asks the pose set cache for the set it names, so one request for a controller
 * may read two files.
 */
#include "engine/animation/animation_library.h"

#include "engine/core/json_read.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"

namespace Engine {

Animation_Library& Animation_Library::Of(World& world) { return *world.Service<Animation_Library>(); }

namespace {

// Reads content/<folder>/<name>.json with `read` (a reader of the field registry), or
// returns null with the reason.
template <class T, class Reader>
std::shared_ptr<const T> Read_Content(const std::filesystem::path& content_root, std::string_view folder,
                                      std::string_view what, std::string_view name, std::string& error, Reader read) {
  // The name becomes a file name under the content root, so anything but a plain name is refused
  // before a path is built from it.
  if (!Scene_Loader::Is_Plain_Name(name)) {
    error =
        "\"" + std::string(name) + "\" is not a plain " + std::string(what) + " name (letters, digits, '_' and '-')";
    return nullptr;
  }
  const std::filesystem::path file = content_root / folder / (std::string(name) + ".json");
  std::optional<Json> json = Read_Json_File(file, error);
  if (!json) return nullptr;
  std::optional<T> item = read(*json, file.string(), name, error);
  if (!item) return nullptr;
  return std::make_shared<const T>(std::move(*item));
}

}  // namespace

Animation_Library::Animation_Library(World& world)
    : World_(world),
      Controllers_([this](std::string_view name, std::string& error) { return Read_Controller(name, error); },
                   Content_Cache<const Animator_Controller>::e_Failures::Read_Again),
      Pose_Sets_(
          [this](std::string_view name, std::string& error) {
            return Read_Content<Pose_Set>(World_.Content_Root(), "poses", "pose set", name, error, &Read_Pose_Set);
          },
          Content_Cache<const Pose_Set>::e_Failures::Read_Again) {}

std::shared_ptr<const Animator_Controller> Animation_Library::Read_Controller(std::string_view name,
                                                                              std::string& error) {
  auto read = [this](const Json& json, const std::string& file, std::string_view controller_name,
                     std::string& why) -> std::optional<Animator_Controller> {
    std::optional<Animator_Controller> controller = Read_Animator_Controller(json, file, controller_name, why);
    // A controller that names no pose set is returned as read. One whose named set cannot be read
    // is refused whole.
    if (controller && !controller->Poses_Name.empty()) {
      controller->Poses = Poses(controller->Poses_Name, why);
      if (!controller->Poses) {
        why = file + ": Poses: " + why;
        return std::nullopt;
      }
    }
    return controller;
  };
  return Read_Content<Animator_Controller>(World_.Content_Root(), "animators", "controller", name, error, read);
}

std::shared_ptr<const Animator_Controller> Animation_Library::Controller(std::string_view name, std::string& error) {
  return Controllers_.Find(name, error);
}

std::shared_ptr<const Pose_Set> Animation_Library::Poses(std::string_view name, std::string& error) {
  return Pose_Sets_.Find(name, error);
}

void Animation_Library::Release_Unused() {
  // Controllers go first because they hold shared pointers to their pose sets; in the other order
  // a set held only by a dropped controller would outlast this call.
  Controllers_.Release_Unused();
  Pose_Sets_.Release_Unused();
}

}  // namespace Engine
