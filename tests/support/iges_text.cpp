/*
 * Builds a complete IGES text from a list of entities. It writes one S record and two G records,
 * then for each entity two D records and as many P records as its parameter text needs, and ends
 * with a T record. Each P line points back at its entity's first D record, and each entity's D
 * record points at its first P line.
 */
#include "iges_text.h"

#include <cstdio>

namespace zk::test {

namespace {

std::string Col8(int v) {
  char b[16];
  std::snprintf(b, sizeof b, "%8d", v);
  return b;
}

// Pads the text to 72 columns, then appends the section letter and a seven-digit sequence, giving
// 80 columns.
std::string Record(std::string text, char section, int seq) {
  text.resize(72, ' ');
  char b[16];
  std::snprintf(b, sizeof b, "%c%7d", section, seq);
  return text + b + "\n";
}

}  // namespace

std::string IgesText(const std::vector<IgesEntity>& ents) {
  std::string s = Record("hand-made test file", 'S', 1);
  s += Record("1H,,1H;,4Htest,8Htest.igs,4Htest,4Htest,32,38,6,308,15,4Htest,1.,2,2HMM,1,", 'G', 1);
  s += Record("1.,13H260101.120000,1E-6,1000.,4Htest,4Htest,11,0;", 'G', 2);
  std::string d, p;
  int dSeq = 0, pSeq = 0;
  for (size_t i = 0; i < ents.size(); ++i) {
    const IgesEntity& e = ents[i];
    // Each entity takes two D records, so its entry numbers run 1, 3, 5 and so on.
    const int de = static_cast<int>(2 * i + 1);
    std::vector<std::string> lines;
    std::string text = std::to_string(e.type) + "," + e.params + ";";
    // A parameter text of 70 characters splits into lines of 64 and 6 columns, so the second D
    // record gives a line count of 2.
    for (size_t k = 0; k < text.size(); k += 64) lines.push_back(text.substr(k, 64));
    const int first = pSeq + 1;
    for (const std::string& l : lines) {
      std::string rec = l;
      rec.resize(64, ' ');
      rec += Col8(de);
      p += Record(rec, 'P', ++pSeq);
    }
    d += Record(Col8(e.type) + Col8(first) + Col8(0) + Col8(0) + Col8(0) + Col8(0) + Col8(e.matrix) + Col8(0) +
                    e.status,
                'D', ++dSeq);
    d += Record(Col8(e.type) + Col8(0) + Col8(0) + Col8(static_cast<int>(lines.size())) + Col8(e.form), 'D', ++dSeq);
  }
  s += d + p;
  // substr(1) drops one blank so that the letter and count fill eight columns, e.g. dSeq 4 gives
  // "D      4".
  s += Record("S      1G      2D" + Col8(dSeq).substr(1) + "P" + Col8(pSeq).substr(1), 'T', 1);
  return s;
}

}  // namespace zk::test
