/*
 * Checks that drawings written with WriteGeometryFile come back unchanged through ReadGeometryFile
 * and ReadGeometryText, and pins down the exact text layout, the replace and backup questions,
 * crash and fault behaviour, old layouts and how unreadable input is handled. Each test runs on
 * one fixture that joins the store fixture's store, host and add helpers with a drawing state,
 * file flags and a temporary folder. The flags carry over between saves in one test, so a later
 * save sees what an earlier one recorded. The host records every message and answers questions
 * from a queue that the test fills before each save. SetFsStepHook makes a numbered file-system
 * step fail or kill the process, and it must be cleared once the faulty save is done.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/file_system.h"
#include "files/geometry_file.h"
#include "test_env.h"

namespace zk {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// An empty store has count 10 and the first element goes to slot 11, so the tests loop from 11 and
// compare element counts against count minus 10.
class GeometryFile : public ::testing::Test, public test::StoreFixture {
 protected:
  // Read and changed by both saving and loading, so a round trip needs it reset to show that the
  // file itself brings the values back.
  DrawingState state;
  // Kept across saves in one test; alreadyWritten marks a later plain save, which no longer asks
  // about replacing the file.
  GeometryFileFlags flags;
  TempDir dir;

  // plain sets plainSave; the shared flags are passed, so whatever one save records is seen by the
  // next.
  GeometryWriteResult save(const std::string& path, bool plain = false) {
    GeometryWriteOptions o;
    o.plainSave = plain;
    return WriteGeometryFile(store, state, flags, path, o);
  }
  GeometryReadResult load(const std::string& path, GeometryReadOptions o = {}) {
    return ReadGeometryFile(store, state, path, o);
  }
  GeometryReadResult loadText(const std::string& text, GeometryReadOptions o = {}) {
    return ReadGeometryText(store, state, text, o);
  }
  // Splits on CRLF only, so a lone LF stays inside a line. A final CRLF gives no empty last entry,
  // because p moves past the end: "A\r\nB\r\n" gives {"A", "B"}, and a last line with no CRLF is
  // still taken.
  std::vector<std::string> lines(const std::string& bytes) {
    std::vector<std::string> out;
    size_t p = 0;
    while (p < bytes.size()) {
      size_t e = bytes.find("\r\n", p);
      if (e == std::string::npos) e = bytes.size();
      out.push_back(bytes.substr(p, e - p));
      p = e + 2;
    }
    return out;
  }
};

// A point, a line, an arc and a text give four header lines followed by one line per element,
// eight in all.
TEST_F(GeometryFile, WritesTheExactLineLayout) {
  addPoint(1.5, 2.5);
  addLine(0, 0, 10, -5.25, 3, 12);
  addArc(1, 2, 3, 350, 10, 1, 4);
  store.el = {};
  store.el.type = et::Text;
  store.el.x = {0, 4, 5, 0, 0, 0, 2.5};
  store.el.colour = 2;
  store.el.layer = 1;
  store.el.text = "A;b, c";
  store.append();
  const std::string path = dir.file("a.geo");
  ASSERT_TRUE(save(path).written);
  const auto l = lines(ReadFileBytes(path));
  ASSERT_EQ(l.size(), 8u);
  EXPECT_EQ(l[0], "WINDOW##  0, 0, 0, 0, 0, 0, 2, 0 , 0 , 0 ,-1 , 5.165, 10");
  EXPECT_EQ(l[1], "ELEMENTS 14 ,0,0");
  EXPECT_EQ(l[2], "FONTS,Arial, 10, 3");
  EXPECT_EQ(l[3], "LAYER    1111111111, 15, 10, 12, 7, 8, 2, 11, 13, 14, 3,Layer 0,Layer 1,Layer 2,Layer 3,"
                  "Layer 4,Layer 5,Layer 6,Layer 7,Layer 8,Layer 9");
  EXPECT_EQ(l[4], "POINT    1.5,  2.5,  0, 7, 0, 1,  0");
  EXPECT_EQ(l[5], "LINE     0,  0,  0,  10, -5.25,  0, 12, 3, 1,  0");
  // The arc was added from 350 to 10 degrees and is written from 350 to 370, because the end is
  // raised past the start.
  EXPECT_EQ(l[6], "ARC      1,  2,  0,  3,  350,  370, 1, 4, 1, 1,  0");
  // Everything after the first semicolon is the text, so the second semicolon and the comma are
  // kept as they are.
  EXPECT_EQ(l[7], "TEXT     4,  5,  0,  2 ,  1 ,  2.5;A;b, c");
  // Every line, the last one included, ends in CRLF.
  EXPECT_EQ(ReadFileBytes(path).substr(ReadFileBytes(path).size() - 2), "\r\n");
}

// Covers each element type the writer emits, including a styled line, a thick line, a hatch line
// with a link and a dimension. Every slot is compared field by field after a save, a full clear
// and a reload.
TEST_F(GeometryFile, RoundTripsEveryWrittenType) {
  addPoint(-1.25, 1e-7, 2, 3);
  addLine(0.1, 0.2, 123456.789, 9e8, 9, 14);
  addArc(5, 5, 2.5, 45, 135, 4, 2);
  addArc(-3, 0, 1, 0, 360);
  store.el = {};
  store.el.type = et::Line;
  store.el.x = {0, 0, 0, 0, 5, 5, 0};
  store.el.value = ls::Centre;
  store.append();
  store.el = {};
  store.el.type = et::ThickLine;
  store.el.x = {0, 0, 0, 1, 5, 0, 0.25};
  store.append();
  store.el = {};
  store.el.type = et::Hatch;
  store.el.x = {0, 0, 1, 0, 5, 1, 0};
  store.el.link = 3;
  store.append();
  store.el = {};
  store.el.type = et::Dimension2;
  store.el.x = {0, 1, 2, 3, 4, 5, 6};
  store.el.colour = 1003;
  store.append();
  store.el = {};
  store.el.type = et::Text;
  store.el.x = {0, 1, 1, 0, 0, 0, 4};
  store.el.text = " leading;semi,comma ";
  store.append();
  state.layers.names[3] = "Punch outline";
  state.layers.colours[3] = 12;
  state.font.face = "Courier New";

  const std::string path = dir.file("rt.zkr");
  ASSERT_TRUE(save(path).written);
  const int32_t n = store.count;
  std::vector<Slot> before;
  for (int32_t j = 11; j <= n; ++j) before.push_back(store.slot(j));

  // Store and state are both reset, so the layer names, colours and font checked below can only
  // have come from the file.
  store.clear();
  DrawingState fresh;
  state = fresh;
  const auto r = load(path);
  // One element is read per stored slot; slots 1 to 10 are not elements.
  EXPECT_EQ(r.elementsRead, n - 10);
  ASSERT_EQ(store.count, n);
  for (int32_t j = 11; j <= n; ++j) {
    const Slot& a = before[static_cast<size_t>(j - 11)];
    const Slot& b = store.slot(j);
    EXPECT_EQ(a.code, b.code) << j;
    EXPECT_EQ(a.colour, b.colour) << j;
    EXPECT_EQ(a.num, b.num) << j;
    EXPECT_EQ(a.text, b.text) << j;
    const int type = TypeOfCode(a.code);
    if (type == et::Hatch) {
      EXPECT_EQ(a.link, b.link);
    }
    // Points and texts are compared on x1 to x3 only, every other type on x1 to x6.
    const int coords = type == et::Point || type == et::Text ? 3 : 6;
    for (int i = 1; i <= coords; ++i) EXPECT_EQ(a.x[i], b.x[i]) << j << " x" << i;
  }
  EXPECT_EQ(state.layers.names[3], "Punch outline");
  EXPECT_EQ(state.layers.colours[3], 12);
  EXPECT_EQ(state.font.face, "Courier New");
  EXPECT_EQ(store.counters.points, 1);
  // The counters are rebuilt while reading: the two lines plus the thick line give 3.
  EXPECT_EQ(store.counters.lines, 3);  // lines and the thick line
  EXPECT_EQ(store.counters.arcs, 2);
  EXPECT_EQ(store.counters.hatchLines, 1);
  EXPECT_EQ(store.counters.annotations, 2);
  EXPECT_TRUE(r.hatchRead);
}

// With no elements not even the header is written, and the user is told once.
TEST_F(GeometryFile, EmptyDrawingWritesAnEmptyFileAndSaysSo) {
  const std::string path = dir.file("empty.geo");
  ASSERT_TRUE(save(path).written);
  EXPECT_EQ(ReadFileBytes(path), "");
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "No Layers Visible! File contains NO DATA!");
}

// Hidden layers are saved with their elements: the file keeps the visibility
// flags, and dropping the elements while clearing the modified flag lost them
// for good at exit.
TEST_F(GeometryFile, HiddenLayersAreSavedWithEveryElement) {
  // The fifth argument is the layer, so this line goes on layer 3 and is read back later from slot
  // 12.
  addLine(0, 0, 1, 1);
  addLine(0, 1, 1, 2, 3);
  store.layerVisible.fill(false);
  store.layerVisible[10] = true;
  const std::string path = dir.file("hidden.geo");
  ASSERT_TRUE(save(path).written);
  // Four header lines and both lines are written, even though no layer below 10 is visible.
  EXPECT_EQ(lines(ReadFileBytes(path)).size(), 6u);
  EXPECT_FALSE(store.modified);
  for (const auto& m : host.messages) EXPECT_NE(m.text, "No Layers Visible! File contains NO DATA!");

  store.clear();
  ASSERT_TRUE(load(path).opened);
  EXPECT_EQ(store.counters.lines, 2);
  EXPECT_EQ(store.layerAt(12), 3);
  // Layers 0 to 9 come back hidden, so the file keeps the visibility flags as well as the
  // elements.
  for (int l = 0; l < 10; ++l) EXPECT_FALSE(store.layerVisible[static_cast<size_t>(l)]) << l;
}

// Five lines go to slots 11 to 15 on layers 0 to 4. Saving removes the deleted slots 12 and 14
// from the store, moves the lines with y 2 and 4 down to slots 12 and 13, and rebuilds
// layerHasData.
TEST_F(GeometryFile, SavingCompactsDeletedElements) {
  for (int i = 0; i < 5; ++i) addLine(0, i, 10, i, i);
  store.deleteElement(12, DeleteKind::Line, 0);
  store.deleteElement(14, DeleteKind::Line, 0);
  ASSERT_TRUE(save(dir.file("c.geo")).written);
  EXPECT_EQ(store.count, 13);
  for (int32_t j = 11; j <= 13; ++j) EXPECT_EQ(store.typeAt(j), et::Line);
  EXPECT_EQ(store.slot(12).x[2], 2);
  EXPECT_EQ(store.slot(13).x[2], 4);
  EXPECT_FALSE(store.layerHasData[1]);
  EXPECT_TRUE(store.layerHasData[2]);
  EXPECT_FALSE(store.modified);
  // The save also clears the undelete history, so there is nothing left to bring back.
  store.undeleteLast();
  EXPECT_EQ(host.messages.back().text, "Nothing to Undelete");
}

// The first plain save to an existing file asks before replacing it. The second one does not ask,
// and it leaves the first backup as it was.
TEST_F(GeometryFile, ReplaceQuestionAndBackupOnlyWhenNeeded) {
  const std::string path = dir.file("part.geo");
  WriteFileBytes(path, "old contents\r\n");
  addLine(0, 0, 1, 1);
  host.queueAnswer(mb::AnsNo);
  // Answering No writes nothing and leaves the old bytes under the name.
  EXPECT_TRUE(save(path, true).declined);
  EXPECT_EQ(ReadFileBytes(path), "old contents\r\n");

  host.queueAnswer(mb::AnsYes);
  const auto r = save(path, true);
  ASSERT_TRUE(r.written);
  EXPECT_EQ(host.messages.back().text, "Replace File?");
  EXPECT_EQ(host.messages.back().title, "File [" + path + "] Exists");
  // The backup keeps the base name and takes the extension BAK in place of geo.
  EXPECT_EQ(ReadFileBytes(dir.file("part.BAK")), "old contents\r\n");
  EXPECT_EQ(r.caption, "[part]");

  const size_t asked = host.messages.size();
  addLine(0, 0, 2, 2);
  ASSERT_TRUE(save(path, true).written);  // second plain Save: no question
  EXPECT_EQ(host.messages.size(), asked);
  // Still the bytes from before the first save, not the drawing that the first save wrote.
  EXPECT_EQ(ReadFileBytes(dir.file("part.BAK")), "old contents\r\n");
}

// With a read-only target, No sets store.abort and leaves the file untouched, while Yes gets write
// access and saves.
TEST_F(GeometryFile, ReadOnlyQuestionNoAbortsAndKeepsTheFile) {
  const std::string path = dir.file("ro.geo");
  WriteFileBytes(path, "keep\r\n");
  chmod(path.c_str(), 0444);
  addLine(0, 0, 1, 1);
  host.queueAnswer(mb::AnsNo);
  flags.alreadyWritten = true;  // a plain Save again: only the write-access question
  const auto r = save(path, true);
  EXPECT_TRUE(r.declined);
  EXPECT_TRUE(store.abort);
  EXPECT_EQ(ReadFileBytes(path), "keep\r\n");
  EXPECT_EQ(host.messages.back().title, "File [" + path + "] is Marked Read Only");
  EXPECT_EQ(host.messages.back().text,
            "Zelkora V5 has been Denied Write Access to file [" + path + "]! Allow Write Access?");

  // Cleared so that the retry starts without the abort raised by the No.
  store.abort = false;
  host.queueAnswer(mb::AnsYes);
  ASSERT_TRUE(save(path, true).written);
  EXPECT_NE(ReadFileBytes(path).find("LINE"), std::string::npos);
}

// A save that cannot create its file reports an error and keeps the drawing marked as modified,
// with its element still in slot 11.
TEST_F(GeometryFile, UnwritableFolderReportsAndLosesNothing) {
  addLine(0, 0, 1, 1);
  const auto r = save(dir.file("no/such/folder/x.geo"));
  EXPECT_FALSE(r.written);
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back().title.rfind("Error ", 0), 0u);
  EXPECT_TRUE(store.modified);
  EXPECT_EQ(store.count, 11);
}

// The store as slots, history and flags, to compare before and after a save.
std::string StoreImage(const ElementStore& store) {
  // Joins count, the modified flag, the code, link, x1 and x2 of every element slot, the delete
  // history and lastDeleted. Any compaction or history change a save makes therefore changes the
  // string. Coordinates go through std::to_string, so they are compared at six decimals.
  std::string s = std::to_string(store.count) + (store.modified ? " modified" : "") + " |";
  for (int32_t j = kScratchSlots + 1; j <= store.count; ++j) {
    const Slot& sl = store.slot(j);
    s += " " + std::to_string(sl.code) + ":" + std::to_string(sl.link) + ":" + std::to_string(sl.x[1]) + ":" +
         std::to_string(sl.x[2]);
  }
  s += " | history";
  for (int32_t h : store.history) s += " " + std::to_string(h);
  s += " | last " + std::to_string(store.lastDeleted);
  return s;
}

// Before the save there are six lines in slots 11 to 16 and a point in slot 17. The line in slot
// 12 is deleted, then the point. Every way of failing must leave this image, the old file and the
// flags exactly as they were.
TEST_F(GeometryFile, AFailedSaveLeavesTheStoreAndTheFileAsTheyWere) {
  for (int i = 0; i < 6; ++i) addLine(0, i, 10, i, 1);
  addPoint(3, 3, 2);
  store.deleteElement(12, DeleteKind::Line, 0);
  store.deleteAllOfType(et::Point);
  const std::string before = StoreImage(store);
  const std::string existing = dir.file("part.geo");
  WriteFileBytes(existing, "old drawing\r\n");

  struct Case {
    const char* what;
    std::string path;
    // The hook numbers steps from 0; -1 never matches, so that case fails only because its folder
    // does not exist.
    int failingStep;  // -1: no injected fault
    int error;
  };
  const Case cases[] = {
      {"folder removed", dir.file("gone/x.geo"), -1, 0},
      {"disk full while writing", existing, 1, ENOSPC},
      {"disk full while flushing", existing, 2, ENOSPC},
      {"rename refused", existing, 4, EACCES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The hook returns an errno value for the chosen step and 0 for every other step, which lets
    // the save go on.
    SetFsStepHook([&c](int step) { return step == c.failingStep ? c.error : 0; });
    // Only the existing target raises the replace question, so the other path must not take an
    // answer from the queue.
    if (c.path == existing) host.queueAnswer(mb::AnsYes);  // replace it
    const auto r = save(c.path);
    // Cleared before the checks, so no later save in the loop meets this fault.
    SetFsStepHook({});
    EXPECT_FALSE(r.written);
    EXPECT_EQ(host.messages.back().title.rfind("Error ", 0), 0u);
    EXPECT_EQ(StoreImage(store), before);
    EXPECT_EQ(ReadFileBytes(existing), "old drawing\r\n");
    // The temporary file, named after the target with ".tmp$" added, must not be left behind.
    EXPECT_FALSE(std::filesystem::exists(existing + ".tmp$"));
    // A failed save does not count as a first write, so the next plain save still asks its
    // questions.
    EXPECT_FALSE(flags.alreadyWritten);
  }
  // Everything deleted can still be brought back.
  store.undeleteLast();
  EXPECT_EQ(store.typeAt(17), et::Point);
  store.oops();
  EXPECT_EQ(store.typeAt(12), et::Line);
}

// Kills the writer at every step in turn, from 0 upward. The file under the name must always be
// either the whole old file or the whole new one, and the loop ends once a run gets through all of
// its steps.
TEST_F(GeometryFile, ASaveStoppedAtAnyPointLeavesAWholeDrawingUnderTheName) {
  for (int i = 0; i < 6000; ++i) addLine(i, 0, i, 1 + i % 7);
  const std::string expected = dir.file("expected.geo");
  {
    // A separate flags object keeps the fixture's flags unwritten, so each forked child starts as
    // a first save.
    GeometryFileFlags f;
    ASSERT_TRUE(WriteGeometryFile(store, state, f, expected, {}).written);
  }
  const std::string fresh = ReadFileBytes(expected);
  // More than four 64 KiB blocks, so there are several write steps to stop between.
  ASSERT_GT(fresh.size(), 4u * 65536) << "several blocks, so that the writer can be stopped between them";
  std::string old;
  for (int i = 0; i < 3000; ++i) old += "POINT " + std::to_string(i) + ", 0, 0, 7, 0, 1, 0\r\n";

  const std::string path = dir.file("target.geo");
  const std::string bak = dir.file("target.BAK");
  bool finished = false;
  for (int stopAt = 0; !finished && stopAt < 100; ++stopAt) {
    SCOPED_TRACE("stopped before step " + std::to_string(stopAt));
    // Each round starts with the old file in place and no backup or temporary file left over.
    WriteFileBytes(path, old);
    std::filesystem::remove(bak);
    std::filesystem::remove(path + ".tmp$");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The writer dies on the spot, as a killed process does.
      SetFsStepHook([stopAt](int step) {
        // _exit skips destructors and atexit handlers, so the child dies at once without flushing
        // anything or reporting to the test framework. Exit code 3 marks a stop.
        if (step == stopAt) _exit(3);
        return 0;
      });
      host.queueAnswer(mb::AnsYes);
      GeometryWriteOptions o;
      o.quiet = true;
      // Exit code 0 means written and 1 means the write failed on its own; 1 is counted as a test
      // failure.
      _exit(WriteGeometryFile(store, state, flags, path, o).written ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    ASSERT_NE(code, 1) << "the write failed on its own";
    const std::string now = ReadFileBytes(path);
    EXPECT_TRUE(now == old || now == fresh) << now.size() << " bytes under the name";
    if (code == 0) {
      finished = true;
      EXPECT_EQ(now, fresh);
      // Only a finished run has a backup, and the backup holds the old bytes.
      EXPECT_EQ(ReadFileBytes(bak), old);
    }
  }
  EXPECT_TRUE(finished);
}

// Seven lines give five elements. The garbage line and the empty line are skipped, while the POINT
// with a field that is not a number is still read.
TEST_F(GeometryFile, ReaderKeywordRules) {
  const auto r = loadText(
      "ARC      10,  0,  0,  5,  0,  90, 2, 3, 0, 1,  0\r\n"
      "CIRCLE   1, 1, 0, -2, 0, 0, 0, 4, 1\r\n"
      "LINE     0, 0, 0, 5, 0, 0, 7, 12, 1, -9999\r\n"
      "ARC      0,  0,  0,  -3,  10,  20, 1, 3, 0, 1,  0\r\n"
      "garbage line\r\n"
      "\r\n"
      "POINT abc, 2, 0, 7, 0, 1, 0\r\n");
  EXPECT_EQ(r.elementsRead, 5);
  // Direction flag 2: mirrored in x.
  EXPECT_EQ(store.slot(11).x[1], -10);
  // The arc from 0 to 90 comes back from 90 to 180 after the mirror.
  EXPECT_EQ(store.slot(11).x[5], 90);
  EXPECT_EQ(store.slot(11).x[6], 180);
  // CIRCLE: full circle, positive radius.
  EXPECT_EQ(store.slot(12).x[4], 2);
  EXPECT_EQ(store.slot(12).x[5], 0);
  EXPECT_EQ(store.slot(12).x[6], 360);
  // Layer 12 goes to the current layer; the dashed style is kept.
  EXPECT_EQ(store.layerAt(13), state.currentLayer);
  EXPECT_EQ(store.slot(13).num, -9999);
  // Negative radius swaps the angles.
  EXPECT_EQ(store.slot(14).x[4], 3);
  // Radius -3 with angles 10 and 20 gives radius 3 from 20 to 370: the angles swap, and the end is
  // raised past the start by 360.
  EXPECT_EQ(store.slot(14).x[5], 20);
  EXPECT_EQ(store.slot(14).x[6], 370);
  // A field that is no number reads as 0.
  EXPECT_EQ(store.slot(15).x[1], 0);
  EXPECT_EQ(store.slot(15).x[2], 2);
}

// Each far element is still stored in slot 11 but as deleted, shown by a negative type. It is not
// counted, and it is not written, so only the point after it survives.
TEST_F(GeometryFile, ElementsBeyondTheCoordinateLimitAreNeitherCountedNorWritten) {
  const char* farLines[] = {
      "POINT    5, 1e9, 7, 7, 0, 1, 0",
      "LINE     0, 0, 0, 1e9, 5, 0, 7, 0, 1, 0",
      "ARC      1e9, 0, 0, 5, 0, 90, 1, 7, 0, 1, 0",
      "HAND     0, 0, 0, 5, -1e9, 1, 7, 0, 0",
      "HATCH    0, 0, 0, 5, 5, 1e10, 7, 0, 1",
      "DIM      0, 0, 0, 5, 5, 1e9, 7, 0, 1, 5",
      "TEXT     1e9, 1, 0, 7, 0, 3;far away",
  };
  for (const char* line : farLines) {
    SCOPED_TRACE(line);
    // Cleared each round so the far element always lands in slot 11.
    store.clear();
    const auto r = loadText(std::string(line) + "\r\nPOINT 1, 2, 0, 7, 0, 1, 0\r\n");
    EXPECT_EQ(r.elementsRead, 1);
    EXPECT_LT(store.typeAt(11), 0);
    EXPECT_EQ(store.counters.endPoints, 1);
    EXPECT_EQ(store.counters.annotations, 0);
    // Fresh flags and no existing file, so each save is a first save and raises no replace
    // question.
    flags = {};
    const std::string path = dir.file("far.geo");
    std::filesystem::remove(path);
    ASSERT_TRUE(save(path).written);
    const auto written = lines(ReadFileBytes(path));
    ASSERT_EQ(written.size(), 5u);  // the header and the one live point
    EXPECT_EQ(written[4].rfind("POINT    1, ", 0), 0u) << written[4];
  }
}

// With no semicolon the text is everything after the fifth comma, leading blank included, and x6
// stays 0.
TEST_F(GeometryFile, TextWithoutSemicolonTakesTheRestAfterTheFifthComma) {
  loadText("TEXT     4, 5, 0, 2, 1, Hello, world\r\n");
  EXPECT_EQ(store.slot(11).text, " Hello, world");
  EXPECT_EQ(store.slot(11).x[6], 0);
}

// "WINDOW#" marks the intermediate layout and a plain "WINDOW" the oldest. In these layouts,
// colours of types below 5 are translated and the z of a text is dropped.
TEST_F(GeometryFile, OlderLayoutsTranslateColours) {
  const auto r = loadText(
      "WINDOW#  0, 10, 0, 10, 0, 0, 2, 0, 0, 0, 0, 5, 10\r\n"
      "LINE     0, 0, 0, 5, 0, 0, 51, 0, 1, 0\r\n"
      "TEXT     1, 1, 7, 94, 0, 3;hi\r\n");
  EXPECT_EQ(r.layout, FileLayout::Intermediate);
  EXPECT_EQ(store.slot(11).colour, 4);
  EXPECT_EQ(store.slot(12).x[3], 0);  // text z is dropped in older layouts
  EXPECT_EQ(store.slot(12).colour, 94);  // only types below 5 are translated

  store.clear();
  const auto o = loadText(
      "WINDOW  0, 10, 0, 10, 0, 0, 2, 0, 0, 0\r\n"
      "LINE     0, 0, 0, 5, 0, 0, 103, 0, -4, 0\r\n");
  // In the oldest layout, a LINE with colour 103 and -4 in its ninth field comes back as a hatch
  // line linked to 4, with colour 3.
  EXPECT_EQ(o.layout, FileLayout::Oldest);
  EXPECT_EQ(store.typeAt(11), et::Hatch);
  EXPECT_EQ(store.slot(11).link, 4);
  EXPECT_EQ(store.slot(11).colour, 3);
}

// Text loaded from memory follows the layout of the file read last. A file without a WINDOW line
// counts as the current layout, so after it the z of a text is kept again.
TEST_F(GeometryFile, TextReadInMemoryKeepsTheLayoutOfTheLastFile) {
  GeometryReadOptions heights;
  heights.annotateHeights = true;
  const std::string text = "TEXT     1, 1, 7, 7, 0, 3;A\r\n";
  const std::string older = dir.file("older.geo"), current = dir.file("current.geo"), bare = dir.file("bare.geo");
  WriteFileBytes(older, "WINDOW#  0, 10, 0, 10, 0, 0, 2, 0, 0, 0, 0, 5, 10\r\n");
  WriteFileBytes(current, "WINDOW## 0, 10, 0, 10, 0, 0, 2, 0, 0, 0, 0, 5.165, 10\r\n");
  WriteFileBytes(bare, "POINT 1, 2, 0, 7, 0, 1, 0\r\n");
  struct Case {
    std::string file;
    double z;
  };
  const Case cases[] = {{older, 0}, {current, 7}, {older, 0}, {bare, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    load(c.file, heights);
    loadText(text, heights);
    loadText(text, heights);  // and it stays so for every later text
    EXPECT_EQ(store.slot(store.count - 1).x[3], c.z);
    EXPECT_EQ(store.slot(store.count).x[3], c.z);
  }
}

// The WINDOW fields set the view bounds, origin, scale, current layer and rotation. FONTS sets the
// face, height and places, and LAYER sets the visibility flags and then the names.
TEST_F(GeometryFile, HeaderSetsViewLayersAndFont) {
  loadText(
      "WINDOW## -5, 15, -2, 8, 100, 200, 4.5, 3, 0.1, 0.2, 0, 5.165, 7.5\r\n"
      "ELEMENTS 12 ,1.5,2.5\r\n"
      "FONTS,Times New Roman, 12, 4\r\n"
      "LAYER    1011111111, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9,Outline,Layer 1,Layer 2,Layer 3,"
      "Layer 4,Layer 5,Layer 6,Layer 7,Layer 8,Layer 9\r\n");
  EXPECT_EQ(state.view.xMin, -5);
  EXPECT_EQ(state.view.yMax, 8);
  EXPECT_EQ(state.view.originX, 100);
  EXPECT_FLOAT_EQ(state.view.scale, 4.5f);
  EXPECT_EQ(state.currentLayer, 3);
  EXPECT_DOUBLE_EQ(state.view.rotation, 0.1);
  EXPECT_FALSE(state.axesVisible);
  EXPECT_EQ(state.font.face, "Times New Roman");
  EXPECT_EQ(state.font.height, 12);
  EXPECT_EQ(state.font.places, 4);
  // The second flag in "1011111111" is 0, so layer 1 is hidden and layer 2 is shown.
  EXPECT_FALSE(store.layerVisible[1]);
  EXPECT_TRUE(store.layerVisible[2]);
  EXPECT_EQ(state.layers.names[0], "Outline");
}

// "1 1 1 1 1 0 0 0 0 0" reads as ten flags with the blanks ignored, and is written back packed as
// "1111100000".
TEST_F(GeometryFile, BlanksBetweenTheLayerFlagsDoNotCount) {
  loadText("LAYER 1 1 1 1 1 0 0 0 0 0, 0,1,2,3,4,5,6,7,8,9,A,B,C,D,E,F,G,H,I,J\r\n"
           "POINT 1, 2, 0, 7, 0, 1, 0\r\n");
  for (int l = 0; l < 10; ++l) EXPECT_EQ(store.layerVisible[l], l < 5) << l;
  ASSERT_TRUE(save(dir.file("layers.geo")).written);
  const auto written = lines(ReadFileBytes(dir.file("layers.geo")));
  ASSERT_GE(written.size(), 4u);
  EXPECT_EQ(written[3].rfind("LAYER    1111100000, 0, 1,", 0), 0u) << written[3];
}

TEST_F(GeometryFile, LevelsAreReadOnlyForTheFixedXYAndUVLayers) {
  GeometryReadOptions o;
  loadText("ELEMENTS 12 ,1.5,2,25\r\n", o);
  // Without autoLayerSelection the ELEMENTS levels are ignored, and levelXY keeps "0".
  EXPECT_EQ(state.levelXY, "0");
  o.autoLayerSelection = true;
  loadText("ELEMENTS 12 ,1.5,2,25\r\n", o);
  EXPECT_EQ(state.levelXY, "1.5");
  EXPECT_EQ(state.levelUV, "2.0");  // "2,25" is cut at its comma; the field pattern keeps one decimal
}

// A name without a dot is looked up with ".zkr" added, both when reporting that it is missing and
// when loading it.
TEST_F(GeometryFile, MissingFilesAndNamesWithoutADot) {
  const std::string base = dir.file("drawing");
  const auto r = load(base);
  EXPECT_TRUE(r.notFound);
  EXPECT_EQ(host.status, "File [" + base + ".zkr] not found");
  WriteFileBytes(base + ".zkr", "POINT 1, 2, 0, 7, 0, 1, 0\r\n");
  EXPECT_EQ(load(base).elementsRead, 1);

  // A folder opens as nothing to read and yields no elements.
  const auto d = load(dir.path().string() + "/.");  // a folder, not a file
  EXPECT_EQ(d.elementsRead, 0);
}

TEST_F(GeometryFile, StopsAtTheStoreCeilingAndKeepsWhatItRead) {
  std::string text;
  text.reserve(65500 * 40);
  for (int i = 0; i < 65500; ++i) text += "POINT " + std::to_string(i) + ", 1, 0, 7, 0, 1, 0\r\n";
  const auto r = loadText(text);
  EXPECT_EQ(store.count, 65502);
  EXPECT_EQ(r.elementsRead, 65492);
  EXPECT_TRUE(r.aborted);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Maximum Geometry Items Exceeded");
  EXPECT_EQ(store.slot(65502).x[1], 65491);
}

// A few entities of a DXF file, as one named .geo by mistake would hold them.
const char* const kDxfText =
    "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nLAYER\r\n  2\r\nOUTLINE\r\n 70\r\n     0\r\n  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 11\r\n5.0\r\n"
    " 21\r\n5.0\r\n  0\r\nPOINT\r\n  8\r\n0\r\n 10\r\n1.0\r\n 20\r\n2.0\r\n  0\r\nTEXT\r\n  1\r\nhello\r\n"
    "  0\r\nDIMENSION\r\n  0\r\nARC\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

// Input without a single readable drawing line loads nothing. The line already in the store and
// the hidden layer 3 stay as they were, and one message titled with the file name says so.
TEST_F(GeometryFile, FilesThatAreNoDrawingLoadNothingAndSaySo) {
  std::mt19937 rng(11);
  std::string noise;
  for (int i = 0; i < 3072; ++i) noise += static_cast<char>(rng() % 256);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"random bytes", noise},
      {"a DXF file", kDxfText},
      {"binary junk and a keyword with no numbers", std::string("\0\x01\xff garbage\nLINE ,,,\n", 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.clear();
    addLine(0, 0, 1, 1);
    store.layerVisible[3] = false;
    host.messages.clear();
    const std::string path = dir.file("not-a-drawing.geo");
    WriteFileBytes(path, c.bytes);
    const auto r = load(path);
    EXPECT_FALSE(r.opened);
    EXPECT_TRUE(r.notADrawing);
    EXPECT_GT(r.unreadLines, 0);
    // At most the first five unread lines are kept for naming.
    EXPECT_EQ(r.firstUnreadLines.size(), std::min<size_t>(5, static_cast<size_t>(r.unreadLines)));
    EXPECT_EQ(store.count, 11);
    EXPECT_FALSE(store.layerVisible[3]) << "nothing changed";
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "File [" + path + "]");
    EXPECT_NE(host.messages[0].text.find("Nothing was loaded"), std::string::npos) << host.messages[0].text;
  }
  // The preview of a file browser stays silent.
  host.messages.clear();
  GeometryReadOptions preview;
  preview.preview = true;
  // With preview set, the file is still judged not to be a drawing, but no message is shown.
  EXPECT_TRUE(load(dir.file("not-a-drawing.geo"), preview).notADrawing);
  EXPECT_TRUE(host.messages.empty());
}

// Once one line can be read, the file opens and the unread lines are only reported. Blank and
// whitespace-only lines are not counted, a UTF-8 byte order mark before the first keyword is
// skipped, and the message names at most five line numbers followed by "...".
TEST_F(GeometryFile, UnreadLinesAreCountedAndTheFirstOnesNamed) {
  struct Case {
    std::string text;
    int read;
    int unread;
    std::string listed;  // as the message names them
  };
  const Case cases[] = {
      {"", 0, 0, ""},
      {"\r\n   \r\n\t\r\n", 0, 0, ""},
      {"\xEF\xBB\xBFPOINT 1, 2, 0, 7, 0, 1, 0\r\n", 1, 0, ""},
      {"POINT 1, 2, 0, 7, 0, 1, 0\r\nthis is not\r\nPOINT 3, 2, 0, 7, 0, 1, 0\r\nPOINT\r\n", 2, 2,
       "2 lines could not be read and were skipped (lines 2, 4)."},
      {"?\r\n?\r\n?\r\nPOINT 1, 2, 0, 7, 0, 1, 0\r\n?\r\n?\r\n?\r\n?\r\n", 1, 7,
       "7 lines could not be read and were skipped (lines 1, 2, 3, 5, 6 ...)."},
      {"POINT abc, 2, 0, 7, 0, 1, 0\r\nDIMSTYLE\r\n", 1, 1, "1 line could not be read and was skipped (line 2)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    store.clear();
    host.messages.clear();
    const std::string path = dir.file("partly.geo");
    WriteFileBytes(path, c.text);
    const auto r = load(path);
    EXPECT_TRUE(r.opened);
    EXPECT_FALSE(r.notADrawing);
    EXPECT_EQ(r.elementsRead, c.read);
    EXPECT_EQ(r.unreadLines, c.unread);
    if (c.listed.empty()) {
      EXPECT_TRUE(host.messages.empty());
    } else {
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(host.messages[0].text, c.listed);
    }
  }
}

// Two hundred random mixes of keywords, separators, line ends, NUL, nan, huge exponents and raw
// bytes. They must neither crash the reader nor push the store past its ceiling of 65502.
TEST_F(GeometryFile, JunkNeverCrashesTheReader) {
  std::mt19937 rng(7);
  const std::string words[] = {"POINT", "LINE", "ARC", "TEXT", "WINDOW##", "LAYER", "FONTS", "CHAIN",
                               "ELEMENTS", ",", ";", "1e999", "-", "\r\n", "\n", "\0", "nan", "DIM", "HATCH"};
  for (int round = 0; round < 200; ++round) {
    std::string text;
    for (int k = 0; k < 60; ++k) {
      if (rng() % 3 == 0) {
        text += static_cast<char>(rng() % 256);
      } else {
        text += words[rng() % std::size(words)];
      }
    }
    store.clear();
    loadText(text);
    EXPECT_LE(store.count, 65502);
  }
}

// Each CHAIN line calls beginChain, and the number it returns becomes the link of every member
// that follows. The first chain gets a start point in slot 11, then the line in slot 12 and the
// arc in slot 13; the zero-length line is dropped without a message. The second chain holds the
// point in slot 14 and the line in slot 15.
TEST_F(GeometryFile, ChainSectionsOpenChainsThroughTheHook) {
  GeometryFileHooks hooks;
  std::vector<std::pair<int, int32_t>> members;
  int chains = 0;
  hooks.beginChain = [&](const std::string&) { return ++chains; };
  hooks.chainElement = [&](int c, int32_t s) { members.emplace_back(c, s); };
  ReadGeometryText(store, state,
                   "CHAIN first\r\n"
                   "LINE 0, 0, 0, 5, 0, 0, 7, 0, 1, 0\r\n"
                   "LINE 5, 0, 0, 5, 0, 0, 7, 0, 1, 0\r\n"  // zero length: dropped
                   "ARC 5, 5, 0, 5, 270, 360, 1, 7, 0, 1, 0\r\n"
                   "CHAIN second\r\n"
                   "POINT 1, 1, 0, 7, 0, 1, 0\r\n"
                   "LINE 1, 1, 0, 2, 2, 0, 7, 0, 1, 0\r\n",
                   {}, hooks);
  EXPECT_EQ(chains, 2);
  ASSERT_EQ(members.size(), 5u);  // start point, line, arc; point, line
  EXPECT_EQ(store.typeAt(11), et::Point);
  EXPECT_EQ(store.slot(11).link, 1);
  EXPECT_EQ(store.slot(13).link, 1);
  EXPECT_EQ(store.slot(15).link, 2);
  EXPECT_EQ(host.messages.size(), 0u);
}

}  // namespace
}  // namespace zk
