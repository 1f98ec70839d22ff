// The analytics SDK behind a small interface: the game reports progression and
// advertisement events; an implementation decides where they go (the desktop one to a
// file, the scripted one to memory). The shape of each event is fixed here, once.
#pragma once

#include <string_view>

#include "game/services/service_event.h"

// Where a progression event stands.
enum class e_Progression_Status { Start, Complete };
// What happened to an advertisement.
enum class e_Ad_Action { Reward_Received };
// Which kind of advertisement.
enum class e_Ad_Type { Rewarded_Video };

class Analytics_Service {
 public:
  virtual ~Analytics_Service() = default;

  // Starts the session's reporting.
  void Initialise();
  // A progression step: `first` names it ("Q_007"), `second` describes it.
  void Progression_Event(e_Progression_Status status, std::string_view first, std::string_view second);
  // An advertisement event from the SDK `sdk_name` at `placement`.
  void Ad_Event(e_Ad_Action action, e_Ad_Type ad_type, std::string_view sdk_name, std::string_view placement);

 protected:
  // Delivers one event.
  virtual void Record(const Service_Event& event) = 0;
};
