// Every corpus file from other programs imports without a crash, and the
// files whose content can be worked out independently bring in exactly that.
// The DXF figures come from tests/exchange/corpus_figures.py (ezdxf reading
// the same files); the IGES figures from counting the directory entries and
// from the parameter lines by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>
#include <string>

#include "corpus.h"
#include "exchange/import_file.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

const std::string kCorpus = test::CorpusDir();

class Corpus : public ::testing::Test {
 protected:
  void SetUp() override { ZK_SKIP_WITHOUT_CORPUS(); }
};

ImportResult Read(const std::string& path, DxfOptions dxf = {}) {
  ImportResult r;
  std::string error;
  EXPECT_TRUE(ReadExchangeFile(path, dxf, {}, r, error)) << error;
  return r;
}

TEST_F(Corpus, EveryFileImportsWithoutCrash) {
  int files = 0;
  for (const char* dir : {"/dxf", "/iges"}) {
    for (const auto& entry : fs::directory_iterator(kCorpus + dir)) {
      const std::string path = entry.path().string();
      SCOPED_TRACE(path);
      DxfOptions o;
      o.text = true;
      const ImportResult r = Read(path, o);
      ++files;
      const bool binary = path.find("binary_") != std::string::npos;
      EXPECT_EQ(r.report.refused, binary);
      if (!binary) {
        EXPECT_FALSE(r.elements.empty());
      }
      for (const ImportedElement& e : r.elements)
        for (double v : e.el.x) ASSERT_TRUE(std::isfinite(v));
    }
  }
  EXPECT_EQ(files, 33);
}

struct DxfCase {
  const char* file;
  int points, lines, arcs;
  double minX, maxX, minY, maxY;
  double slack;  // extents of fitted curves may stand off by the deviation
};

// Points, lines and arcs from LINE, ARC, CIRCLE, POINT and polyline
// segments in model space, inserts exploded.
const DxfCase kDxf[] = {
    {"nohdr_arc_negative_extrusion_dxfparser.dxf", 0, 0, 1, -650.811801, -650.763624, 347.317221, 347.525692, 1e-6},
    {"nohdr_openscad_lines_skymakerolof.dxf", 0, 452, 0, -13, 27, -9, 31, 1e-6},
    {"r12_autopol_sheet_metal_arc_circle_line_ezdxf.dxf", 0, 5, 9, 0, 175, 0, 55, 1e-6},
    {"r12_point_line_text_leica_disto_ezdxf.dxf", 11, 10, 0, -0.116359, 1.080163, -0.827625, 0.066894, 1e-6},
    {"r2004_text_alignments_ezdxf.dxf", 0, 10, 32, -0.1, 35.075, -1.6, 15.1, 1e-6},
    {"r2007_lwpolyline_bulge_closed_librecad_skymakerolof.dxf", 0, 4, 8, 463.485718, 803.947449, -151.634216,
     163.078308, 1e-6},
    {"r2010_lwpolyline_bulge_colored_layers_ezdxf.dxf", 0, 1000, 12, -4, 74, -4, 74, 1e-6},
    {"r2013_bricscad_nested_insert_scaled_rotated_ezdxf.dxf", 0, 348, 0, -1.864662, 15.703370, 7.044443, 18.456153,
     1e-6},
    // ezdxf also draws the six dimensions' blocks (3 lines and 3 points
    // each), which this reader reports as DIMENSION instead: 74 - 18 lines.
    {"r2013_dimension_in_nested_blocks_ezdxf.dxf", 0, 56, 0, 30, 246.568542, 30, 223.137085, 1e-6},
    {"r2018_line_arc_chains_text_ezdxf.dxf", 0, 52, 22, 119.508091, 343.477630, 127.175452, 327.159467, 1e-6},
    {"r2000_spanish_layers_block_insert_text_ezdxf.dxf", 0, 69, 15, -24.605507, 40.455454, 0, 10.876499, 1e-6},
    {"r2004_crlf_french_laser_contours_far_block_skymakerolof.dxf", 0, 206, 6, 3438.221361, 3683.914075, 1725.696063,
     1917.684970, 1e-6},
    {"r2004_crlf_lwpolyline_bulge_closed_cam_layers_skymakerolof.dxf", 0, 37, 37, 2911.513069, 2930.533266,
     3180.387645, 3187.855411, 1e-6},
    // Counted by hand: eight vertices, closed, bulges on the second, sixth
    // and last (closing) segment. ezdxf 0.18 leaves the closing arc out.
    {"nohdr_huge_coords_lwpolyline_bulge_closed_gdal.dxf", 0, 5, 3, 40585252.169815, 40585367.663719, 3433885.897906,
     3434017.686782, 1e-5},
};

TEST_F(Corpus, DxfFilesBringInWhatTheyHold) {
  for (const DxfCase& c : kDxf) {
    SCOPED_TRACE(c.file);
    const ImportResult r = Read(kCorpus + "/dxf/" + c.file);
    EXPECT_EQ(r.report.elements.points, c.points);
    EXPECT_EQ(r.report.elements.lines, c.lines);
    EXPECT_EQ(r.report.elements.arcs, c.arcs);
    ImportExtents box;
    ASSERT_TRUE(ExtentsOf(r, box));
    EXPECT_NEAR(box.minX, c.minX, c.slack);
    EXPECT_NEAR(box.maxX, c.maxX, c.slack);
    EXPECT_NEAR(box.minY, c.minY, c.slack);
    EXPECT_NEAR(box.maxY, c.maxY, c.slack);
  }
}

