#include "bench/island_game.h"

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/input_script.h"
#include "engine/core/class_registry.h"
#include "engine/core/read_context.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_dispatch.h"
#include "game/entities/entity.h"
#include "game/save/saveable.h"
#include "game/services/kelvar.h"
#include "game/shell/game_control.h"

namespace Kelvar_Bench {

namespace {

// Copies lie this far apart on the grid: the island's shore has a radius of 28.8, so
// neighbouring islands keep a strait of open sea between them.
constexpr float Island_Spacing = 64;
// The world root's children that are the island itself rather than one of a kind.
const std::set<std::string> Not_Copied = {"Player", "Level_Elements", "Quest_Chain"};

std::filesystem::path Temp_Folder(const std::string& name) {
  return std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
}

// Drops the ground colliders from a copy: the island's ground is an endless plane at sea
// level, which already carries every copy; a hundred of them would have every body
// touch a hundred planes.
void Drop_Ground_Colliders(Engine::Json& object) {
  if (auto components = object.find("Components"); components != object.end())
    for (auto it = components->begin(); it != components->end();)
      it = it->value("Class", "") == "Ground_Collider" ? components->erase(it) : it + 1;
  if (auto children = object.find("Children"); children != object.end())
    for (Engine::Json& child : *children) Drop_Ground_Colliders(child);
}

std::string Copy_Root_Name(int k) { return "Island_Copy_" + std::to_string(k); }

// The main scene with `copies - 1` copies of the world's island content added under
// its world root.
Engine::Json Main_Scene_With_Copies(const std::filesystem::path& shipped, int copies) {
  Engine::Json scene = Engine::Json::parse(std::ifstream(shipped / "scenes" / "Main.json"));
  Engine::Json* world_root = nullptr;
  for (Engine::Json& root : scene["Objects"])
    if (root.value("Name", "") == "Game_Elements") world_root = &root;
  if (!world_root) throw std::runtime_error("the main scene has no Game_Elements");
  Engine::Json island = Engine::Json::array();
  for (const Engine::Json& child : (*world_root)["Children"])
    if (!Not_Copied.count(child.value("Name", ""))) {
      island.push_back(child);
      Drop_Ground_Colliders(island.back());
    }
  const int side = static_cast<int>(std::ceil(std::sqrt(copies)));
  for (int k = 1; k < copies; ++k)
    (*world_root)["Children"].push_back({{"Name", Copy_Root_Name(k)},
                                         {"Position", {(k % side) * Island_Spacing, 0, (k / side) * Island_Spacing}},
                                         {"Children", island}});
  return scene;
}

// The content folders written by this process, removed when it ends.
struct Written_Folders {
  std::vector<std::filesystem::path> Folders;
  ~Written_Folders() {
    for (const auto& folder : Folders) std::filesystem::remove_all(folder);
  }
};

}  // namespace

std::filesystem::path Island_Content(int copies) {
  const std::filesystem::path shipped = std::filesystem::path(KELVAR_SOURCE_DIR) / "content";
  if (copies == 1) return shipped;
  const auto dir = Temp_Folder("kelvar_island_" + std::to_string(copies));
  if (std::filesystem::exists(dir / "scenes" / "Main.json")) return dir;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "scenes");
  for (const auto& entry : std::filesystem::directory_iterator(shipped))
    if (entry.path().filename() != "scenes")
      std::filesystem::create_symlink(entry.path(), dir / entry.path().filename());
  for (const auto& entry : std::filesystem::directory_iterator(shipped / "scenes"))
    if (entry.path().filename() != "Main.json")
      std::filesystem::create_symlink(entry.path(), dir / "scenes" / entry.path().filename());
  static Written_Folders written;
  written.Folders.push_back(dir);
  std::ofstream(dir / "scenes" / "Main.json") << Main_Scene_With_Copies(shipped, copies).dump();
  return dir;
}

void Make_Copy_IDs_Unique(Engine::World& world, int copies) {
  Engine::Scene* main = world.Find_Scene("Main");
  for (int k = 1; k < copies; ++k) {
    Engine::Scene_Object* root = main ? main->Find("Game_Elements/" + Copy_Root_Name(k)) : nullptr;
    if (!root) throw std::runtime_error("no " + Copy_Root_Name(k));
    std::vector<Saveable*> saveables;
    root->Get_Components_In_Children(saveables, true);
    for (Saveable* saveable : saveables) {
      const Engine::Field_Info* id = saveable->Class()->Find_Field("_ID");
      Engine::Read_Context context;
      id->Read(saveable, Engine::Json(saveable->Get_ID() + "_" + std::to_string(k)), context);
    }
  }
}

