// The core is built in floors: a folder may include its own headers and
// those of folders on lower floors, never a folder beside or above it. That
// keeps the folders free of cycles, so each floor can be understood, tested
// and replaced without the ones above it.
//
// A floor's folder may hold rooms, one subfolder per family (the commands'
// draw, edit, machining ...). A room includes its own files, the folder's
// shared files at its top level and lower floors, never another room: a line
// command does not reach into machining. The shared top level includes no
// room at all, or every family would hang on every other through it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Change this table only with the architecture document.
const std::map<std::string, int>& Floors() {
  static const std::map<std::string, int> floors = {
      {"base", 0},                                      // support, numbers, host, messages, settings
      {"geom", 1},                                      // pure geometry on plain values
      {"store", 2},                                     // the element store
      {"ops", 3},       {"files", 3}, {"view", 3},      // store-changing operations, files, view
      {"chains", 4},    {"toolpath", 4}, {"text", 4},   // chains, toolpath records, fonts
      {"machining", 5}, {"exchange", 5}, {"post", 5},   // generators, DXF/IGES, backplot, post-processor
      {"workspace", 6},                                 // the open drawing the commands work on
      {"commands", 7},                                  // controller and one class per command
      {"program", 8},                                   // the application object, start-up, File flows
  };
  return floors;
}

struct Violation {
  std::string file;
  int line = 0;
  std::string text;
  std::string why;
};

// The room of a path inside a floor's folder: its first subfolder, or empty
// for the folder's shared top level.
std::string RoomOf(const std::string& pathInFolder) {
  const auto slash = pathInFolder.find('/');
  return slash == std::string::npos ? std::string() : pathInFolder.substr(0, slash);
}

// Checks every include of the form "folder/name.h" in the core tree at
// `core` against the floor table.
std::vector<Violation> CheckFloors(const fs::path& core, const std::map<std::string, int>& floors) {
  std::vector<Violation> found;
  const std::regex include(R"re(^\s*#\s*include\s*"([A-Za-z0-9_]+)/([^"]+)")re");
  for (const auto& dir : fs::directory_iterator(core)) {
    if (!dir.is_directory()) continue;
    const std::string folder = dir.path().filename().string();
    const auto own = floors.find(folder);
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
      if (!entry.is_regular_file()) continue;
      const auto ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      const std::string rel = fs::relative(entry.path(), core).generic_string();
      if (own == floors.end()) {
        found.push_back({rel, 0, "", "folder '" + folder + "' has no floor: add it to the floor table"});
        break;
      }
      const std::string room = RoomOf(fs::relative(entry.path(), dir.path()).generic_string());
      std::ifstream in(entry.path());
      std::string line;
      int lineNo = 0;
      while (std::getline(in, line)) {
        ++lineNo;
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string target = m[1].str();
        if (target == folder) {
          const std::string targetRoom = RoomOf(m[2].str());
          if (targetRoom.empty() || targetRoom == room) continue;
          found.push_back({rel, lineNo, line,
                           room.empty() ? "the shared files of '" + folder + "' include its room '" + targetRoom + "'"
                                        : "room '" + folder + "/" + room + "' includes room '" + folder + "/" +
                                              targetRoom + "' beside it"});
          continue;
        }
        const auto other = floors.find(target);
        if (other == floors.end()) {
          found.push_back({rel, lineNo, line, "includes folder '" + target + "', which has no floor"});
        } else if (other->second >= own->second) {
          found.push_back({rel, lineNo, line,
                           "floor " + std::to_string(own->second) + " '" + folder + "' includes floor " +
                               std::to_string(other->second) + " '" + target + "'" +
                               (other->second == own->second ? " beside it" : " above it")});
        }
      }
    }
  }
  return found;
}

std::string Describe(const std::vector<Violation>& v) {
  std::string s;
  for (const Violation& x : v) s += x.file + ":" + std::to_string(x.line) + ": " + x.why + "\n    " + x.text + "\n";
  return s;
}

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

}  // namespace

TEST(Layering, EveryCoreIncludePointsDown) {
  const fs::path core = fs::path(ZK_SOURCE_DIR) / "src" / "core";
  ASSERT_TRUE(fs::is_directory(core));
  const auto v = CheckFloors(core, Floors());
  EXPECT_TRUE(v.empty()) << Describe(v);
}

// The check itself must see what it is there for: an include up, one beside,
// an unknown folder, and a cycle between two folders.
TEST(Layering, TheCheckNamesIncludesThatPointUpOrSideways) {
  const fs::path root = fs::temp_directory_path() / ("zk-floors-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(root);
  Write(root / "base" / "a.h", "#include \"base/b.h\"\n");
  Write(root / "store" / "s.cpp", "#include \"base/a.h\"\n#include \"view/v.h\"\n");  // up
  Write(root / "view" / "v.h", "#include \"files/f.h\"\n");                          // beside
  Write(root / "files" / "f.h", "#include \"view/v.h\"\n");                          // beside: closes a cycle
  Write(root / "misc" / "m.h", "\n");                                                // no floor
  const auto v = CheckFloors(root, Floors());
  fs::remove_all(root);
  const std::string all = Describe(v);
  ASSERT_EQ(v.size(), 4u) << all;
  EXPECT_NE(all.find("store/s.cpp:2: floor 2 'store' includes floor 3 'view' above it"), std::string::npos) << all;
  EXPECT_NE(all.find("view/v.h:1: floor 3 'view' includes floor 3 'files' beside it"), std::string::npos) << all;
  EXPECT_NE(all.find("files/f.h:1: floor 3 'files' includes floor 3 'view' beside it"), std::string::npos) << all;
  EXPECT_NE(all.find("folder 'misc' has no floor"), std::string::npos) << all;
}

// Rooms of one floor: a family reaches the shared files and its own room;
// another family, or a room from the shared files, is named.
TEST(Layering, TheCheckKeepsTheRoomsOfAFloorApart) {
  const fs::path root = fs::temp_directory_path() / ("zk-rooms-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(root);
  Write(root / "commands" / "controller.h", "#include \"commands/command.h\"\n#include \"store/s.h\"\n");
  Write(root / "commands" / "draw" / "cmd_lines.cpp",
        "#include \"commands/controller.h\"\n#include \"commands/draw/dlg_rect.h\"\n"
        "#include \"commands/machining/dlg_profile.h\"\n");                                 // another family
  Write(root / "commands" / "draw" / "dlg_rect.h", "#include \"base/dialog_model.h\"\n");
  Write(root / "commands" / "machining" / "dlg_profile.h", "#include \"machining/profile.h\"\n");
  Write(root / "commands" / "controller.cpp", "#include \"commands/script/script_recorder.h\"\n");  // shared into a room
  const auto v = CheckFloors(root, Floors());
  fs::remove_all(root);
  const std::string all = Describe(v);
  ASSERT_EQ(v.size(), 2u) << all;
  EXPECT_NE(all.find("commands/draw/cmd_lines.cpp:3: room 'commands/draw' includes room 'commands/machining' beside it"),
            std::string::npos) << all;
  EXPECT_NE(all.find("commands/controller.cpp:1: the shared files of 'commands' include its room 'script'"),
            std::string::npos) << all;
}
