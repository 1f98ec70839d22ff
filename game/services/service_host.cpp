/*
 * Keeps one host object per world by looking it up by scene and object name on every request, so
 * no pointer is held here that could outlast a world; deferred callbacks then run as routines on
 * that host.
 */
#include "game/services/service_host.h"

#include "engine/core/world.h"

namespace {

Engine::Scene* Find_Live_Scene(const Engine::World& world, std::string_view name) {
  for (size_t i = 0; i < world.Scene_Count(); ++i)
    if (Engine::Scene* scene = world.Scene_At(i); scene->Name() == name && !scene->Unloading()) return scene;
  return nullptr;
}

}  // namespace

Service_Host& Service_Host::Of(Engine::World& world) {
  Engine::Scene* scene = Find_Live_Scene(world, Scene_Name);
  if (!scene) scene = &world.Create_Scene(Scene_Name);
  Engine::Scene_Object* object = scene->Find_Root("Service_Host");
  // An object awaiting destruction would take its routines with it, so a fresh one takes its
  // place.
  if (!object || object->Destroy_Pending()) object = &world.Create_Object("Service_Host", nullptr, scene);
  if (Service_Host* host = object->Get_Component<Service_Host>()) return *host;
  return object->Add_Component<Service_Host>();
}

void Service_Host::Call_Next_Frame(Engine::Callback<bool> callback, bool value) {
  Start_Routine(Call_Later(std::move(callback), value));
}

// Both parameters are values, so they live in the routine's own frame across the wait.
Engine::Routine Service_Host::Call_Later(Engine::Callback<bool> callback, bool value) {
  co_await Engine::Next_Frame{};
  callback(value);
}
