// Registration of the UI component classes with a class registry.
#pragma once

namespace Engine {

class Class_Registry;

// Adds Canvas, Rect_Transform, Image, Text, Button, the layout groups and Canvas_Group.
void Register_Ui_Classes(Class_Registry& registry);

}  // namespace Engine
