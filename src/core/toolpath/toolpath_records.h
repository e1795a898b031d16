#pragma once
// The toolpath file's grammar, shared by everything that writes or reads it
// (the generators, the backplot, arrange and layout): one record is a code
// line and a data line, each ended by CR LF. The data line holds fields
// separated by single blanks, a fixed keyword, free text (a comment) or
// nothing. Fields are numbered from 1.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// Record codes.
namespace rec {
inline constexpr int Rapid = 0;
inline constexpr int Feed = 1;
inline constexpr int ArcCw = 2;
inline constexpr int ArcCcw = 3;
inline constexpr int CompOff = 4;
inline constexpr int Preamble = 5;
inline constexpr int FourAxisFirst = 6;
inline constexpr int FourAxisMove = 7;
inline constexpr int FourAxisLast = 8;
inline constexpr int Header = 10;
inline constexpr int Tool = 11;
inline constexpr int OperationEnd = 12;
inline constexpr int Contour = 13;
inline constexpr int HeaderSameOffset = 14;
inline constexpr int Comment = 15;
inline constexpr int TaperPoint = 17;
inline constexpr int Stop = 18;
inline constexpr int TaperChange = 19;
inline constexpr int ZRise = 20;
inline constexpr int ZChange = 21;
inline constexpr int PointListEnd = 80;
inline constexpr int PointCycle = 81;
inline constexpr int Index = 91;
inline constexpr int LastFeed = 99;
}  // namespace rec

// Keywords of the data lines that carry no numbers.
inline constexpr std::string_view kCompOffKeyword = "Comp.Off";
inline constexpr std::string_view kLastFeedKeyword = "LastFeed";
inline constexpr std::string_view kStopKeyword = "Stop";
inline constexpr std::string_view kTaperChangeKeyword = "TaperChange";
inline constexpr std::string_view kTaperPointKeyword = "TaperPoint";
inline constexpr std::string_view kContourStartKeyword = "Start_C";
inline constexpr std::string_view kContourEndKeyword = "End_C";
// Field 19 of record 12: the version of the writer.
inline constexpr std::string_view kVersionStamp = "5.165";
// Record 11, field 5: a plain path.
inline constexpr int kPlainPathMarker = 3;
// Record 11, fields 7 and 8, written only when the program does not offset
// the way it always did: who offsets the wire (1 the program alone, 2 the
// control; none or 0: the program, with G41/G42 on a wear register), and
// the offset the control's register must hold (wire radius plus edge
// allowance).
inline constexpr int kToolCompModeField = 7;
inline constexpr int kToolCompValueField = 8;

// Compensation codes of a move's field 1; every move after the first of an
// operation carries kCompInForce.
inline constexpr int kCompInForce = 0;
inline constexpr int kCompCodeOff = 40;
inline constexpr int kCompCodeLeft = 41;
inline constexpr int kCompCodeRight = 42;

inline bool IsMoveCode(int code) { return code >= rec::Rapid && code <= rec::ArcCcw; }
inline bool IsStraightMoveCode(int code) { return code == rec::Rapid || code == rec::Feed; }

// One record as it stands in the file; `line` is the file line of its code
// (from 1), 0 for a record not read from a file.
struct ToolpathRecord {
  int code = 0;
  std::string data;
  int line = 0;
};

// The 18 fields of an operation header (records 10 and 14; record 12 repeats
// them and adds the version stamp).
struct OperationHeader {
  double programNumber = 0;   // 1
  double firstColour = -1;    // 2: colour of the first entry, -1 for an empty path
  double referenceZ = 0;      // 3
  double offsetNumber = 1;    // 4
  double zPasses = 1;         // 5
  double zStep = 0;           // 6
  double kind = 4;            // 7: 4 profile, 10 destruct, 44 four-axis, 5 sweep, 8 destruct follow-up
  double generatorRegister = 0;  // 8
  double feed = 0;            // 9
  double electrolyte = 0;     // 10: 0 on, 1 off
  double startX = 0;          // 11
  double startY = 0;          // 12
  double workingZ = 0;        // 13
  double homeX = 0;           // 14
  double homeY = 0;           // 15
  double approachZ = 0;       // 16
  double edgeAllowance = 0;   // 17: 0 in record 14
  double scaledFeed = 0;      // 18: feed times the feed factor
};
inline constexpr int kHeaderFields = 18;

std::array<double, kHeaderFields> HeaderValues(const OperationHeader& h);
OperationHeader HeaderFromValues(const std::array<double, kHeaderFields>& v);

// Whether records read without a fault are a toolpath and not some other
// file of code and value lines (a DXF file reads the same way): at least one
// operation header, and every header with its full set of fields.
bool HasToolpathHeaders(const std::vector<ToolpathRecord>& records);

// The data line's fields: split at blanks (a run of blanks counts as one).
std::vector<std::string_view> SplitFields(std::string_view data);
// Field n (from 1) read as the longest leading decimal number of its text;
// a missing, empty or non-numeric field reads as 0.
double FieldValue(std::string_view data, int n);

}  // namespace zk
