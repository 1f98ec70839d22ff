// The autoplay bot: plays the level as a player would, through a player's means only. It
// looks at what a player sees, through the game's face (game/face/game_face.h: where the
// target arrow points and where things stand, the popups and buttons on the screen, the
// quest bar, the items held) and acts through the
// one pointer a finger uses: the floating joystick on the touch surface to walk, presses
// on buttons where they are on the screen. It walks to the arrow's target (or, where the
// arrow falls short, to what a player would fetch) round the static colliders on a
// coarse grid, gets itself unstuck, presses what the screen offers (screen_offers.h)
// and ends the run when the level is completed, or goes on to the next level. It reads no clock and draws no random
// number, so a seed plays the same each run.
#pragma once

#include <cstdint>
#include <vector>

#include "app/autoplay/play_record.h"
#include "app/autoplay/walk_map.h"
#include "engine/ui/pointer_event.h"
#include "game/face/game_face.h"

namespace Engine {
class World;
}  // namespace Engine

struct Autoplay_Options {
  uint64_t Seed = 0;          // for the record
  bool Rewarded_Ads = false;  // take rewarded offers (run with advertisements that succeed)
  bool Keep_Playing = false;  // at the level's end press next and play on, instead of ending
};

class Autoplay_Bot {
 public:
  Autoplay_Bot(Engine::World& world, Autoplay_Options options);

  // Looks at the game and queues the pointer's events for the coming frame; false once
  // the run should end (the level is completed and the bot does not keep playing).
  bool Before_Frame();
  // What the run did up to now.
  Play_Record Record() const;

 private:
  enum class e_Pointer { Free, Joystick, Pressing };

  void Follow_Quests();
  void Sample_Counts();
  Count_Sample Counts_Now() const;
  // Presses, holds or lets go of what the screen offers; true while the pointer is busy.
  bool Use_Screen();
  void Walk();
  // Steers the joystick towards a ground direction (zero: lets go).
  void Steer(Engine::Vector2 direction);
  void Let_Go();
  void Queue(Engine::e_Pointer_Phase phase, Engine::Vector2 at, Engine::Vector2 delta = {});
  // Maps the ground round `from` and `goal` and finds the way; Path_Found_ tells whether one leads there.
  void Plan(Engine::Vector2 from, Engine::Vector2 goal, float reach);
  void Watch_For_Stuck(Engine::Vector2 position, bool pushing);
  // Where to go: the target arrow's target, or the plant that the quest bar asks to water.
  Seen_Thing Target();
  // Target() as it stands this frame, judged once (the bot acts on the game only through
  // the events it queues, which the coming frame delivers).
  const Seen_Thing& Frame_Target();
  // What to fetch for a station that cannot make what the quest still wants (its inlet's
  // kind, its worker's food), or none when it can.
  Seen_Thing Supply_For(const Station_Seen& station) const;
  // The part of the station to stand at with what it takes in hand (its worker when it
  // has no food, its inlet when feeding it is worth it), or none.
  Seen_Thing Unit_To_Feed(const Station_Seen& station) const;
  // What to fetch for a merchant when nothing it buys is held (and not asked for by the
  // quest), or none.
  Seen_Thing Goods_For(const Merchant_Seen& merchant) const;
  // Where items of `kind` are had: lying, dropped by a living thing, or made by a station
  // other than `besides`.
  Seen_Thing Source_Of(Item_Kind kind, const Seen_Id& besides) const;
  int Held(Item_Kind kind) const { return Face_.Held(kind); }

  Engine::World& World_;
  Game_Face Face_;
  Autoplay_Options Options_;
  long long Frames_ = 0;
  bool Level_Completed_ = false;
  Seen_Thing Frame_Target_;
  long long Frame_Target_Frame_ = 0;  // the frame Frame_Target_ was judged in

  // The record.
  std::vector<Quest_Times> Quests_;
  std::vector<int> Quest_States_;  // as last seen, by index
  std::vector<Count_Sample> Counts_;
  double Next_Sample_ = 0;
  double Sample_Every_;  // seconds of game time between item counts

  // The pointer.
  e_Pointer Pointer_ = e_Pointer::Free;
  Engine::Vector2 Anchor_, Finger_;  // the joystick's touch-down point and where the finger is
  Seen_Id Pressed_;                  // the button held
  Seen_Id Last_Pressed_;             // the button pressed last
  bool Holding_ = false;             // the press is a hold
  double Press_Since_ = 0;

  // The walk.
  Walk_Map Map_;
  std::vector<Engine::Vector2> Path_;
  size_t Path_Index_ = 0;
  bool Path_Found_ = false;
  Engine::Vector2 Walking_Direction_;
  Seen_Id Target_;
  // The station the bot last served while the arrow pointed at stations: it keeps to it
  // while the arrow lists it, though another may come nearer on the way to its supply.
  Seen_Thing Serving_;
  Engine::Vector2 Planned_Goal_;  // where the target stood when the way was planned
  double Next_Plan_ = 0;
  std::vector<Engine::Vector2> Stuck_Points_;  // learned for the current target
  Engine::Vector2 Last_Position_;
  double Last_Position_Time_ = 0;
  int Stuck_Count_ = 0;
  double Detour_Until_ = 0;  // walking a detour to this time
  Engine::Vector2 Detour_Direction_;
  double Idle_Since_ = -1;  // standing at the target since, with these counts
  Count_Sample Idle_Counts_;
  int Circle_Step_ = 0;  // how far round the target the bot has moved to
  Engine::Vector2 Circle_From_;
  bool Errand_ = false;  // picking up the nearest item, away from a target where nothing happens
  Count_Sample Errand_Counts_;
};
