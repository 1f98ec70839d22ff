/*
 * Loads the art once in Init, then turns a world into one picture per Render call. Draw_Scene
 * gathers camera, sun, fog and shadow values into one Frame_Context, has the builder fill List_
 * from the registry, uploads the instances and then runs the passes. The passes rely on OpenGL
 * state set here, so their order and the depth, blend and cull switches between them belong
 * together. Stats_ is cleared at the start of a frame and handed to the passes to add to.
 */
#include "app/render/renderer.h"

#include "app/render/sun_view.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/render_registry.h"

using namespace Gl;

namespace {

// Goes both to Shadows_.Init and to Fit_Sun_View, whose texel snapping holds only if the two sizes
// agree.
constexpr int Shadow_Map_Size = 2048;
constexpr float Shadow_Distance = 45;  // metres of the view that get shadows
constexpr float Icon_Scale = 1.5f;     // atlas pixels a recipe pixel

GLuint Upload_Texture(int width, int height, GLenum format, const void* pixels, int mip_levels) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows come tightly packed; with the default alignment of 4, a one-byte-a-pixel picture 30 wide
  // would be read as rows of 32 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, width, height, 0, format, GL_UNSIGNED_BYTE,
               pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (mip_levels > 0) {
    // Few levels: the atlas pads its pictures by four texels, which two halvings keep apart.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mip_levels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    // The default filter expects mipmaps, and a texture without them would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  return texture;
}

Engine::Vector3 Rgb(Engine::Color c, float scale = 1) { return {c.r * scale, c.g * scale, c.b * scale}; }

}  // namespace

// Meshes_ reads the member Content_Root_, since the parameter has been moved from; Content_Root_
// must therefore stay declared before Meshes_.
Renderer::Renderer(std::filesystem::path content_root, Engine::Log& log)
    : Content_Root_(std::move(content_root)), Log_(log), Meshes_(Content_Root_ / "meshes", log), Textures_(log) {}

Renderer::~Renderer() {
  if (Atlas_Texture_) glDeleteTextures(1, &Atlas_Texture_);
  if (Font_Texture_) glDeleteTextures(1, &Font_Texture_);
}

bool Renderer::Init(std::string& error) {
  Log_.Info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  if (!Font_.Load(Font_Atlas::Regular_File, Font_Atlas::Bold_File, error)) return false;
  Atlas_ = Icon_Atlas::Build(Content_Root_ / "icons", Icon_Scale, Log_);
  Atlas_Texture_ = Upload_Texture(Atlas_.Width(), Atlas_.Height(), GL_RGBA, Atlas_.Pixels().data(), 2);
  Font_Texture_ = Upload_Texture(Font_.Width(), Font_.Height(), GL_RED, Font_.Pixels().data(), 0);
  Meshes_.Prepare_All();
  Textures_.Prepare_All();
  // Stops at the first part that fails, so the later ones are not set up.
  return Shadows_.Init(Shadow_Map_Size, error) && Mesh_Pass_.Init(error) && Sky_And_Sea_.Init(error) &&
         Billboards_.Init(error) && Ui_.Init(error);
}

void Renderer::Render(Engine::World& world, Engine::Vector2 drawable) {
  Stats_ = {};
  Draw_Scene(world, drawable);
  Ui_.Draw(world, drawable, Atlas_, Icon_Scale, Atlas_Texture_, Font_, Font_Texture_, Stats_);
}

