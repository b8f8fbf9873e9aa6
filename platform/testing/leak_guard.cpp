/*
 * Takes snapshots of what a test holds: loop timers and windows, threads from /proc/self/task
 * named by their comm file, descriptors from /proc/self/fd with their link targets, and in-memory
 * port counts. LeakGuard snapshots when made. leaks() takes a new snapshot every 10 ms for up to a
 * second, until none differs from the first. The destructor reports whatever text remains as a
 * failure of the running test.
 */
#include "platform/testing/leak_guard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/loop.h"
#include "platform/memory_port.h"
#include "platform/testing/poll_until.h"

namespace platform::testing {

namespace {

// Each entry of a /proc folder with what `describe` says of it.
template <typename Describe>
std::map<std::string, std::string> entriesIn(const char* folder, Describe describe) {
  std::map<std::string, std::string> entries;
  std::error_code ec;
  // The error_code overloads stop the listing on an error instead of throwing, keeping the entries
  // read so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    entries[it->path().filename().string()] = describe(it->path());
  }
  return entries;
}

std::string threadName(const std::filesystem::path& task) {
  std::string name;
  // The first line of comm; empty when it cannot be read.
  std::getline(std::ifstream(task / "comm"), name);
  return name;
}

std::string openOn(const std::filesystem::path& fd) {
  std::error_code ec;
  // A descriptor closed between listing and reading gives an empty path rather than an exception.
  return std::filesystem::read_symlink(fd, ec).string();
}

void compare(std::string& out, const char* what, std::size_t before, std::size_t after) {
  if (before != after) {
    out += std::string(what) + ": " + std::to_string(before) + " before the test, " +
           std::to_string(after) + " after it\n";
  }
}

// Counts compared, and the entries that came or went named.
void compare(std::string& out, const char* what, const std::map<std::string, std::string>& before,
             const std::map<std::string, std::string>& after) {
  // Only sizes decide: one thread gone and another come in its place reports nothing.
  if (before.size() == after.size()) {
    return;
  }
  compare(out, what, before.size(), after.size());
  // With the counts differing, each id present on one side only is named with its description.
  for (const auto& [id, name] : after) {
    if (before.count(id) == 0) {
      out += "  new: " + id + " " + name + "\n";
    }
  }
  for (const auto& [id, name] : before) {
    if (after.count(id) == 0) {
      out += "  gone: " + id + " " + name + "\n";
    }
  }
}

std::string differences(const Resources& before, const Resources& after) {
  std::string out;
  compare(out, "loop timers", before.timers, after.timers);
  compare(out, "loop windows", before.windows, after.windows);
  compare(out, "threads", before.threads, after.threads);
  compare(out, "open file descriptors", before.fileDescriptors, after.fileDescriptors);
  compare(out, "in-memory ports published", before.publishedPorts, after.publishedPorts);
  compare(out, "in-memory ports open", before.openPorts, after.openPorts);
  return out;
}

}  // namespace

std::size_t threadCount() {
  return entriesIn("/proc/self/task", threadName).size();
}

Resources countResources() {
  // The loop first: making it opens its wake-up descriptor.
  const Loop& loop = Loop::current();
  Resources now;
  now.timers = loop.timerCount();
  now.windows = loop.windowCount();
  now.threads = entriesIn("/proc/self/task", threadName);
  now.fileDescriptors = entriesIn("/proc/self/fd", openOn);
  // Less the descriptor that read the folder.
  std::erase_if(now.fileDescriptors, [](const auto& entry) {
    // Matched by its target, which names the process id, not "self". Example: pid 4242 gives
    // "/proc/4242/fd".
    return entry.second == "/proc/" + std::to_string(::getpid()) + "/fd";
  });
  now.publishedPorts = MemoryPort::publishedCount();
  now.openPorts = MemoryPort::openHostCount();
  return now;
}

LeakGuard::LeakGuard() : before_(countResources()) {}

LeakGuard::~LeakGuard() {
  const std::string found = leaks();
  if (!found.empty()) {
    ADD_FAILURE() << "the test left something behind:\n" << found;
  }
}

std::string LeakGuard::leaks() const {
  std::string found;
  // Each look overwrites `found`, so the text returned is that of the last look.
  pollUntil(
      std::chrono::seconds(1),
      [&] { return (found = differences(before_, countResources())).empty(); },
      std::chrono::milliseconds(10));
  return found;
}

}  // namespace platform::testing
