#include "engine/opengl/gl_device.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <string_view>

#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/math/math.h"
#include "engine/mipmaps.h"

namespace rigview::engine {
namespace {

// Fixed-function numbers to OpenGL enums, indexed by the number.
constexpr std::array<GLenum, 12> kBlendFactors = {GL_ONE,  // 0 is not a blend factor
                                                  GL_ZERO,
                                                  GL_ONE,
                                                  GL_SRC_COLOR,
                                                  GL_ONE_MINUS_SRC_COLOR,
                                                  GL_SRC_ALPHA,
                                                  GL_ONE_MINUS_SRC_ALPHA,
                                                  GL_DST_ALPHA,
                                                  GL_ONE_MINUS_DST_ALPHA,
                                                  GL_DST_COLOR,
                                                  GL_ONE_MINUS_DST_COLOR,
                                                  GL_SRC_ALPHA_SATURATE};
constexpr std::array<GLenum, 9> kCompareFunctions = {GL_LEQUAL,  // 0 is not a comparison
                                                     GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                                     GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
constexpr std::array<GLenum, 4> kFillModes = {GL_FILL, GL_POINT, GL_LINE, GL_FILL};

template <std::size_t N>
GLenum lookup(const std::array<GLenum, N>& table, std::uint32_t value) {
  return value < N ? table[value] : table[0];
}

class GlTexture : public Texture {
 public:
  GlTexture(std::shared_ptr<EglContext> context, const Image& image)
      : context_(std::move(context)), width_(image.width), height_(image.height) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Every level from the chain the reference rasterizer builds, so both sample the same texels; rows
    // from the top, so v = 0 is the image's top edge as there.
    const MipChain chain = build_mip_chain(image);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(chain.levels.size()) - 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (std::size_t i = 0; i < chain.levels.size(); ++i)
      glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA8, chain.levels[i].width,
                   chain.levels[i].height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, chain.level_texels(i));
  }
  ~GlTexture() override {
    if (context_->make_current()) glDeleteTextures(1, &id_);
  }
  int width() const override { return width_; }
  int height() const override { return height_; }
  GLuint id() const { return id_; }

 private:
  std::shared_ptr<EglContext> context_;
  GLuint id_ = 0;
  int width_, height_;
};

void set_colour(GLenum face_param, const ColorValue& c) {
  const std::array<GLfloat, 4> v{c.r, c.g, c.b, c.a};
  glMaterialfv(GL_FRONT_AND_BACK, face_param, v.data());
}

// Our matrices are row-vector matrices; read column by column they are the column-vector matrices
// OpenGL loads, so they go in as they are.
void load(const Matrix& m) {
  glLoadMatrixf(&m.m[0][0]);
}

}  // namespace

std::unique_ptr<OpenGLDevice> OpenGLDevice::create(int width, int height, PresentTarget target,
                                                   bool allow_software) {
  auto context = EglContext::open(allow_software);
  if (!context) return nullptr;
  std::unique_ptr<OpenGLDevice> device(new OpenGLDevice(std::move(context), std::move(target)));
  device->resize(width, height);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return nullptr;
  return device;
}

namespace {

bool has_clip_control() {
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  if (major > 4 || (major == 4 && minor >= 5)) return true;
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (name && std::string_view(name) == "GL_ARB_clip_control") return true;
  }
  return false;
}

}  // namespace

OpenGLDevice::OpenGLDevice(std::shared_ptr<EglContext> context, PresentTarget target)
    : context_(std::move(context)), target_(std::move(target)) {
  zero_to_one_depth_ = context_->make_current() && has_clip_control();
}

OpenGLDevice::~OpenGLDevice() {
  texture_.reset();
  if (context_->make_current()) release_framebuffer();
}

void OpenGLDevice::release_framebuffer() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_buffer_) glDeleteRenderbuffers(1, &colour_buffer_);
  if (depth_buffer_) glDeleteRenderbuffers(1, &depth_buffer_);
  framebuffer_ = colour_buffer_ = depth_buffer_ = 0;
}

