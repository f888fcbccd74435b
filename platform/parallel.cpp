// A small pool of threads for work that splits into independent tasks: the software backend's
// bands of damage, and the pictures a frame decodes. The calling thread takes tasks too; the
// threads start at the first call that has more than one task.
#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/platform_internal.h"

namespace {

// A few threads that take numbered tasks; the calling thread takes tasks too.
class Workers {
 public:
  ~Workers() { stop(); }

  void run(int tasks, const std::function<void(int)>& job) {
    if (tasks > 1) start();
    if (threads_.empty() || tasks <= 1) {
      for (int i = 0; i < tasks; ++i) job(i);
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job_ = &job;
      tasks_ = tasks;
      next_ = 0;
      pending_ = tasks;
      ++round_;
    }
    wake_.notify_all();
    work();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return pending_ == 0; });
    job_ = nullptr;
  }

  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    quit_ = false;
    started_ = false;
  }

  // The threads that take tasks once started, the caller included. Read once: the C library
  // counts the processors by reading a file of the system each time it is asked, and the
  // software backend asks at every frame.
  static int size() {
    static const int threads = [] {
      unsigned cores = std::thread::hardware_concurrency();
      return static_cast<int>(std::min(cores == 0 ? 1u : cores, 4u));
    }();
    return threads;
  }

 private:
  void start() {
    if (started_) return;
    started_ = true;
    for (int i = 1; i < size(); ++i) threads_.emplace_back([this] { loop(); });
  }

  // Takes tasks of the current round until none is left. The job is read with the task under
  // the lock: a round's job lives until its last task is done, and a thread that wakes late
  // takes nothing of a round it did not see begin.
  void work() {
    for (;;) {
      int i;
      const std::function<void(int)>* job;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (job_ == nullptr || next_ >= tasks_) return;
        i = next_++;
        job = job_;
      }
      (*job)(i);
      std::lock_guard<std::mutex> lock(mutex_);
      if (--pending_ == 0) done_.notify_all();
    }
  }

  void loop() {
    uint64_t seen = 0;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return quit_ || (round_ != seen && job_ != nullptr); });
        if (quit_) return;
        seen = round_;
      }
      work();
    }
  }

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(int)>* job_ = nullptr;
  int tasks_ = 0, next_ = 0, pending_ = 0;
  uint64_t round_ = 0;
  bool quit_ = false;
  bool started_ = false;
};

Workers& workers() {
  static Workers w;
  return w;
}

}  // namespace

void platformParallel(int tasks, const std::function<void(int)>& job) { workers().run(tasks, job); }

int platformParallelThreads() { return workers().size(); }

void platformParallelStop() { workers().stop(); }
