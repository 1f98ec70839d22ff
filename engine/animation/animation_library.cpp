#include "engine/animation/animation_library.h"

namespace Engine {

void Animation_Library::Release_Unused() { (void)World_; }

}  // namespace Engine
