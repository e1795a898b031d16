#pragma once
// The operation parameter set the operation dialogs fill before a generator
// runs, and the run values that travel with it. The generators and the
// toolpath writer read them; the header and tool records carry several of
// them into the file. Index numbers in the comments are the set's own
// numbering (1 to 18), which the file's readers also use.

#include <array>
#include <string>

namespace zk {

// Codes carried in the set.
inline constexpr double kOperationWire = 99996;   // 15: a profile or destruct
inline constexpr double kOperationPointCycle = 99998;
inline constexpr double kCompensationOff = 99990;  // 16
inline constexpr double kCompensationLeft = 99991;
inline constexpr double kCompensationRight = 99992;
inline constexpr double kElectrolyteOn = 99993;    // 17
inline constexpr double kElectrolyteOff = 99994;
inline constexpr double kCornerSharp = 100010;     // 18
inline constexpr double kCornerRoll = 100011;
// The file's compensation code is the set's code less this.
inline constexpr double kCompensationCodeBase = 99950;
// A lead value below this magnitude is no lead at all.
inline constexpr double kNegligibleLead = 0.00002;

struct OperationParams {
  double programNumber = 0;      // 1
  double offsetNumber = 1;       // 2
  double generatorRegister = 0;  // 3
  double wireDiameter = 0;       // 4
  double feed = 0;               // 5
  double leadLine = 0;           // 6: lead line length ("Line" box)
  double homeX = 0;              // 7
  double homeY = 0;              // 8
  double landHeight = 0;         // 9
  double entry = 0;              // 10: entry radius, or -line length for a line entry
  double exit = 0;               // 11: exit radius, or -line length
  double exitRadius = 0;         // 12: the exit radius as typed
  double initialTaper = 0;       // 13: absolute value of the initial taper
  double edgeAllowance = 0;      // 14
  double operationKind = kOperationWire;         // 15
  double compensation = kCompensationLeft;       // 16
  double electrolyte = kElectrolyteOn;           // 17
  double cornerStyle = kCornerRoll;              // 18
};

// The set by its index numbers, 1 to 18 at [0] to [17].
std::array<double, 18> ParameterValues(const OperationParams& p);

// Field 1 of the first move: 40 off, 41 left, 42 right.
int CompensationCode(const OperationParams& p);
bool CompensationOn(const OperationParams& p);

// Who offsets the wire by its radius and the edge allowance. Wear: the
// program does and the post still turns G41/G42 on with the offset number's
// register, which the operator keeps at the wear value (normally 0).
// Computer: the program does and the post writes no G41/G42. Control: the
// path is the contour as drawn and the register holds the whole offset.
// The value is the tool record's field 7; older files have none: wear.
enum class CompMode { Wear = 0, Computer = 1, Control = 2 };

// What the dialog sets besides the parameter set.
struct RunValues {
  std::string comment;      // record 15, written once per run
  std::string kindText = "4";  // header field 7: "4" profile, "10" destruct, " 44 " four-axis
  double leadLineLength = 0;   // 0 with entry style None
  double stepoverFraction = 0.7;
  double pocketingAngle = 0;   // degrees
  bool destruct = false;
  bool profileDialog = true;   // the chain loader's thread-point start
  double exitLength = 0;       // the copy of parameter 12
  bool indexSet = false;       // record 91, written once when set
  double index = 0;
  CompMode compMode = CompMode::Wear;
};

// The profile dialog's boxes as typed (numbers already read).
enum class EntryStyle { None, Radius, Line };
struct ProfileBoxes {
  double programNumber = 0;
  double offsetNumber = 0;  // 0 counts as 1
  double generatorRegister = 0;
  double wireDiameter = 0;
  double feed = 0;
  bool electrolyteOn = true;
  double compensation = kCompensationLeft;
  double cornerStyle = kCornerRoll;
  EntryStyle entryStyle = EntryStyle::Radius;
  double entryRadius = 0;
  double exitRadius = 0;
  double line = 0;
  double initialTaper = 0;
  double landHeight = 0;
  double edgeAllowance = 0;
  double homeX = 0, homeY = 0;
  std::string comment;
  bool indexSet = false;
  double index = 0;
  CompMode compMode = CompMode::Wear;
};

struct ProfileSetup {
  OperationParams params;
  RunValues run;
  // Compensation on with neither an entry radius nor a line length: the
  // dialog says "Need Entry/Exit value for this Operation" and stays open.
  bool needsEntryExit = false;
};
ProfileSetup ProfileParameters(const ProfileBoxes& boxes);

}  // namespace zk
