// Settings, the chain table, record text and its reader, loading and export.

#include <gtest/gtest.h>

#include <fstream>

#include "base/settings.h"
#include "chain_fixture.h"

namespace zk::chain_test {
namespace {

// Counts of 0, 8193 and -3 fall back to 99 chains, and 0, 32766 and -1 fall back to 2000 elements.
// 8192 and 32765 are the largest values kept as given.
TEST(ChainSettings, RangeRulesAndDefaults) {
  struct Case {
    int chains;
    int expectChains;
    int elements;
    int expectElements;
  };
  for (const Case c : {Case{0, 99, 0, 2000}, Case{8193, 99, 32766, 2000}, Case{8192, 8192, 32765, 32765},
                       Case{2, 2, 500, 500}, Case{-3, 99, -1, 2000}}) {
    Settings s;
    s.maximumChains = c.chains;
    s.maximumElements = c.elements;
    const ChainSettings cs = ChainSettingsFrom(s, "/prog/");
    EXPECT_EQ(cs.maximumChains, c.expectChains) << c.chains;
    EXPECT_EQ(cs.maximumElements, c.expectElements) << c.elements;
  }
  Settings s;
  s.chainingTolerance = 0;
  s.tempDirectory = "";
  ChainSettings cs = ChainSettingsFrom(s, "/prog/");
  // A chaining tolerance of 0 becomes 0.001. The snap tolerance is a fifth of it, 0.0002, and an
  // empty temp directory falls back to the program directory argument.
  EXPECT_DOUBLE_EQ(cs.chainingTolerance, 0.001);
  EXPECT_DOUBLE_EQ(cs.snapTolerance, 0.0002);
  EXPECT_EQ(cs.tempDirectory, "/prog/");
  s.chainingTolerance = 0.00001;  // a fifth would be below the floor
  s.tempDirectory = "/t/";
  cs = ChainSettingsFrom(s, "/prog/");
  // A fifth of 0.00001 would be 0.000002, so the snap tolerance stays at the floor of 0.00002.
  EXPECT_DOUBLE_EQ(cs.snapTolerance, 0.00002);
  EXPECT_EQ(cs.tempDirectory, "/t/");
}

// allocate() returns the lowest free number from 1 to 3, or 0 when all are used. The counter grows
// with each success, so the four grants leave it at 4 and the failed call adds nothing.
TEST(ChainTable, AllocatesLowestFreeAndCountsWithoutGivingBack) {
  ChainTable t(3);
  EXPECT_FALSE(t.anyUsed());
  EXPECT_EQ(t.allocate(), 1);
  EXPECT_EQ(t.allocate(), 2);
  t.free(1);
  EXPECT_EQ(t.allocations, 2);  // freeing never lowers the counter
  EXPECT_EQ(t.allocate(), 1);
  EXPECT_EQ(t.allocate(), 3);
  EXPECT_EQ(t.allocate(), 0);  // full
  EXPECT_EQ(t.allocations, 4);
  EXPECT_EQ(t.start(2).x, 0.0);
  t.free(2);
  // start() reads 0 for a used chain's start x and kFreeMarker once the chain is freed.
  EXPECT_EQ(t.start(2).x, ChainTable::kFreeMarker);
  // The chain number is padded to five digits and given the .CW$ suffix. ChainFileStem strips the
  // directory and the suffix again.
  EXPECT_EQ(ChainFileName("/t/", 7), "/t/00007.CW$");
  EXPECT_EQ(ChainFileStem("/t/00007.CW$"), "00007");
}

// reset() deletes numbered chain files with either case of the suffix and keeps every other file
// in the folder. It also zeroes the table, the allocation counter and groupCount.
TEST(ChainTable, ResetDeletesOnlyChainFilesOfTheTempFolder) {
  test::TempDir dir;
  const std::string temp = dir.path().string() + "/";
  for (const char* name : {"00001.CW$", "00002.cw$", "keep.txt", "LastCh.M$$"})
    test::WriteFileBytes(temp + name, "9,0.0,0.0,0.0,7,0\r\n");
  DiskChainFiles fs;
  ChainTable t(5);
  t.allocate();
  t.groupCount = 2;
  t.reset(fs, temp);
  EXPECT_FALSE(t.anyUsed());
  EXPECT_EQ(t.allocations, 0);
  EXPECT_EQ(t.groupCount, 0);
  EXPECT_FALSE(fs.exists(temp + "00001.CW$"));
  EXPECT_FALSE(fs.exists(temp + "00002.cw$"));
  EXPECT_TRUE(fs.exists(temp + "keep.txt"));
  EXPECT_TRUE(fs.exists(temp + "LastCh.M$$"));
}

TEST(ChainRecords, FieldRules) {
  // Whole numbers get ".0", 1/3 is cut to twelve decimals, 1e-13 rounds to "0.0", and 123456789.25
  // keeps its two decimals.
  EXPECT_EQ(FormatChainReal(1), "1.0");
  EXPECT_EQ(FormatChainReal(-0.5), "-0.5");
  EXPECT_EQ(FormatChainReal(1.0 / 3.0), "0.333333333333");
  EXPECT_EQ(FormatChainReal(1e-13), "0.0");
  EXPECT_EQ(FormatChainReal(123456789.25), "123456789.25");

  ChainRecordWriter w(0.0002);
  w.setSnapPoint({10, 20});
  w.start({10, 20, 0}, kThreadPointColour, 3);
  // This point is 0.0001 off the snap point (10, 20) in both X and Y, within 0.0002, so it is
  // written as 10.0,20.0.
  w.line({10.0001, 19.9999, 1.5}, -1, 3);           // snapped; a negative colour writes 0
  w.line({10.0003, 20, 0}, 5, 3);                   // 0.0003 away in X: not snapped
  // The arc record holds the end point (10, 20), the centre (5, 20, 0), radius -5, the angles 0
  // and 180, the colour and the layer. The colour -16 is written as 16.
  w.arc({10, 20}, {5, 20}, 0, -5, 0, 180, -16, 2);  // the arc writer drops the sign
  w.point({1, 2, 0}, 23, 0);                        // a taper point is written with colour 0
  EXPECT_EQ(w.text(),
            "9,10.0,20.0,0.0,9928,3\r\n"
            "1,10.0,20.0,1.5,0,3\r\n"
            "1,10.0003,20.0,0.0,5,3\r\n"
            "2,10.0,20.0,5.0,20.0,0.0,-5.0,0.0,180.0,16,2\r\n"
            "0,1.0,2.0,0.0,0,0\r\n");
}

// Lines starting with '#' and blank lines are skipped. The three-number line record takes colour 7
// and layer 1 from the start record.
TEST(ChainRecords, ReaderRoundTripsAndSkipsUnknownKinds) {
  const ChainReadResult r = ParseChainText(
      "9,0.0,0.0,0.0,7,1\r\n"
      "# comment\r\n"
      "\r\n"
      "1,10.0,0.0,0.0\r\n"  // colour and layer carry over
      "2,10.0,10.0,10.0,5.0,0.0,5.0,270.0,90.0,16,2\r\n");
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.records.size(), 3u);
  EXPECT_EQ(r.records[1].colour, 7);
  EXPECT_EQ(r.records[1].layer, 1);
  EXPECT_EQ(r.records[2].kind, RecordKind::Arc);
  EXPECT_DOUBLE_EQ(r.records[2].a1, 270);
  EXPECT_DOUBLE_EQ(r.records[2].centre.y, 5);
  EXPECT_EQ(r.records[2].colour, 16);
}

// Every bad text fails with no records and gives the line number of the fault, or 0 for empty
// text. "inf" counts as not a number, and arc values of 1e308 are out of range.
TEST(ChainRecords, BadFilesNameTheLineAndLoadNothing) {
  struct Case {
    const char* name;
    const char* text;
    int line;
    const char* reason;
  };
  const Case cases[] = {
      {"truncated", "9,0.0,0.0,0.0,7,0\r\n1,5.0,0.0\r\n", 2, "truncated"},
      {"not a number", "9,0.0,0.0,0.0,7,0\r\n1,5.0,abc,0.0,7,0\r\n", 2, "not a number"},
      {"missing start", "1,5.0,0.0,0.0,7,0\r\n", 1, "missing start"},
      {"empty", "", 0, "missing start"},
      {"too many fields", "9,0.0,0.0,0.0,7,0,4\r\n", 1, "too many"},
      {"second start", "9,0.0,0.0,0.0,7,0\r\n9,1.0,0.0,0.0,7,0\r\n", 2, "second start"},
      {"infinite", "9,0.0,inf,0.0,7,0\r\n", 1, "not a number"},
      {"beyond the coordinate limit", "9,0,0,0\r\n2,1e308,0,1e308,0,0,1e308,0,0\r\n", 2, "out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChainReadResult r = ParseChainText(c.text);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.records.empty());
    EXPECT_EQ(r.error->line, c.line);
    EXPECT_NE(r.error->reason.find(c.reason), std::string::npos) << r.error->reason;

    // Loading the same text from a file also loads nothing. It shows exactly one "Chain Error"
    // message that names the file stem 00001 and the line.
    ChainFixture f;
    f.files.files["/tmp-chains/00001.CW$"] = c.text;
    const LoadedChain l = LoadChainFile(f.files, f.host, f.texts, "/tmp-chains/00001.CW$", {});
    EXPECT_FALSE(l.ok());
    EXPECT_TRUE(l.list.entries.empty());
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].title, "Chain Error");
    EXPECT_NE(f.host.messages[0].text.find("Reading Chain 00001 Line "), std::string::npos);
  }
}

