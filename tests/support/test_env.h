#pragma once
// Shared helpers for the core tests: a fresh store on a recording host and a
// scratch folder that is removed afterwards.

#include <filesystem>
#include <string>

#include "base/environment.h"
#include "base/message_table.h"
#include "base/recording_host.h"
#include "store/element_store.h"

namespace zk::test {

struct StoreFixture {
  RecordingHost host;
  MessageTable texts;
  ElementStore store{host, texts};

  // Appends a line / arc / point through the working element.
  void addLine(double x1, double y1, double x2, double y2, int layer = 0, int colour = 7);
  void addArc(double cx, double cy, double r, double a0, double a1, int layer = 0, int colour = 7);
  void addPoint(double x, double y, int layer = 0, int colour = 7);
};

// A folder under the system temp folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// An environment whose program folder, per-user store and current folder are
// all `home`, with no machine-wide settings: nothing a test does touches the
// user's own settings.
Environment IsolatedEnvironment(const TempDir& home);

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace zk::test
