#pragma once
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/backends/desktop/GlProgram.h"
#include "platform/backends/desktop/UnlitProgram.h"
#include "platform/backends/desktop/RenderView.h"

namespace platform {

class GpuResources;
class Material;
class Mesh;
class QuadBatch;
class Renderer;
class ShadowMap;
class Texture;
class Transform;
class Scene;

/// The 3D part of a frame, seen from the view's camera: every visible renderer's sub-meshes
/// with their drawn materials (lit by the scene's sun and ambient light, fogged, or unlit),
/// skinned meshes bent on the CPU, soft blob shadows, and particles as camera-facing quads.
/// Opaque surfaces first (near to far), then the hidden parts of figures as silhouettes, then
/// shadows, see-through surfaces far to near, then particles.
///
/// Figures: the lowest object holding a skinned renderer and its bones, and every renderer
/// under it (a fighter's model with its limbs and props, not the level it stands in).
/// Where something else hides part of one (another fighter at the game's camera offsets, a
/// crate), that part is drawn in a flat warm colour at 60 % cover; the stencil keeps a figure
/// from showing through itself. Needs a stencil buffer.
///
/// Shadows: a renderer whose slot-0 material has the float "_BlobShadow" gets a round shadow
/// of that radius (world units; 0 or less: none); a skinned renderer without the property gets
/// one as wide as its bent shape (fighters). It lies under the shape's middle, at its lowest
/// point or, if lower, at the height of its outermost ancestor (a model's feet are there).
/// Under a slanting sun it is drawn out away from the light by half the thing's height times
/// the slant (at most 1.5), and shifted by half that. With sun shadows on (SetSunShadows) and a
/// sun shining down, a shadow map of every opaque caster but the ground is drawn first and lit
/// surfaces lose the sun where it is shaded; then there are no blobs.
class SceneDrawer {
 public:
  /// The material float that asks for (or, at 0, refuses) a blob shadow.
  static constexpr const char* kBlobShadowProperty = "_BlobShadow";

  SceneDrawer(GpuResources& resources, QuadBatch& quads, UnlitProgram& unlit);
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  /// Compiles the lit program and makes the shadow and particle textures; false with `error`.
  bool Build(std::string& error);
  /// Draws `scene` from `view` (which has a camera) into the bound framebuffer.
  void Draw(Scene& scene, const RenderView& view, RenderStats& stats);
  /// Sun shadows (true) or blob shadows from the next frame on; the shadow map and its
  /// programs are made the first time. false with `error`, and the blobs stay.
  bool SetSunShadows(bool on, std::string& error);

 private:
  struct Item {
    const Renderer* renderer;
    const std::shared_ptr<const Mesh>* mesh;  // the build drawn this frame (Drawn)
    const Material* material;
    std::shared_ptr<const Texture> texture;  // null: the plain program, no texture read
    std::size_t subMesh;
    float distance;
    int figure;  // 0: none, else 1 + its index in `figures`
    bool perVertex;  // the texture is read once per vertex
    bool ground;     // nothing lies behind it: drawn after the other opaque surfaces
    bool ReadsPerPixel() const { return texture && !perVertex; }
    /// Opaque surfaces draw in this order of passes, each near to far.
    int Pass() const { return ground ? 4 : (figure ? 2 : 0) + (ReadsPerPixel() ? 1 : 0); }
  };
  /// A skinned renderer's model with every renderer under it (a fighter's body, limbs and
  /// props): drawn in its silhouette colour wherever something else hides it.
  struct Figure {
    const Transform* root;
    glm::vec4 silhouette;
  };
  static constexpr std::size_t kMaxFigures = 255;  // stencil numbers
  struct Shadow {
    glm::vec3 centre;
    float radius;
    float height;  // of the thing above its ground
  };
  static bool BuildLit(GlProgram (&programs)[3], const char* name, const char* defines, std::string& error);
  /// Draws the casters into the sun's map; false (nothing drawn) when no sun shines down.
  bool CastSunShadows(Scene& scene, const RenderView& view, RenderStats& stats);
  void SetLighting(Scene& scene, const RenderView& view);
  void DrawItem(const Item& item, RenderStats& stats);
  int FigureOf(const Renderer& renderer) const;
  void DrawHiddenFigures(const RenderView& view, RenderStats& stats);
  void CollectShadow(const Renderer& renderer);
  void DrawShadows(const RenderView& view, RenderStats& stats);
  void DrawParticles(Scene& scene, const RenderView& view, RenderStats& stats);
  /// Bends `mesh`, the build a skinned renderer draws this frame, into world space
  /// (positions then normals per vertex), once a frame for each renderer.
  std::span<const glm::vec3> Skin(const Renderer& renderer, const Mesh& mesh);
  /// Puts `renderer`'s bent shape into the buffers of `mesh` (its build this frame) unless they
  /// hold it already: fighters share meshes, so the buffers hold whichever was written last.
  void UploadSkin(const Renderer& renderer, const std::shared_ptr<const Mesh>& mesh);
  /// The build of `renderer`'s mesh drawn this frame: the coarsest its size on screen allows.
  const std::shared_ptr<const Mesh>& Drawn(const Renderer& renderer) const;

  GpuResources& resources;
  QuadBatch& quads;
  UnlitProgram& unlit;
  GlProgram lit[3];  // plain, textured, textured per vertex
  GlProgram sunLit[3];  // the same, reading the sun's shadow map
  std::unique_ptr<ShadowMap> sunMap;  // made when sun shadows are first asked for
  bool sunShadows = false;
  bool sunCast = false;  // this frame's casters are in the map
  GlProgram flat;
  const GlProgram* current = nullptr;
  const RenderView* frameView = nullptr;  // the view of the frame being drawn
  unsigned shadowTexture = 0;
  unsigned particleTexture = 0;
  struct BentShape {
    const Renderer* renderer;
    std::vector<glm::vec3> vertices;  // interleaved position, normal
  };
  std::vector<BentShape> bent;  // this frame's first `bentCount`; kept for their capacity
  std::size_t bentCount = 0;
  std::vector<std::pair<unsigned, const Renderer*>> skinBufferHolds;  // buffer, whose shape it holds
  std::vector<Shadow> shadows;
  std::vector<Item> opaque, seeThrough;  // kept between frames for their capacity
  std::vector<Figure> figures;
  glm::vec3 sunDirection{0.f, -1.f, 0.f};
  std::set<std::string> reported;
};

}  // namespace platform
