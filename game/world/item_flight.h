// Display copies of items: a copy of an item kind's template without its item
// component, body and colliders, that flies between the player and the world's
// interactables for show.
#pragma once

#include "game/items/item_type.h"

namespace Engine {
class Scene_Object;
class World;
}  // namespace Engine

// A display copy of `kind` under `parent`; null when the kind has no template.
Engine::Scene_Object* Make_Display_Copy(Engine::World& world, Item_Kind kind, Engine::Scene_Object& parent);
