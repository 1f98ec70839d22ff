/*
 * Checks how the engine picks its data, state and cache folders, by changing environment variables
 * and comparing the returned paths. A scoped guard changes one variable and restores it on
 * leaving, so table cases don't affect one another. The first test keeps HOME fixed while the XDG
 * variables vary; the second takes HOME away and expects the folder from the user database.
 */
#include "engine/store/data_directory.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for one scope, then puts it back.
class Scoped_Environment {
 public:
  Scoped_Environment(const char* name, std::optional<std::string> value) : Name(name) {
    if (const char* old = std::getenv(name)) {
      // Copied into a string because the pointer from getenv may become invalid once setenv or
      // unsetenv changes the variable.
      Old_Value = old;
    }
    Apply(value);
  }
  // A copy would restore the variable a second time, perhaps after another guard had changed it.
  Scoped_Environment(const Scoped_Environment&) = delete;
  Scoped_Environment& operator=(const Scoped_Environment&) = delete;
  ~Scoped_Environment() { Apply(Old_Value); }

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(Name, value->c_str(), 1);
    } else {
      ::unsetenv(Name);
    }
  }

  // Only the pointer is kept, so the name must outlive the guard; the callers pass string
  // literals.
  const char* Name;
  // Empty when the variable was unset, which differs from a variable set to an empty string: the
  // destructor then unsets it again.
  std::optional<std::string> Old_Value;
};

TEST(Store_Data_Directory_Test, Follows_Xdg_Data_And_State_Home_Else_Home) {
  const struct {
    const char* Name;
    const char* Variable;
    fs::path (*Directory)();
    std::optional<std::string> Base;
    fs::path Expected;
  } cases[] = {
      {"absolute data home", "XDG_DATA_HOME", &Engine::Default_Data_Directory, "/srv/data", "/srv/data/kelvar"},
      {"unset data home", "XDG_DATA_HOME", &Engine::Default_Data_Directory, std::nullopt,
       "/home/ada/.local/share/kelvar"},
      {"empty data home", "XDG_DATA_HOME", &Engine::Default_Data_Directory, "", "/home/ada/.local/share/kelvar"},
      {"relative data home is ignored", "XDG_DATA_HOME", &Engine::Default_Data_Directory, "data",
       "/home/ada/.local/share/kelvar"},
      {"absolute state home", "XDG_STATE_HOME", &Engine::Default_State_Directory, "/srv/state", "/srv/state/kelvar"},
      {"unset state home", "XDG_STATE_HOME", &Engine::Default_State_Directory, std::nullopt,
       "/home/ada/.local/state/kelvar"},
      {"relative state home is ignored", "XDG_STATE_HOME", &Engine::Default_State_Directory, "state",
       "/home/ada/.local/state/kelvar"},
      {"absolute cache home", "XDG_CACHE_HOME", &Engine::Default_Cache_Directory, "/srv/cache", "/srv/cache/kelvar"},
      {"unset cache home", "XDG_CACHE_HOME", &Engine::Default_Cache_Directory, std::nullopt, "/home/ada/.cache/kelvar"},
  };
  const Scoped_Environment home("HOME", "/home/ada");
  for (const auto& setting : cases) {
    // Lives for one pass of the loop, so the variable is back to its old value before the next
    // case.
    const Scoped_Environment base(setting.Variable, setting.Base);
    EXPECT_EQ(setting.Directory(), setting.Expected) << setting.Name;
  }
}

TEST(Store_Data_Directory_Test, Without_Home_Uses_The_Users_Home_Directory) {
  const passwd* user = ::getpwuid(::getuid());
  if (user == nullptr || user->pw_dir == nullptr || user->pw_dir[0] != '/') {
    GTEST_SKIP() << "this user has no home directory in the user database";
  }
  const fs::path expected = fs::path(user->pw_dir) / ".local" / "share" / "kelvar";
  const Scoped_Environment data_home("XDG_DATA_HOME", std::nullopt);
  // An unset HOME and an empty one must both lead to the user database.
  for (const std::optional<std::string>& home : {std::optional<std::string>(), std::optional<std::string>("")}) {
    const Scoped_Environment home_setting("HOME", home);
    EXPECT_EQ(Engine::Default_Data_Directory(), expected);
  }
}

// Existing saves are found by this name; it must never change.
TEST(Store_Data_Directory_Test, Store_File_Name_Is_Fixed) {
  EXPECT_EQ(Engine::Store_File("/srv/data/kelvar"), fs::path("/srv/data/kelvar/kelvar.db"));
}

}  // namespace
