#pragma once
// Plain points in drawing units, shared by the kernel's geometry routines.

namespace zk {

struct Point2 {
  double x = 0;
  double y = 0;
};

struct Point3 {
  double x = 0;
  double y = 0;
  double z = 0;
  Point2 xy() const { return {x, y}; }
};

}  // namespace zk