Island_Game::Island_Game(int copies) : Data_Dir_(Temp_Folder("kelvar_island_data")) {
  std::filesystem::remove_all(Data_Dir_);
  Session_Options options;
  options.Content_Dir = Island_Content(copies);
  options.Data_Dir = Data_Dir_;
  options.Ads_Mode = "success";  // as the headless runner has it
  Session_ = std::make_unique<Game_Session>(options);
  std::string error;
  if (!Session_->Start(error)) throw std::runtime_error(error);
  Make_Copy_IDs_Unique(World(), copies);
}

Island_Game::~Island_Game() {
  Session_.reset();
  std::filesystem::remove_all(Data_Dir_);
}

int Island_Game::Run_Until_Playable() {
  int frames = 0;
  while (!(Kelvar::Game_Control && Kelvar::Game_Control->Playing)) {
    Step();
    if (++frames > 60 * 60) throw std::runtime_error("the level did not start within a minute of game time");
  }
  return frames;
}

void Island_Game::Step() { Session_->Step(Scripted_Frame_Seconds); }

namespace {
constexpr const char* Quest_Start_Button = "Canvas/Game_Screen/Quest_Popup/Panel/Buttons/Start_Button";
constexpr const char* Tool_Button = "Canvas/Game_Screen/Tool_Buttons_Popup/Tool_Button";
constexpr const char* Berry_Bush = "Game_Elements/World_Items_Patch/Berry_Bush";
// Pacing: a stroke east or west every Pace_Period seconds from Pace_Start, the finger
// lifted after Pace_Hold.
constexpr double Pace_Start = 2.2, Pace_Period = 0.3, Pace_Hold = 0.25;
constexpr Engine::Vector2 Finger{540, 960};
constexpr float Stroke = 300;
constexpr float Bush_Health = 1e6f;  // whole numbers of hits are exact in a float up to 2^24
}  // namespace

Steady_Player::Steady_Player(Engine::World& world) : World_(world) {
  Engine::Scene_Object* bush = World_.Find_Scene("Main")->Find(Berry_Bush);
  Bush_ = bush ? bush->Get_Component<Entity>() : nullptr;
  if (!Bush_) throw std::runtime_error(std::string("no entity at ") + Berry_Bush);
  Bush_->Health = Bush_Health;
}

bool Steady_Player::Striking() const { return Bush_->Health < Bush_Health; }

void Steady_Player::Before_Frame() {
  const double t = World_.Time() + Scripted_Frame_Seconds;  // the time this frame reaches
  auto& pointers = Engine::Pointer_Dispatch::Of(World_);
  if (Stage_ == 0 && t >= 1.0) {
    ++Stage_;
    Click_Button_At(World_, Quest_Start_Button);
  } else if (Stage_ == 1 && t >= 1.5) {  // north-west, up to the bush
    ++Stage_;
    pointers.Queue({Engine::e_Pointer_Phase::Down, Finger, {}});
    pointers.Queue({Engine::e_Pointer_Phase::Drag, Finger + Engine::Vector2{-100, 280}, {-100, 280}});
  } else if (Stage_ == 2 && t >= 2.0) {
    ++Stage_;
    pointers.Queue({Engine::e_Pointer_Phase::Up, Finger + Engine::Vector2{-100, 280}, {}});
  } else if (Stage_ == 3 && t >= 2.1) {
    ++Stage_;
    Click_Button_At(World_, Tool_Button);
  } else if (Stage_ == 4 && t >= Pace_Start) {
    const auto stroke = static_cast<long long>(std::floor((t - Pace_Start) / Pace_Period));
    const Engine::Vector2 end = Finger + Engine::Vector2{stroke % 2 ? -Stroke : Stroke, 0};
    if (stroke > Stroke_) {
      Stroke_ = stroke;
      Finger_Down_ = true;
      pointers.Queue({Engine::e_Pointer_Phase::Down, Finger, {}});
      pointers.Queue({Engine::e_Pointer_Phase::Drag, end, end - Finger});
    } else if (Finger_Down_ && t >= Pace_Start + stroke * Pace_Period + Pace_Hold) {
      Finger_Down_ = false;
      pointers.Queue({Engine::e_Pointer_Phase::Up, end, {}});
    }
  }
}

}  // namespace Kelvar_Bench
