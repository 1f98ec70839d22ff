// The pop-in and pop-out of small HUD widgets: a scale from nothing to the widget's
// resting size, and back to nothing before the widget's object goes inactive.
#pragma once

#include "engine/tween/tween.h"

namespace Engine {
class Scene_Object;
}

class Pop_Animation {
 public:
  // Activates `widget` and scales it up from zero; a widget already shown stays as it
  // is, except that a pop-out still under way is called off and the widget grows back.
  void Pop_In(Engine::Scene_Object& widget);
  // Scales `widget` down to zero, then deactivates it; nothing for a hidden widget.
  void Pop_Out(Engine::Scene_Object& widget);

 private:
  Engine::Sequence Pop_Out_;  // the running pop-out, if any
};
