// The shipped island as the headless game runs it, for the benchmarks that measure the
// game as a whole: its content copied side by side any number of times, a started
// session with a store of its own, and a player who plays steadily.
#pragma once

#include <filesystem>
#include <memory>

#include "app/game_session.h"

class Entity;

namespace Kelvar_Bench {

// A content folder of the shipped content whose main scene holds `copies` islands:
// the first is the island itself, the others copies of its world (ground, props, shore,
// items, entities, stations, interactables; not the player, the quests or the ground's
// endless plane, which the first island's is for every copy) placed apart
// on a grid, each under a root "Island_Copy_<k>" of the world root. For one island the
// shipped content itself; otherwise written once per count and process (and removed
// when it ends), every other file linking to the shipped one.
std::filesystem::path Island_Content(int copies);

// Gives the saveables of every copy an identifier of its own (the copy's number
// appended), so a save writes every copy and not only the first island.
void Make_Copy_IDs_Unique(Engine::World& world, int copies);

// One run of the game over `copies` islands, with a store in a folder of its own that
// goes with it.
class Island_Game {
 public:
  explicit Island_Game(int copies);
  ~Island_Game();
  Island_Game(const Island_Game&) = delete;
  Island_Game& operator=(const Island_Game&) = delete;

  Engine::World& World() { return Session_->World(); }
  // Runs frames until the level plays (the loading screen has gone, input is on).
  // Returns the frames it took.
  int Run_Until_Playable();
  // Steps one headless frame (1/60 s).
  void Step();

 private:
  std::filesystem::path Data_Dir_;
  std::unique_ptr<Game_Session> Session_;
};

// The player of steady play: starts the first quest, walks up to the berry bush, taps
// the bare hands' tool button and paces beside the bush from then on, east and west
// every 0.3 s, while the hands strike it. The bush is given health enough never to fall,
// so every frame after the warm-up is alike: walking, hits, drops pulled in, animation.
class Steady_Player {
 public:
  explicit Steady_Player(Engine::World& world);
  // Queues this frame's input, before the frame is stepped.
  void Before_Frame();
  // Whether the hands have struck the bush yet.
  bool Striking() const;
  // Game time after which the play is steady.
  static constexpr double Warm_Up_Seconds = 4;

 private:
  Engine::World& World_;
  Entity* Bush_ = nullptr;
  int Stage_ = 0;          // the steps before pacing done so far
  long long Stroke_ = -1;  // the last pacing stroke begun
  bool Finger_Down_ = false;
};

}  // namespace Kelvar_Bench
