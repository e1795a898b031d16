// File > Import with scripted answers: the dialog, the question about the
// drawing already there, the reader chosen by the name, what is refused
// before the drawing is touched, what is left out and said, the progress of
// a long reading and Esc, and the recent list bringing a file in again.

#include <gtest/gtest.h>

#include <algorithm>

#include "base/registry_store.h"
#include "commands/controller.h"
#include "program/application.h"
#include "program/import_flow.h"
#include "corpus.h"
#include "iges_text.h"
#include "test_env.h"

namespace zk {
namespace {

const std::string kCorpus = test::CorpusDir();
const std::string kOpenScadLines = kCorpus + "/dxf/nohdr_openscad_lines_skymakerolof.dxf";
const std::string kBinaryDxf = kCorpus + "/dxf/binary_r2000_ezdxf.dxf";
const std::string kIgesWireframe = kCorpus + "/iges/solidworks2018_wireframe_100_110_124_inch_igesfilereader.IGS";

// A host on which the user presses Esc at a given look at the window.
class EscHost : public RecordingHost {
 public:
  int escAtPump = 0;  // 0: never
  bool pumpEvents() override {
    const bool asked = RecordingHost::pumpEvents();
    return asked || (escAtPump > 0 && pumps == escAtPump);
  }
};

std::string DxfEntities(const std::string& entities) {
  return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}
std::string DxfLine(const std::string& x1, const std::string& y1, const std::string& x2, const std::string& y2) {
  return "0\nLINE\n8\n0\n10\n" + x1 + "\n20\n" + y1 + "\n11\n" + x2 + "\n21\n" + y2 + "\n";
}

class ImportFlow : public ::testing::Test {
 protected:
  test::TempDir home;
  EscHost host;
  std::unique_ptr<Application> app;

  void SetUp() override {
    app = std::make_unique<Application>(host, test::IsolatedEnvironment(home));
    app->startUp();
  }

  void addLine(double x) {
    app->store.el = {};
    app->store.el.type = et::Line;
    app->store.el.x = {0, x, 0, 0, x + 5, 5, 0};
    app->store.append();
    app->store.countElement(et::Line, +1);
  }
  int elements() const {
    int n = 0;
    for (int32_t s = 11; s <= app->store.count; ++s) n += app->store.typeAt(s) >= 0;
    return n;
  }
  // File > New over whatever is there, and a clean record of messages.
  void newDrawing() {
    if (elements() > 0) {
      host.queueAnswer(mb::AnsNo);  // save changes
      host.queueAnswer(mb::AnsOk);  // delete all geometry
    }
    ASSERT_TRUE(app->fileNew());
    host.messages.clear();
    host.statuses.clear();
  }
  std::string write(const std::string& name, const std::string& text) {
    const std::string path = home.file(name);
    test::WriteFileBytes(path, text);
    return path;
  }
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const auto& m : host.messages) out.push_back(m.title + ": " + m.text);
    return out;
  }
};

