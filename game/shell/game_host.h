// What the program around the game (the headless runner, the window) asks of a running
// game, without reaching into its components.
#pragma once

#include <string>

namespace Engine {
class World;
}

namespace Game_Host {

// The scene that holds every long-lived component of the game.
inline constexpr const char* Main_Scene = "Main";

// Loads the main scene and checks every level scene that its game control lists: at
// least one, none of them the main scene, each a scene that reads, and none holding a
// game control of its own (a level that would list levels, itself or in a cycle). A
// level that cannot be read would leave the island running without it, so the launch
// refuses to start, and the content check refuses the content, by this one judgement.
// False with the reason (file, object path, field) in `error`.
bool Load_Game(Engine::World& world, std::string& error);

// Writes the whole game at once, with no interstitial: when the game is left (quit,
// minimise, focus loss, a stop signal). Does nothing before the saved game has been
// restored at launch, so the authored state never overwrites the player's progress.
// Returns false when the save failed (the log says why).
bool Save_Now();

// What the player should be told about saving, once (a stored game of a newer version
// is never saved over): the first call after the restore found one returns it, every
// other call "".
std::string Take_Save_Notice();

// Starts play at level index `index` whatever the save says: a development aid
// (`--level N`). Call after the main scene is loaded and before its first frame.
void Start_At_Level(int index);

}  // namespace Game_Host