TEST(ChainLoad, TaperThreadPointSplitArcsAndDirectionTest) {
  // The start record uses the thread-point colour 9928, the line uses the taper-point colour 23
  // from the writer test, and the arc has centre (0, 0), radius 5 and angles 0 to 270.
  const std::vector<ChainRecord> recs = ParseChainText(
                                            "9,1.0,2.0,3.5,9928,0\r\n"
                                            "1,5.0,0.0,0.0,23,0\r\n"
                                            "2,0.0,0.0,0.0,0.0,0.0,5.0,0.0,270.0,7,0\r\n")
                                            .records;
  ChainLoadOptions o;
  LoadedChain plain = RecordsToPath(recs, o);
  ASSERT_EQ(plain.list.entries.size(), 2u);
  EXPECT_DOUBLE_EQ(plain.list.start.from.z, 3.5);
  // A taper line starts at the new taper angle.
  EXPECT_DOUBLE_EQ(plain.list.entries[0].from.z, 0.0);
  EXPECT_DOUBLE_EQ(plain.list.entries[0].from.x, 1.0);

  // Here the start becomes the thread point (1, 2), and the line's end (5, 0) becomes the path
  // start. That leaves only the arc as an entry.
  o.threadPointStart = true;
  LoadedChain thread = RecordsToPath(recs, o);
  ASSERT_TRUE(thread.threadPoint);
  EXPECT_DOUBLE_EQ(thread.threadPoint->x, 1.0);
  EXPECT_EQ(thread.list.entries.size(), 1u);  // the line became the start
  EXPECT_DOUBLE_EQ(thread.list.start.from.x, 5.0);

  o = {};
  // The 270° arc is cut in two at 135°, giving 0 to 135 and 135 to 270, so the path has three
  // entries.
  o.splitArcs = true;
  LoadedChain split = RecordsToPath(recs, o);
  ASSERT_EQ(split.list.entries.size(), 3u);
  EXPECT_DOUBLE_EQ(split.list.entries[1].a2, 135.0);
  EXPECT_NEAR(split.list.entries[1].to.x, 5 * std::cos(135 * M_PI / 180), 1e-12);
  EXPECT_DOUBLE_EQ(split.list.entries[2].a1, 135.0);

  const std::vector<ChainRecord> taperStart = ParseChainText("9,1.0,2.0,1.5,23,0\r\n1,5.0,2.0,0.0,7,0\r\n").records;
  o = {};
  o.directionTest = true;
  // A start that carries the taper colour 23 and z 1.5 starts at z 0 when directionTest is set.
  EXPECT_DOUBLE_EQ(RecordsToPath(taperStart, o).list.start.from.z, 0.0);
}