TEST_F(ImportFlow, DxfIntoAnEmptyDrawingAsksNothingAndRemembersTheFolder) {
  ZK_SKIP_WITHOUT_CORPUS();
  host.queueFile({true, kOpenScadLines, 1});
  ASSERT_TRUE(app->fileImport());
  ASSERT_EQ(host.fileRequests.size(), 1u);
  const FileRequest& req = host.fileRequests[0];
  EXPECT_EQ(req.title, "Import");
  EXPECT_EQ(req.defaultExt, "DXF");
  EXPECT_EQ(req.filter,
            "DXF Files *.dxf|*.dxf|IGES Files *.igs|*.igs|Zelk Files *.zkr|*.zkr|Trace Files *.bmp|*.bmp|"
            "Post Files *.pst|*.pst|CNK Files *.cnk|*.cnk|LNK Files *.lnk|*.lnk|Zelkora V5 Files *.geo|*.geo"
            "|Chain Files *.chn|*.chn");
  EXPECT_TRUE(host.messages.empty()) << ::testing::PrintToString(titles());
  EXPECT_GT(app->store.counters.lines, 400);
  EXPECT_EQ(host.status, "Loaded File [" + kOpenScadLines + "]");
  EXPECT_EQ(app->caption(), "Zelkora Wire V5.165 - [" + kOpenScadLines + "]");
  // The drawing is no DXF: Save asks for a name rather than writing over it.
  EXPECT_EQ(app->fileName(), "New File.Geo");
  EXPECT_TRUE(app->store.modified);
  ASSERT_FALSE(app->recentFiles().empty());
  EXPECT_EQ(app->recentFiles()[0], kOpenScadLines);

  // The next dialog starts where this one ended, with the same filter.
  host.queueFile({true, kIgesWireframe, 2});
  host.queueAnswer(mb::AnsNo);  // save changes
  host.queueAnswer(mb::AnsNo);  // keep the drawing: merge
  ASSERT_TRUE(app->fileImport());
  ASSERT_EQ(host.fileRequests.size(), 2u);
  EXPECT_EQ(host.fileRequests[1].initialDir, kCorpus + "/dxf");
  EXPECT_EQ(host.fileRequests[1].filterIndex, 1);
  host.queueFile({});
  EXPECT_FALSE(app->fileImport());  // cancelled: nothing asked, nothing changed
  EXPECT_EQ(host.fileRequests[2].filterIndex, 2);

  // A damaged remembered filter starts at the first one.
  for (const char* damaged : {"x", "0", "99999999999999999999", "10"}) {
    ASSERT_TRUE(app->registry->set("ToolPathWireFilter", "LastImport", damaged));
    host.queueFile({});
    EXPECT_FALSE(app->fileImport());
    EXPECT_EQ(host.fileRequests.back().filterIndex, 1) << damaged;
  }
}

TEST_F(ImportFlow, TheDrawingThereIsKeptOrClearedAsTheUserAnswers) {
  ZK_SKIP_WITHOUT_CORPUS();
  host.queueFile({true, kOpenScadLines, 1});
  ASSERT_TRUE(app->fileImport());
  const int n = elements();
  ASSERT_GT(n, 0);

  host.queueAnswer(mb::AnsNo);  // save changes
  host.queueAnswer(mb::AnsNo);  // delete current geometry
  ASSERT_TRUE(app->fileImport(kOpenScadLines));
  EXPECT_EQ(elements(), 2 * n);

  app->store.layerVisible[3] = false;
  host.queueAnswer(mb::AnsNo);
  host.queueAnswer(mb::AnsYes);
  ASSERT_TRUE(app->fileImport(kOpenScadLines));
  EXPECT_EQ(elements(), n);
  EXPECT_TRUE(app->store.layerVisible[3]);
  const auto t = titles();
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0], "New: Save Changes");
  EXPECT_EQ(t[1], "Delete: Delete Current Geometry");
  // Already in the recent list: it stays where it is.
  EXPECT_EQ(app->recentFiles().size(), 1u);
}

TEST_F(ImportFlow, CancelAtSaveChangesLeavesTheDrawingAlone) {
  addLine(0);
  host.queueAnswer(mb::AnsCancel);
  EXPECT_FALSE(app->fileImport(kOpenScadLines));
  EXPECT_EQ(elements(), 1);
  EXPECT_TRUE(app->recentFiles().empty());
}

TEST_F(ImportFlow, GeometryFilesMergeThroughTheDrawingReader) {
  const std::string square = std::string(ZK_SOURCE_DIR) + "/tests/scripts/cases/square.geo";
  ASSERT_TRUE(app->fileImport(square));
  EXPECT_EQ(elements(), 6);
  host.queueAnswer(mb::AnsNo);
  host.queueAnswer(mb::AnsNo);
  ASSERT_TRUE(app->fileImport(square));
  EXPECT_EQ(elements(), 12);
  EXPECT_EQ(app->fileName(), "New File.Geo");
}

