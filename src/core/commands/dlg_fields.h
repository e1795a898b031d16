#pragma once
// Small helpers shared by the construction dialogs: reading typed fields as
// numbers, showing numbers in fields, and the options of a model.

#include <functional>
#include <string>
#include <vector>

#include "base/dialog_model.h"

namespace zk {

// Reads the fields named, in order, with ParseValue; each field's text becomes
// its evaluated form ("10/4" shows "2.5" afterwards). At the first field that
// cannot be read that field takes the focus, onError gets the geometry error
// code and false is returned.
bool ReadDialogNumbers(DialogModel& model, const std::vector<std::string>& names,
                       std::vector<double>& out, const std::function<void(int code)>& onError);

// A number as a dialog field offers it: the dialog pattern without trailing
// zeros or point ("2.5", "150", "-0.25").
std::string DialogNumber(double v);

bool OptionChecked(const DialogModel& model, const std::string& name);
// The checked option of a group named prefix + index (optDatum0 ...); -1 when none is.
int CheckedIndex(const DialogModel& model, const std::string& prefix, int count);

// The text of a field, empty when the model has none by that name.
std::string FieldText(const DialogModel& model, const std::string& name);

// Controls of a row of like controls: "txtLayer(3)" from "txtLayer" and 3,
// and back; -1 for a name that is not `base` with an index.
std::string IndexedName(const char* base, size_t i);
int IndexOfName(const std::string& name, const char* base);

}  // namespace zk
