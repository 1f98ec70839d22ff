/*
 * Turns JSON into scene objects in two passes: the first builds objects, components and children
 * depth first and queues the references their fields hold, the second finds each queued path and
 * binds it. A Builder serves one read and holds the queue, the scopes and the errors, while the
 * loader keeps parsed templates and the verdicts on content files between reads. Fields call back
 * through the read context, so reading one may check a template, which is then built by a second
 * Builder. Errors are gathered as the build goes on, so Resolve must run before the result is
 * used.
 */
#include "engine/scene/scene_loader.h"

#include <deque>
#include <span>

#include "engine/animation/animation_library.h"
#include "engine/audio/sound_recipe.h"
#include "engine/core/class_registry.h"
#include "engine/core/json_read.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_library.h"

namespace Engine {

namespace {
// A key outside this list is reported as an error, so a misspelt optional key cannot pass as an
// absent one.
constexpr std::string_view Object_Keys[] = {"Name",  "Tag",        "Layer",    "Active",   "Position", "Rotation",
                                            "Scale", "Components", "Children", "Template", "Overrides"};

bool Is_Object_Key(std::string_view key) {
  for (auto k : Object_Keys)
    if (k == key) return true;
  return false;
}
}  // namespace

// Builds one file's objects and resolves their references.
class Scene_Loader::Builder {
 public:
  // Context_ gets the builder while later members are not yet constructed, which works because its
  // constructor only stores the reference.
  Builder(Scene_Loader& loader, World& world) : Loader_(loader), World_(world), Context_(*this) {}

  // The objects of `roots_json` as roots of one file scope; null entries on error.
  std::vector<std::unique_ptr<Scene_Object>> Build_Roots(std::span<const Json> roots_json,
                                                         const std::filesystem::path& file) {
    Context_.File = file.string();
    Scope& scope = Scopes_.emplace_back();
    std::vector<std::unique_ptr<Scene_Object>> roots;
    for (size_t i = 0; i < roots_json.size(); ++i) {
      auto root = Build_Object(roots_json[i], scope, "");
      // Recorded after the root is built, so no absolute path could be looked up during the build;
      // that is one reason references wait for Resolve.
      if (root) scope.Roots.push_back({root->Name(), root.get()});
      // A null root is kept too, so the result has one entry per JSON entry and Read_Template can
      // call front() on it.
      roots.push_back(std::move(root));
    }
    return roots;
  }

  // Resolves every deferred reference; false when any failed.
  bool Resolve() {
    // Runs once the whole tree is joined, so a path may lead to an object built later, or up
    // through ".." out of a template instance into the object that holds it. A failed reference
    // does not stop the others, so one load reports them all.
    for (auto& p : Pending_) {
      std::string problem;
      Scene_Object* target = Find_Path(p.Origin, *p.Owning_Scope, p.Path, problem);
      if (!target) {
        // Find_Path fills `problem` for an ambiguous path and leaves it empty when nothing was
        // found, which picks the message here.
        Context_.Error_At(p.Place, problem.empty() ? "no object at the path \"" + p.Path + "\"" : problem);
        continue;
      }
      // Bind reports its own refusal as text; an empty string means the target was accepted.
      problem = p.Bind(target);
      if (!problem.empty()) Context_.Error_At(p.Place, problem);
    }
    Pending_.clear();
    // Asks the context instead of counting failures here, so errors met while building count as
    // well. Callers test this one result and do not look for errors after Build_Roots.
    return !Context_.Failed();
  }

  std::string Errors_Text() const { return Context_.Errors_Text(); }

 private:
  struct Scope_Root {
    std::string Name;  // as authored: a template instance may rename its root
    Scene_Object* Object = nullptr;
  };
  // One per scene file and one per template instance, so two instances of the same template each
  // find their own objects by the same absolute path.
  struct Scope {
    std::vector<Scope_Root> Roots;  // where absolute paths start
  };
  // A reference waiting for Resolve. Its raw pointers hold because Build_Object returns null only
  // before it has made an object: once made, an object stays in the tree that the caller of
  // Build_Roots owns.
  struct Pending {
    Scene_Object* Origin = nullptr;
    Scope* Owning_Scope = nullptr;
    std::string Path;
    std::function<std::string(Scene_Object*)> Bind;
    std::string Place;
    const Component* Owner = nullptr;  // the component whose field asked for it
    std::string Field;                 // that field's name
  };