// What cannot be read says so before any question, and the drawing stays.
TEST_F(ImportFlow, RefusedFilesLeaveTheDrawingUntouched) {
  ZK_SKIP_WITHOUT_CORPUS();
  struct Case {
    std::string path;
    std::string message;  // "" for a status line only
    std::string status;
  };
  const std::string missing = home.file("nowhere.dxf");
  const Case cases[] = {
      {kBinaryDxf, "DXF file is Binary: Only ASCII DXF files supported", ""},
      {home.file("part.pst"), "", "File [" + home.file("part.pst") + "] not found"},
      {home.file("photo.bmp"), "Import Information: Trace DLL not available", ""},
      {missing, "", "File [" + missing + "] not found"},
  };
  addLine(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    host.messages.clear();
    host.status.clear();
    EXPECT_FALSE(app->fileImport(c.path));
    if (c.message.empty()) {
      EXPECT_TRUE(host.messages.empty());
    } else {
      EXPECT_EQ(titles(), std::vector<std::string>{c.message});
    }
    if (!c.status.empty()) {
      EXPECT_EQ(host.status, c.status);
    }
    EXPECT_EQ(elements(), 1);
    EXPECT_TRUE(app->recentFiles().empty());
  }
}

// What a file that did come in left out is reported as information; only a
// file that brought nothing in must be exploded before import.
TEST_F(ImportFlow, WhatWasLeftOutOfAnImportedFileIsInformation) {
  const std::string mesh = "0\nPOLYLINE\n8\n0\n66\n1\n70\n16\n0\nVERTEX\n8\n0\n10\n0\n20\n0\n"
                           "0\nVERTEX\n8\n0\n10\n5\n20\n5\n0\nSEQEND\n";
  const std::string line = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n";
  struct Case {
    const char* name;
    std::string entities;
    const char* title;
  };
  const Case cases[] = {
      {"part.dxf", line + mesh, "Import Information"},
      {"mesh.dxf", mesh, "DXF file MUST be exploded before import"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = home.file(c.name);
    test::WriteFileBytes(path, "0\nSECTION\n2\nENTITIES\n" + c.entities + "0\nENDSEC\n0\nEOF\n");
    host.messages.clear();
    if (elements() > 0) {
      host.queueAnswer(mb::AnsNo);   // save changes
      host.queueAnswer(mb::AnsYes);  // delete the drawing there
    }
    app->fileImport(path);
    const auto it = std::find_if(host.messages.begin(), host.messages.end(), [](const RecordingHost::Message& m) {
      return m.text.find("Unsupported Polyline") != std::string::npos;
    });
    ASSERT_NE(it, host.messages.end()) << ::testing::PrintToString(titles());
    EXPECT_EQ(it->title, c.title);
  }
}

// A toolpath file comes in as the lines and arcs its moves draw.
TEST_F(ImportFlow, AToolpathFileBecomesItsMoves) {
  const std::string pst = std::string(ZK_SOURCE_DIR) + "/data/examples/small-job.pst";
  EXPECT_TRUE(app->fileImport(pst));
  EXPECT_GE(elements(), 4);  // the cut's four sides at least
}

// The recent list holds imported files by their own names; choosing one
// brings the file in again through the reader that read it first.
TEST_F(ImportFlow, ARecentImportedFileIsImportedAgain) {
  const std::string paths[] = {
      write("part.dxf", DxfEntities(DxfLine("0", "0", "10", "0") + DxfLine("10", "0", "10", "5"))),
      write("part.igs", test::IgesText({{110, "0.,0.,0.,10.,0.,0."}, {100, "0.,0.,0.,10.,0.,0.,10."}})),
      std::string(ZK_SOURCE_DIR) + "/data/examples/small-job.pst",
  };
  Controller ctl(*app);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    newDrawing();
    ASSERT_TRUE(app->fileImport(path));
    const int imported = elements();
    ASSERT_GT(imported, 0);
    newDrawing();
    const auto& recent = app->recentFiles();
    const auto entry = std::find(recent.begin(), recent.end(), path);
    ASSERT_NE(entry, recent.end());
    const size_t entries = recent.size();
    ASSERT_TRUE(ctl.activate("mnuFRecentFile", static_cast<int>(entry - recent.begin())));
    EXPECT_EQ(elements(), imported);
    EXPECT_EQ(app->caption(), "Zelkora Wire V5.165 - [" + path + "]");
    EXPECT_EQ(host.status, "Loaded File [" + path + "]");
    EXPECT_EQ(app->fileName(), "New File.Geo");  // still no drawing of ours
    EXPECT_EQ(app->recentFiles().size(), entries);
  }
}

