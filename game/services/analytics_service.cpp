/*
 * Turns typed analytics calls into named events with text fields and hands each to the virtual
 * Record, which a derived class implements. The three Name_Of overloads supply the text for the
 * enumerations, so callers never spell those words themselves.
 */
#include "game/services/analytics_service.h"

namespace {

// The names the analytics SDK uses for the game's enumerations.
const char* Name_Of(e_Progression_Status status) {
  switch (status) {
    case e_Progression_Status::Start: return "start";
    case e_Progression_Status::Complete: return "complete";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so compilers that
  // check enum switches can point out an enumerator added without a name.
  return "";
}

const char* Name_Of(e_Ad_Action action) {
  switch (action) {
    case e_Ad_Action::Reward_Received: return "reward_received";
  }
  return "";
}

const char* Name_Of(e_Ad_Type ad_type) {
  switch (ad_type) {
    case e_Ad_Type::Rewarded_Video: return "rewarded_video";
  }
  return "";
}

}  // namespace

void Analytics_Service::Initialise() { Record({"initialise"}); }

void Analytics_Service::Progression_Event(e_Progression_Status status, std::string_view first,
                                          std::string_view second) {
  Record({"progression", {{"status", Name_Of(status)}, {"first", first}, {"second", second}}});
}

void Analytics_Service::Ad_Event(e_Ad_Action action, e_Ad_Type ad_type, std::string_view sdk_name,
                                 std::string_view placement) {
  Record(
      {"ad",
       {{"action", Name_Of(action)}, {"ad_type", Name_Of(ad_type)}, {"sdk_name", sdk_name}, {"placement", placement}}});
}
