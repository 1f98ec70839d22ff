/*
 * Tries the installed folder first and the source tree second, from the executable's own path;
 * lookups that fail count as "no" and lead to an empty path instead of an exception.
 */
#include "app/content_directory.h"

#include <system_error>

namespace fs = std::filesystem;

fs::path Content_Directory_Of(const fs::path& executable, const Content_Places& places) {
  std::error_code ec;
  const fs::path folder = executable.parent_path();
  const fs::path installed = (folder / places.Installed).lexically_normal();
  if (fs::is_directory(installed, ec)) return installed;
  // Compares the folders on disk, so a different spelling still matches.
  if (fs::equivalent(folder, places.Build_Directory, ec)) return places.Source_Content;
  return {};
}

Content_Places Built_Content_Places() {
  return {KELVAR_INSTALLED_CONTENT_DIR, KELVAR_BUILD_EXECUTABLE_DIR, KELVAR_SOURCE_CONTENT_DIR};
}

fs::path Default_Content_Directory() {
  std::error_code ec;
  const fs::path executable = fs::canonical("/proc/self/exe", ec);
  if (ec) return {};
  return Content_Directory_Of(executable, Built_Content_Places());
}
