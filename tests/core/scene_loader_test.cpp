// Scene files: what a good file builds, and how a bad one is refused whole.
#include <gtest/gtest.h>

#include "engine/core/class_registry.h"
#include "engine/core/world.h"
#include "engine/frame/runtime.h"
#include "support/temp_content.h"

namespace {

// Loads scene and template files into a Runtime and checks the objects, fields and references they
// build, or the message with which they are refused. Probe is the component the files name, so
// each test that loads such a file registers it with the Runtime first. Tests on the fixture read
// files from the fixtures folder, while the others write theirs into a Temp_Content and point a
// Runtime at its root. Load_Scene returns the scene, or null with the reason in the error string,
// and the tests then look up objects by path.
enum class e_Mode { Slow, Fast };
}  // namespace

template <>
struct Engine::Enum_Names<e_Mode> {
  // Files give a mode by one of these names; "Fast" is read as the second value, and "Warp" is
  // refused in the cases below.
  static constexpr std::string_view Names[] = {"Slow", "Fast"};
};

namespace {

// Carries one field for each kind of value a file can give, and two counters that show what the
// engine called.
class Probe : public Engine::Component {
 public:
  float Speed = 0;
  int Count = 0;
  std::string Label;
  e_Mode Mode = e_Mode::Slow;
  Engine::Ref<Engine::Scene_Object> Target;
  // Written in a file as the path of an object, and resolved to the Probe on that object; a path
  // to an object without one is refused.
  Engine::Ref<Probe> Buddy;
  std::vector<Engine::Vector3> Points;
  Engine::Callback<> On_Done;
  // Holds the name of a template, which has to exist when the scene is loaded: "Gone" is refused.
  Engine::Template_Ref Spawn;
  std::vector<Engine::Ref<Engine::Scene_Object>> Many;
  // Pings and Created are left out of Describe, so they hold only what Ping and On_Create have
  // counted.
  int Pings = 0;
  int Created = 0;
  void Ping() { ++Pings; }
  void On_Create() override { ++Created; }

  static void Describe(Engine::Class_Builder<Probe>& c) {
    // These names are the keys used in the files, and an unlisted one such as "Sped" makes the
    // load fail. Old_Name applies to the Speed field just before it, and the name given to
    // Operation is what On_Done refers to in a file.
    c.Field("Speed", &Probe::Speed)
        .Old_Name("Pace")
        .Field("Count", &Probe::Count)
        .Field("Label", &Probe::Label)
        .Field("Mode", &Probe::Mode)
        .Field("Target", &Probe::Target)
        .Field("Buddy", &Probe::Buddy)
        .Field("Points", &Probe::Points)
        .Field("On_Done", &Probe::On_Done)
        .Field("Spawn", &Probe::Spawn)
        .Field("Many", &Probe::Many)
        .Operation<&Probe::Ping>("Ping");
  }
};

class Scene_Loader_Test : public ::testing::Test {
 protected:
  // The folder and "/loader" are joined as adjacent string literals, so the macro has to expand to
  // a literal. Probe is registered here, before a test body can load a scene that names it.
  Scene_Loader_Test() : World(KELVAR_FIXTURES_DIR "/loader") { World.Classes().Add<Probe>("Probe"); }
  Engine::Runtime World;
};

TEST_F(Scene_Loader_Test, Builds_Objects_Fields_References_And_Templates) {
  std::string error;
  Engine::Scene* scene = World.Load_Scene("Good", error);
  ASSERT_NE(scene, nullptr) << error;
  Engine::Scene_Object* root = scene->Find("Root");
  Engine::Scene_Object* child = scene->Find("Root/Child");
  ASSERT_TRUE(root && child);
  auto* probe = root->Get_Component<Probe>();
  EXPECT_FLOAT_EQ(probe->Speed, 2.5f);
  EXPECT_EQ(probe->Count, 3);
  EXPECT_EQ(probe->Label, "hello");
  EXPECT_EQ(probe->Mode, e_Mode::Fast);
  EXPECT_EQ(probe->Target.Get(), child);
  EXPECT_EQ(probe->Buddy.Get(), child->Get_Component<Probe>()) << "a component reference finds its class";
  ASSERT_EQ(probe->Points.size(), 2u);
  EXPECT_EQ(probe->Points[1], (Engine::Vector3{4, 5, 6}));
  // The callback was bound by the loader to Ping on the child. The call arrives although the child
  // is inactive, and raises its count from 0 to 1.
  probe->On_Done();
  EXPECT_EQ(child->Get_Component<Probe>()->Pings, 1);
  EXPECT_EQ(probe->Spawn.Name, "Crate");

  EXPECT_FALSE(child->Active_Self());
  EXPECT_EQ(child->Get_Component<Probe>()->Created, 0) << "authored inactive: no creation hook yet";
  EXPECT_NEAR(child->Transform().Local_Euler_Angles().y, 90, 1e-3);

  // Crate_2 is a copy of a template placed under Root, so its values come partly from the template
  // and partly from the overrides in the scene.
  Engine::Scene_Object* crate = scene->Find("Root/Crate_2");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->Get_Component<Probe>()->Label, "override");
  EXPECT_EQ(crate->Find("Lid")->Get_Component<Probe>()->Count, 7);
  EXPECT_EQ(crate->Get_Component<Probe>()->Target.Get(), crate->Find("Lid")) << "template paths start at its root";
  EXPECT_EQ(crate->Transform().Local_Position(), (Engine::Vector3{5, 0, 0}));
}

