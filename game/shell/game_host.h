// What the program around the game (the headless runner, the window) asks of a running
// game, without reaching into its components.
#pragma once

#include <string>

namespace Engine {
class World;
}

namespace Game_Host {

// Whether every level scene the game lists can be read; else false with the first
// reason (file, object path, field) in `error`. Call after the main scene is loaded: a
// level that cannot be read would leave the island running without it, so the program
// refuses to start, as it does when the main scene cannot be read.
bool Check_Level_Scenes(Engine::World& world, std::string& error);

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
