#pragma once
// What chain assembly and the group routines draw while they work. Elements
// are drawn through the store's listener, as every store operation does;
// markers and labels are left to a drawer the view layer supplies.

#include <cstdint>
#include <string>

#include "base/point.h"

namespace zk {

class ElementStore;

class ChainDrawer {
 public:
  virtual ~ChainDrawer() = default;
  // A slot in a colour code (kOwnColour: its own).
  virtual void element(int32_t slot, int colour);
  virtual void erase(int32_t slot);
  // The start point of a chain (chain colour) or a group chain's far end
  // (stop colour).
  virtual void pointMarker(Point3 /*p*/, int /*colour*/) {}
  // A stop: one circle of two pixels at a chain's first element, two circles
  // of one and two pixels along the walk.
  virtual void stopMarker(Point3 /*p*/, bool /*twoCircles*/) {}
  // A group's number written beside it while its start is picked.
  virtual void label(Point3 /*p*/, const std::string& /*text*/, bool /*erase*/) {}

  explicit ChainDrawer(ElementStore& store) : store_(store) {}

 private:
  ElementStore& store_;
};

}  // namespace zk
