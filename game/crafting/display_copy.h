// Display copies: an item kind's template made for show only, with its item component,
// body and colliders taken off before it joins the world, so it can be neither collected
// nor pushed. Stations and workers fly and stack them.
#pragma once

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"

// A display copy of `prefab` under `parent`; null (and logged) when it cannot be made.
Engine::Scene_Object* Make_Display_Copy(const Engine::Template_Ref& prefab, Engine::Scene_Object& parent);

// A random local rotation of three angles in -120..120 degrees: how a copy leaves the hand.
Engine::Vector3 Random_Toss_Rotation(Engine::World& world);