TEST_F(Corpus, TiltedPolylinesAreProjectedOnXY) {
  // Polylines in planes tilted against XY: their straight segments as ezdxf
  // counts them, their bulge arcs projected into elliptic shapes and fitted,
  // the extents those of the true projection within the deviation.
  const ImportResult r = Read(kCorpus + "/dxf/r12_polyline_vertex_bulge_closed_ezdxf.DXF");
  EXPECT_EQ(r.report.elements.lines, 54);
  EXPECT_GT(r.report.elements.arcs, 31);
  ImportExtents box;
  ASSERT_TRUE(ExtentsOf(r, box));
  EXPECT_NEAR(box.minX, 1.399792, 0.01);
  EXPECT_NEAR(box.maxX, 17.651612, 0.01);
  EXPECT_NEAR(box.minY, -2.394403, 0.01);
  EXPECT_NEAR(box.maxY, 11.646550, 0.01);
  EXPECT_EQ(r.report.skipped.at("3DFACE"), 1);
}

TEST_F(Corpus, EllipsesAreFittedWithinTheDeviation) {
  // A circle about (20,30) of radius 40, two arcs, a full ellipse about
  // (140,50) with major axis (-50,30) and ratio 0.5588, and an elliptical
  // arc about (130,180) with major axis (30,-80) and ratio 0.5205 whose
  // parameter range holds its top. Extremes by hand: x = 140 + |(50,
  // 0.5588 * 30)| and y = 180 + |(80, 0.5205 * 30)|.
  const ImportResult r = Read(kCorpus + "/dxf/r2007_circle_ellipse_arc_librecad_skymakerolof.dxf");
  EXPECT_EQ(r.report.imported.at("ELLIPSE"), 2);
  EXPECT_EQ(r.report.elements.lines, 0);
  EXPECT_LT(r.report.elements.arcs, 120);
  ImportExtents box;
  ASSERT_TRUE(ExtentsOf(r, box));
  EXPECT_NEAR(box.minX, -20, 1e-9);
  EXPECT_NEAR(box.minY, -10, 1e-9);
  EXPECT_NEAR(box.maxX, 192.7357124093512, 0.01);
  EXPECT_NEAR(box.maxY, 261.50995734836255, 0.01);
}

TEST_F(Corpus, SkippedDxfEntitiesAreNamed) {
  const ImportResult r = Read(kCorpus + "/dxf/r2004_crlf_floorplan_dimension_hatch_nested_insert_skymakerolof.dxf");
  EXPECT_EQ(r.report.skipped.at("DIMENSION"), 63);
  EXPECT_EQ(r.report.skipped.at("HATCH"), 13);
  EXPECT_EQ(r.report.skipped.at("LEADER"), 6);
  const ImportResult all = Read(kCorpus + "/dxf/r2018_crlf_all_entity_types_netdxf.dxf");
  for (const char* kind : {"MESH", "IMAGE", "ACAD_TABLE", "WIPEOUT", "RAY", "XLINE", "MLINE", "SHAPE"})
    EXPECT_GT(all.report.skipped.count(kind), 0u) << kind;
}

TEST_F(Corpus, RationalSplineSquircleIsExactArcs) {
  // Degree 2 with weights 0.707: four exact quarter circles joined by
  // straight sides; the reader finds the arcs instead of approximating them.
  const ImportResult r = Read(kCorpus + "/dxf/r2004_crlf_rational_spline_skymakerolof.dxf");
  EXPECT_EQ(r.report.imported.at("SPLINE"), 1);
  EXPECT_LE(r.elements.size(), 8u);
  ImportExtents box;
  ASSERT_TRUE(ExtentsOf(r, box));
  EXPECT_NEAR(box.maxX - box.minX, 1.512, 1e-6);
  EXPECT_NEAR(box.maxY - box.minY, 1.512, 1e-6);
}

TEST_F(Corpus, BinaryDxfIsRefused) {
  const ImportResult r = Read(kCorpus + "/dxf/binary_r2000_ezdxf.dxf");
  EXPECT_TRUE(r.report.refused);
  EXPECT_TRUE(r.elements.empty());
}

// Entity counts of each IGES file's directory section, by type.
struct IgesCase {
  const char* file;
  std::map<int, int> types;
};

