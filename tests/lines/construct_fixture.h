#pragma once
// The edit fixture with what the construction tests ask of the drawing: the
// elements a command added, and plain geometry to check them against.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../edit/edit_fixture.h"
#include "view/redraw.h"

namespace zk::test {

inline double Dist(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

class ConstructFixture : public EditFixture {
 protected:
  // Live elements in slots after `from`, in slot order.
  std::vector<WorkElem> added(int32_t from) const {
    std::vector<WorkElem> out;
    for (int32_t n = from + 1; n <= app->store.count; ++n) {
      if (app->store.typeAt(n) < 0) continue;
      WorkElem e;
      ReadSlot(app->store, n, e);
      out.push_back(e);
    }
    return out;
  }
  std::string lastMessage() const { return host.messages.empty() ? std::string() : host.messages.back().text; }
  DialogModel& dialog() { return ctl->dialog(); }
  // Fills the open dialog's fields in order and presses OK.
  void ok(const std::vector<std::string>& texts) {
    ASSERT_TRUE(dialog().open);
    for (size_t i = 0; i < texts.size(); ++i) dialog().fields.at(i).text = texts[i];
    ctl->dialogResult(true);
  }
  void choose(const std::string& option) {
    for (DialogOption& o : dialog().options) {
      if (o.name == option) o.checked = true;
      else if (o.group >= 0 && dialog().option(option) && o.group == dialog().option(option)->group) o.checked = false;
    }
  }
};

}  // namespace zk::test