// The file holds a start and four lines, five records in all. With capacity 5 the load fills it
// exactly, and the reversed rewrite is refused with a message and a beep while the file stays
// unchanged.
TEST(ChainLoad, CapacityGrowsByBlocksAndRefusesARewriteAtCapacity) {
  ChainFixture f;
  std::string text = "9,0.0,0.0,0.0,7,0\r\n";
  for (int i = 1; i <= 4; ++i) text += "1," + std::to_string(i) + ".0,0.0,0.0,7,0\r\n";
  const std::string path = "/tmp-chains/00001.CW$";
  f.files.files[path] = text;
  ChainLoadOptions o;
  o.initialCapacity = 5;
  LoadedChain c = LoadChainFile(f.files, f.host, f.texts, path, o);
  EXPECT_EQ(c.count(), 5);
  EXPECT_EQ(c.capacity, 5);  // reached, not passed
  EXPECT_EQ(RewriteReversed(f.files, f.host, f.texts, c, path, {}, 0.0002), RewriteResult::AtCapacity);
  EXPECT_EQ(f.files.files[path], text);
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].text, "Maximum number of elements exceeded");
  EXPECT_EQ(f.host.beeps, 1);

  // Starting from 4, the capacity grows by a block to 104. The rewrite then stores the records
  // reversed, so the first record is at x 4 and the last at x 0.
  o.initialCapacity = 4;
  c = LoadChainFile(f.files, f.host, f.texts, path, o);
  EXPECT_EQ(c.capacity, 104);
  EXPECT_EQ(RewriteReversed(f.files, f.host, f.texts, c, path, {}, 0.0002), RewriteResult::Written);
  const std::vector<ChainRecord> back = ParseChainText(f.files.files[path]).records;
  ASSERT_EQ(back.size(), 5u);
  EXPECT_DOUBLE_EQ(back[0].at.x, 4.0);
  EXPECT_DOUBLE_EQ(back[4].at.x, 0.0);
  EXPECT_EQ(f.host.status, "Completed Input of [00001]");
}

