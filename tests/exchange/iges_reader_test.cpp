// The IGES reader on small hand-made files, one rule each.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/message_table.h"
#include "exchange/iges_reader.h"
#include "exchange/import_store.h"
#include "iges_text.h"

namespace zk {
namespace {

using Ent = test::IgesEntity;
// Tests ReadIges on small files built by test::IgesText from a list of entities, each given by its
// type number and parameter text. Each test checks the elements made, where x holds the element's
// coordinates, and the report's counts and messages. The tests cover arcs, files with no entities,
// surfaces left unconverted, transformation matrices, the two ways of turning B-splines into
// elements, composite curves, progress with cancelling, and damaged input.
std::string Iges(const std::vector<Ent>& ents) { return test::IgesText(ents); }

TEST(IgesReader, QuarterArc) {
  // Type 100 parameters are z, centre (0,0), start (10,0) and end (0,10). The test expects the
  // radius 10 in x[4] and the angles 0 and 90 in x[5] and x[6].
  const ImportResult r = ReadIges(Iges({{100, "0.,0.,0.,10.,0.,0.,10."}}), {});
  ASSERT_EQ(r.elements.size(), 1u);
  const WorkElem& e = r.elements[0].el;
  EXPECT_EQ(e.type, et::Arc);
  EXPECT_EQ(e.x[4], 10);
  EXPECT_EQ(e.x[5], 0);
  EXPECT_EQ(e.x[6], 90);
  EXPECT_EQ(e.layer, kCurrentLayer);
  EXPECT_EQ(e.colour, kCurrentColour);
}

TEST(IgesReader, OnlyStartGlobalAndTerminateAddsAndReportsNothing) {
  // Iges({}) gives a file with no entities. The report still names the units as millimetres.
  const ImportResult r = ReadIges(Iges({}), {});
  EXPECT_TRUE(r.elements.empty());
  EXPECT_TRUE(r.report.imported.empty());
  EXPECT_TRUE(r.report.skipped.empty());
  EXPECT_TRUE(r.report.warnings.empty());
  EXPECT_EQ(r.report.units, "millimetres");
}

TEST(IgesReader, SurfacesAreListedAsNotConverted) {
  const std::string surface = "1,1,1,1,0,0,1,0,0,0,0,1,1,0,0,1,1,1.,1.,1.,1.,0.,0.,0.,1.,0.,0.,0.,1.,0.,1.,1.,0.,0.,1.,0.,1.";
  // Only the 110 line becomes an element. The three 128 surfaces are counted under their type, and
  // the message reads "type x count - name" followed by CRLF.
  const ImportResult r = ReadIges(Iges({{128, surface}, {110, "0.,0.,0.,1.,1.,0."}, {128, surface}, {128, surface}}), {});
  EXPECT_EQ(r.elements.size(), 1u);
  EXPECT_EQ(r.report.notConverted.at(128), 3);
  const MessageTable texts;
  EXPECT_EQ(NotConvertedMessage(texts, r.report), "128 x 3 - Rational BSpline Surface\r\n");
}

TEST(IgesReader, TransformationMatrixAppliesUnlessSwitchedOff) {
  // A quarter turn about Z and a move by (100, 0, 0).
  const std::vector<Ent> ents = {{124, "0.,-1.,0.,100.,1.,0.,0.,0.,0.,0.,1.,0."}, {110, "1.,0.,0.,2.,0.,0.", 1}};
  // With the matrix applied, the start (1,0) maps to x = 0*1 - 1*0 + 100 = 100 and y = 1*1 + 0*0 =
  // 1, giving (100,1). The end (2,0) likewise maps to (100,2). Start and end are held in x[1..3]
  // and x[4..6].
  const ImportResult moved = ReadIges(Iges(ents), {});
  ASSERT_EQ(moved.elements.size(), 1u);
  const auto& x = moved.elements[0].el.x;
  EXPECT_NEAR(x[1], 100, 1e-12);
  EXPECT_NEAR(x[2], 1, 1e-12);
  EXPECT_NEAR(x[4], 100, 1e-12);
  EXPECT_NEAR(x[5], 2, 1e-12);
  IgesOptions off;
  off.transform = false;
  const ImportResult plain = ReadIges(Iges(ents), off);
  ASSERT_EQ(plain.elements.size(), 1u);
  EXPECT_EQ(plain.elements[0].el.x[1], 1);
  EXPECT_EQ(plain.elements[0].el.x[4], 2);
}

TEST(IgesReader, ArcTippedOutOfThePlaneIsProjected) {
  // A circle of radius 10 turned 90 degrees about X stands edge-on: a line.
  const std::vector<Ent> ents = {{124, "1.,0.,0.,0.,0.,0.,-1.,0.,0.,1.,0.,0."}, {100, "0.,0.,0.,10.,0.,10.,0.", 1}};
  const ImportResult r = ReadIges(Iges(ents), {});
  ASSERT_FALSE(r.elements.empty());
  for (const auto& e : r.elements) {
    EXPECT_EQ(e.el.type, et::Line);
    EXPECT_NEAR(e.el.x[2], 0, 1e-9);
    EXPECT_NEAR(e.el.x[5], 0, 1e-9);
  }
}

// A rational quadratic B-spline for a quarter circle of radius 5 about the
// origin, and a degree 1 spline between two points.
const std::string kQuarter = "2,2,1,0,0,0,0.,0.,0.,1.,1.,1.,1.,0.70710678118654757,1.,5.,0.,0.,5.,5.,0.,0.,5.,0.,0.,1.,0.,0.,1.";
const std::string kStraight = "1,1,1,0,1,0,0.,0.,1.,1.,1.,1.,0.,0.,0.,3.,4.,0.,0.,1.,0.,0.,1.";

TEST(IgesReader, BSplinesByTheirCurve) {
  // By default the rational quarter becomes an Arc of radius 5 about the origin from 0 to 90
  // degrees. The degree-1 spline becomes a Line ending at (3,4). The angle checks allow 1e-7
  // rather than 1e-12.
  const ImportResult r = ReadIges(Iges({{126, kQuarter}, {126, kStraight}}), {});
  ASSERT_EQ(r.elements.size(), 2u);
  const auto& arc = r.elements[0].el;
  EXPECT_EQ(arc.type, et::Arc);
  EXPECT_NEAR(arc.x[1], 0, 1e-9);
  EXPECT_NEAR(arc.x[2], 0, 1e-9);
  EXPECT_NEAR(arc.x[4], 5, 1e-9);
  EXPECT_NEAR(arc.x[5], 0, 1e-7);
  EXPECT_NEAR(arc.x[6], 90, 1e-7);
  const auto& line = r.elements[1].el;
  EXPECT_EQ(line.type, et::Line);
  EXPECT_NEAR(line.x[4], 3, 1e-12);
  EXPECT_NEAR(line.x[5], 4, 1e-12);
}

TEST(IgesReader, BSplinesThroughControlPoints) {
  IgesOptions o;
  o.splines = IgesOptions::Splines::ThroughControlPoints;
  const std::string cubic = "3,3,1,0,1,0,0.,0.,0.,0.,1.,1.,1.,1.,1.,1.,1.,1.,0.,0.,0.,1.,1.,0.,2.,1.,0.,3.,0.,0.,0.,1.,0.,0.,1.";
  const ImportResult r = ReadIges(Iges({{126, kQuarter}, {126, kStraight}, {126, cubic}}), o);
  // The arc through the three control points (5,0), (5,5), (0,5): centre
  // (2.5, 2.5), from the first point to the last.
  ASSERT_EQ(r.elements.size(), 6u);
  const auto& arc = r.elements[0].el;
  EXPECT_EQ(arc.type, et::Arc);
  EXPECT_NEAR(arc.x[1], 2.5, 1e-12);
  EXPECT_NEAR(arc.x[2], 2.5, 1e-12);
  EXPECT_NEAR(arc.x[4], std::sqrt(12.5), 1e-12);
  EXPECT_EQ(arc.layer, 2);
  EXPECT_EQ(arc.colour, 2);
  EXPECT_EQ(r.elements[1].el.type, et::Line);
  EXPECT_EQ(r.elements[1].el.layer, 1);
  for (int i = 2; i < 6; ++i) EXPECT_EQ(r.elements[static_cast<size_t>(i)].el.type, et::Point);
  EXPECT_EQ(r.report.splinePointsCreated, 4);
  const MessageTable texts;
  EXPECT_EQ(NotConvertedMessage(texts, r.report).rfind("\r\n4 Points created from primitive type 126", 0), 0u);
}

TEST(IgesReader, CompositeCurveDrawsItsPiecesOnce) {
  // Type 102 with "2,1,3" lists two pieces by the directory pointers 1 and 3, one for each
  // entity's two-line directory entry. The pieces carry the status field "00010000". The test
  // expects two elements rather than four: the composite is reported as imported once and its line
  // as skipped.
  const std::vector<Ent> ents = {{110, "0.,0.,0.,10.,0.,0.", 0, 0, "00010000"},
                                 {100, "0.,10.,5.,10.,0.,10.,10.", 0, 0, "00010000"},
                                 {102, "2,1,3"}};
  const ImportResult r = ReadIges(Iges(ents), {});
  ASSERT_EQ(r.elements.size(), 2u);
  EXPECT_EQ(r.report.imported.at("102 Composite curve"), 1);
  EXPECT_EQ(r.report.skipped.at("110 Line (drawn as part of another curve)"), 1);
}

TEST(IgesReader, CompositeThatContainsItselfEnds) {
  // All three members point at the composite's own directory entry 1. Reading must end with a
  // warning and make no elements.
  const ImportResult r = ReadIges(Iges({{102, "3,1,1,1"}}), {});
  EXPECT_TRUE(r.elements.empty());
  EXPECT_FALSE(r.report.warnings.empty());
}

// The directory and the conversion each take half of the progress; false
// stops the reading there.
TEST(IgesReader, ProgressIsToldAndCanStopTheReading) {
  std::vector<Ent> ents;
  // 200 lines, so the total passed to progress is 400, because the directory and the conversion
  // each count every entity. Each reported value must rise strictly.
  for (int i = 0; i < 200; ++i) ents.push_back({110, "0.," + std::to_string(i) + ".,0.,1.,1.,0."});
  const std::string text = Iges(ents);
  for (const size_t stopAt : {size_t{3}, size_t{20}}) {
    SCOPED_TRACE(stopAt);
    IgesOptions o;
    std::vector<size_t> seen;
    o.progress = [&](size_t done, size_t total) {
      EXPECT_EQ(total, 2 * ents.size());
      if (!seen.empty()) {
        EXPECT_GT(done, seen.back());
      }
      seen.push_back(done);
      // Returning false on the stopAt-th call stops the reading, so exactly stopAt calls are seen
      // and the report is marked aborted.
      return seen.size() < stopAt;
    };
    const ImportResult r = ReadIges(text, o);
    EXPECT_TRUE(r.report.aborted);
    EXPECT_EQ(seen.size(), stopAt);
    // Stopped in the directory nothing is made; in the conversion, part of it.
    EXPECT_EQ(r.elements.empty(), seen.back() < ents.size());
    EXPECT_LT(r.elements.size(), ents.size());
  }
}

TEST(IgesReaderBadInput, TruncatedAndDamagedFilesEndWithAMessage) {
  const std::string full = Iges({{110, "0.,0.,0.,1.,1.,0."}, {100, "0.,0.,0.,10.,0.,0.,10."}});
  // The files are cut at a third, at half, and 100 bytes before the end. Only finiteness is
  // checked, because a cut file may still give some elements.
  for (size_t cut : {full.size() / 3, full.size() / 2, full.size() - 100}) {
    const ImportResult r = ReadIges(full.substr(0, cut), {});
    for (const auto& e : r.elements)
      for (double v : e.el.x) ASSERT_TRUE(std::isfinite(v));
  }
  const ImportResult empty = ReadIges("", {});
  EXPECT_FALSE(empty.report.warnings.empty());
  // An oversized B-spline header and non-numeric line parameters make no elements, and both types
  // are listed as not converted.
  const ImportResult junk = ReadIges(Iges({{126, "999999999,99,0,0,0,0,1.,2."}, {110, "abc,def"}}), {});
  EXPECT_TRUE(junk.elements.empty());
  EXPECT_EQ(junk.report.notConverted.size(), 2u);
}

TEST(IgesReaderBadInput, LinesWithoutBreaksAreRecordsOf80) {
  std::string text = Iges({{110, "0.,0.,0.,1.,1.,0."}});
  std::string flat;
  // Every newline is dropped, leaving one unbroken line.
  for (char c : text)
    if (c != '\n') flat += c;
  // Each record is 80 columns, so joining them keeps the layout.
  const ImportResult r = ReadIges(flat, {});
  EXPECT_EQ(r.elements.size(), 1u);
}

}  // namespace
}  // namespace zk
