#pragma once
// A small pool of threads that share out numbered tasks with the calling thread, for drawing the tiles
// of a frame on every core.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rigview::engine {

class WorkerPool {
 public:
  // `threads` counts the calling thread: 1 starts no thread at all.
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int threads() const { return static_cast<int>(workers_.size()) + 1; }
  // Calls task(i) once for every i in [0, count), on the pool's threads and the calling one, and
  // returns when all calls have returned. Tasks are handed out in order as threads become free.
  void run(int count, const std::function<void(int)>& task);

  static constexpr int kMaxThreads = 64;
  // The thread count for a new device: RIGVIEW_RENDER_THREADS when it holds a number from 1 to
  // kMaxThreads, else the machine's cores. A value that is not such a number is reported in `problem`.
  static int default_threads(std::string* problem = nullptr);

 private:
  void work_loop();
  void take_tasks();

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(int)>* task_ = nullptr;
  int count_ = 0;
  std::atomic<int> next_{0};
  int busy_ = 0;  // workers still inside the current run
  unsigned generation_ = 0;
  bool stopping_ = false;
};

}  // namespace rigview::engine
