// Building blocks of the desktop services' own screens (sponsor cards, the settings
// panel), made in code with the engine's UI model: a canvas above the game, boxes,
// labels and buttons, each stretched between anchors of its parent.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/callback.h"
#include "engine/core/math.h"

namespace Engine {
class World;
class Scene_Object;
class Text;
class Button;
}  // namespace Engine

namespace Card_Ui {

// Where an element lies in its parent, as shares of the parent's size (0..1, from the
// bottom left).
struct Area {
  Engine::Vector2 Min{0, 0};
  Engine::Vector2 Max{1, 1};
};

// Canvas order above every screen of the game.
inline constexpr int Sort_Order = 1000;

// A root object in the services' scene holding a canvas above the game, with a dark
// backdrop that catches every touch so the game below receives none.
Engine::Scene_Object& Overlay(Engine::World& world, std::string name);
// A coloured box over `area` of `parent`.
Engine::Scene_Object& Box(Engine::Scene_Object& parent, std::string name, Area area, Engine::Color color);
// A text over `area` of `parent`.
Engine::Text& Label(Engine::Scene_Object& parent, std::string name, std::string text, float font_size, Area area);
// A button over `area` of `parent` showing `label`, calling `on_click` when clicked.
Engine::Button& Button(Engine::Scene_Object& parent, std::string name, std::string label, Area area,
                       const Engine::Callback<>& on_click);
// Shows `button` as an on/off switch for `what`: green with its knob to the right when
// on, grey with the knob to the left when off, and the state in its label, in the
// player's language (shown again after the language changes). The knob and its track
// are added on the first call.
void Show_Switch(Engine::Button& button, std::string_view what, bool on);

}  // namespace Card_Ui