  // What a field reader sees of the builder: it turns a reference into a Pending entry and passes
  // name checks to the loader, recording the reason when one fails.
  class Load_Context : public Read_Context {
   public:
    explicit Load_Context(Builder& b) : B_(b) {}
    void Defer_Reference(std::string path, std::function<std::string(Scene_Object*)> bind) override {
      // The field path is [class, field, ...] both for components and for overrides.
      const auto& fields = Field_Path();
      // Origin, scope and component come from the Current_ members, so these must be set before
      // any field is read. Place() is taken now because the context will describe another object
      // by the time Resolve reports an error.
      B_.Pending_.push_back({B_.Current_Origin_, B_.Current_Scope_, std::move(path), std::move(bind), Place(),
                             B_.Current_Component_, fields.size() > 1 ? fields[1] : std::string()});
    }
    bool Check_Template(std::string_view name) override {
      std::string error;
      if (B_.Loader_.Check_Template(name, error)) return true;
      Error(error);
      return false;
    }
    bool Check_Content_File(std::string_view folder, std::string_view name) override {
      std::string error;
      if (B_.Loader_.Check_Content_File(folder, name, error)) return true;
      Error(error);
      return false;
    }
    const Class_Registry* Classes() const override { return &B_.World_.Classes(); }

   private:
    Builder& B_;
  };

