// The picks each command asks for after its first one.

#include "commands/controller_impl.h"
#include "base/msg_ids.h"

namespace zk {

std::vector<CommandStep> LaterSteps(int command) {
  using P = PickKind;
  const CommandStep secondLine{P::Line, msg::PickSecondLine, ""};
  const CommandStep secondArc{P::Arc, msg::PickSecondArc, ""};
  const CommandStep anArc{P::Arc, msg::PickArc, ""};
  const CommandStep aPoint{P::Point, msg::PickPoint, ""};
  const CommandStep secondPoint{P::Point, 0, "Pick Second Point"};
  const CommandStep side{P::Free, msg::IndicateOffsetSide, ""};
  switch (command) {
    case cmd::PointLineLine:
    case cmd::Chamfer:
    case cmd::CircleLineLine:
    case cmd::DimAngle:
      return {secondLine};
    case cmd::PointLineArc:
    case cmd::CircleLineArc:
    case cmd::LinePointArc:
    case cmd::CirclePointArc:
      return {anArc};
    case cmd::PointArcArc:
    case cmd::LineArcArc:
    case cmd::CircleArcArc:
      return {secondArc};
    case cmd::LinePointPoint:
      // A chain of lines: every pick after the first ends a line, so the
      // command takes one pick at a time and keeps its own start point.
      return {};
    case cmd::RectPoints:
    case cmd::LineHorizontal:
    case cmd::LineVertical:
    case cmd::CircleTwoPoints:
    case cmd::MoveByPoint:
      return {secondPoint};
    case cmd::CircleThreePoints:
      return {secondPoint, {P::Point, 0, "Pick Last Point"}};
    case cmd::Perpendicular:
    case cmd::CircleLinePoint:
      return {aPoint};
    case cmd::LineOffset:
    case cmd::ArcOffset:
      return {side};
    case cmd::TrimOrExtend:
      return {{P::LineOrArc, msg::PickTrimmingElement, ""}};
    case cmd::BreakAtPoint:
      return {{P::Point, msg::PickBreakPoint, ""}};
    case cmd::DimPoints:
      return {{P::Point, 0, "Pick Second Dimension Point"}, {P::Free, msg::PickDimensionLocation, ""}};
    case cmd::Distance:
      return {{P::Point, 0, "Pick Second position"}};
    default:
      return {};
  }
}

}  // namespace zk
