/*
 * Turns the profile panel's boxes into a wire operation's values and run settings, keeping rules
 * between boxes such as the entry style, lead lengths, offset number and compensation mode.
 * ParameterValues lists the 18 values in a fixed order; CompensationCode and CompensationOn read
 * the compensation.
 */
#include "toolpath/operation_params.h"

#include <cmath>

namespace zk {

std::array<double, 18> ParameterValues(const OperationParams& p) {
  return {p.programNumber, p.offsetNumber, p.generatorRegister, p.wireDiameter, p.feed,
          p.leadLine,      p.homeX,        p.homeY,             p.landHeight,   p.entry,
          p.exit,          p.exitRadius,   p.initialTaper,      p.edgeAllowance, p.operationKind,
          p.compensation,  p.electrolyte,  p.cornerStyle};
}

int CompensationCode(const OperationParams& p) {
  // The code is the compensation less kCompensationCodeBase, rounded: base + 2 gives 2.
  return static_cast<int>(std::lround(p.compensation - kCompensationCodeBase));
}

bool CompensationOn(const OperationParams& p) { return p.compensation != kCompensationOff; }

ProfileSetup ProfileParameters(const ProfileBoxes& b) {
  ProfileSetup s;
  OperationParams& p = s.params;
  const bool compensated = b.compensation != kCompensationOff;
  // Entry style None exists only without compensation.
  const EntryStyle style = compensated && b.entryStyle == EntryStyle::None ? EntryStyle::Radius : b.entryStyle;
  p.compensation = b.compensation;
  p.electrolyte = b.electrolyteOn ? kElectrolyteOn : kElectrolyteOff;
  p.cornerStyle = b.cornerStyle;
  s.run.leadLineLength = style == EntryStyle::None ? 0 : b.line;

  p.programNumber = b.programNumber;
  // An offset number of 0 is written as 1.
  p.offsetNumber = b.offsetNumber == 0 ? 1 : b.offsetNumber;
  p.generatorRegister = b.generatorRegister;
  p.wireDiameter = b.wireDiameter;
  p.feed = b.feed;
  p.leadLine = b.line;
  p.homeX = b.homeX;
  p.homeY = b.homeY;
  p.landHeight = b.landHeight;
  const bool lineEntry = style == EntryStyle::Line;
  p.entry = lineEntry || b.entryRadius == 0 ? -std::fabs(b.line) : b.entryRadius;
  p.exit = lineEntry ? -std::fabs(b.line) : b.exitRadius;

  p.exitRadius = b.exitRadius;
  p.initialTaper = std::fabs(b.initialTaper);
  p.edgeAllowance = b.edgeAllowance;
  p.operationKind = kOperationWire;
  if (std::fabs(p.entry) < kNegligibleLead) p.entry = 0;
  // Checked after the negligible lead is dropped: a lead too small to cut is none.
  s.needsEntryExit = compensated && p.entry == 0;
  s.run.comment = b.comment;
  s.run.exitLength = p.exitRadius;
  s.run.indexSet = b.indexSet;
  s.run.index = b.index;
  // Without compensation nobody offsets the wire.
  s.run.compMode = compensated ? b.compMode : CompMode::Wear;
  return s;
}

}  // namespace zk
