/*
 * The device-query extension functions are fetched at run time, and the EGL devices are tried in
 * order. The first that initialises a display, binds desktop OpenGL, gives a compatibility context
 * and makes it current is kept. The software check matches the extension name only as a whole
 * space-separated word.
 */
#include "engine/opengl/egl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <array>

namespace rigview::engine {

bool is_software_egl_device(std::string_view device_extensions) {
  constexpr std::string_view kSoftware = "EGL_MESA_device_software";
  // Every match is checked, not only the first: in "EGL_MESA_device_software_x
  // EGL_MESA_device_software" the first match fails because "_" follows it, and the second passes.
  for (std::size_t at = 0; (at = device_extensions.find(kSoftware, at)) != std::string_view::npos;
       at += kSoftware.size()) {
    const std::size_t end = at + kSoftware.size();
    const bool starts = at == 0 || device_extensions[at - 1] == ' ';
    const bool ends = end == device_extensions.size() || device_extensions[end] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

std::shared_ptr<EglContext> EglContext::open(bool allow_software) {
  const auto query_devices =
      reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
  const auto device_string =
      reinterpret_cast<PFNEGLQUERYDEVICESTRINGEXTPROC>(eglGetProcAddress("eglQueryDeviceStringEXT"));
  const auto platform_display =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  // Without these three functions no device can be listed or opened.
  if (!query_devices || !device_string || !platform_display) return nullptr;

  std::array<EGLDeviceEXT, 16> devices{};
  EGLint count = 0;
  // At most 16 devices are asked for; count tells how many were filled.
  if (!query_devices(static_cast<EGLint>(devices.size()), devices.data(), &count)) return nullptr;
  for (EGLint i = 0; i < count; ++i) {
    const char* extensions = device_string(devices[static_cast<std::size_t>(i)], EGL_EXTENSIONS);
    // A device with no extension string is treated as having none, so it counts as hardware.
    if (!allow_software && is_software_egl_device(extensions ? extensions : "")) continue;
    EGLDisplay display =
        platform_display(EGL_PLATFORM_DEVICE_EXT, devices[static_cast<std::size_t>(i)], nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) continue;
    if (!eglBindAPI(EGL_OPENGL_API)) continue;
    // The fixed-function pipeline lives in the compatibility profile.
    const std::array<EGLint, 3> attributes{EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                           EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    // No config is given, since the context never draws to an EGL surface.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes.data());
    if (context == EGL_NO_CONTEXT) continue;
    std::shared_ptr<EglContext> result(new EglContext(display, context));
    // On failure the loop moves on, and the destructor of result destroys the new context.
    if (!result->make_current()) continue;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    result->renderer_ = renderer ? renderer : "";
    return result;
  }
  return nullptr;
}

EglContext::~EglContext() {
  // The display stays initialised: other contexts may share it, and EGL does not count its users.
  if (eglGetCurrentContext() == context_)
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
}

bool EglContext::make_current() const {
  // Skips the EGL call when this context is already current.
  if (eglGetCurrentContext() == context_) return true;
  return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

}  // namespace rigview::engine
