#include "game/ui/ui_classes.h"

#include "engine/core/class_registry.h"
#include "game/ui/tool_buttons_popup.h"

void Register_Ui_Classes(Engine::Class_Registry& r) {
  r.Add<Tool_Buttons_Popup>("Tool_Buttons_Popup");
  r.Add<Tool_Button>("Tool_Button");
}
