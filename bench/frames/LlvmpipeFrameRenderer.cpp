/*
 * Draws a scene's quads through OpenGL in an EGL context without a window and reads the picture
 * back. The constructor does all the preparation: context, framebuffer, textures, then the quads
 * flattened into vertex, index and run lists, so that Draw only replays the runs. A failing step
 * leaves a message in m_Problem and returns early; the members not yet set keep their null or
 * empty defaults, which the destructor tests. Draw and Picture use the calling thread's current
 * context, so they need the constructing thread and no other context made current in between.
 */
#include "LlvmpipeFrameRenderer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>

namespace {

// Framebuffer objects are reached through EGL, whatever libGL exports.
struct FramebufferCalls {
  PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
  PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;

  // The && chain stops at the first name that does not resolve and leaves the later pointers null,
  // so none may be called unless this returned true.
  bool Load() {
    // Taking f by reference lets decltype recover each pointer's own type; the reference must be
    // stripped before it can serve as the cast's target.
    auto get = [](auto& f, const char* name) {
      f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(eglGetProcAddress(name));
      return f != nullptr;
    };
    return get(genFramebuffers, "glGenFramebuffers") && get(bindFramebuffer, "glBindFramebuffer") &&
           get(genRenderbuffers, "glGenRenderbuffers") &&
           get(bindRenderbuffer, "glBindRenderbuffer") &&
           get(renderbufferStorage, "glRenderbufferStorage") &&
           get(framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           get(checkFramebufferStatus, "glCheckFramebufferStatus") &&
           get(deleteFramebuffers, "glDeleteFramebuffers") &&
           get(deleteRenderbuffers, "glDeleteRenderbuffers");
  }
};
// One table serves all renderers. The destructor calls through it only for nonzero object names,
// and those exist only after a successful Load.
FramebufferCalls g_Fbo;

}  // namespace

LlvmpipeFrameRenderer::LlvmpipeFrameRenderer(const FrameScene& scene, int threads)
    : m_Scene(scene) {
  // Read when the display initialises; 0 rasterizes on the calling thread.
  const std::string count = std::to_string(threads > 1 ? threads : 0);
  // Must precede eglInitialize. It replaces the value for the whole process: threads 1 gives "0",
  // threads 4 gives "4".
  setenv("LP_NUM_THREADS", count.c_str(), 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  EGLDisplay display = getDisplay
                           ? getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                           : EGL_NO_DISPLAY;
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    m_Problem = "no surfaceless EGL display";
    return;
  }
  // Stored only once initialised, so the destructor never terminates a display that failed to
  // start.
  m_Display = display;
  // EGL's default API is OpenGL ES; without this the context would lack the fixed-function calls
  // used below.
  eglBindAPI(EGL_OPENGL_API);
  const EGLint attributes[] = {EGL_NONE};
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT ||
      !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    m_Problem = "no OpenGL context";
    return;
  }
  m_Context = context;
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  m_Description = renderer ? renderer : "";
  if (m_Description.find("llvmpipe") == std::string::npos) {
    m_Problem = "the context is not llvmpipe: " + m_Description;
    return;
  }
  if (!g_Fbo.Load()) {
    m_Problem = "no framebuffer objects";
    return;
  }
  // Both objects stay bound from here on: Draw and Picture rely on that and bind no framebuffer
  // themselves.
  g_Fbo.genFramebuffers(1, &m_Framebuffer);
  g_Fbo.bindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
  g_Fbo.genRenderbuffers(1, &m_Renderbuffer);
  g_Fbo.bindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
  g_Fbo.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, scene.width, scene.height);
  g_Fbo.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                m_Renderbuffer);
  if (g_Fbo.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    m_Problem = "incomplete framebuffer";
    return;
  }

  // Names are pushed in scene order, so a quad's texture index also indexes m_Textures. The
  // minifying filter has to be set because GL's default expects mipmaps, and only level 0 is
  // uploaded.
  for (const SceneTexture& t : scene.textures) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 t.texels.data());
    m_Textures.push_back(name);
  }
  for (const SceneQuad& q : scene.quads) {
    const bool add = q.blend == SceneBlend::Add;
    const bool nearest = q.texture >= 0 && PixelExact(q, scene.textures[size_t(q.texture)]);
    // Only neighbours are merged, since blending depends on the drawing order. Textures 0, 0, 1, 0
    // with equal states give three runs with first 0, 2, 3 and count 2, 1, 1.
    if (m_Runs.empty() || m_Runs.back().texture != q.texture || m_Runs.back().add != add ||
        m_Runs.back().nearest != nearest)
      m_Runs.push_back({q.texture, add, nearest, int(m_Vertices.size() / 4), 0});
    ++m_Runs.back().count;
    const unsigned n = unsigned(m_Vertices.size());
    for (int i = 0; i < 4; ++i) m_Vertices.push_back({q.x[i], q.y[i], q.u[i], q.v[i], q.colour[i]});
    // Two triangles sharing the diagonal from corner 0 to corner 2; the second quad, with n = 4,
    // gets 4, 5, 6, 6, 7, 4.
    for (unsigned k : {0u, 1u, 2u, 2u, 3u, 0u}) m_Indices.push_back(n + k);
  }

  // The engine's states: screen coordinates, modulate, alpha test, blending.
  glViewport(0, 0, scene.width, scene.height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Top is 0 and bottom is the height, so y grows downwards as in the scene's coordinates.
  glOrtho(0, scene.width, scene.height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_ALPHA_TEST);
  // Drops fragments whose alpha is 0 and keeps those from 1/255 up.
  glAlphaFunc(GL_GEQUAL, 1.0f / 255.0f);
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_DITHER);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  // The three pointers refer to m_Vertices' own storage, which GL reads at each draw call, so the
  // vector must not be resized after this.
  glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &m_Vertices[0].x);
  glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &m_Vertices[0].u);
  glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(Vertex), &m_Vertices[0].colour);
  // GL keeps an error until it is asked for, so this one check covers the calls since the context
  // was made.
  if (glGetError() != GL_NO_ERROR) m_Problem = "OpenGL set-up failed";
}

