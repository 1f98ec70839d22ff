// Shared helpers of the game: tag search, 2D turns, child lists, rich-text colour tags,
// layers, the listener-list rules every listener list of the game follows, and the
// routine that calls back after a wait.
//
// Waits are the engine's routines. A component whose wait ends with it starts its own
// (Start_Routine(Call_After(...))); a wait that must go on while its requester is
// inactive (a popup shown under a hidden screen, a button whose popup has closed) runs
// on the entry component, which stays active for the whole run
// (Kelvar::Start_Lasting_Routine, game/services/kelvar.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

class Kelvar_Utils {
 public:
  Kelvar_Utils() = delete;

  // Descendants of `parent` tagged `tag` (exact), depth first, each before its own
  // descendants; `parent` itself is never tested.
  static std::vector<Engine::Scene_Object*> FindObjectsWithTag(const Engine::Scene_Object& parent,
                                                               std::string_view tag);
  // `v` turned counter-clockwise by `delta` degrees.
  static Engine::Vector2 Rotate(Engine::Vector2 v, float delta);
  // The same turn applied to x and y; z unchanged.
  static Engine::Vector3 Rotate_Z(Engine::Vector3 v, float delta);
  // The direct children of `parent` in child order.
  static std::vector<Engine::Scene_Object*> Get_Children_List(const Engine::Scene_Object& parent);
  // Replaces the game's short colour tags (<red>, <blue>) by rich-text colour tags.
  static std::string Markup_Richtext(std::string_view str);
  // What is wrong with the tags of `str` (the short ones and <color=...>): a tag that
  // does not close, closes another or closes nothing; "" when they pair up.
  static std::string Markup_Problem(std::string_view str);
  // The colour tags of `str` that open, by name ("red", "blue", "color"), in order.
  static std::vector<std::string> Markup_Tags(std::string_view str);
  // Sets `layer` on `node` and its whole subtree.
  static void Set_Layer_Recursive(Engine::Scene_Object& node, int layer);

  // Waits `seconds` of game time, then calls `call`. It resumes in a later frame, even
  // for 0, and calls nothing once the callback's receiver is destroyed.
  static Engine::Routine Call_After(float seconds, Engine::Callback<> call);

  // Appends `callback` unless an equal one (same receiver and operation) is present.
  template <class... Args>
  static void Add_Listener(Engine::Listener_List<Args...>& list, const Engine::Callback<Args...>& callback) {
    Engine::Add_Listener(list, callback);
  }
  // Removes the first equal callback; nothing happens if there is none.
  template <class... Args>
  static void Remove_Listener(Engine::Listener_List<Args...>& list, const Engine::Callback<Args...>& callback) {
    Engine::Remove_Listener(list, callback);
  }
  // Invokes the list as it stands when the pass begins (Engine::Invoke_Listeners).
  template <class... Args, class... Passed>
  static void Invoke_Listeners(Engine::Listener_List<Args...>& list, Passed&&... args) {
    Engine::Invoke_Listeners(list, std::forward<Passed>(args)...);
  }
};
