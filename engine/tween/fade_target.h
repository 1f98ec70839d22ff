// What a fade tween drives: an alpha in 0..1. The UI's graphics and canvas groups are
// fade targets, so the tweens need nothing of the UI.
#pragma once

namespace Engine {

class Fade_Target {
 public:
  virtual float Fade_Alpha() const = 0;
  virtual void Set_Fade_Alpha(float alpha) = 0;

 protected:
  ~Fade_Target() = default;
};

}  // namespace Engine