void OpenGLDevice::resize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  if (!context_->make_current()) return;
  release_framebuffer();
  glGenRenderbuffers(1, &colour_buffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_buffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glGenRenderbuffers(1, &depth_buffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_buffer_);
  // Float depth, as the reference rasterizer keeps it: surfaces a hair apart (decals on their faces)
  // then land in the same order on both devices instead of fighting where 24 bits round them together.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, width_, height_);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_buffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_buffer_);
  viewport_ = {0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_), 0, 1};
  front_ = {width_, height_,
            std::vector<std::uint32_t>(static_cast<std::size_t>(width_) * height_, 0xFF000000u)};
  // The first vertex gives a flat-shaded triangle its colour, as in the fixed-function pipeline we mirror.
  glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  // Depth 0..w after the projection, as in our convention, where the renderer can take it (OpenGL 4.5 or
  // ARB_clip_control): no conversion then rounds depth differently from the reference rasterizer.
  if (zero_to_one_depth_) glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
}

void OpenGLDevice::SetTexture(int stage, std::shared_ptr<Texture> texture) {
  if (stage == 0) texture_ = std::dynamic_pointer_cast<GlTexture>(texture);
}

void OpenGLDevice::Clear(std::uint32_t color, float z) {
  if (!context_->make_current()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const ColorValue c = ColorValue::from_argb(color);
  glClearColor(c.r, c.g, c.b, c.a);
  glClearDepth(z);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void OpenGLDevice::Present() {
  if (!context_->make_current()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  readback_.resize(static_cast<std::size_t>(width_) * height_);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, readback_.data());
  // OpenGL's rows run from the bottom.
  front_.width = width_, front_.height = height_;
  front_.pixels.resize(readback_.size());
  const auto row = static_cast<std::size_t>(width_);
  for (int y = 0; y < height_; ++y)
    std::copy_n(
        readback_.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height_ - 1 - y)), row,
        front_.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
  if (target_) target_(front_);
}

bool OpenGLDevice::Reset() {
  resize(width_, height_);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

std::shared_ptr<Texture> OpenGLDevice::CreateTextureFromFile(const std::filesystem::path& path) {
  auto image = load_image(path);
  if (!image || !texture_size_ok(*image) || !context_->make_current()) return nullptr;
  return std::make_shared<GlTexture>(context_, *image);
}

void OpenGLDevice::apply_lights() {
  // Lights are given in world space: place them under the view matrix alone.
  glMatrixMode(GL_MODELVIEW);
  load(matrix(TransformType::View));
  const std::uint32_t ga = GetRenderState(RenderState::Ambient);
  const ColorValue g = ColorValue::from_argb(ga);
  const std::array<GLfloat, 4> global{g.r, g.g, g.b, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, global.data());
  const std::array<GLfloat, 4> none{0, 0, 0, 1};
  for (int i = 0; i < kMaxLights; ++i) {
    const GLenum id = GL_LIGHT0 + static_cast<GLenum>(i);
    const Light& l = lights_[static_cast<std::size_t>(i)];
    // Directional lights only, diffuse and ambient, no specular: what the reference rasterizer lights.
    if (!light_on_[static_cast<std::size_t>(i)] || l.type != LightType::Directional) {
      glDisable(id);
      continue;
    }
    const Vec3 d = normalize(l.direction);
    const std::array<GLfloat, 4> towards{-d.x, -d.y, -d.z, 0};  // w = 0: a direction, pointing at the light
    const std::array<GLfloat, 4> diffuse{l.diffuse.r, l.diffuse.g, l.diffuse.b, l.diffuse.a};
    const std::array<GLfloat, 4> ambient{l.ambient.r, l.ambient.g, l.ambient.b, l.ambient.a};
    glLightfv(id, GL_POSITION, towards.data());
    glLightfv(id, GL_DIFFUSE, diffuse.data());
    glLightfv(id, GL_AMBIENT, ambient.data());
    glLightfv(id, GL_SPECULAR, none.data());
    glEnable(id);
  }
}

void OpenGLDevice::apply_state() {
  glViewport(static_cast<GLint>(viewport_.x),
             height_ - static_cast<GLint>(viewport_.y) - static_cast<GLint>(viewport_.height),
             static_cast<GLsizei>(viewport_.width), static_cast<GLsizei>(viewport_.height));
  glDepthRange(viewport_.min_z, viewport_.max_z);

  // From our conventions to OpenGL's, after the projection. Depth runs 0..w in ours and, unless the clip
  // control says otherwise, -w..w in OpenGL's: z' = 2z - w. Pixel centres sit on whole coordinates in ours
  // and half way between them in OpenGL's (whose rows also run upwards): the scene moves half a pixel right
  // and half a pixel down, x' = x + w / width, y' = y - w / height, so each pixel centre sees the same point
  // of it as ours does.
  Matrix convention = Matrix::identity();
  if (!zero_to_one_depth_) {
    convention.m[2][2] = 2;
    convention.m[3][2] = -1;
  }
  convention.m[3][0] = 1.0f / static_cast<float>(std::max(1u, viewport_.width));
  convention.m[3][1] = -1.0f / static_cast<float>(std::max(1u, viewport_.height));
  glMatrixMode(GL_PROJECTION);
  load(matrix(TransformType::Projection) * convention);

  if (GetRenderState(RenderState::Lighting)) {
    glEnable(GL_LIGHTING);
    apply_lights();
    set_colour(GL_DIFFUSE, material_.diffuse);
    set_colour(GL_AMBIENT, material_.ambient);
    set_colour(GL_EMISSION, material_.emissive);
    set_colour(GL_SPECULAR, ColorValue{0, 0, 0, 1});
  } else {
    glDisable(GL_LIGHTING);
    glColor4f(1, 1, 1, 1);  // unlit: the vertex colour, white when the vertex has none
  }
  glMatrixMode(GL_MODELVIEW);
  load(matrix(TransformType::World) * matrix(TransformType::View));

  if (GetRenderState(RenderState::NormalizeNormals))
    glEnable(GL_NORMALIZE);
  else
    glDisable(GL_NORMALIZE);
  glShadeModel(GetRenderState(RenderState::ShadeMode) == kShadeFlat ? GL_FLAT : GL_SMOOTH);
  glPolygonMode(GL_FRONT_AND_BACK, lookup(kFillModes, GetRenderState(RenderState::FillMode)));

  // Clockwise triangles face the viewer, as in the pipeline we mirror; the cull mode names the
  // winding that is dropped.
  glFrontFace(GL_CW);
  switch (GetRenderState(RenderState::CullMode)) {
    case kCullCounterClockwise:
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      break;
    case kCullClockwise:
      glEnable(GL_CULL_FACE);
      glCullFace(GL_FRONT);
      break;
    default:
      glDisable(GL_CULL_FACE);
  }

  if (GetRenderState(RenderState::ZEnable)) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(lookup(kCompareFunctions, GetRenderState(RenderState::ZFunc)));
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(GetRenderState(RenderState::ZWriteEnable) ? GL_TRUE : GL_FALSE);

  if (GetRenderState(RenderState::AlphaBlendEnable)) {
    glEnable(GL_BLEND);
    glBlendFunc(lookup(kBlendFactors, GetRenderState(RenderState::SrcBlend)),
                lookup(kBlendFactors, GetRenderState(RenderState::DestBlend)));
  } else {
    glDisable(GL_BLEND);
  }

  if (const auto* texture = static_cast<const GlTexture*>(texture_.get())) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture->id());
    const bool smooth = texture_filter_ == TextureFilter::Smooth;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    // Colour: texture times the lit colour; alpha: the texture's.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_TEXTURE);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
}

void OpenGLDevice::DrawSubset(const std::shared_ptr<const MeshGeometry>& mesh, std::uint32_t attribute) {
  if (!mesh) return;
  const MeshGeometry& geometry = *mesh;
  if (geometry.vertices.empty() || !context_->make_current()) return;
  indices_.clear();
  const std::size_t n = std::min(geometry.triangles.size(), geometry.attributes.size());
  const std::size_t count = geometry.vertices.size();
  for (std::size_t t = 0; t < n; ++t) {
    const auto& tri = geometry.triangles[t];
    if (geometry.attributes[t] != attribute || tri[0] >= count || tri[1] >= count || tri[2] >= count)
      continue;
    indices_.insert(indices_.end(), tri.begin(), tri.end());
  }
  if (indices_.empty()) return;

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glDisable(GL_COLOR_MATERIAL);  // before the material is set, so that it is not tracking the colour
  apply_state();
  const MeshVertex& first = geometry.vertices.front();
  constexpr GLsizei kStride = sizeof(MeshVertex);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(3, GL_FLOAT, kStride, &first.position);
  glNormalPointer(GL_FLOAT, kStride, &first.normal);
  glTexCoordPointer(2, GL_FLOAT, kStride, &first.u);
  // Vertex colours stand for the material's diffuse when lit, and are the colour when not.
  if (geometry.fvf & kFvfDiffuse) {
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, kStride, &first.colour);
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
  } else {
    glDisableClientState(GL_COLOR_ARRAY);
  }
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, indices_.data());
}

}  // namespace rigview::engine
