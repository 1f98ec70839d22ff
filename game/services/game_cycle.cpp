/*
 * Keeps the level-play and slow-tick listener lists through the engine's list helpers. None of the
 * methods looks at Playing, so a listener added during a level is treated like any other.
 */
#include "game/services/game_cycle.h"

void Game_Cycle::Add_Level_Play_Listener(const Engine::Callback<>& callback) {
  Engine::Add_Listener(Level_Play_Listeners, callback);
}

void Game_Cycle::Remove_Level_Play_Listener(const Engine::Callback<>& callback) {
  Engine::Remove_Listener(Level_Play_Listeners, callback);
}

void Game_Cycle::Add_Slow_Update_Listener(const Engine::Callback<float>& callback) {
  Engine::Add_Listener(Slow_Update_Listeners, callback);
}

void Game_Cycle::Remove_Slow_Update_Listener(const Engine::Callback<float>& callback) {
  Engine::Remove_Listener(Slow_Update_Listeners, callback);
}
