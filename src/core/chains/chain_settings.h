#pragma once
// The settings the chain engine reads, taken from the settings once so the
// engine's routines never look at the whole Settings again.

#include <string>

namespace zk {

struct Settings;

struct ChainSettings {
  int maximumChains = 99;
  double chainingTolerance = 0.001;
  // Closes a chain exactly on its start point (see ChainRecordWriter).
  double snapTolerance = 0.0002;
  // Used exactly as stored: it must end with a path separator.
  std::string tempDirectory;
  int maximumElements = 2000;
  bool stopBeforeMove = false;
  bool allowCtrl = true;
  bool windowPathByLayer = false;
};

// programFolder stands in for a missing TempDirectory.
ChainSettings ChainSettingsFrom(const Settings& s, const std::string& programFolder);

// ChainingTolerance / 5, at least the smallest intersection tolerance, passed
// through QZSLIP as the intersection tolerance is.
double SnapToleranceFor(double chainingTolerance);

}  // namespace zk
