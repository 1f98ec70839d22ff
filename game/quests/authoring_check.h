// A component whose authored settings can hold what the loader accepts but an author
// must mend: an action without its target, a requirement without its thing. It records
// what it finds in a reading context (errors and warnings): the content check asks each
// one once its creation hook has run, and the owner's creation hook writes the same
// findings to the log (Log_Authoring), so a run of the game names them too.
#pragma once

namespace Engine {
class Log;
class Read_Context;
}  // namespace Engine

class Authoring_Check {
 public:
  virtual void Check_Authoring(Engine::Read_Context& context) const = 0;

 protected:
  ~Authoring_Check() = default;
};

// Writes what `owner` finds to `log`: each error at error level, each warning at warning
// level, one line each.
void Log_Authoring(const Authoring_Check& owner, Engine::Log& log);
