/*
 * Adds the UI component types to the registry the caller passes in, each under a string equal to
 * its class name. No state is kept here, and a type left out of this list is not added by this
 * call.
 */
#include "engine/ui/ui_classes.h"

#include "engine/core/class_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/landscape_placement.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Engine {

void Register_Ui_Classes(Class_Registry& registry) {
  registry.Add<Canvas>("Canvas");
  registry.Add<Rect_Transform>("Rect_Transform");
  registry.Add<Image>("Image");
  registry.Add<Text>("Text");
  registry.Add<Button>("Button");
  registry.Add<Horizontal_Layout_Group>("Horizontal_Layout_Group");
  registry.Add<Vertical_Layout_Group>("Vertical_Layout_Group");
  registry.Add<Canvas_Group>("Canvas_Group");
  registry.Add<Landscape_Placement>("Landscape_Placement");
}

}  // namespace Engine
