#pragma once
// Every command class of the program, by the function that makes it. The
// classes live in their family's room (draw/cmd_points.cpp, edit/cmd_edits.cpp ...);
// RegisterCommands puts one of each into the controller's registry.

#include <memory>

#include "base/companions.h"
#include "base/point.h"
#include "commands/command.h"
#include "ops/edit_ops.h"

namespace zk {

// The current point: the last point picked by the line commands or by Polar
// Point, moved on by the line and rectangle value dialogs. Lines by values
// start here.
struct CurrentPoint {
  Point2 at;
};

// Chain or Points, the option shared by the pitch-circle and points-on-line
// dialogs.
struct PointsOption {
  bool chain = true;
};

// Points menu (draw/cmd_points.cpp).
std::unique_ptr<Command> SketchCommand();
std::unique_ptr<Command> EndPointCommand();
std::unique_ptr<Command> MidPointCommand();
std::unique_ptr<Command> PointCentreCommand();
std::unique_ptr<Command> PointLineLineCommand();
std::unique_ptr<Command> PointLineArcCommand();
std::unique_ptr<Command> PointArcArcCommand();
std::unique_ptr<Command> PointOnPitchCircleCommand(std::shared_ptr<PointsOption> option);
std::unique_ptr<Command> PointsOnLineCommand(std::shared_ptr<PointsOption> option);
std::unique_ptr<Command> PolarPointCommand(std::shared_ptr<CurrentPoint> current);
std::unique_ptr<Command> PointOnCentresCommand();
std::unique_ptr<Command> PointValuesCommand();

// Lines menu (draw/cmd_lines.cpp).
std::unique_ptr<Command> LinePointPointCommand(std::shared_ptr<CurrentPoint> current);
std::unique_ptr<Command> LinePointAngleCommand(std::shared_ptr<CurrentPoint> current);
std::unique_ptr<Command> LinePointArcCommand(std::shared_ptr<CurrentPoint> current);
std::unique_ptr<Command> LineArcAngleCommand();
std::unique_ptr<Command> RectangleByPointsCommand(std::shared_ptr<CurrentPoint> current);
std::unique_ptr<Command> HorizontalLineCommand(std::shared_ptr<CurrentPoint> current);
std::unique_ptr<Command> VerticalLineCommand(std::shared_ptr<CurrentPoint> current);
std::unique_ptr<Command> LineArcArcCommand();
std::unique_ptr<Command> PerpendicularCommand(std::shared_ptr<CurrentPoint> current);
std::unique_ptr<Command> LineValuesCommand(std::shared_ptr<CurrentPoint> current);
std::unique_ptr<Command> RectangleValuesCommand(std::shared_ptr<CurrentPoint> current);

// Circles menu (draw/cmd_circles.cpp).
std::unique_ptr<Command> OnCornerCommand();
std::unique_ptr<Command> CircleCentrePointCommand();
std::unique_ptr<Command> CircleTwoPointsCommand();
std::unique_ptr<Command> CircleThreePointsCommand();
std::unique_ptr<Command> CirclePointArcCommand();
std::unique_ptr<Command> CircleArcArcCommand();
std::unique_ptr<Command> CircleLineLineCommand();
std::unique_ptr<Command> CircleLineArcCommand();
std::unique_ptr<Command> CircleLinePointCommand();
std::unique_ptr<Command> CircleValuesCommand();

// Editing (edit/cmd_edits.cpp): the offsets share one remembered distance.
std::unique_ptr<Command> LineOffsetCommand(std::shared_ptr<EditDefaults> defaults);
std::unique_ptr<Command> ArcOffsetCommand(std::shared_ptr<EditDefaults> defaults);
std::unique_ptr<Command> ChamferCommand();
std::unique_ptr<Command> TrimCommand();
std::unique_ptr<Command> BreakAtPointCommand();
std::unique_ptr<Command> BreakAtMiddleCommand();
std::unique_ptr<Command> BreakMultipleCommand(std::shared_ptr<EditDefaults> defaults);

// Deleting (edit/cmd_deletes.cpp).
std::unique_ptr<Command> PointDeleteCommand();
std::unique_ptr<Command> LineDeleteCommand();
std::unique_ptr<Command> CircleDeleteCommand();
std::unique_ptr<Command> DeleteElementCommand();

// Element changes and the grid (edit/cmd_changes.cpp).
std::unique_ptr<Command> GridSpacingCommand();
std::unique_ptr<Command> ChangeColourCommand();
std::unique_ptr<Command> ChangeLayerCommand();
std::unique_ptr<Command> SetTaperCommand();
std::unique_ptr<Command> SetStopCommand();
std::unique_ptr<Command> ToggleLineStyleCommand();

// Transforms (edit/cmd_transforms.cpp).
std::unique_ptr<Command> RotationCentreCommand();
std::unique_ptr<Command> SetDatumCommand();
std::unique_ptr<Command> MoveByPointCommand();
std::unique_ptr<Command> TransformCommand();
std::unique_ptr<Command> MirrorCommand();

// Chains and groups (chain/cmd_chains.cpp).
std::unique_ptr<Command> ChainCommand();
std::unique_ptr<Command> UndoChainCommand();
std::unique_ptr<Command> DeleteChainCommand();
std::unique_ptr<Command> OffsetChainCommand();
std::unique_ptr<Command> ReverseChainCommand();
std::unique_ptr<Command> FilletChainCommand();
std::unique_ptr<Command> GroupAllCommand();
std::unique_ptr<Command> GroupPointsCommand();
std::unique_ptr<Command> GroupLinesCommand();
std::unique_ptr<Command> GroupArcsCommand();
std::unique_ptr<Command> GroupColourCommand();
std::unique_ptr<Command> GroupLinesArcsCommand();
std::unique_ptr<Command> GroupToChainCommand();
std::unique_ptr<Command> ModifyGroupCommand();

// Dimensions, annotation and analysis, whose work comes later
// (annotate/cmd_annotate.cpp).
std::unique_ptr<Command> DimensionPointsCommand();
std::unique_ptr<Command> DimensionElementCommand();
std::unique_ptr<Command> DimensionAngleCommand();
std::unique_ptr<Command> AnalyseCommand();
std::unique_ptr<Command> DistanceCommand();
std::unique_ptr<Command> AnnotateCommand();

// Machining fonts: text cut by the wire (annotate/cmd_text.cpp).
std::unique_ptr<Command> MachiningTextCommand();

// Hatching and duplicate removal (edit/cmd_hatch.cpp, edit/cmd_duplicates.cpp).
std::unique_ptr<Command> HatchCommand();
std::unique_ptr<Command> HatchToLinesCommand();
std::unique_ptr<Command> DeleteDuplicatesSmartCommand();
std::unique_ptr<Command> DeleteDuplicatesExactCommand();

// Import and export (exchange/cmd_import.cpp).
std::unique_ptr<Command> ImportCommand();
std::unique_ptr<Command> ExportCommand();

// Machining (machining/cmd_machining.cpp, machining/cmd_backplot.cpp).
std::unique_ptr<Command> MachiningModeCommand();
std::unique_ptr<Command> FunctionBarCommand();
std::unique_ptr<Command> ElectrolyteCommand();
std::unique_ptr<Command> WireSetupCommand();
std::unique_ptr<Command> ToolpathTabsCommand();
std::unique_ptr<Command> ProfileCommand();
std::unique_ptr<Command> DestructCommand();
std::unique_ptr<Command> FourAxisCommand();
std::unique_ptr<Command> CompanionCommand(Companion which);
std::unique_ptr<Command> BackplotCommand();
std::unique_ptr<Command> AutoLayoutCommand();  // machining/cmd_layout.cpp
std::unique_ptr<Command> ArrangeCommand();     // machining/cmd_arrange.cpp
// The same dialog opened by a running command on one file: it forwards the
// dialog's events and carries on when the dialog has closed.
std::unique_ptr<Command> ArrangeCommandOn(const std::string& path);

// Layers and colours (screen/cmd_layers.cpp, screen/cmd_screen_colours.cpp).
std::unique_ptr<Command> LayersCommand();
std::unique_ptr<Command> ColourSelectCommand();
// Screen > Colour: the background, System and the special colours.
void AddScreenColourCommands(std::vector<std::unique_ptr<Command>>& out);

}  // namespace zk
