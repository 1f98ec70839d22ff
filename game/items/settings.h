// Authored presentation data: tool images, item icons and templates, popup animation.
// It sits with the items, the lowest floor that reads it (icons and templates by kind);
// the tools, the popups and the shell above read it too.
#pragma once

#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

class Settings : public Engine::Component {
 public:
  std::vector<std::string> Attack_Tool_Images;     // picture names: tool name, or tool name + "_RV"
  std::vector<std::string> Item_Icons;             // picture names equal to item kind names
  float Window_Open_Anim_Duration = 0;             // seconds of a popup's opening scale
  Engine::Vector3 Window_Open_Anim_Start_Scale;    // local scale the opening starts from
  std::vector<Engine::Template_Ref> Item_Prefabs;  // item templates

  static void Describe(Engine::Class_Builder<Settings>& c) {
    c.Field("Attack_Tool_Images", &Settings::Attack_Tool_Images, Engine::Names_File_In("icons"))
        .Field("Item_Icons", &Settings::Item_Icons, Engine::Names_File_In("icons"))
        .Field("Window_Open_Anim_Duration", &Settings::Window_Open_Anim_Duration)
        .Field("Window_Open_Anim_Start_Scale", &Settings::Window_Open_Anim_Start_Scale)
        .Field("Item_Prefabs", &Settings::Item_Prefabs);
  }
};
