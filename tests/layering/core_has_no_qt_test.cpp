// The core must build without Qt: a Qt include in src/core breaks the layering
// that lets every command run headless.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

TEST(Layering, CoreSourcesIncludeNoQtHeader) {
  const std::filesystem::path core = std::filesystem::path(ZK_SOURCE_DIR) / "src" / "core";
  ASSERT_TRUE(std::filesystem::is_directory(core));
  const std::regex qtInclude(R"(^\s*#\s*include\s*[<"](Q[A-Za-z]+|qt[a-z]*/)[^>"]*[>"])");
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(core)) {
    if (!entry.is_regular_file()) continue;
    const auto ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
      ++lineNo;
      EXPECT_FALSE(std::regex_search(line, qtInclude))
          << entry.path().string() << ":" << lineNo << ": " << line;
    }
  }
  EXPECT_GT(files, 10);
}
