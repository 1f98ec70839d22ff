#include "engine/tween/tween_manager.h"

namespace Engine {

void Tween_Manager::Update(float) { (void)World_; }

}  // namespace Engine
