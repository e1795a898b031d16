/*
 * Converts between dialog field text and numbers and looks up options and fields of a DialogModel
 * by name. ReadDialogNumbers parses the named fields in order with the default value variables and
 * stops at the first failure; the other helpers find a checked option, a field's text, or build
 * and split indexed control names such as "txtLayer(3)".
 */
#include "commands/dlg_fields.h"

#include "base/number_format.h"
#include "base/value_text.h"

namespace zk {

bool ReadDialogNumbers(DialogModel& model, const std::vector<std::string>& names,
                       std::vector<double>& out, const std::function<void(int code)>& onError) {
  out.clear();
  const ValueVariables vars = DefaultValueVariables();
  for (const std::string& name : names) {
    DialogField* f = model.field(name);
    if (!f) {
      // A field the model lacks reads as 0, so out keeps one entry per name in the same order.
      out.push_back(0);
      continue;
    }
    int failed = 0;
    const double v = ParseValue(f->text, vars, [&failed](int code) { failed = code; });
    if (failed != 0) {
      // Shown again, the dialog puts the typing where the fault is.
      model.focus = name;
      if (onError) onError(failed);
      return false;
    }
    out.push_back(v);
  }
  return true;
}

std::string DialogNumber(double v) {
  std::string s = FormatDialogValue(v);
  // Zeros are trimmed only after a decimal point, so "150" keeps its zeros while "2.500" becomes
  // "2.5" and "3.000" becomes "3".
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // A lone "-" or "-0" left by trimming, as from "-0.000", shows as "0".
  if (s.empty() || s == "-" || s == "-0") s = "0";
  return s;
}

bool OptionChecked(const DialogModel& model, const std::string& name) {
  for (const DialogOption& o : model.options)
    if (o.name == name) return o.checked;
  return false;
}

int CheckedIndex(const DialogModel& model, const std::string& prefix, int count) {
  for (int i = 0; i < count; ++i)
    if (OptionChecked(model, prefix + std::to_string(i))) return i;
  return -1;
}

std::string IndexedName(const char* base, size_t i) { return std::string(base) + "(" + std::to_string(i) + ")"; }

int IndexOfName(const std::string& name, const char* base) {
  const std::string b(base);
  // The shortest match is base plus "(", one digit and ")", so anything under base length + 3
  // fails at once.
  if (name.size() < b.size() + 3 || name.compare(0, b.size(), b) != 0 || name[b.size()] != '(' || name.back() != ')')
    return -1;
  const std::string digits = name.substr(b.size() + 1, name.size() - b.size() - 2);
  // At most six digits, so std::stoi cannot overflow; "txtLayer(12)" gives 12.
  if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(digits);
}

std::string FieldText(const DialogModel& model, const std::string& name) {
  for (const DialogField& f : model.fields)
    if (f.name == name) return f.text;
  return {};
}

}  // namespace zk
