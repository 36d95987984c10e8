#pragma once
// The virtual PC driven from the command line: assembled from the media folder, switched by a report,
// then commands and mouse drags, as the desktop program would receive them.
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cmdline/args.h"
#include "engine/d3d_init.h"
#include "engine/d3d_util.h"
#include "engine/image.h"
#include "snapshot/snapshot.h"
#include "tree/tree_build.h"
#include "virtual_pc/virtual_pc.h"

namespace rigview::cli {

struct Drag {
  float x0, y0, x1, y1;
  int button = kLeftButton;
};

struct PcOptions {
  int width = kDesignedViewWidth, height = kDesignedViewHeight;
  std::optional<std::string> report;             // a report file to build from
  const snapshot::Snapshot* snapshot = nullptr;  // or an opened snapshot
  std::optional<std::string> snapshot_file;      // or a snapshot file
  bool scan = false;                             // or a fresh scan of this machine
  std::vector<std::string> commands;  // in out up down left right reset viewall found base axes lights
  std::vector<Drag> drags;
  std::uint32_t background = 0;
  bool opengl = false;  // draw with the OpenGL device (any renderer, software ones too) instead of ours
  bool smooth = false;  // the "Smooth textures" setting: trilinear filtering instead of point sampling
};

class PcSession {
 public:
  // Throws std::runtime_error with a message for the user when something cannot be done.
  explicit PcSession(const PcOptions& options);
  // The frame presented last.
  const engine::Image& frame() const { return frame_; }
  VirtualPc& pc() { return *pc_; }
  // The name of the found device a caption stands for, when the session was built from a snapshot (or
  // a scan, which keeps one).
  std::optional<std::string> found_device(const std::string& caption) const;

 private:
  engine::Image frame_;
  InventoryState inventory_;
  std::optional<snapshot::Snapshot> snapshot_;
  engine::D3DInit init_;
  std::unique_ptr<engine::D3DUtil> util_;
  std::unique_ptr<VirtualPc> pc_;
};

// Makes the device a headless command draws with; throws std::runtime_error when it cannot be had.
void make_device(engine::D3DInit& init, const engine::RenderWindow& window, bool opengl);

// The options render and pick share, from arguments the option table has checked already.
PcOptions pc_options(const cmdline::Args& args);

}  // namespace rigview::cli
