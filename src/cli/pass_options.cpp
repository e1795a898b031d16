#include "pass_options.h"

#include "cli_support.h"

namespace zk::cli {

namespace {

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(sep, from);
    out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

}  // namespace

bool ParsePassOption(const std::string& text, PassOption& pass, std::string& error) {
  const std::string usage = "--pass takes OFFSET[:e=N][:d=N][:f=F][:reverse], not '" + text + "'";
  const std::vector<std::string> parts = Split(text, ':');
  if (!ParseNumberArg(parts[0], pass.edgeAllowance)) {
    error = usage;
    return false;
  }
  for (size_t k = 1; k < parts.size(); ++k) {
    const std::string& part = parts[k];
    if (part == "reverse") {
      pass.reverse = true;
      continue;
    }
    const size_t eq = part.find('=');
    const std::string key = part.substr(0, eq);
    std::optional<double>* field = key == "e" ? &pass.generatorRegister
                                 : key == "d" ? &pass.offsetNumber
                                 : key == "f" ? &pass.feed
                                              : nullptr;
    double value = 0;
    if (!field || eq == std::string::npos || !ParseNumberArg(part.substr(eq + 1), value)) {
      error = usage;
      return false;
    }
    if (field->has_value()) {
      error = "--pass '" + text + "' gives " + key + "= twice";
      return false;
    }
    if (value < 0) {
      error = "--pass '" + text + "': " + key + "= cannot be negative";
      return false;
    }
    *field = value;
  }
  return true;
}

bool ParseTabOption(const std::string& text, TabRequest& tab, std::string& error) {
  const size_t at = text.find('@');
  bool ok = ParseNumberArg(text.substr(0, at), tab.length) && tab.length >= 0;
  if (ok && at != std::string::npos) {
    const std::string point = text.substr(at + 1);
    const size_t comma = point.find(',');
    Point2 p;
    ok = comma != std::string::npos && ParseNumberArg(point.substr(0, comma), p.x) &&
         ParseNumberArg(point.substr(comma + 1), p.y);
    tab.at = p;
  }
  if (!ok) error = "--tab takes LENGTH (0 or more) or LENGTH@X,Y, not '" + text + "'";
  return ok;
}

std::vector<WirePass> ResolvePasses(const std::vector<PassOption>& given, double offsetNumber,
                                    double generatorRegister, double feed) {
  std::vector<WirePass> out;
  for (size_t k = 0; k < given.size(); ++k) {
    const PassOption& g = given[k];
    WirePass p;
    p.edgeAllowance = g.edgeAllowance;
    p.offsetNumber = g.offsetNumber.value_or(offsetNumber + static_cast<double>(k));
    p.generatorRegister = g.generatorRegister.value_or(generatorRegister);
    p.feed = g.feed.value_or(feed);
    p.reverse = g.reverse;
    out.push_back(p);
  }
  return out;
}

}  // namespace zk::cli
