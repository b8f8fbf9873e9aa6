#pragma once
// What a test must not leave behind: timers and windows of the thread's loop, threads, open
// file descriptors (ports on ttys and ptys among them), in-memory ports published or held open.
// A guard counts them when it is made and fails the running test for each count that differs
// when it goes. Declare it as the first member of a fixture (or the first base), so it goes
// after everything the test made.

#include <cstddef>
#include <map>
#include <string>

namespace platform::testing {

struct Resources {
  std::size_t timers = 0;
  std::size_t windows = 0;
  // Thread id -> name, descriptor -> what it is open on: the counts, and what a leak names.
  std::map<std::string, std::string> threads;
  std::map<std::string, std::string> fileDescriptors;
  std::size_t publishedPorts = 0;
  std::size_t openPorts = 0;
};

// The counts now, for the calling thread's loop.
Resources countResources();

// Threads of this process now.
std::size_t threadCount();

class LeakGuard {
 public:
  LeakGuard();
  ~LeakGuard();
  LeakGuard(const LeakGuard&) = delete;
  LeakGuard& operator=(const LeakGuard&) = delete;

  // What differs from the counts at the start, one line each; empty when nothing does. Threads
  // and descriptors that are on their way out (a thread being joined elsewhere, a child's
  // pipe) get a moment to go.
  std::string leaks() const;

 private:
  Resources before_;
};

}  // namespace platform::testing
