#pragma once
// What a scan reports while it runs: the progress dialog's status line and bar, and its yields.
#include <string_view>

namespace rigview {

class ScanObserver {
 public:
  virtual ~ScanObserver() = default;
  virtual void status(std::string_view /*text*/) {}
  // Width of the progress bar in twips; kFullBar is complete.
  virtual void progress(int /*twips*/) {}
  // A point where pending user-interface work may run.
  virtual void yield() {}
};

inline constexpr int kFullBar = 8460;

}  // namespace rigview
