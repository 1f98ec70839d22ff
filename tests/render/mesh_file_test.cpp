// Mesh files: what a bad file is told, that every shape faces outwards, that includes
// and mirrors keep triangles facing out, and that every mesh of the game builds.
#include "engine/render/mesh_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/mesh_library.h"
#include "support/temp_content.h"
#include "support/test_name.h"

namespace {

using Engine::Json;

// The empty third argument means that no other mesh can be included. Parts that name one are
// refused here, and tests that need includes go through the library.
bool Build(const std::string& text, Engine::Mesh_Data& mesh, std::string& error) {
  return Engine::Build_Mesh(Json::parse(text), "meshes/Test.json", {}, mesh, error);
}

// Every triangle of a closed mesh faces away from the inside point `center_of` gives for
// the triangle's middle.
template <class Center_Of>
void Expect_Faces_Outwards(const Engine::Mesh_Data& mesh, Center_Of center_of, const std::string& what) {
  // Without triangles the loop would check nothing and pass. A failed ASSERT leaves only this
  // helper, and the calling test carries on.
  ASSERT_GT(mesh.Triangle_Count(), 0u) << what;
  for (size_t t = 0; t < mesh.Indices.size(); t += 3) {
    Engine::Vector3 a = mesh.Vertices[mesh.Indices[t]].Position, b = mesh.Vertices[mesh.Indices[t + 1]].Position,
                    c = mesh.Vertices[mesh.Indices[t + 2]].Position;
    // The cross product points out of the side from which the corners wind the right way, and its
    // length is twice the triangle's area. Zero length means that the corners are in line or
    // coincide.
    Engine::Vector3 face = Engine::Cross(b - a, c - a);
    ASSERT_GT(face.Sqr_Magnitude(), 0) << what << ": triangle " << t / 3 << " is degenerate";
    Engine::Vector3 middle = (a + b + c) / 3;
    // Positive when the face points away from the inside point. On a box around the origin, a top
    // triangle has its middle above the centre and must have an upward face. Swapping two corners
    // flips the sign.
    EXPECT_GT(Engine::Dot(face, middle - center_of(middle)), 0) << what << ": triangle " << t / 3 << " faces inwards";
  }
}

// For meshes with one inside point. A braced list such as {0, -1, 0} also lands here, since the
// template cannot deduce a type from it.
void Expect_Faces_Outwards(const Engine::Mesh_Data& mesh, Engine::Vector3 center, const std::string& what) {
  Expect_Faces_Outwards(
      mesh, [center](Engine::Vector3) { return center; }, what);
}

struct Bad_File {
  const char* Text;
  const char* Message;  // a part of the message that must be there
};

class Mesh_File_Errors : public ::testing::TestWithParam<Bad_File> {};

TEST_P(Mesh_File_Errors, Name_The_File_Part_And_Field) {
  Engine::Mesh_Data mesh;
  std::string error;
  EXPECT_FALSE(Build(GetParam().Text, mesh, error));
  EXPECT_NE(error.find(GetParam().Message), std::string::npos) << error;
  // A failed build must leave no half-made geometry behind, even when an earlier part was good, as
  // in the row that fails at Parts[1].
  EXPECT_TRUE(mesh.Vertices.empty());
}

// An empty part {} is valid and takes defaults, so rows use it as filler where the mistake lies
// elsewhere. The test names are made from the messages, so two rows must not share one.
INSTANTIATE_TEST_SUITE_P(
    Table, Mesh_File_Errors,
    ::testing::Values(
        Bad_File{R"([1, 2])", "meshes/Test.json: expected an object"},
        Bad_File{R"({"Shading": "Flat"})", "\"Parts\" must be an array of at least one part"},
        Bad_File{R"({"Parts": []})", "\"Parts\" must be an array"},
        Bad_File{R"({"Parts": [{}], "Colour": 1})", "unknown field \"Colour\""},
        Bad_File{R"({"Shading": "Inherit", "Parts": [{}]})", "Shading: must be \"Flat\" or \"Smooth\""},
        Bad_File{R"({"Parts": [{"Shape": "Cyl"}]})", "Parts[0].Shape: unknown value \"Cyl\""},
        Bad_File{R"({"Parts": [{}, {"Scale": [1, 0, 1]}]})", "Parts[1].Scale: must be above 0"},
        Bad_File{R"({"Parts": [{"Scale": [1, 1]}]})", "Parts[0].Scale: expected an array of 3 numbers"},
        Bad_File{R"({"Parts": [{"Shape": "Sphere", "Segments": 200}]})", "Parts[0].Segments: must be 1 to 64"},
        Bad_File{R"({"Parts": [{"Rings": 1}]})", "Parts[0].Rings: must be 2 to 32"},
        Bad_File{R"({"Parts": [{"Color": "green"}]})", "Parts[0].Color: expected a colour"},
        Bad_File{R"({"Parts": [{"Noise": -1}]})", "Parts[0].Noise: must not be negative"},
        Bad_File{R"({"Parts": [{"Shape": "Box", "Mesh": "Tree"}]})", "Parts[0]: a part has a \"Shape\" or a \"Mesh\""},
        Bad_File{R"({"Parts": [{"Mesh": "Tree"}]})", "Parts[0].Mesh: mesh \"Tree\" cannot be included here"},
        Bad_File{R"({"Parts": [{"Shap": "Box"}]})", "Parts[0]: unknown field \"Shap\""}),
    [](const auto& info) { return Kelvar_Test::Test_Name(info.param.Message); });

TEST(Mesh_File, Every_Shape_Faces_Outwards_Flat_And_Smooth) {
  // Going through the enum's own names brings a newly added shape under this check without a
  // change here.
  for (std::string_view shape : Engine::Enum_Names<Engine::e_Mesh_Shape>::Names) {
    if (shape == "Disc" || shape == "Plane") continue;  // open surfaces: checked below
    for (const char* shading : {"Flat", "Smooth"}) {
      Engine::Mesh_Data mesh;
      std::string error;
      std::string text = R"({"Shading": ")" + std::string(shading) + R"(", "Parts": [{"Shape": ")" +
                         std::string(shape) + R"(", "Scale": [1.5, 0.8, 1.2], "Radius": 0.2}]})";
      // The uneven scale makes sure that faces still point outwards when the three axes are
      // stretched differently.
      ASSERT_TRUE(Build(text, mesh, error)) << error;
      // A torus's inside is its tube: about the nearest point of the ring through it,
      // 0.375 out along x (half the size less the tube) and 0.3 along z.
      auto inside = [&](Engine::Vector3 p) {
        if (shape != "Torus") return Engine::Vector3{};
        // Dividing by the two radii turns the oval ring into a unit circle, where normalising
        // finds the point in the same direction. The next line stretches it back. For p = (0.75,
        // 0, 0) this goes through (2, 0, 0) and (1, 0, 0) to (0.375, 0, 0).
        Engine::Vector3 ring = Engine::Vector3{p.x / 0.375f, 0, p.z / 0.3f}.Normalized();
        return Engine::Vector3{ring.x * 0.375f, 0, ring.z * 0.3f};
      };
      Expect_Faces_Outwards(mesh, inside, std::string(shape) + " " + shading);
    }
  }
}

