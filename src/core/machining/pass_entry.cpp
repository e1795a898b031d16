/*
 * Parses pass texts made of an allowance followed by colon-separated options, filling a PassEntry
 * and reporting the first error together with the key it concerns. Every number must fill its
 * whole field. ParsePassList splits on blanks and skips empty words. It returns nothing for a bad
 * pass, for more than kMostPasses passes, or when there is no pass at all.
 */
#include "machining/pass_entry.h"

#include <charconv>
#include <cmath>

namespace zk {

namespace {

// A whole text that is a finite number, as strtod reads one (a leading "+"
// allowed), with no blanks around it.
bool Number(std::string_view text, double& out) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // Once one '+' is dropped, a second sign or a leading blank is refused outright.
  if (text.empty() || text.front() == '+' || text.front() == ' ') return false;
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // A trailing character leaves `end` short of the text's end, so "1.5x" fails; from_chars also
  // accepts infinity and NaN, which are refused here.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  for (;;) {
    const size_t at = text.find(sep);
    // Always yields at least one part: an empty text gives one empty part, and a trailing
    // separator gives a final empty part, so parts[0] always exists.
    out.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return out;
    text.remove_prefix(at + 1);
  }
}

}  // namespace

PassEntryResult ParsePassEntry(std::string_view text, PassEntry& pass) {
  PassEntryResult r;
  const std::vector<std::string_view> parts = Split(text, ':');
  if (!Number(parts[0], pass.edgeAllowance)) {
    r.error = PassEntryError::NotAPass;
    return r;
  }
  for (size_t k = 1; k < parts.size(); ++k) {
    const std::string_view part = parts[k];
    if (part == "reverse") {
      pass.reverse = true;
      continue;
    }
    const size_t eq = part.find('=');
    const std::string_view key = part.substr(0, eq);
    std::optional<double>* field = key == "e" ? &pass.generatorRegister
                                 : key == "d" ? &pass.offsetNumber
                                 : key == "f" ? &pass.feed
                                              : nullptr;
    double value = 0;
    // Fails on an unknown key, on a key with no '=', or on a value that is not a number; no key is
    // recorded for these.
    if (!field || eq == std::string_view::npos || !Number(part.substr(eq + 1), value)) {
      r.error = PassEntryError::NotAPass;
      return r;
    }
    // The key is set before the given-twice and negative checks, so those errors name it:
    // "e=1:e=2" reports "e".
    r.key = std::string(key);
    if (field->has_value()) {
      r.error = PassEntryError::GivenTwice;
      return r;
    }
    // Only negative values fail; zero is accepted.
    if (value < 0) {
      r.error = PassEntryError::Negative;
      return r;
    }
    *field = value;
  }
  // Success leaves the key empty.
  r.key.clear();
  return r;
}

std::optional<std::vector<PassEntry>> ParsePassList(std::string_view text) {
  std::vector<PassEntry> out;
  for (std::string_view word : Split(text, ' ')) {
    // A run of several blanks gives empty words, which are skipped.
    if (word.empty()) continue;
    PassEntry p;
    // The count is checked after parsing, so a ninth pass, valid or not, makes the whole list
    // return nothing.
    if (!ParsePassEntry(word, p) || out.size() == kMostPasses) return std::nullopt;
    out.push_back(p);
  }
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace zk
