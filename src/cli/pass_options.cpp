/*
 * Parses the --pass and --tab arguments and builds the pass table. ParsePassOption wraps
 * ParsePassEntry and turns its error code into a message. ParseTabOption reads a length with an
 * optional point. ResolvePasses fills each pass's unset values from the operation's.
 */
#include "pass_options.h"

#include "cli_support.h"

namespace zk::cli {

bool ParsePassOption(const std::string& text, PassOption& pass, std::string& error) {
  const PassEntryResult r = ParsePassEntry(text, pass);
  switch (r.error) {
    case PassEntryError::None: return true;
    case PassEntryError::NotAPass: error = "--pass takes OFFSET[:e=N][:d=N][:f=F][:reverse], not '" + text + "'"; break;
    case PassEntryError::GivenTwice: error = "--pass '" + text + "' gives " + r.key + "= twice"; break;
    case PassEntryError::Negative: error = "--pass '" + text + "': " + r.key + "= cannot be negative"; break;
  }
  // Reached only after one of the error cases has set `error`.
  return false;
}

bool ParseTabOption(const std::string& text, TabRequest& tab, std::string& error) {
  // Without '@', at is npos and substr(0, npos) takes the whole text as the length.
  const size_t at = text.find('@');
  // "2@10,5" gives length 2 at (10,5); "-1" fails the check for 0 or more, "2@10" lacks the comma.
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
    // The default grows with the place: with offsetNumber 3, three passes without d= get 3, 4 and
    // 5, while a pass with d= keeps its own.
    p.offsetNumber = g.offsetNumber.value_or(offsetNumber + static_cast<double>(k));
    p.generatorRegister = g.generatorRegister.value_or(generatorRegister);
    p.feed = g.feed.value_or(feed);
    p.reverse = g.reverse;
    out.push_back(p);
  }
  return out;
}

}  // namespace zk::cli