void Renderer::Draw_Scene(Engine::World& world, Engine::Vector2 drawable) {
  Engine::Render_Registry& registry = Engine::Render_Registry::Of(world);
  const Engine::Environment* environment = registry.Scene_Environment();
  const Engine::Environment& env = environment ? *environment : Default_Environment_;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, static_cast<GLsizei>(drawable.x), static_cast<GLsizei>(drawable.y));
  // glClear leaves the depth buffer untouched while depth writes are off, so they are switched on
  // first.
  glDepthMask(GL_TRUE);
  glClearColor(env.Sky_Horizon_Color.r, env.Sky_Horizon_Color.g, env.Sky_Horizon_Color.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const Engine::Camera* camera = registry.Main_Camera();
  // Without a camera the scene is the horizon colour alone, and Render still draws the UI over it.
  if (!camera) return;

  Frame_Context f;
  const Engine::Transform& eye = camera->Transform();
  f.View_Projection = camera->View_Projection(drawable);
  f.Camera_Position = eye.Position();
  f.Camera_Right = eye.Right();
  f.Camera_Up = eye.Up();
  f.Time = static_cast<float>(world.Time());
  f.Sky_Top = env.Sky_Top_Color;
  f.Sky_Horizon = env.Sky_Horizon_Color;
  f.Fog_Color = env.Fog_Color;
  f.Fog_Start = env.Fog_Start;
  // Keeps the fog range above zero: start 50 with end 40 gives an end of 50.01.
  f.Fog_End = std::max(env.Fog_End, env.Fog_Start + 0.01f);
  f.Sky_Ambient = Rgb(env.Ambient_Color);
  // The ground bounces a warmer, dimmer light back up.
  f.Ground_Ambient = {env.Ambient_Color.r * 0.8f, env.Ambient_Color.g * 0.72f, env.Ambient_Color.b * 0.6f};
  if (const Engine::Directional_Light* sun = registry.Sun()) {
    // Points towards the sun, against the light's travel; Fit_Sun_View takes the travel, hence the
    // second minus sign below.
    f.Sun_Direction = -sun->Transform().Forward();
    f.Sun_Light = Rgb(sun->Color, sun->Intensity);
    f.Shadows = sun->Shadows;
  } else {
    f.Sun_Direction = Engine::Vector3{0.35f, 0.8f, -0.45f}.Normalized();
    f.Sun_Light = {0.8f, 0.77f, 0.7f};
  }
  f.Shadow_Map = Shadows_.Texture();
  f.Shadow_Map_Size = Shadows_.Size();

  Frustum view = Frustum::From_Matrix(f.View_Projection);
  Frustum sun_box;
  if (f.Shadows) {
    Sun_View sun = Fit_Sun_View(*camera, drawable, -f.Sun_Direction, Shadow_Distance, Shadow_Map_Size);
    f.Sun_View_Projection = sun.View_Projection;
    f.Shadow_Texel = sun.Texel_Size;
    sun_box = Frustum::From_Matrix(sun.View_Projection);
  }
  // The sun box is passed only with shadows on, as it is not fitted otherwise. The lambda
  // dereferences Data, so Get must yield mesh data for every name the builder asks about.
  Builder_.Build(
      registry, view, f.Shadows ? &sun_box : nullptr, f.Camera_Position,
      [this](const std::string& mesh) -> const Engine::Mesh_Data& { return *Meshes_.Get(mesh).Data; }, List_);
  Mesh_Pass_.Upload(List_);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  if (f.Shadows) {
    // With culling off, both sides of a triangle cast, so thin one-sided meshes keep their
    // shadows.
    glDisable(GL_CULL_FACE);
    Shadows_.Begin();
    Mesh_Pass_.Draw_Shadow_Casters(List_, Meshes_, f, Stats_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, static_cast<GLsizei>(drawable.x), static_cast<GLsizei>(drawable.y));
  }

  // Mesh triangles face outwards in the engine's left-handed frame; the view's turn of z
  // makes them wind clockwise on the screen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  Mesh_Pass_.Draw_Opaque(List_, Meshes_, Textures_, f, Stats_);
  // The sky's triangle winds counter-clockwise, which counts as a back face under GL_CW, so
  // culling would remove it.
  glDisable(GL_CULL_FACE);
  Sky_And_Sea_.Draw_Sky(f, Stats_);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Drawn while depth writes are still on, so blended batches behind the water's surface fail the
  // depth test instead of being painted over it.
  if (env.Water) Sky_And_Sea_.Draw_Sea(f, env, Stats_);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  Mesh_Pass_.Draw_Transparent(List_, Meshes_, Textures_, f, Stats_);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  Billboards_.Draw(registry, Atlas_, Atlas_Texture_, Log_, f, Stats_);
}
