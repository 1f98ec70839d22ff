// The small components of the screens, wired in a scene as content authors write them.
#include "game/shell/small_components.h"

#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "support/game_world.h"
#include "support/temp_content.h"

namespace {

// Loads a scene written as JSON and clicks its button, so the whole chain is tested as authored:
// the button's click list names an object and an operation, the operation reaches the confetti
// component, and that plays the particle system it refers to by object name.
TEST(Confetti_Control, Its_Authored_Operation_Plays_A_Fresh_Burst) {
  Kelvar_Test::Temp_Content content;
  content.Write_Scene("Party", R"({"Objects": [
      {"Name": "Confetti", "Components": [{"Class": "Particle_System", "Play_On_Awake": false, "Count": 40}]},
      {"Name": "Celebration", "Components": [{"Class": "Confetti_Control", "Confetti_Particles": "Confetti"}]},
      {"Name": "Next", "Components": [
          {"Class": "Button", "On_Click": [{"Target": "Celebration", "Operation": "Play_Confetti"}]}]}]})");
  auto world = Kelvar_Test::Make_Game_World(content.Root());
  Engine::Scene& scene = Kelvar_Test::Load(*world, "Party");
  // Bound by reference, so each check reads the live list as the last frame left it.
  const auto& particles = scene.Find("Confetti")->Get_Component<Engine::Particle_System>()->Particles();
  auto* next = scene.Find("Next")->Get_Component<Engine::Button>();

  world->Step_Frame(Kelvar_Test::Frame);
  EXPECT_TRUE(particles.empty()) << "nothing before the call";
  // The second click is the telling one: without clearing, 40 new particles on top of the old ones
  // would give 80.
  for (int click = 1; click <= 2; ++click) {
    next->Click();
    world->Step_Frame(Kelvar_Test::Frame);
    EXPECT_EQ(particles.size(), 40u) << "click " << click << ": one burst, the last one cleared";
  }
}

}  // namespace