TEST(Mesh_File, Open_Surfaces_Face_Up) {
  for (const char* shape : {"Disc", "Plane"}) {
    Engine::Mesh_Data mesh;
    std::string error;
    ASSERT_TRUE(Build(std::string(R"({"Parts": [{"Shape": ")") + shape + R"(", "Scale": [30, 1, 20]}]})", mesh, error))
        << error;
    // The stored normals are used for lighting and the corner order decides the facing. One can be
    // right while the other is wrong, so both are checked.
    for (const auto& v : mesh.Vertices) EXPECT_GT(v.Normal.y, 0.99f) << shape;
    // An open surface has no inside, so a point below it takes that role and outwards then means
    // up.
    Expect_Faces_Outwards(mesh, {0, -1, 0}, shape);
  }
}

TEST(Mesh_File, A_Mirrored_Part_Is_A_Second_Outward_Copy_Across_X) {
  Engine::Mesh_Data single, mirrored;
  std::string error;
  ASSERT_TRUE(Build(R"({"Parts": [{"Shape": "Sphere", "Position": [-2, 0, 0]}]})", single, error)) << error;
  ASSERT_TRUE(Build(R"({"Parts": [{"Shape": "Sphere", "Position": [-2, 0, 0], "Mirror_X": true}]})", mirrored, error))
      << error;
  EXPECT_EQ(mirrored.Triangle_Count(), 2 * single.Triangle_Count());
  // The sphere is 1 across, so at x = -2 it reaches out to -2.5, and its image reaches 2.5.
  EXPECT_FLOAT_EQ(mirrored.Bounds.Max.x, 2.5f);
  EXPECT_FLOAT_EQ(mirrored.Bounds.Min.x, -2.5f);
  Engine::Mesh_Data right;
  // The original's vertices come first and the image's after them, so skipping the first count
  // leaves the image alone.
  right.Vertices.assign(mirrored.Vertices.begin() + static_cast<long>(single.Vertices.size()), mirrored.Vertices.end());
  // The image's indices still count from the start of the joined list. Taking off the original's
  // vertex count makes them start at 0 for the cut-out mesh.
  for (size_t i = single.Indices.size(); i < mirrored.Indices.size(); ++i)
    right.Indices.push_back(mirrored.Indices[i] - static_cast<uint32_t>(single.Vertices.size()));
  // Negating x alone turns the triangles inside out, so this holds only if their corner order is
  // reversed as well.
  Expect_Faces_Outwards(right, {2, 0, 0}, "the mirror image");
}

TEST(Mesh_File, Shapes_Fill_Their_Scale) {
  Engine::Mesh_Data mesh;
  std::string error;
  ASSERT_TRUE(
      Build(R"({"Parts": [{"Shape": "Rounded_Box", "Position": [0, 1, 0], "Scale": [2, 2, 4]}]})", mesh, error));
  // Scale is the full size, so half of it lies on each side of the position: x from -1 to 1, y
  // from 1 - 1 = 0 to 1 + 1 = 2, z from -2 to 2. The rounding must not shrink these bounds.
  EXPECT_NEAR(mesh.Bounds.Min.x, -1, 1e-4);
  EXPECT_NEAR(mesh.Bounds.Max.y, 2, 1e-4);
  EXPECT_NEAR(mesh.Bounds.Max.z, 2, 1e-4);
}

class Mesh_Library_Files : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& text) { Content.Write(name + ".json", text); }
  Kelvar_Test::Temp_Content Content;
  // Refers into Content, so it has to be declared after it: members are initialised in the order
  // of declaration.
  const std::filesystem::path& Folder = Content.Root();
};