LlvmpipeFrameRenderer::~LlvmpipeFrameRenderer() {
  if (m_Context) {
    if (!m_Textures.empty()) glDeleteTextures(GLsizei(m_Textures.size()), m_Textures.data());
    if (m_Framebuffer) g_Fbo.deleteFramebuffers(1, &m_Framebuffer);
    if (m_Renderbuffer) g_Fbo.deleteRenderbuffers(1, &m_Renderbuffer);
    // A context that is still current would not be destroyed at once, so it is released first,
    // after the deletions that need it.
    eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(m_Display, m_Context);
  }
  // The next renderer's display reads its own thread count.
  if (m_Display) eglTerminate(m_Display);
}

void LlvmpipeFrameRenderer::Draw() {
  const uint32_t c = m_Scene.clearColour;
  glClearColor(float((c >> 16) & 0xFF) / 255, float((c >> 8) & 0xFF) / 255, float(c & 0xFF) / 255,
               1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  for (const Run& run : m_Runs) {
    if (run.texture >= 0) {
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, m_Textures[size_t(run.texture)]);
      const GLint filter = run.nearest ? GL_NEAREST : GL_LINEAR;
      // The filter belongs to the texture, not to the draw call, and one texture can appear in
      // both nearest and linear runs, so it is set for each run.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    } else {
      glDisable(GL_TEXTURE_2D);
    }
    glBlendFunc(GL_SRC_ALPHA, run.add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    // Six indices per quad: a run with first 2 and count 1 starts at index 12 and draws 6.
    glDrawElements(GL_TRIANGLES, run.count * 6, GL_UNSIGNED_INT, &m_Indices[size_t(run.first) * 6]);
  }
  // Waits until the rasterizer is done, so that a returned Draw means a finished frame.
  glFinish();
}

std::vector<uint32_t> LlvmpipeFrameRenderer::Picture() {
  const int w = m_Scene.width, h = m_Scene.height;
  std::vector<uint32_t> rows(size_t(w) * h), out(rows.size());
  glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
  // OpenGL's rows run bottom up.
  for (int y = 0; y < h; ++y)
    std::copy_n(rows.begin() + ptrdiff_t(h - 1 - y) * w, w, out.begin() + ptrdiff_t(y) * w);
  return out;
}
