// Where the game keeps its data on this machine, following the XDG base directories.
// The folder name "kelvar" must never change: saves under another name would be orphaned.
#pragma once

#include <filesystem>
#include <string>

namespace Engine {

// $XDG_DATA_HOME/kelvar when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/kelvar (the home from the user database if HOME is unset or not
// absolute); empty when no home directory can be found.
std::filesystem::path Default_Data_Directory();

// $XDG_STATE_HOME/kelvar when XDG_STATE_HOME is an absolute path, else
// $HOME/.local/state/kelvar (the home found as for the data directory): where the
// windowed game writes its log. Empty when no home directory can be found.
std::filesystem::path Default_State_Directory();

// $XDG_CACHE_HOME/kelvar when XDG_CACHE_HOME is an absolute path, else
// $HOME/.cache/kelvar: files the game can make again (rendered sounds); empty when no
// home directory can be found.
std::filesystem::path Default_Cache_Directory();

// The key-value store's file inside `data_directory`.
std::filesystem::path Store_File(const std::filesystem::path& data_directory);

// Creates every missing directory up to `directory`, each readable by the user only
// (0700, whatever the umask); directories that exist are left as they are. False, with
// `problem` naming the directory and the reason, when one cannot be made.
bool Create_Private_Directories(const std::filesystem::path& directory, std::string& problem);

}  // namespace Engine
