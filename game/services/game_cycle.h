// The game control as the floors below the shell meet it: whether a level plays, the
// level-play and slow-tick listeners, the link through which it drives the player, and
// the saves that gameplay asks for. The game control (game/shell/game_control.h) is the
// one kind of it; the floors below the shell cannot name that class, and reach it
// through the registry's Kelvar::Game_Cycle.
#pragma once

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

class Player_Control;

// How the game control drives the player: the player controller hands these over in its
// creation hook, so the game control never calls the player's class. Each callback is
// invoked only when set, and goes quiet when the player is destroyed.
struct Player_Link {
  Engine::Callback<> Init;                     // wires tools, collector and input
  Engine::Callback<Engine::Vector2> Joystick;  // the joystick, while playing
  Engine::Callback<> Update;                   // the frame tick, while playing
  Engine::Callback<> Fixed_Update;             // the physics tick, while playing
};

class Game_Cycle : public Engine::Component {
 public:
  Engine::Ref<::Player_Control> Player_Control;        // the player
  bool Playing = false;                                // a level is being played
  Engine::Listener_List<> Level_Play_Listeners;        // run when playing begins
  Engine::Listener_List<float> Slow_Update_Listeners;  // run on each slow tick

  void Add_Level_Play_Listener(const Engine::Callback<>& callback);
  void Remove_Level_Play_Listener(const Engine::Callback<>& callback);
  void Add_Slow_Update_Listener(const Engine::Callback<float>& callback);
  void Remove_Slow_Update_Listener(const Engine::Callback<float>& callback);
  // Called by the player controller named in Player_Control; its Init runs at the start
  // of every level play, before any level-play listener.
  void Link_Player(Player_Link link) { Player = std::move(link); }
  // Saves after `delay` seconds, then offers an interstitial when asked; dropped while
  // another delayed save is pending.
  virtual void Delay_Save_Game(float delay, bool show_interstitial) = 0;

 protected:
  Player_Link Player;
};