TEST_F(Mesh_Library_Files, An_Include_Adds_The_Other_Mesh_Scaled_And_Tinted) {
  Write("Cube", R"({"Parts": [{"Color": "#ff8000"}]})");
  Write("Pair", R"({"Parts": [{"Mesh": "Cube", "Position": [2, 0, 0], "Scale": [2, 1, 1], "Color": [0.5, 1, 1]},
                              {"Mesh": "Cube"}]})");
  Engine::Mesh_Library library(Folder);
  std::string error;
  const Engine::Mesh_Data* pair = library.Find("Pair", error);
  ASSERT_TRUE(pair) << error;
  // Two boxes of 12 triangles each.
  EXPECT_EQ(pair->Triangle_Count(), 24u);
  // The unit cube doubled along x is 2 wide, and around x = 2 it spans 1 to 3.
  EXPECT_FLOAT_EQ(pair->Bounds.Max.x, 3);
  // The included red of 1 is multiplied by the tint's 0.5. The first vertex belongs to the first
  // part, the tinted one.
  EXPECT_FLOAT_EQ(pair->Vertices.front().Color.r, 0.5f);
  Expect_Faces_Outwards(
      *pair,
      [](Engine::Vector3 p) {
        // The cubes span 1 to 3 and -0.5 to 0.5 along x, so a split at 0.75 falls in the gap and
        // gives a triangle the centre of its own cube.
        return Engine::Vector3{p.x > 0.75f ? 2.0f : 0.0f, 0, 0};
      },
      "the pair");
}

TEST_F(Mesh_Library_Files, A_Cycle_Of_Includes_Is_Refused_And_Drawn_As_The_Placeholder) {
  Write("A", R"({"Parts": [{"Mesh": "B"}]})");
  Write("B", R"({"Parts": [{"Mesh": "A"}]})");
  Engine::Mesh_Library library(Folder);
  std::string error;
  EXPECT_FALSE(library.Find("A", error));
  EXPECT_NE(error.find("includes itself"), std::string::npos) << error;
  Engine::Log log;
  // Drawing code gets a usable mesh where Find gives null. The second call must return the same
  // object without logging again.
  EXPECT_EQ(&library.Get("A", log), &Engine::Mesh_Library::Placeholder());
  EXPECT_EQ(&library.Get("A", log), &Engine::Mesh_Library::Placeholder());
  EXPECT_EQ(log.Lines().size(), 1u) << "a bad mesh is reported once";
}

TEST_F(Mesh_Library_Files, Names_That_Leave_The_Folder_Are_Refused) {
  Engine::Mesh_Library library(Folder);
  std::string error;
  EXPECT_FALSE(library.Find("../secret", error));
  // The message shows that the name is refused for its form, not because no such file was found.
  EXPECT_NE(error.find("is not a name"), std::string::npos) << error;
}

TEST(Game_Meshes, Every_Mesh_Of_The_Game_Builds) {
  Engine::Mesh_Library library(std::filesystem::path(KELVAR_SOURCE_DIR) / "content" / "meshes");
  auto names = library.File_Names();
  // A wrong path would otherwise give an empty list and a test that passes without building a
  // mesh.
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    std::string error;
    const Engine::Mesh_Data* mesh = library.Find(name, error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_GT(mesh->Triangle_Count(), 0u) << name;
    EXPECT_LT(mesh->Triangle_Count(), 20000u) << name << " is not low-poly";
  }
}

}  // namespace
