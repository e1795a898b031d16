/*
 * Turns command-line arguments into DXF and IGES reader options. A --settings= file is read first
 * to seed the options, then ApplyExchangeOption overrides them one argument at a time.
 * ExchangeOptionFormat tells which single format an option acts on, so a caller can refuse one
 * that does not match the file.
 */
#include "exchange_options.h"

#include "base/ini_file.h"
#include "base/number_text.h"
#include "base/settings.h"
#include "exchange/exchange_settings.h"
#include "files/file_system.h"

namespace zk::cli {

bool ExchangeOptionsFromSettingsArg(const std::vector<std::string>& args, DxfOptions& dxf, IgesOptions& iges,
                                    DxfWriteOptions& write, std::string& error) {
  for (const std::string& a : args) {
    // Only arguments beginning with --settings= matter here; if several are given, each is read in
    // turn and the last one wins, since each overwrites all three outputs.
    if (a.rfind("--settings=", 0) != 0) continue;
    // 11 is the length of "--settings=", so "--settings=a.ini" gives "a.ini".
    const std::string path = a.substr(11);
    if (path.empty() || !FileExists(path)) {
      error = "settings file '" + path + "' not found";
      return false;
    }
    IniFile ini(path);
    SettingsReadOptions o;
    o.readOnly = true;
    const Settings s = ReadSettings(ini, o);
    dxf = DxfOptionsFromSettings(s);
    iges = IgesOptionsFromSettings(s);
    write = DxfWriteOptionsFromSettings(s);
  }
  return true;
}

ExchangeFormat ExchangeOptionFormat(const std::string& a) {
  // Any text after "--splines=" counts as DXF here, even a mode ApplyExchangeOption would reject.
  if (a == "--text" || a == "--flat" || a == "--no-polylines" || a == "--mm" || a.rfind("--splines=", 0) == 0)
    return ExchangeFormat::Dxf;
  // --deviation= falls through to None because it sets the deviation of both readers.
  if (a == "--iges-control-splines" || a == "--no-transform") return ExchangeFormat::Iges;
  return ExchangeFormat::None;
}

bool ApplyExchangeOption(const std::string& a, DxfOptions& dxf, IgesOptions& iges, std::string& error) {
  // Accepted without effect so that it is not reported as unknown.
  if (a.rfind("--settings=", 0) == 0) {
    // read before the other options
  } else if (a == "--text") {
    dxf.text = true;
  } else if (a == "--flat") {
    dxf.flat = true;
  } else if (a == "--no-polylines") {
    dxf.polylines = false;
  } else if (a == "--mm") {
    dxf.scaleToMillimetres = true;
  } else if (a == "--iges-control-splines") {
    iges.splines = IgesOptions::Splines::ThroughControlPoints;
  } else if (a == "--no-transform") {
    iges.transform = false;
  } else if (a.rfind("--splines=", 0) == 0) {
    // 10 is the length of "--splines=", so "--splines=points" gives "points".
    const std::string m = a.substr(10);
    if (m == "curve") dxf.splines = DxfOptions::Splines::Curve;
    else if (m == "points") dxf.splines = DxfOptions::Splines::ControlPoints;
    else if (m == "markers") dxf.splines = DxfOptions::Splines::Markers;
    else if (m == "ignore") dxf.splines = DxfOptions::Splines::Ignore;
    else {
      error = "unknown spline mode '" + m + "' (curve, points, markers or ignore)";
      return false;
    }
  } else if (a.rfind("--deviation=", 0) == 0) {
    size_t used = 0;
    // A `used` of 0 is taken to mean that no number could be read from the text.
    const double d = Val(a.substr(12), &used);
    // !(d > 0) rejects zero, negatives and NaN alike: "--deviation=0" fails, "--deviation=.02"
    // passes.
    if (used == 0 || !(d > 0)) {
      error = "--deviation needs a positive number";
      return false;
    }
    // One value sets the chordal deviation of both readers.
    dxf.chordalDeviation = iges.chordalDeviation = d;
  } else {
    error = "unknown option '" + a + "'";
    return false;
  }
  return true;
}

}  // namespace zk::cli
