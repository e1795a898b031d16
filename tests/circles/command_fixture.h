#pragma once
// The edit fixture at 20 pixels a unit, with helpers to read elements back
// and to answer the value dialogs.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../edit/edit_fixture.h"
#include "chain_helpers.h"
#include "view/redraw.h"

namespace zk::test {

class CommandFixture : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    // The gravity box is well under the gaps between the test elements.
    WindowView& w = app->view.windows[kMainWindow];
    w.now.scale = 20;
    w.aperture = static_cast<float>(app->display.gravity() / 20);
  }
  WorkElem at(int32_t slot) const {
    WorkElem e;
    ReadSlot(app->store, slot, e);
    return e;
  }
  // The live elements of a type in slots 11 on, in slot order.
  std::vector<WorkElem> live(int type) const {
    std::vector<WorkElem> out;
    for (int32_t n = 11; n <= app->store.count; ++n)
      if (app->store.typeAt(n) == type) out.push_back(at(n));
    return out;
  }
  std::vector<WorkElem> arcs() const { return live(et::Arc); }
  std::vector<WorkElem> lines() const { return live(et::Line); }
  // OK of the open dialog with its first fields set.
  void ok(std::initializer_list<std::string> values) {
    ASSERT_TRUE(ctl->dialog().open);
    size_t i = 0;
    for (const std::string& v : values) ctl->dialog().fields.at(i++).text = v;
    ctl->dialogResult(true);
  }
  void ok(const std::string& value) { ok({value}); }
  bool messageShown(const std::string& text) const {
    for (const auto& m : host.messages)
      if (m.text == text) return true;
    return false;
  }
  static double Span(const WorkElem& a) { return a.x[6] - a.x[5]; }
  static Point2 ArcEnd(const WorkElem& a, bool end) {
    const double d = (end ? a.x[6] : a.x[5]) * 3.14159265358979323846 / 180;
    return {a.x[1] + a.x[4] * std::cos(d), a.x[2] + a.x[4] * std::sin(d)};
  }
  // A line's ends in either order: true when they are a and b within 1e-9.
  static bool LineIs(const WorkElem& l, Point2 a, Point2 b) {
    const auto near = [](double x, double y, Point2 p) { return std::hypot(x - p.x, y - p.y) < 1e-9; };
    return (near(l.x[1], l.x[2], a) && near(l.x[4], l.x[5], b)) ||
           (near(l.x[1], l.x[2], b) && near(l.x[4], l.x[5], a));
  }
  // Makes a slot a member of group n.
  void group(int32_t slot, int n = 1) { JoinGroup(*app, slot, n); }
};

}  // namespace zk::test
