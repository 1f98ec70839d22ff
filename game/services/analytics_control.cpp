/*
 * Passes quest and advertisement events to the analytics and publisher services, and answers which
 * A/B variant holds. Each service is looked up in the world at the moment of use, and a missing
 * one is skipped without affecting the other. Variant questions all end in the publisher's
 * Is_In_Sample, with Default worked out as the absence of the rest.
 */
#include "game/services/analytics_control.h"

#include <cstdio>

#include "engine/core/world.h"
#include "game/services/ad_service.h"
#include "game/services/analytics_service.h"

void Analytics_Control::On_Create() {
  if (Analytics_Service* analytics = World().Service<Analytics_Service>()) analytics->Initialise();
}

void Analytics_Control::Send_Quest_Start(int quest_index, const std::string& quest_name) {
  if (Analytics_Service* analytics = World().Service<Analytics_Service>())
    analytics->Progression_Event(e_Progression_Status::Start, Quest_Id(quest_index), quest_name);
  if (Ad_Service* ads = World().Service<Ad_Service>()) ads->Game_Started(quest_index);
}

void Analytics_Control::Send_Quest_Complete(int quest_index, const std::string& quest_name) {
  if (Analytics_Service* analytics = World().Service<Analytics_Service>())
    analytics->Progression_Event(e_Progression_Status::Complete, Quest_Id(quest_index), quest_name);
  // The score is always sent as 0, and completion as true.
  if (Ad_Service* ads = World().Service<Ad_Service>()) ads->Game_Finished(true, 0);
}

void Analytics_Control::Send_Rewarded_Ad_Watched(const std::string& reward) {
  if (Analytics_Service* analytics = World().Service<Analytics_Service>())
    analytics->Ad_Event(e_Ad_Action::Reward_Received, e_Ad_Type::Rewarded_Video, "AdMob", reward);
}

bool Analytics_Control::Get_Remote_Config(e_Remote_Config config) const { return Holds(World(), config); }

bool Analytics_Control::Is_Remote_Config(Engine::World& world, e_Remote_Config config) {
  // The enum value is the index into Names, so both lists must keep the same order.
  return Is_Remote_Config(world, Engine::Enum_Names<e_Remote_Config>::Names[static_cast<int>(config)]);
}

bool Analytics_Control::Is_Remote_Config(Engine::World& world, std::string_view name) {
  Ad_Service* ads = world.Service<Ad_Service>();
  // Without a publisher service the player is in no sample, so Is_Default_Config is then true.
  return ads && ads->Is_In_Sample(name);
}

bool Analytics_Control::Is_Default_Config(Engine::World& world) {
  constexpr int count = static_cast<int>(std::size(Engine::Enum_Names<e_Remote_Config>::Names));
  // Starts at 1 to skip Default itself; with three names it asks about values 1 and 2. A variant
  // added to Names is covered without a change here.
  for (int variant = 1; variant < count; ++variant)
    if (Is_Remote_Config(world, static_cast<e_Remote_Config>(variant))) return false;
  return true;
}

bool Analytics_Control::Holds(Engine::World& world, e_Remote_Config config) {
  return config == e_Remote_Config::Default ? Is_Default_Config(world) : Is_Remote_Config(world, config);
}

bool Analytics_Control::Any_Holds(Engine::World& world, const std::vector<e_Remote_Config>& configs) {
  for (e_Remote_Config config : configs)
    if (Holds(world, config)) return true;
  return false;
}

std::string Analytics_Control::Quest_Id(int quest_index) {
  char digits[16];
  // The width is a minimum: 7 gives "Q_007" and 1234 gives "Q_1234". The longest 32-bit int takes
  // 11 characters, so the buffer holds it with its terminator.
  std::snprintf(digits, sizeof digits, "%03d", quest_index);
  return std::string("Q_") + digits;
}
