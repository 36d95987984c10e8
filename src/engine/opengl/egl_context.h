#pragma once
// An OpenGL context without a window, on an EGL device: the hardware device renders into its own
// framebuffer object and hands finished frames to the view, so it needs no window-system surface.
#include <memory>
#include <string>
#include <string_view>

namespace rigview::engine {

// True when an EGL device's extension list marks it as a software renderer (Mesa's llvmpipe).
bool is_software_egl_device(std::string_view device_extensions);

class EglContext {
 public:
  // The first EGL device that can give a desktop OpenGL compatibility context; software renderers
  // count only when allowed. Null when there is none.
  static std::shared_ptr<EglContext> open(bool allow_software);
  ~EglContext();
  EglContext(const EglContext&) = delete;
  EglContext& operator=(const EglContext&) = delete;

  bool make_current() const;
  // GL_RENDERER, read once when the context was made.
  const std::string& renderer() const { return renderer_; }

 private:
  EglContext(void* display, void* context) : display_(display), context_(context) {}
  void* display_;
  void* context_;
  std::string renderer_;
};

}  // namespace rigview::engine
