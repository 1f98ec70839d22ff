// A component whose authored settings can hold what the loader accepts but an author
// must mend: an action without its target, a requirement without its thing. Nothing of
// it is judged while the game runs; the content check asks each one, once its creation
// hook has run, to record what it finds in a reading context (errors and warnings).
#pragma once

namespace Engine {
class Read_Context;
}

class Authoring_Check {
 public:
  virtual void Check_Authoring(Engine::Read_Context& context) const = 0;

 protected:
  ~Authoring_Check() = default;
};