  // The object at `path`, or null; a path through a name that two objects beside each
  // other share is refused with the reason in `problem`, as it could mean either.
  static Scene_Object* Find_Path(Scene_Object* origin, const Scope& scope, std::string_view path,
                                 std::string& problem) {
    // `path` is eaten from the front below, so the messages need this copy of the whole.
    const std::string whole(path);
    auto ambiguous = [&](std::string_view name) {
      problem = "the path \"" + whole + "\" is ambiguous: more than one object is named \"" + std::string(name) + "\"";
      return nullptr;
    };
    Scene_Object* at = nullptr;
    // Only a leading "." or ".." segment counts; a name such as ".hidden" still starts at a root.
    bool relative = path == "." || path == ".." || path.starts_with("./") || path.starts_with("../");
    if (relative) {
      // The path is left whole here: the loop below consumes the "." or ".." itself.
      at = origin;
    } else {
      size_t slash = path.find('/');
      std::string_view first = path.substr(0, slash);
      for (const Scope_Root& r : scope.Roots) {
        // The search goes on after a match, as a second root of that name makes the path
        // ambiguous.
        if (r.Name != first) continue;
        if (at) return ambiguous(first);
        at = r.Object;
      }
      // For "A/B/C" the root A is now in `at` and "B/C" is left; for "A" alone nothing is left and
      // the loop is skipped.
      path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // From an object Door in Room, "../Lamp" first moves to Room, then to Room's child Lamp. A
    // step that finds nothing sets `at` to null, which ends the loop and is the answer.
    while (at && !path.empty()) {
      size_t slash = path.find('/');
      std::string_view part = path.substr(0, slash);
      path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
      // Empty parts are skipped, so "A//B" and "A/B/" mean the same as "A/B".
      if (part == "." || part.empty()) continue;
      if (part == "..") {
        // May be null above a root; the loop's test then stops the walk.
        at = at->Parent();
        continue;
      }
      Scene_Object* child = nullptr;
      for (size_t i = 0; i < at->Child_Count(); ++i) {
        if (at->Child(i)->Name() != part) continue;
        if (child) return ambiguous(part);
        child = at->Child(i);
      }
      at = child;
    }
    return at;
  }

  // The order matters: a template instance comes first, then the keys and overrides that change
  // it, then the components and children added to it. Bad keys are reported and the build goes on;
  // null is returned only when there is no object to go on with.
  std::unique_ptr<Scene_Object> Build_Object(const Json& j, Scope& scope, const std::string& parent_path) {
    // The object has no name yet, so errors up to the naming below are placed at its parent.
    Context_.Object_Path = parent_path;
    if (!j.is_object()) {
      Context_.Error("an object must be a JSON object");
      return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!Is_Object_Key(it.key())) Context_.Error("unknown key \"" + it.key() + "\"");

    std::unique_ptr<Scene_Object> object;
    // With a template "Name" is optional, and the instance keeps the name of the template's root
    // when it is absent.
    if (auto t = j.find("Template"); t != j.end()) {
      object = Build_Template_Instance(*t, parent_path);
      if (!object) return nullptr;
    } else {
      auto n = j.find("Name");
      if (n == j.end() || !n->is_string() || n->get<std::string>().empty()) {
        Context_.Error("every object needs a \"Name\"");
        return nullptr;
      }
      object = std::make_unique<Scene_Object>(World_, n->get<std::string>());
    }
    // Renames a template instance. Its scope has already recorded the old name, so if the
    // template's root is "Crate" and the instance "Box", the template's own path "Crate/Lid" still
    // resolves.
    if (auto n = j.find("Name"); n != j.end()) {
      if (n->is_string() && !n->get<std::string>().empty()) object->Set_Name(n->get<std::string>());
      else Context_.Error("\"Name\" must be a non-empty string");
    }
    std::string path = parent_path.empty() ? object->Name() : parent_path + "/" + object->Name();
    Context_.Object_Path = path;

    Read_Object_Keys(j, *object);
    // Done before "Components" and "Children" are read, so an override reaches what the template
    // brought and not what this object adds.
    if (auto o = j.find("Overrides"); o != j.end()) Apply_Overrides(*o, *object, scope);

    if (auto c = j.find("Components"); c != j.end()) {
      if (!c->is_array()) Context_.Error("\"Components\" must be an array");
      else
        for (const auto& component : *c) Build_Component(component, *object, scope);
    }
    if (auto c = j.find("Children"); c != j.end()) {
      if (!c->is_array()) {
        Context_.Error("\"Children\" must be an array");
      } else {
        for (const auto& child_json : *c) {
          // Children share the scope of their file; a null child has already reported its error,
          // and its siblings are still built.
          auto child = Build_Object(child_json, scope, path);
          // The child's build left its own path in the context; put back so that later errors name
          // this object.
          Context_.Object_Path = path;
          if (child) Adopt_Child(*object, std::move(child));
        }
      }
    }
    return object;
  }

  // An absent key leaves the object as it is, so a template instance keeps the template's value
  // for it.
  void Read_Object_Keys(const Json& j, Scene_Object& object) {
    if (auto t = j.find("Tag"); t != j.end()) {
      if (t->is_string()) object.Set_Tag(t->get<std::string>());
      else Context_.Error("\"Tag\" must be a string");
    }
    if (auto l = j.find("Layer"); l != j.end()) {
      // A layer that is not a string becomes -1 and so shares the error for an unknown name.
      int layer = l->is_string() ? Physics_World::Of(World_).Layer_Index(l->get<std::string>()) : -1;
      if (layer < 0) Context_.Error("unknown layer " + l->dump());
      else object.Set_Layer(layer);
    }
    if (auto a = j.find("Active"); a != j.end()) {
      if (a->is_boolean()) object.Set_Active_Before_Attach(a->get<bool>());
      else Context_.Error("\"Active\" must be true or false");
    }
    Transform& t = object.Transform();
    if (auto p = j.find("Position"); p != j.end()) {
      // Starts from the present value, so anything the codec leaves untouched stays as it was;
      // rotation and scale do the same.
      Vector3 v = t.Local_Position();
      Read_Key("Position", *p, v);
      t.Set_Local_Position(v);
    }
    if (auto r = j.find("Rotation"); r != j.end()) {
      Quaternion q = t.Local_Rotation();
      Read_Key("Rotation", *r, q);
      t.Set_Local_Rotation(q);
    }
    if (auto s = j.find("Scale"); s != j.end()) {
      Vector3 v = t.Local_Scale();
      Read_Key("Scale", *s, v);
      // A flat axis leaves nothing to draw, hit or touch, and no inverse to place children by.
      Context_.Check(v.x != 0 && v.y != 0 && v.z != 0, "Scale", "must not be 0 on any axis");
      t.Set_Local_Scale(v);
    }
  }

  template <class V>
  void Read_Key(const char* key, const Json& j, V& value) {
    // Keeps the key in the context's field path during the read, so an error names it.
    Field_Scope field(Context_, key);
    Field_Codec<V>::Read(j, value, Context_);
  }

  void Build_Component(const Json& j, Scene_Object& object, Scope& scope) {
    // contains() must come before the lookup: on a const JSON object, operator[] with a missing
    // key is undefined.
    if (!j.is_object() || !j.contains("Class") || !j["Class"].is_string()) {
      Context_.Error("a component needs a \"Class\" name");
      return;
    }
    std::string class_name = j["Class"].get<std::string>();
    const Class_Info* info = World_.Classes().Find(class_name);
    // A class that is registered but has no Create cannot be built from a file and is refused like
    // an unknown one.
    if (!info || !info->Create) {
      Context_.Error("unknown component class \"" + class_name + "\"");
      return;
    }
    Component* component = World_.Classes().Create(*info, object);
    // Puts the class first in the field path, with the field's name after it, the layout
    // Defer_Reference relies on.
    Field_Scope field(Context_, class_name);
    if (auto e = j.find("Enabled"); e != j.end()) {
      if (e->is_boolean()) component->Set_Enabled(e->get<bool>());
      else Context_.Error("\"Enabled\" must be true or false");
    }
    // Set before Read_Fields, as each reference deferred there copies these three.
    Current_Origin_ = &object;
    Current_Scope_ = &scope;
    Current_Component_ = component;
    // "Class" and "Enabled" are handled above and are not fields, so they are passed as names to
    // accept.
    Read_Fields(info->Fields, component, j, Context_, {"Class", "Enabled"});
  }

  std::unique_ptr<Scene_Object> Build_Template_Instance(const Json& name_json, const std::string& parent_path) {
    if (!name_json.is_string()) {
      Context_.Error("\"Template\" must be a template name");
      return nullptr;
    }
    std::string name = name_json.get<std::string>();
    // Stops endless nesting through "Template" keys. If a scene uses A, A holds B and B holds A,
    // the stack is [A, B] when A comes up again, and it is refused. Names are popped after their
    // build, so the same template may appear twice side by side.
    for (const auto& n : Template_Stack_)
      if (n == name) {
        Context_.Error("template \"" + name + "\" contains itself");
        return nullptr;
      }
    std::string error;
    // Held until the function ends, which keeps the JSON alive while the build below reads it.
    auto asset = Loader_.Template(name, error);
    if (!asset) {
      Context_.Error(error);
      return nullptr;
    }
    Template_Stack_.push_back(name);
    // Errors inside the template must name the template's file; the user's file and object path
    // are put back after the build.
    std::string file = Context_.File;
    Context_.File = asset->File.string();
    // A fresh scope, so absolute paths in the template start at its own root and not at the roots
    // of the file that uses it.
    Scope& scope = Scopes_.emplace_back();
    auto root = Build_Object(asset->Root, scope, "");
    // Done before the caller can rename the root, so the scope keeps the name that the template's
    // paths use.
    if (root) scope.Roots.push_back({root->Name(), root.get()});
    Context_.File = file;
    Context_.Object_Path = parent_path;
    Template_Stack_.pop_back();
    return root;
  }

  // "[relative path/]Class.Field": value
  void Apply_Overrides(const Json& overrides, Scene_Object& object, Scope& scope) {
    if (!overrides.is_object()) {
      Context_.Error("\"Overrides\" must be an object");
      return;
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
      const std::string& key = it.key();
      // The last slash splits path from member: "Model/Lid/Hinge.Angle" gives the path "Model/Lid"
      // and the member "Hinge.Angle", then class Hinge and field Angle. The dot is sought in the
      // member alone, so object names in the path may hold dots.
      size_t slash = key.rfind('/');
      std::string path = slash == std::string::npos ? std::string() : key.substr(0, slash);
      std::string member = slash == std::string::npos ? key : key.substr(slash + 1);
      size_t dot = member.find('.');
      if (dot == std::string::npos) {
        Context_.Error("override \"" + key + "\" must be \"[path/]Class.Field\"");
        continue;
      }
      std::string class_name = member.substr(0, dot), field_name = member.substr(dot + 1);
      Scene_Object* target = path.empty() ? &object : object.Find(path);
      if (!target) {
        Context_.Error("override \"" + key + "\": no object \"" + path + "\" in the template");
        continue;
      }
      Component* component = nullptr;
      // Takes the first component of that class; a second one on the same object cannot be reached
      // by an override.
      for (size_t i = 0; i < target->Component_Count() && !component; ++i)
        if (target->Component_At(i)->Class() && target->Component_At(i)->Class()->Name == class_name)
          component = target->Component_At(i);
      const Field_Info* field = component ? component->Class()->Find_Field(field_name) : nullptr;
      if (!field) {
        Context_.Error("override \"" + key + "\": no such component field");
        continue;
      }
      // The override replaces the template's value whole, so references the template
      // asked for in this field are dropped (their targets may be gone, or be null now).
      std::erase_if(Pending_, [&](const Pending& p) { return p.Owner == component && p.Field == field_name; });
      // A relative path in the new value starts at the object that owns the component, while an
      // absolute one starts at the roots of the file that wrote the override, not at the
      // template's.
      Current_Origin_ = target;
      Current_Scope_ = &scope;
      Current_Component_ = component;
      // The two scopes rebuild the [class, field] path of a normal component read. A reference
      // deferred here is thus filed under the same field name, and an override from a file further
      // out can find and drop it in turn.
      Field_Scope class_scope(Context_, class_name);
      Field_Scope field_scope(Context_, field_name);
      field->Read(component, it.value(), Context_);
    }
  }

  static void Adopt_Child(Scene_Object& parent, std::unique_ptr<Scene_Object> child) {
    parent.Add_Child_Before_Attach(std::move(child));
  }

  Scene_Loader& Loader_;
  World& World_;
  Load_Context Context_;
  // A deque, because Pending and Current_Scope_ point at its elements while nested templates add
  // more: emplace_back leaves references to a deque's elements valid, which a vector would not.
  std::deque<Scope> Scopes_;
  std::vector<Pending> Pending_;
  // Templates being built now, outermost first.
  std::vector<std::string> Template_Stack_;
  Scene_Object* Current_Origin_ = nullptr;
  Scope* Current_Scope_ = nullptr;
  const Component* Current_Component_ = nullptr;
};

// Allows neither '.' nor '/', so a name that passes cannot lead Content_File out of its folder. 64
// characters pass, 65 do not.
bool Scene_Loader::Is_Plain_Name(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

// Does not check `name`: callers run Is_Plain_Name first.
std::filesystem::path Scene_Loader::Content_File(std::string_view folder, std::string_view name) const {
  return World_.Content_Root() / folder / (std::string(name) + ".json");
}

std::unique_ptr<Scene> Scene_Loader::Read_Scene(std::string_view name, std::string& error) {
  if (!Is_Plain_Name(name)) {
    error = "\"" + std::string(name) + "\" is not a plain scene name (letters, digits, '_' and '-')";
    return nullptr;
  }
  auto file = Content_File("scenes", name);
  auto json = Read_Json_File(file, error);
  if (!json) return nullptr;
  // contains() comes before operator[], which would add a missing key to this non-const JSON. The
  // size test refuses further keys beside "Objects"; an empty array is accepted and gives a scene
  // without roots.
  if (!json->is_object() || !json->contains("Objects") || !(*json)["Objects"].is_array() || json->size() != 1) {
    error = file.string() + ": a scene file holds one key, \"Objects\", an array of objects";
    return nullptr;
  }
  Builder builder(*this, World_);
  auto roots = builder.Build_Roots((*json)["Objects"].get_ref<const Json::array_t&>(), file);
  // Each null root has reported an error, so past this test there are none to hand to the scene.
  if (!builder.Resolve()) {
    error = builder.Errors_Text();
    return nullptr;
  }
  auto scene = std::make_unique<Scene>(std::string(name));
  // Moving the owning pointers leaves the objects where they are, so the references bound by
  // Resolve still point at them.
  for (auto& r : roots) scene->Add_Root_Before_Adopt(std::move(r));
  return scene;
}

// The template cache reads through a lambda that holds `this`, so the loader must stay at its
// address while the cache is in use.
Scene_Loader::Scene_Loader(World& world)
    : World_(world),
      Templates_([this](std::string_view name, std::string& error) { return Read_Template_Asset(name, error); },
                 Content_Cache<Template_Asset>::e_Failures::Read_Again) {}

std::shared_ptr<Scene_Loader::Template_Asset> Scene_Loader::Template(std::string_view name, std::string& error) {
  return Templates_.Find(name, error);
}

std::shared_ptr<Scene_Loader::Template_Asset> Scene_Loader::Read_Template_Asset(std::string_view name,
                                                                                std::string& error) {
  if (!Is_Plain_Name(name)) {
    error = "\"" + std::string(name) + "\" is not a plain template name (letters, digits, '_' and '-')";
    return nullptr;
  }
  auto file = Content_File("templates", name);
  auto json = Read_Json_File(file, error);
  if (!json) return nullptr;
  // Same order as in Read_Scene: operator[] runs only once the key is known to exist.
  if (!json->is_object() || json->size() != 1 || !json->contains("Object") || !(*json)["Object"].is_object()) {
    error = file.string() + ": a template file holds one key, \"Object\", the template's root object";
    return nullptr;
  }
  auto asset = std::make_shared<Template_Asset>();
  asset->File = file;
  // Moved rather than copied, as the parsed document is dropped at the end of this function.
  asset->Root = std::move((*json)["Object"]);
  return asset;
}

std::unique_ptr<Scene_Object> Scene_Loader::Read_Template(std::string_view name, std::string& error) {
  // Holding the asset keeps its JSON in memory for the span built from it below.
  auto asset = Template(name, error);
  if (!asset) return nullptr;
  Builder builder(*this, World_);
  // Built from the cached root itself: a copy of its JSON would cost every instance
  // as many allocations again as its objects and fields.
  auto built = builder.Build_Roots(std::span<const Json>(&asset->Root, 1), asset->File);
  if (!builder.Resolve() || !built.front()) {
    error = builder.Errors_Text();
    return nullptr;
  }
  // front() gives a reference to a unique_ptr, which can only be moved out.
  return std::move(built.front());
}

// Proves a template by building a throwaway copy. The verdict is stored in the cached asset, so
// later calls cost a lookup, and a template dropped from the cache and read again is checked
// again.
bool Scene_Loader::Check_Template(std::string_view name, std::string& error) {
  auto asset = Template(name, error);
  if (!asset) return false;
  // A template may name itself through its fields, directly or through another. If A names B and B
  // names A, checking A builds A, which checks B, which asks about A: Checking is set and no error
  // is stored yet, so the answer is yes and the recursion ends. Template_Stack_ cannot catch this,
  // as each check has its own Builder.
  if (asset->Checked || asset->Checking) {
    error = asset->Check_Error;
    return error.empty();
  }
  asset->Checking = true;
  auto built = Read_Template(name, asset->Check_Error);
  asset->Checking = false;
  asset->Checked = true;
  error = asset->Check_Error;
  return built != nullptr;
}

// Reads the content file a field names with the reader that the game uses for it;
// empty when it reads, else the reason.
std::string Scene_Loader::Content_File_Problem(std::string_view folder, std::string_view name) {
  World& world = World_;
  std::string error;
  if (!Scene_Loader::Is_Plain_Name(name))
    return "\"" + std::string(name) + "\" is not a plain name of " + std::string(folder) +
           " (letters, digits, '_' and '-')";
  // The loaded mesh is ignored; what counts is whether the library filled `error`.
  if (folder == "meshes") Mesh_Library::Of(world).Find(name, error);
  else if (folder == "animators") {
    // Uses the world's library when there is one, else a temporary one that lives for this single
    // read.
    if (Animation_Library* library = world.Service<Animation_Library>()) library->Controller(name, error);
    else Animation_Library(world).Controller(name, error);
  } else if (folder == "sounds")
    error = Read_Sound_Recipe_File(world.Content_Root() / folder / (std::string(name) + ".json")).Error;
  else if (folder == "icons") {
    // Kept in the loader, so one cache serves all later icon names.
    if (!Icons_)
      Icons_ = std::make_unique<Content_Cache<Icon_Recipe>>(world.Content_Root() / folder, "icons", &Parse_Icon_Recipe);
    Icons_->Find(name, error);
  } else {
    // An unknown folder is a problem in itself, so a new kind of content file needs a branch here
    // before fields can name it.
    error = "no reader knows the content folder \"" + std::string(folder) + "\"";
  }
  return error;
}

bool Scene_Loader::Check_Content_File(std::string_view folder, std::string_view name, std::string& error) {
  const std::string key = std::string(folder) + "/" + std::string(name);
  auto it = Content_File_Problems_.find(key);
  // Reasons are stored as well as successes, so a file's first verdict stands for the loader's
  // life, even if the file changes on disk.
  if (it == Content_File_Problems_.end())
    it = Content_File_Problems_.emplace(key, Content_File_Problem(folder, name)).first;
  error = it->second;
  return error.empty();
}

// Affects templates alone: the icon cache and the stored content file verdicts stay.
void Scene_Loader::Release_Unused() { Templates_.Release_Unused(); }

}  // namespace Engine
