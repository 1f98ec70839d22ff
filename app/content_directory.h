// Where the executable finds the game's content when --content does not name a folder:
// from its own location, whatever the working folder. An installed kelvar reads the
// content installed beside it (<prefix>/bin/kelvar reads <prefix>/share/kelvar); the
// kelvar of a build tree, which has nothing installed beside it, reads the source
// tree's content/. A copy of the build tree's executable elsewhere reads neither.
#pragma once

#include <filesystem>

// The places the build gives the executable.
struct Content_Places {
  std::filesystem::path Installed;        // the content relative to the installed executable's folder
  std::filesystem::path Build_Directory;  // the folder the build puts the executable in
  std::filesystem::path Source_Content;   // the source tree's content, for that executable
};

// The content folder of the executable at `executable`: its folder's `Installed` when
// that is a folder, else `Source_Content` when `executable` lies in `Build_Directory`;
// empty when neither.
std::filesystem::path Content_Directory_Of(const std::filesystem::path& executable, const Content_Places& places);

// The places this build gives, and the content folder of the running executable
// (/proc/self/exe, symbolic links resolved); empty when none is found.
Content_Places Built_Content_Places();
std::filesystem::path Default_Content_Directory();
