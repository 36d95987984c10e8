// The same scene drawn by our reference rasterizer and by Mesa's software OpenGL (OSMesa, fixed-function
// pipeline): frame times, their ratio, and how far the two images differ (PSNR).
// Run through bench/raster_compare.sh, which runs it with Mesa on one thread and on its default threads.
#include <GL/gl.h>
#include <GL/osmesa.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/d3d_init.h"
#include "engine/d3d_util.h"
#include "engine/frame.h"
#include "engine/software/image.h"
#include "scenes.h"

namespace {

using namespace rigview::engine;
constexpr int kW = 941, kH = 642;

template <typename F>
double best_ms(F frame, int runs) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  return best;
}

void load_matrix(GLenum mode, const Matrix& m) {
  // Row-vector matrices read column by column are the column-vector matrices OpenGL wants.
  glMatrixMode(mode);
  glLoadMatrixf(&m.m[0][0]);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
  const auto geometry = rigview::bench::sphere(160, 160, 7);
  const Material material = D3DUtil::default_material();

  // Ours: the default scene with the second light on.
  D3DInit init;
  init.CreateWindowedDevice({kW, kH, nullptr}, 0, DeviceType::Reference, false);
  D3DUtil util(init);
  util.ApplyDefaultScene();
  util.ToggleSecondLight();
  auto& dev = *static_cast<SoftwareDevice*>(init.device());
  auto root = NewChildFrame(nullptr);
  auto mesh = root->AddD3DXMesh(geometry);
  mesh->SetMaterial(0, material);
  mesh->bUseMaterials = true;
  const double ours = best_ms(
      [&] {
        util.ClearTarget(0xFF000000);
        root->Render(dev);
        util.PresentFrame();
      },
      runs);

  // Mesa: the same matrices, lights, material and culling through the fixed-function pipeline.
  std::vector<unsigned char> buffer(static_cast<std::size_t>(kW) * kH * 4);
  OSMesaContext ctx = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
  if (!ctx || !OSMesaMakeCurrent(ctx, buffer.data(), GL_UNSIGNED_BYTE, kW, kH)) {
    std::fprintf(stderr, "no OSMesa context\n");
    return 1;
  }
  glViewport(0, 0, kW, kH);
  // Direct3D's depth runs 0..1, OpenGL's -1..1: z' = 2z - w after the projection.
  Matrix depth_fix = Matrix::identity();
  depth_fix.m[2][2] = 2;
  depth_fix.m[3][2] = -1;
  load_matrix(GL_PROJECTION, util.projection() * depth_fix);
  load_matrix(GL_MODELVIEW, util.view());
  glEnable(GL_LIGHTING);
  const GLfloat global[] = {16 / 255.0f, 16 / 255.0f, 16 / 255.0f, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, global);
  for (int i = 0; i < 2; ++i) {
    const Light& l = i == 0 ? util.first_light() : util.second_light();
    const GLfloat pos[] = {-l.direction.x, -l.direction.y, -l.direction.z, 0};  // towards the light
    const GLfloat dif[] = {l.diffuse.r, l.diffuse.g, l.diffuse.b, 1},
                  amb[] = {l.ambient.r, l.ambient.g, l.ambient.b, 1};
    const GLfloat none[] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0 + i, GL_POSITION, pos);  // given in world space: the modelview is the view
    glLightfv(GL_LIGHT0 + i, GL_DIFFUSE, dif);
    glLightfv(GL_LIGHT0 + i, GL_AMBIENT, amb);
    glLightfv(GL_LIGHT0 + i, GL_SPECULAR, none);
    glEnable(GL_LIGHT0 + i);
  }
  const GLfloat md[] = {material.diffuse.r, material.diffuse.g, material.diffuse.b, material.diffuse.a};
  const GLfloat ma[] = {material.ambient.r, material.ambient.g, material.ambient.b, 1};
  const GLfloat black[] = {0, 0, 0, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, md);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ma);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);  // clockwise on screen is the front, as in Direct3D
  glCullFace(GL_BACK);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(MeshVertex), &geometry->vertices[0].position);
  glNormalPointer(GL_FLOAT, sizeof(MeshVertex), &geometry->vertices[0].normal);
  const double mesa = best_ms(
      [&] {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(geometry->triangles.size() * 3), GL_UNSIGNED_INT,
                       geometry->triangles.data());
        glFinish();
      },
      runs);

  // PSNR over the RGB channels; OpenGL's rows run bottom to top.
  const Image& img = dev.front_buffer();
  double se = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const unsigned char* m = &buffer[(static_cast<std::size_t>(kH - 1 - y) * kW + x) * 4];
      const std::uint32_t o = img.at(x, y);
      const int d[3] = {static_cast<int>((o >> 16) & 0xFF) - m[0], static_cast<int>((o >> 8) & 0xFF) - m[1],
                        static_cast<int>(o & 0xFF) - m[2]};
      for (int k : d) se += static_cast<double>(k) * k;
    }
  const double mse = se / (3.0 * kW * kH);
  const double psnr = mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
  if (const char* threads = std::getenv("LP_NUM_THREADS"))
    std::printf("Mesa threads: %s\n", threads);
  else
    std::printf("Mesa threads: default\n");
  std::printf("frame %dx%d, %zu triangles, 2 lights, best of %d\n", kW, kH, geometry->triangles.size(), runs);
  std::printf("rigview reference rasterizer: %.2f ms\nMesa (OSMesa) fixed function: %.2f ms\n", ours, mesa);
  std::printf("Mesa / rigview time: %.2fx\nimage difference: PSNR %.1f dB\n", mesa / ours, psnr);
  OSMesaDestroyContext(ctx);
  return 0;
}
