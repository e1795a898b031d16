// Auto Layout as a user drives it from the function bar, through the script
// language: the dialog's checks, the acceptance and the file it writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "script_session.h"
#include "view/image_writers.h"
#include "toolpath/record_reader.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

int Count(const std::string& path, int code) {
  int n = 0;
  for (const ToolpathRecord& r : ReadToolpathRecords(test::ReadFileBytes(path)).records) n += r.code == code;
  return n;
}

TEST(LayoutFlow, TheJobIsLaidOutIntoTheReceivingFileOnceAccepted) {
  test::ScriptSession s;
  const std::string job = test::ScriptCasesFolder() + "/circle_seam.pst", plate = s.home.file("plate.pst");
  const std::string open = "menu tbButton 0\nmenu tbFunction 4\nfield txtInput \"" + job + "\"\nfield txtOutput \"" +
                           plate + "\"\nfield Text1(5) 3\nfield Text1(1) 40\n";
  // Refused first: the same file twice, then a count of copies that is no
  // whole number; the dialog stays with what was typed.
  ScriptOutcome o = s.run("menu tbButton 0\nmenu tbFunction 4\nfield txtInput \"" + job + "\"\nfield txtOutput \"" +
                          job + "\"\nvalues\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  EXPECT_NE(s.transcriptText().find("Filenames Must be different"), std::string::npos) << s.transcriptText();
  EXPECT_EQ(s.controller->dialog().form, "frmLayout");
  o = s.run("field txtOutput \"" + plate + "\"\nfield Text1(5) 2.5\nvalues\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  EXPECT_NE(s.transcriptText().find("The repetitions must be whole numbers"), std::string::npos);
  // Not accepted: nothing written. Accepted: three copies.
  o = s.run("cancel\n" + open + "answer no\nvalues\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  EXPECT_FALSE(fs::exists(plate));
  o = s.run("answer yes\nvalues\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  ASSERT_TRUE(fs::exists(plate));
  EXPECT_EQ(Count(plate, rec::Rapid), 3 * Count(job, rec::Rapid));
  EXPECT_EQ(Count(plate, 61), 2);
  EXPECT_NE(s.transcriptText().find("message Machining Start: Accept Toolpath"), std::string::npos);
  // A second acceptance adds to the file.
  o = s.run("answer yes\nvalues\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  EXPECT_EQ(Count(plate, rec::Rapid), 6 * Count(job, rec::Rapid));
  EXPECT_NE(s.transcriptText().find("message Machining Continued: Accept Toolpath"), std::string::npos);
  // The preview showed the input, then what the receiving file holds: six
  // copies 40 apart in X, so 80 wider than the job.
  const DialogModel& d = s.controller->dialog();
  ASSERT_EQ(d.pictures.size(), 1u);
  EXPECT_EQ(d.pictures[0].pixels.width, 240);
  EXPECT_GT(std::count_if(d.pictures[0].pixels.pixels.begin(), d.pictures[0].pixels.pixels.end(),
                          [](uint32_t p) { return p != 0; }),
            100);
  o = s.run("field txtInput \"" + job + "\"\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  const double jobWidth = std::stod(s.controller->dialog().field("txtXL")->text);
  o = s.run("answer no\nvalues\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  EXPECT_NEAR(std::stod(s.controller->dialog().field("txtXL")->text), jobWidth, 1e-3) << "not accepted: the input";
  o = s.run("answer yes\nvalues\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  EXPECT_NEAR(std::stod(s.controller->dialog().field("txtXL")->text), jobWidth + 80, 1e-3);
  // The accepted layout's picture, for the browsers of toolpath files.
  const std::string picture = s.app->folders.toolpath + "/tmb/PLATE.TMB";
  ASSERT_TRUE(fs::exists(picture)) << picture;
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  EXPECT_TRUE(DecodeBmp(test::ReadFileBytes(picture), w, h, px));
  EXPECT_EQ(w, 240);
  // A turn relabels the rows box.
  o = s.run("field Text1(7) 90\n");
  ASSERT_TRUE(o.ok()) << s.transcriptText();
  EXPECT_EQ(s.controller->dialog().field("Text1(6)")->label, " Rotational Repeats");
}

}  // namespace
}  // namespace zk