// Each readable chain file becomes a CHAIN section. A line record is exported as a LINE from the
// previous point to its own, and an arc as an ARC with centre, radius and angles. File 00005 has
// no start record, so it is reported and skipped. Chain 00004's thread-colour start becomes a
// POINT with colour 0.
TEST(ChainExport, WritesChainSectionsWithElementLines) {
  ChainFixture f;
  f.files.files["/tmp-chains/00003.CW$"] =
      "9,0.0,0.0,0.0,7,0\r\n1,10.0,0.0,0.0,7,0\r\n2,0.0,0.0,5.0,0.0,0.0,-5.0,0.0,180.0,16,1\r\n";
  f.files.files["/tmp-chains/00004.CW$"] = "9,1.5,2.0,0.0,9928,0\r\n0,3.0,4.0,0.0,7,0\r\n";
  f.files.files["/tmp-chains/00005.CW$"] = "garbage\r\n";
  const ExportResult r = ExportChains(f.files, f.host, f.texts, "/tmp-chains/", "/out/x.chn");
  ASSERT_TRUE(r.written);
  EXPECT_EQ(r.chains, 2);
  ASSERT_EQ(r.skipped.size(), 1u);
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].text, "Reading Chain 00005 Line 1: missing start record");
  EXPECT_EQ(f.files.files["/out/x.chn"],
            "CHAIN 00003\r\n"
            "LINE    0.,0.,0.,10.,0.,0.,7, 0, 1,  0\r\n"
            "ARC     5.,0.,0.,-5.,0.,180.,1, 16, 1, 1,  0\r\n"
            "CHAIN 00004\r\n"
            "POINT   1.5,2.,0.,0, 0, 1,  0\r\n"
            "POINT   3.,4.,0.,7, 0, 1,  0\r\n");
  EXPECT_EQ(f.host.status, "Completed Output of [/out/x.chn]");
}

}  // namespace
}  // namespace zk::chain_test

#include "chains/chain_sections.h"
#include "files/geometry_file.h"

namespace zk::chain_test {
namespace {

TEST(ChainExport, ReadsBackIntoChainsWithTheSameWalk) {
  // Picking (0, 0) runs the half circle counter-clockwise from (10, 0). Picking (10, 0) walks the
  // square the other way, so the half circle is reached at (10, 10) and runs clockwise.
  for (const Point2 pick : {Point2{0, 0}, Point2{10, 0}}) {  // the arc forward, then clockwise
    SCOPED_TRACE(pick.x);
    ChainFixture f;
    f.addLine(0, 0, 10, 0);
    f.addArc(10, 5, 5, 270, 90);  // half circle from (10, 0) to (10, 10)
    f.addLine(0, 10, 10, 10);     // stored the other way round
    f.addLine(0, 10, 0, 0);
    f.startAt(11, pick);
    ASSERT_EQ(f.assembler.follow(std::nullopt).how, ChainEnd::Closed);
    const std::vector<ChainRecord> original = f.records(1);
    ASSERT_TRUE(ExportChains(f.files, f.host, f.texts, "/tmp-chains/", "/out/x.chn").written);
    const std::string exported = f.files.files["/out/x.chn"];

    // A fresh fixture reads the exported text through the chain section hooks. This must rebuild
    // one chain whose records match the original in kind, position and signed radius, with every
    // element linked to chain 1.
    ChainFixture g;
    ChainSectionImport import(g.ctx);
    DrawingState state;
    GeometryReadOptions opts;
    opts.quiet = true;
    ReadGeometryText(g.store, state, exported, opts, import.hooks());
    EXPECT_EQ(import.chainsRead(), 1);
    const std::vector<ChainRecord> back = g.records(1);
    ASSERT_EQ(back.size(), original.size());
    for (size_t i = 0; i < back.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(back[i].kind, original[i].kind);
      EXPECT_NEAR(back[i].at.x, original[i].at.x, 1e-9);
      EXPECT_NEAR(back[i].at.y, original[i].at.y, 1e-9);
      EXPECT_DOUBLE_EQ(back[i].radius, original[i].radius);
    }
    for (int32_t s = 11; s <= g.store.count; ++s) EXPECT_EQ(g.link(s), 1);
  }
}

}  // namespace
}  // namespace zk::chain_test