TEST_F(Scene_Loader_Test, An_Override_Replaces_The_Template_s_References_Whole) {
  std::string error;
  Engine::Scene* scene = World.Load_Scene("Overrides", error);
  ASSERT_NE(scene, nullptr) << error;
  Engine::Scene_Object* box = scene->Find("Box");
  auto* probe = box->Get_Component<Probe>();
  EXPECT_FALSE(probe->Target) << "overridden with null";
  ASSERT_EQ(probe->Many.size(), 4u) << "a longer list than the template's";
  EXPECT_EQ(probe->Many[0].Get(), box->Find("Lid"));
  // The last entry points at the box itself, the root of the template's copy, while the first
  // points at an object below it.
  EXPECT_EQ(probe->Many[3].Get(), box);
}

TEST_F(Scene_Loader_Test, Instantiates_A_Template_Under_A_Parent) {
  auto& parent = World.Create_Object("Parent");
  Engine::Scene_Object* crate = World.Instantiate("Crate", &parent);
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->Parent(), &parent);
  // The creation hook has already run when Instantiate returns, with no frame stepped in between.
  EXPECT_EQ(crate->Get_Component<Probe>()->Created, 1);
  // With a second scene present, the next check can tell the first scene from the newest one.
  World.Create_Scene("Later");
  EXPECT_EQ(World.Instantiate("Crate", nullptr)->Scene(), parent.Scene()) << "no parent: the first scene";
  // Instantiate has no error string: an unknown template gives null, and its name goes to the log.
  EXPECT_EQ(World.Instantiate("No_Such_Template", &parent), nullptr);
  EXPECT_TRUE(World.Log().Contains("No_Such_Template"));
}

TEST(Scene_Loader_Old_Names, A_Renamed_Field_Is_Read_Under_Its_Old_Name_In_Objects_And_Overrides) {
  // Declared before the Runtime, so it is destroyed after it.
  Kelvar_Test::Temp_Content content;
  content.Write_Template("Sled", R"({"Object": {"Name": "Sled", "Components": [{"Class": "Probe", "Pace": 1}]}})");
  content.Write_Scene("Old", R"({"Objects": [
      {"Name": "Cart", "Components": [{"Class": "Probe", "Pace": 3}]},
      {"Template": "Sled", "Name": "Sled", "Overrides": {"Probe.Pace": 5}}]})");
  Engine::Runtime world(content.Root());
  world.Classes().Add<Probe>("Probe");
  std::string error;
  Engine::Scene* scene = world.Load_Scene("Old", error);
  ASSERT_NE(scene, nullptr) << error;
  EXPECT_FLOAT_EQ(scene->Find("Cart")->Get_Component<Probe>()->Speed, 3);
  // The template gives 1 and the override gives 5, both under the old name, so a result of 1 would
  // mean that the override had been lost.
  EXPECT_FLOAT_EQ(scene->Find("Sled")->Get_Component<Probe>()->Speed, 5);
}

