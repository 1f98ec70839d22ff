// A full-screen section of the game's flow (loader, home, game, level complete, level
// failed): each shows or hides its screen and hands over to the next.
#pragma once

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

class Section : public Engine::Component {
 public:
  virtual void Start_Section() = 0;
  virtual void End_Section() = 0;
};

// The loader: opaque loading screen, restore the save, then fade out into the home section.
class Loader_Section : public Section {
 public:
  void Start_Section() override;
  void End_Section() override;
  static void Describe(Engine::Class_Builder<Loader_Section>&) {}

 private:
  Engine::Routine Hide_Loader();
};

// The home section: hands over to the game section at once.
class Home_Section : public Section {
 public:
  void Start_Section() override { On_Play_Clicked(); }
  void End_Section() override;
  void On_Play_Clicked();
  static void Describe(Engine::Class_Builder<Home_Section>& c) {
    c.Operation<&Home_Section::On_Play_Clicked>("On_Play_Clicked");
  }
};

// The game section: starts the level and plays it until it completes or fails.
class Game_Section : public Section {
 public:
  void Start_Section() override;
  void End_Section() override;
  void On_Level_Ready();
  void On_Level_Completed();
  void On_Level_Failed();
  static void Describe(Engine::Class_Builder<Game_Section>&) {}

 private:
  Engine::Routine Level_Start_Sequence();
};

// Shows the completed screen until next is pressed, then the next level.
class Level_Complete_Section : public Section {
 public:
  void Start_Section() override;
  void End_Section() override;
  void Next_Clicked();
  static void Describe(Engine::Class_Builder<Level_Complete_Section>& c) {
    c.Operation<&Level_Complete_Section::Next_Clicked>("Next_Clicked");
  }
};

// Shows the failed screen until next is pressed, then the same level again.
class Level_Failed_Section : public Section {
 public:
  void Start_Section() override;
  void End_Section() override;
  void Next_Clicked();
  static void Describe(Engine::Class_Builder<Level_Failed_Section>& c) {
    c.Operation<&Level_Failed_Section::Next_Clicked>("Next_Clicked");
  }
};

// Holds the five sections.
class Section_Control : public Engine::Component {
 public:
  Engine::Ref<::Loader_Section> Loader_Section;
  Engine::Ref<::Home_Section> Home_Section;
  Engine::Ref<::Game_Section> Game_Section;
  Engine::Ref<::Level_Complete_Section> Level_Complete_Section;
  Engine::Ref<::Level_Failed_Section> Level_Failed_Section;

  // Starts the loader section.
  void Start_Entry_Section();

  static void Describe(Engine::Class_Builder<Section_Control>& c) {
    c.Field("Loader_Section", &Section_Control::Loader_Section)
        .Field("Home_Section", &Section_Control::Home_Section)
        .Field("Game_Section", &Section_Control::Game_Section)
        .Field("Level_Complete_Section", &Section_Control::Level_Complete_Section)
        .Field("Level_Failed_Section", &Section_Control::Level_Failed_Section);
  }
};
