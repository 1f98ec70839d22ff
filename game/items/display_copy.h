// Display copies: an item kind's template made for show only, with the item components,
// bodies and colliders of its whole tree taken off before it joins the world, so it can
// be neither collected nor pushed. Stations, workers and merchants fly and stack them.
#pragma once

#include "engine/core/math.h"
#include "game/items/item_type.h"

namespace Engine {
class Scene_Object;
class World;
}  // namespace Engine

// A display copy of `kind` under `parent`; null when the kind has no template (or it
// cannot be made, which the world logs).
Engine::Scene_Object* Make_Display_Copy(Item_Kind kind, Engine::Scene_Object& parent);

// A random local rotation of three angles in -120..120 degrees: how a copy leaves the hand.
Engine::Vector3 Random_Toss_Rotation(Engine::World& world);