struct Bad_Scene {
  // Also becomes the last part of the test's name, so it must be unique and made of letters,
  // digits and underscores only.
  const char* Name;
  const char* Text;
  std::vector<const char*> Message_Parts;  // all must appear in the error
  // Null means that no template is written; otherwise the text is always stored under the name
  // Loop, which the scene has to use.
  const char* Template = nullptr;          // templates/Loop.json, for the cases that need one
};

class Bad_Scene_Test : public ::testing::TestWithParam<Bad_Scene> {};

TEST_P(Bad_Scene_Test, Is_Refused_Whole_With_A_Message_Naming_The_Place) {
  const Bad_Scene& bad = GetParam();
  Kelvar_Test::Temp_Content content;
  content.Write_Scene("Bad", bad.Text);
  if (bad.Template) content.Write_Template("Loop", bad.Template);
  Engine::Runtime world(content.Root());
  world.Classes().Add<Probe>("Probe");
  std::string error;
  EXPECT_EQ(world.Load_Scene("Bad", error), nullptr);
  // The Runtime is new and had no scenes before the load, so a count of zero shows that no
  // half-built scene stayed behind.
  EXPECT_EQ(world.Scene_Count(), 0u) << "nothing of a bad file is added";
  // Each part is searched for on its own, so the order and the words between them are free to
  // change.
  for (const char* part : bad.Message_Parts) EXPECT_NE(error.find(part), std::string::npos) << error;
}

// Most cases break a single thing in an otherwise valid scene, so the message can be tied to it.
// In Wrong_Component_Reference the object A/B exists but carries no Probe. In
// Reference_Above_The_Root the object B exists too, but A is already at the top and ".." has
// nowhere to climb. The last case alone gives a template: Loop holds Box, which holds Loop again,
// and building it would never end.
INSTANTIATE_TEST_SUITE_P(
    Cases, Bad_Scene_Test,
    ::testing::Values(
        Bad_Scene{"Unknown_Class",
                  R"({"Objects":[{"Name":"A","Children":[{"Name":"B","Components":[{"Class":"Nope"}]}]}]})",
                  {"Bad.json", "A/B", "Nope"}},
        Bad_Scene{"Unknown_Field",
                  R"({"Objects":[{"Name":"A","Components":[{"Class":"Probe","Sped":1}]}]})",
                  {"Bad.json", "A", "Probe", "Sped"}},
        Bad_Scene{"Wrong_Type",
                  R"({"Objects":[{"Name":"A","Components":[{"Class":"Probe","Count":"three"}]}]})",
                  {"A", "Probe.Count", "integer"}},
        Bad_Scene{"Dangling_Reference",
                  R"({"Objects":[{"Name":"A","Components":[{"Class":"Probe","Target":"A/Ghost"}]}]})",
                  {"A", "Probe.Target", "A/Ghost"}},
        Bad_Scene{
            "Wrong_Component_Reference",
            R"({"Objects":[{"Name":"A","Components":[{"Class":"Probe","Buddy":"A/B"}],"Children":[{"Name":"B"}]}]})",
            {"Probe.Buddy", "A/B", "Probe"}},
        Bad_Scene{
            "Unknown_Operation",
            R"({"Objects":[{"Name":"A","Components":[{"Class":"Probe","On_Done":{"Target":"A","Operation":"Pong"}}]}]})",
            {"Probe.On_Done", "Pong"}},
        Bad_Scene{"Missing_Template",
                  R"({"Objects":[{"Name":"A","Components":[{"Class":"Probe","Spawn":"Gone"}]}]})",
                  {"Probe.Spawn", "Gone"}},
        Bad_Scene{"Bad_Enum",
                  R"({"Objects":[{"Name":"A","Components":[{"Class":"Probe","Mode":"Warp"}]}]})",
                  {"Probe.Mode", "Warp"}},
        Bad_Scene{"Garbage", R"({"Objects":[{"Name":"A"})", {"Bad.json"}},
        Bad_Scene{"No_Name", R"({"Objects":[{"Components":[]}]})", {"Name"}},
        Bad_Scene{"Reference_Above_The_Root",
                  R"({"Objects":[{"Name":"A","Components":[{"Class":"Probe","Target":"../B"}]},{"Name":"B"}]})",
                  {"A", "Probe.Target", "../B"}},
        Bad_Scene{
            "Template_Contains_Itself",
            R"({"Objects":[{"Name":"A","Children":[{"Template":"Loop","Name":"L"}]}]})",
            {"templates/Loop.json", "Loop/Box", "template \"Loop\" contains itself"},
            R"({"Object":{"Name":"Loop","Children":[{"Name":"Box","Children":[{"Template":"Loop","Name":"Again"}]}]}})"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Scene_Loader_References, Dot_Dot_Climbs_To_The_Parent) {
  Kelvar_Test::Temp_Content content;
  // The paths start from B, the object that carries the component. "../C" climbs to A and goes
  // down to C, ".." alone is A, and "./../B" stays, climbs to A and comes back down to B itself.
  content.Write_Scene("Family", R"({"Objects": [{"Name": "A", "Children": [
      {"Name": "B", "Components": [{"Class": "Probe", "Target": "../C", "Many": ["..", "../C/D", "./../B"]}]},
      {"Name": "C", "Children": [{"Name": "D"}]}]}]})");
  Engine::Runtime world(content.Root());
  world.Classes().Add<Probe>("Probe");
  std::string error;
  Engine::Scene* scene = world.Load_Scene("Family", error);
  ASSERT_NE(scene, nullptr) << error;
  auto* probe = scene->Find("A/B")->Get_Component<Probe>();
  EXPECT_EQ(probe->Target.Get(), scene->Find("A/C"));
  ASSERT_EQ(probe->Many.size(), 3u);
  EXPECT_EQ(probe->Many[0].Get(), scene->Find("A"));
  EXPECT_EQ(probe->Many[1].Get(), scene->Find("A/C/D"));
  EXPECT_EQ(probe->Many[2].Get(), scene->Find("A/B"));
}

