/*
 * Turns an operation header into its 18 values and back, and reads the blank-separated fields of a
 * data line. HeaderValues and HeaderFromValues share one order, in which field n sits at index
 * n-1, so a header turned into values and back comes out unchanged. HasToolpathHeaders builds on
 * SplitFields to tell a toolpath apart from other files of code and value lines.
 */
#include "toolpath/toolpath_records.h"

#include "base/number_text.h"

namespace zk {

// Index k holds field k+1. This order must stay in step with HeaderFromValues and with the field
// numbers in OperationHeader.
std::array<double, kHeaderFields> HeaderValues(const OperationHeader& h) {
  return {h.programNumber, h.firstColour, h.referenceZ, h.offsetNumber, h.zPasses,   h.zStep,
          h.kind,          h.generatorRegister, h.feed, h.electrolyte,  h.startX,    h.startY,
          h.workingZ,      h.homeX,       h.homeY,      h.approachZ,    h.edgeAllowance, h.scaledFeed};
}

OperationHeader HeaderFromValues(const std::array<double, kHeaderFields>& v) {
  OperationHeader h;
  h.programNumber = v[0];
  h.firstColour = v[1];
  h.referenceZ = v[2];
  h.offsetNumber = v[3];
  h.zPasses = v[4];
  h.zStep = v[5];
  h.kind = v[6];
  h.generatorRegister = v[7];
  h.feed = v[8];
  h.electrolyte = v[9];
  h.startX = v[10];
  h.startY = v[11];
  h.workingZ = v[12];
  h.homeX = v[13];
  h.homeY = v[14];
  h.approachZ = v[15];
  h.edgeAllowance = v[16];
  h.scaledFeed = v[17];
  return h;
}

std::vector<std::string_view> SplitFields(std::string_view data) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < data.size()) {
    while (i < data.size() && data[i] == ' ') ++i;
    const size_t begin = i;
    while (i < data.size() && data[i] != ' ') ++i;
    if (i > begin) out.push_back(data.substr(begin, i - begin));
  }
  return out;
}

bool HasToolpathHeaders(const std::vector<ToolpathRecord>& records) {
  bool any = false;
  for (const ToolpathRecord& r : records) {
    if (r.code != rec::Header && r.code != rec::HeaderSameOffset) continue;
    // One header of record 10 or 14 with fewer than 18 fields rejects the whole list, even when
    // earlier headers were complete; record 12 is not checked.
    if (SplitFields(r.data).size() < static_cast<size_t>(kHeaderFields)) return false;
    any = true;
  }
  // An empty list, or one with no header at all, gives false.
  return any;
}

double FieldValue(std::string_view data, int n) {
  // A field number of zero or below reads as 0.
  if (n < 1) return 0;
  int k = 0;
  size_t i = 0;
  while (i < data.size()) {
    while (i < data.size() && data[i] == ' ') ++i;
    const size_t begin = i;
    while (i < data.size() && data[i] != ' ') ++i;
    // Only non-empty fields are counted, so a run of blanks does not shift the numbering: in
    // "1␣␣2␣3", field 2 is "2".
    if (i > begin && ++k == n) return Val(data.substr(begin, i - begin));
  }
  return 0;
}

}  // namespace zk
