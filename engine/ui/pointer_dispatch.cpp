#include "engine/ui/pointer_dispatch.h"

namespace Engine {

void Pointer_Dispatch::Dispatch(const Pointer_Event&) { (void)World_; }

}  // namespace Engine