TEST_F(Scene_Loader_Test, A_Scene_Name_Must_Be_A_Plain_Name) {
  // A path that climbs, an absolute path, a name with its extension, an empty name and one with a
  // space. "Good.json" is refused although the scene Good loads.
  for (const char* name : {"../loader/scenes/Good", "/etc/passwd", "Good.json", "", "a b"}) {
    std::string error;
    EXPECT_EQ(World.Load_Scene(name, error), nullptr) << name;
    // The message has to speak of the form of the name, so a mere report of a file not found would
    // not pass.
    EXPECT_NE(error.find("plain"), std::string::npos) << error;
  }
}

TEST_F(Scene_Loader_Test, Additive_Load_Reports_The_Scene_Next_Frame_And_Unload_Removes_It) {
  // Added from code by its type, so unlike Probe it needs no registered class name and no
  // Describe.
  struct Seen : Engine::Component {
    std::vector<std::string> Names;
    void On_Loaded(Engine::Scene* s) { Names.push_back(s->Name()); }
  };
  auto& seen = World.Create_Object("Watcher").Add_Component<Seen>();
  // The listener is bound to the address of this component, which stays alive because its object
  // is not destroyed during the test.
  Engine::Add_Listener(World.Scene_Loaded_Listeners, Engine::Bind<&Seen::On_Loaded>(&seen));
  World.Load_Scene_Additive("Good");
  // The load has been asked for, but listeners hear of it only during the next frame, so nothing
  // has been noted yet.
  EXPECT_TRUE(seen.Names.empty());
  World.Step_Frame(0.01f);
  ASSERT_EQ(seen.Names, std::vector<std::string>{"Good"});
  Engine::Scene* good = World.Find_Scene("Good");
  // Taken while the scene is still there, so that it can show afterwards that the scene is gone;
  // the plain pointer must not be used after the unload.
  Engine::Ref<Engine::Scene> ref(good);
  World.Unload_Scene(*good);
  // The scene's removal is checked only after a further frame has run.
  World.Step_Frame(0.01f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(World.Find_Scene("Good"), nullptr);
}

}  // namespace
