/*
 * Shares numbered tasks between worker threads and the calling thread. run() publishes the task,
 * its count and a new generation under the mutex, then wakes the workers; every thread then claims
 * indices from the atomic counter next_ until it passes count_. Each worker decrements busy_ when
 * it is done, and run() waits for zero, so no worker still reads the caller's task after it
 * returns.
 */
#include "engine/software/worker_pool.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace rigview::engine {

WorkerPool::WorkerPool(int threads) {
  const int extra = std::clamp(threads, 1, kMaxThreads) - 1;
  workers_.reserve(static_cast<std::size_t>(extra));
  for (int i = 0; i < extra; ++i) workers_.emplace_back([this] { work_loop(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void WorkerPool::take_tasks() {
  for (int i = next_.fetch_add(1, std::memory_order_relaxed); i < count_;
       i = next_.fetch_add(1, std::memory_order_relaxed))
    (*task_)(i);
}

void WorkerPool::run(int count, const std::function<void(int)>& task) {
  if (count <= 0) return;
  if (workers_.empty() || count == 1) {
    for (int i = 0; i < count; ++i) task(i);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    task_ = &task;
    count_ = count;
    next_.store(0, std::memory_order_relaxed);
    // Every worker is counted, even one that claims no index, since each still reads task_ and
    // count_.
    busy_ = static_cast<int>(workers_.size());
    ++generation_;
  }
  wake_.notify_all();
  take_tasks();
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return busy_ == 0; });
  task_ = nullptr;
}

void WorkerPool::work_loop() {
  unsigned seen = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      // A changed generation, not a flag, marks new work, so spurious wakeups are ignored.
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
    }
    take_tasks();
    {
      std::lock_guard lock(mutex_);
      if (--busy_ == 0) done_.notify_one();
    }
  }
}

int WorkerPool::default_threads(std::string* problem) {
  const unsigned cores = std::thread::hardware_concurrency();
  const int fallback = std::clamp(static_cast<int>(cores == 0 ? 1 : cores), 1, kMaxThreads);
  const char* env = std::getenv("RIGVIEW_RENDER_THREADS");
  if (!env || !*env) return fallback;
  int n = 0;
  const char* end = env + std::strlen(env);
  const auto [ptr, ec] = std::from_chars(env, end, n);
  // The whole string must be the number: "8x" stops early and "0" is out of range, and both fall
  // back.
  if (ec == std::errc() && ptr == end && n >= 1 && n <= kMaxThreads) return n;
  if (problem)
    *problem = "RIGVIEW_RENDER_THREADS is '" + std::string(env) + "', not a number from 1 to " +
               std::to_string(kMaxThreads) + "; drawing on " + std::to_string(fallback) + " threads";
  return fallback;
}

}  // namespace rigview::engine