// What a reader or the store leaves out is said at the end of the import:
// lines too short to keep (the reader's and the store's together), arcs
// above MaximumRad once for the whole file.
TEST_F(ImportFlow, WhatTheImportLeavesOutIsShown) {
  app->settings.maximumRad = 50;
  const std::string radiusError = "Geometry Error: Radius Greater than Maximum Rad";
  struct Case {
    const char* name;
    std::string text;
    int elements;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"zero.dxf",
       DxfEntities(DxfLine("0", "0", "0", "0") + DxfLine("1", "1", "1.00004", "1.00004") +
                   DxfLine("0", "0", "10", "0")),
       1,
       {"Import Information: 2 Zero Length Line(s) Ignored"}},
      // Two bulges of radius 250, then a straight segment.
      {"bulges.dxf",
       DxfEntities("0\nLWPOLYLINE\n8\n0\n90\n4\n70\n0\n10\n0\n20\n0\n42\n0.01\n10\n10\n20\n0\n42\n0.01\n"
                   "10\n20\n20\n0\n10\n30\n20\n0\n"),
       1,
       {radiusError}},
      {"arc.igs", test::IgesText({{100, "0.,0.,0.,100.,0.,0.,100."}, {110, "0.,0.,0.,1.,1.,0."}}), 1, {radiusError}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    newDrawing();
    const int beeps = host.beeps;
    ASSERT_TRUE(app->fileImport(write(c.name, c.text)));
    EXPECT_EQ(elements(), c.elements);
    EXPECT_EQ(titles(), c.messages);
    if (c.messages[0] == radiusError) {
      EXPECT_EQ(host.beeps, beeps + 1);
    }
  }
}

// A file with more than the drawing can hold fills it and says so; a full
// drawing takes nothing more and says so once.
TEST_F(ImportFlow, TheStoresCeilingStopsTheImportAndSaysSo) {
  std::string points;
  for (int i = 0; i < 65500; ++i) points += "0\nPOINT\n8\n0\n10\n" + std::to_string(i) + "\n20\n0\n";
  ASSERT_TRUE(app->fileImport(write("many.dxf", DxfEntities(points))));
  EXPECT_EQ(app->store.count, ElementStore::kLastSlot);
  EXPECT_EQ(titles(), std::vector<std::string>{"Create Error: Maximum Geometry Items Exceeded"});
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages[0].style & mb::IconMask, mb::Critical);

  host.messages.clear();
  host.queueAnswer(mb::AnsNo);  // save changes
  host.queueAnswer(mb::AnsNo);  // keep the drawing: merge
  app->fileImport(write("line.dxf", DxfEntities(DxfLine("0", "0", "10", "0"))));
  EXPECT_EQ(app->store.count, ElementStore::kLastSlot);
  EXPECT_EQ(titles(), (std::vector<std::string>{"New: Save Changes", "Delete: Delete Current Geometry",
                                                "Create Error: Maximum Geometry Items Exceeded"}));
}

