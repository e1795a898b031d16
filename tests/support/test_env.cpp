/*
 * Implements the fixture's element helpers, the scratch folder and the file helpers. Each add
 * helper builds one element in store.el, appends it and bumps the matching counter. TempDir names
 * a new folder from a random number and a process-wide serial, and removes it with everything
 * inside when destroyed. IsolatedEnvironment points every folder at such a folder.
 */
#include "test_env.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

namespace zk::test {

void StoreFixture::addLine(double x1, double y1, double x2, double y2, int layer, int colour) {
  // Resetting el first keeps the layer, link, text and value of the previous element out of this
  // one.
  store.el = {};
  store.el.type = et::Line;
  store.el.x = {0, x1, y1, 0, x2, y2, 0};
  store.el.layer = static_cast<int16_t>(layer);
  store.el.colour = static_cast<int16_t>(colour);
  store.append();
  store.countElement(et::Line, +1);
}

void StoreFixture::addArc(double cx, double cy, double r, double a0, double a1, int layer, int colour) {
  store.el = {};
  store.el.type = et::Arc;
  // Angles are normalised before storing, so 350 to 10 is stored as 350 to 370.
  NormaliseArc(a0, a1);
  store.el.x = {0, cx, cy, 0, r, a0, a1};
  store.el.layer = static_cast<int16_t>(layer);
  store.el.colour = static_cast<int16_t>(colour);
  store.append();
  store.countElement(et::Arc, +1);
}

void StoreFixture::addPoint(double x, double y, int layer, int colour) {
  store.el = {};
  store.el.type = et::Point;
  store.el.x = {0, x, y, 0, 0, 0, 0};
  store.el.layer = static_cast<int16_t>(layer);
  store.el.colour = static_cast<int16_t>(colour);
  store.append();
  store.countElement(et::Point, +1);
}

TempDir::TempDir() {
  // The serial keeps two TempDirs in one process apart even if the random numbers repeat.
  static std::atomic<int> serial{0};
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("zk-test-" + std::to_string(rd()) + "-" + std::to_string(serial++));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // Every call takes an error_code, so a failure leaves files behind instead of throwing from the
  // destructor.
  std::error_code ec;
  // Make read-only leftovers removable first.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(path_, ec);
}

Environment IsolatedEnvironment(const TempDir& home) {
  Environment env;
  env.zelkoraHome = home.path().string();
  env.executableFolder = env.zelkoraHome;
  env.currentFolder = env.zelkoraHome;
  // machineIni names a file inside home that nothing here creates.
  env.machineIni = home.file("no-machine.ini");
  return env;
}

std::string ReadFileBytes(const std::string& path) {
  // Binary mode keeps CR LF and every other byte as they are; a file that cannot be opened gives
  // an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  // trunc drops any earlier content of the file.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace zk::test
