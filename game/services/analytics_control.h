// The analytics control: progression and advertisement events for the analytics SDK,
// quest starts and ends for the publisher SDK, and the A/B variants of remote config.
//
// A remote-config variant holds when the player is in the publisher's sample of the
// variant's name ("Faster_RV_Axe"); the Default variant holds when no other does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"

// The A/B variants of the game's remote configuration.
enum class e_Remote_Config { Default = 0, Slower_RV_Axe = 1, Faster_RV_Axe = 2 };

template <>
struct Engine::Enum_Names<e_Remote_Config> {
  static constexpr std::string_view Names[] = {"Default", "Slower_RV_Axe", "Faster_RV_Axe"};
};

class Analytics_Control : public Engine::Component {
 public:
  // Initialises the analytics SDK.
  void On_Create() override;

  // Reports that quest `quest_index` has started.
  void Send_Quest_Start(int quest_index, const std::string& quest_name);
  // Reports that quest `quest_index` is complete.
  void Send_Quest_Complete(int quest_index, const std::string& quest_name);
  // Reports a rewarded advertisement watched for `reward` (the placement).
  void Send_Rewarded_Ad_Watched(const std::string& reward);
  // Whether `config` holds for this player.
  bool Get_Remote_Config(e_Remote_Config config) const;

  // Whether the player is in the sample of the variant `config`.
  static bool Is_Remote_Config(Engine::World& world, e_Remote_Config config);
  // Whether the player is in the sample named `name`.
  static bool Is_Remote_Config(Engine::World& world, std::string_view name);
  // True unless the player is in the sample of a variant other than Default.
  static bool Is_Default_Config(Engine::World& world);
  // Whether `config` holds: Default by Is_Default_Config, the others by their sample.
  static bool Holds(Engine::World& world, e_Remote_Config config);
  // Whether any of `configs` holds (none for an empty list).
  static bool Any_Holds(Engine::World& world, const std::vector<e_Remote_Config>& configs);
  // The analytics name of a quest: "Q_" and the index, zero-filled to 3 digits.
  static std::string Quest_Id(int quest_index);

  static void Describe(Engine::Class_Builder<Analytics_Control>&) {}
};