// A long reading names the file on the status line, moves the progress bar
// and lets the window run; Esc stops it before the drawing is touched.
TEST_F(ImportFlow, ReadingShowsItsProgressAndEscStopsItCleanly) {
  std::string lines;
  for (int i = 0; i < 3000; ++i) lines += DxfLine("0", std::to_string(i), "10", std::to_string(i));
  std::vector<test::IgesEntity> igesLines;
  for (int i = 0; i < 400; ++i) igesLines.push_back({110, "0.," + std::to_string(i) + ".,0.,10.,0.,0."});
  const std::string paths[] = {write("lines.dxf", DxfEntities(lines)), write("lines.igs", test::IgesText(igesLines))};
  // Every look at the clock finds the next look at the window due.
  host.scriptedClock = true;
  host.clockStep = 1000;
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    newDrawing();
    const int pumps = host.pumps;
    ASSERT_TRUE(app->fileImport(path));
    const int imported = elements();
    ASSERT_GT(imported, 0);
    const auto& st = host.statuses;
    const auto processing = std::find(st.begin(), st.end(), "Processing File [" + path + "]");
    EXPECT_NE(processing, st.end());
    EXPECT_NE(std::find(processing, st.end(), "Loaded File [" + path + "]"), st.end());
    EXPECT_GT(host.pumps - pumps, 3);
    EXPECT_GT(host.progressMax, 0);
    EXPECT_FALSE(host.progressVisible);

    // Esc at the third look: the drawing there stays as it was, nothing is
    // asked and nothing is remembered.
    host.messages.clear();
    host.escAtPump = host.pumps + 3;
    const std::vector<std::string> recent = app->recentFiles();
    EXPECT_FALSE(app->fileImport(path));
    EXPECT_EQ(host.pumps, host.escAtPump);
    EXPECT_EQ(elements(), imported);
    EXPECT_TRUE(host.messages.empty()) << ::testing::PrintToString(titles());
    EXPECT_EQ(host.status, "Import Stopped, Nothing Added [" + path + "]");
    EXPECT_FALSE(host.progressVisible);
    EXPECT_FALSE(host.waitCursor);
    EXPECT_FALSE(app->store.abort);
    EXPECT_EQ(app->recentFiles(), recent);

    // The next import runs to its end.
    host.escAtPump = 0;
    host.queueAnswer(mb::AnsNo);  // save changes
    host.queueAnswer(mb::AnsNo);  // keep the drawing: merge
    ASSERT_TRUE(app->fileImport(path));
    EXPECT_EQ(elements(), 2 * imported);
  }
}

TEST(ImportKind, ByTheNameElseByTheDialogsFilter) {
  struct Case {
    const char* path;
    int filter;
    ImportKind kind;
  };
  const Case cases[] = {
      {"a.dxf", 2, ImportKind::Dxf},        {"a.DXF", 1, ImportKind::Dxf},
      {"a.igs", 1, ImportKind::Iges},       {"a.iges", 1, ImportKind::Iges},
      {"a.Zkr", 1, ImportKind::Geometry},   {"a.geo", 1, ImportKind::Geometry},
      {"a.chn", 1, ImportKind::Geometry},   {"a.bmp", 1, ImportKind::Picture},
      {"a.lnk", 1, ImportKind::Toolpath},   {"a.txt", 1, ImportKind::Dxf},
      {"a.txt", 2, ImportKind::Iges},       {"a.txt", 4, ImportKind::Picture},
      {"a.txt", 6, ImportKind::Toolpath},   {"a.txt", 9, ImportKind::Geometry},
      {"dxf", 3, ImportKind::Geometry},
  };
  for (const Case& c : cases) EXPECT_EQ(ImportKindOf(c.path, c.filter), c.kind) << c.path << " " << c.filter;
  EXPECT_EQ(ImportedFilePath("/work/parts/tmb/bracket.TMB"), "/work/parts/bracket.Geo");
  EXPECT_EQ(ImportedFilePath("/work/parts/bracket.dxf"), "/work/parts/bracket.dxf");
}

}  // namespace
}  // namespace zk
