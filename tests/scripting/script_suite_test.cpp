// The script cases in tests/scripts/cases: each NAME.zks runs in a fresh
// session and its transcript must equal NAME.out. Paths in the transcript are
// written as $CASES (the cases folder) and $OUT (the run's output folder).
// On a difference the transcript is written to NAME.actual in the working
// folder; ZK_UPDATE_GOLDEN=1 rewrites the .out files instead.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "script_session.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(test::ScriptCasesFolder(), ec))
    if (e.path().extension() == ".zks") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
}

class ScriptCase : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptCase, TranscriptMatches) {
  const std::string name = GetParam();
  const std::string folder = test::ScriptCasesFolder();
  test::TempDir out;
  ScriptOptions options;
  options.scriptFolder = folder;
  options.outFolder = out.path().string();
  test::ScriptSession s(true, options);
  const ScriptOutcome o = s.run(test::ReadFileBytes(folder + "/" + name + ".zks"));

  std::string transcript = s.transcriptText();
  if (o.error) transcript += "error line " + std::to_string(o.error->line) + ": " + o.error->message + "\n";
  ReplaceAll(transcript, out.path().string(), "$OUT");
  // The toolpath writer names its file in capitals.
  std::string upperOut = out.path().string();
  for (char& ch : upperOut) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  ReplaceAll(transcript, upperOut, "$OUT");
  ReplaceAll(transcript, folder, "$CASES");

  const std::string golden = folder + "/" + name + ".out";
  if (std::getenv("ZK_UPDATE_GOLDEN")) {
    test::WriteFileBytes(golden, transcript);
  } else {
    const std::string expected = test::ReadFileBytes(golden);
    if (transcript != expected) {
      const std::string actual = (fs::current_path() / (name + ".actual")).string();
      test::WriteFileBytes(actual, transcript);
      ADD_FAILURE() << name << ": transcript differs from " << golden << "; this run's is in " << actual;
    }
  }
  EXPECT_FALSE(o.error) << o.error->message;
  EXPECT_EQ(o.unmetExpectations, 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptCase, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string n = info.param;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
}  // namespace zk