const IgesCase kIges[] = {
    {"bom_81col_first_line_110_100_colors_labels_bcad.igs", {{100, 3}, {110, 4}}},
    {"claris_1991_iges3_110_124_212_drawing_views_occtimportjs.igs",
     {{110, 5}, {124, 14}, {212, 1}, {304, 6}, {404, 1}, {406, 1}, {410, 7}}},
    {"euclid_surfaces_102_126_128_142_144_occt.iges", {{102, 96}, {126, 416}, {128, 45}, {142, 48}, {144, 45}, {402, 1}}},
    {"occ75_arcs_100_104_124_126_402_pyiges.iges", {{100, 1}, {104, 1}, {124, 2}, {126, 1}, {402, 1}}},
    {"points_116_ansys_long_start_section_pyiges.igs", {{116, 4}, {322, 1}}},
    {"rhino_126_curves_only_pythonocc.igs", {{126, 6}, {314, 1}, {406, 1}}},
    {"rounded_cube_mixed_curves_trimmed_surfaces_igesio.igs",
     {{100, 4}, {102, 14}, {110, 28}, {120, 1}, {124, 4}, {126, 30}, {128, 6}, {142, 7}, {144, 7}, {314, 1}}},
    {"solidworks2018_wireframe_100_110_124_inch_igesfilereader.IGS", {{100, 7}, {110, 32}, {124, 7}, {314, 1}, {402, 10}}},
    {"wireframe_100_102_104_106_110_124_126_mm_igesio.igs",
     {{100, 4}, {102, 1}, {104, 1}, {106, 2}, {110, 4}, {124, 6}, {126, 1}}},
};

TEST_F(Corpus, IgesEntitiesAreAllAccountedFor) {
  for (const IgesCase& c : kIges) {
    SCOPED_TRACE(c.file);
    const ImportResult r = Read(kCorpus + "/iges/" + c.file);
    std::map<int, int> seen;
    for (const auto* m : {&r.report.imported, &r.report.skipped})
      for (const auto& [kind, n] : *m) seen[std::stoi(kind)] += n;
    EXPECT_EQ(seen, c.types);
  }
}

TEST_F(Corpus, IgesFiguresWorkedOutByHand) {
  // Four lines and three circles or arcs: circles of radius 50 about
  // (100,100) and (100,0), a quarter arc of radius 10 about (90,90).
  const ImportResult b = Read(kCorpus + "/iges/bom_81col_first_line_110_100_colors_labels_bcad.igs");
  EXPECT_EQ(b.report.elements.lines, 4);
  EXPECT_EQ(b.report.elements.arcs, 3);
  ImportExtents box;
  ASSERT_TRUE(ExtentsOf(b, box));
  EXPECT_NEAR(box.minX, 0, 1e-9);
  EXPECT_NEAR(box.maxX, 150, 1e-9);
  EXPECT_NEAR(box.minY, -50, 1e-9);
  EXPECT_NEAR(box.maxY, 150, 1e-9);
  EXPECT_EQ(b.report.units, "inches");

  // Four points at the corners of the unit square (parameter lines 1-4).
  const ImportResult p = Read(kCorpus + "/iges/points_116_ansys_long_start_section_pyiges.igs");
  EXPECT_EQ(p.report.elements.points, 4);
  EXPECT_EQ(p.report.notConverted.at(322), 1);
  EXPECT_EQ(p.report.units, "metres");

  // A cube's 12 edges seen from above: the trimmed faces' edges (30 lines,
  // the square's four sides and the vertical edges that vanish in XY).
  const ImportResult c = Read(kCorpus + "/iges/rounded_cube_mixed_curves_trimmed_surfaces_igesio.igs");
  ASSERT_TRUE(ExtentsOf(c, box));
  EXPECT_NEAR(box.minX, -25, 1e-9);
  EXPECT_NEAR(box.maxX, 25, 1e-9);
  EXPECT_NEAR(box.minY, -25, 1e-9);
  EXPECT_NEAR(box.maxY, 25, 1e-9);
  EXPECT_EQ(c.report.notConverted.at(128), 6);
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Real files cut short at random places and with random bytes changed:
// each read ends with elements that are all finite, whatever was lost.
TEST_F(Corpus, DamagedCopiesNeverCrash) {
  const std::pair<const char*, bool> files[] = {
      {"/dxf/r2007_nested_blocks_scaled_ellipse_librecad_skymakerolof.dxf", true},
      {"/dxf/r2004_crlf_rational_spline_skymakerolof.dxf", true},
      {"/dxf/r2013_bricscad_nested_insert_scaled_rotated_ezdxf.dxf", true},
      {"/iges/wireframe_100_102_104_106_110_124_126_mm_igesio.igs", false},
      {"/iges/occ75_arcs_100_104_124_126_402_pyiges.iges", false},
  };
  unsigned seed = 2024;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (const auto& [file, dxf] : files) {
    const std::string original = Bytes(kCorpus + file);
    ASSERT_FALSE(original.empty()) << file;
    for (int round = 0; round < 40; ++round) {
      std::string bytes = original.substr(0, next() % original.size());
      for (int k = 0; k < 20 && !bytes.empty(); ++k) bytes[next() % bytes.size()] = static_cast<char>(next() & 0xff);
      DxfOptions o;
      o.text = true;
      const ImportResult r = dxf ? ReadDxf(bytes, o) : ReadIges(bytes, {});
      for (const ImportedElement& e : r.elements)
        for (double v : e.el.x) ASSERT_TRUE(std::isfinite(v)) << file << " round " << round;
    }
  }
}

}  // namespace
}  // namespace zk
