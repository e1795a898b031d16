// The one place that lists the program's commands, in menu order. A number
// or control taken twice stops the program at start-up.

#include "commands/command.h"
#include "commands/command_list.h"

namespace zk {

void RegisterCommands(CommandRegistry& r) {
  // Polar Point and every line command given this share one current point, so lines by values
  // start where the last of them left off. Each call makes fresh shared objects, so separately
  // filled registries never share this state.
  const auto current = std::make_shared<CurrentPoint>();
  // Only the pitch-circle and points-on-line commands get this, so the Chain or Points choice made
  // in one of their dialogs is what the other starts with.
  const auto pointsOption = std::make_shared<PointsOption>();
  // Line Offset, Arc Offset and Break Multiple all get this same object, which is how the offsets
  // keep one remembered distance.
  const auto editDefaults = std::make_shared<EditDefaults>();

  // Registration order is the order all() returns. That makes it the row order of CommandTable and
  // the search order of findByControl. add throws at the first clash, so nothing after that
  // command gets registered.
  r.add(ImportCommand());
  r.add(ExportCommand());
  r.add(BackplotCommand());
  // Points.
  r.add(SketchCommand());
  r.add(EndPointCommand());
  r.add(MidPointCommand());
  r.add(PointCentreCommand());
  r.add(PointLineLineCommand());
  r.add(PointLineArcCommand());
  r.add(PointArcArcCommand());
  r.add(PointOnPitchCircleCommand(pointsOption));
  r.add(PointsOnLineCommand(pointsOption));
  r.add(PolarPointCommand(current));
  r.add(PointDeleteCommand());
  r.add(PointOnCentresCommand());
  r.add(PointValuesCommand());
  // Lines.
  r.add(LinePointPointCommand(current));
  r.add(LinePointAngleCommand(current));
  r.add(LinePointArcCommand(current));
  r.add(LineArcAngleCommand());
  r.add(RectangleByPointsCommand(current));
  r.add(HorizontalLineCommand(current));
  r.add(VerticalLineCommand(current));
  r.add(LineOffsetCommand(editDefaults));
  r.add(ChamferCommand());
  r.add(LineDeleteCommand());
  r.add(LineArcArcCommand());
  r.add(PerpendicularCommand(current));
  r.add(OnCornerCommand());
  r.add(LineValuesCommand(current));
  r.add(RectangleValuesCommand(current));
  // Circles.
  r.add(CircleCentrePointCommand());
  r.add(CircleTwoPointsCommand());
  r.add(CircleThreePointsCommand());
  r.add(CirclePointArcCommand());
  r.add(CircleArcArcCommand());
  r.add(CircleLineLineCommand());
  r.add(CircleLineArcCommand());
  r.add(CircleLinePointCommand());
  r.add(ArcOffsetCommand(editDefaults));
  r.add(CircleDeleteCommand());
  r.add(CircleValuesCommand());
  // Modify.
  r.add(TrimCommand());
  r.add(BreakAtPointCommand());
  r.add(BreakAtMiddleCommand());
  r.add(BreakMultipleCommand(editDefaults));
  r.add(RotationCentreCommand());
  r.add(SetDatumCommand());
  r.add(MoveByPointCommand());
  r.add(TransformCommand());
  r.add(MirrorCommand());
  r.add(UndoChainCommand());
  r.add(DeleteChainCommand());
  r.add(OffsetChainCommand());
  r.add(ReverseChainCommand());
  r.add(FilletChainCommand());
  r.add(DeleteDuplicatesSmartCommand());
  r.add(DeleteDuplicatesExactCommand());
  // Screen and groups.
  r.add(GridSpacingCommand());
  r.add(ChangeColourCommand());
  r.add(GroupAllCommand());
  r.add(GroupPointsCommand());
  r.add(GroupLinesCommand());
  r.add(GroupArcsCommand());
  r.add(GroupColourCommand());
  r.add(GroupLinesArcsCommand());
  r.add(ModifyGroupCommand());
  r.add(GroupToChainCommand());
  r.add(ChangeLayerCommand());
  // Drafting.
  r.add(DimensionPointsCommand());
  r.add(DimensionElementCommand());
  r.add(DimensionAngleCommand());
  r.add(HatchCommand());
  r.add(AnalyseCommand());
  r.add(DistanceCommand());
  r.add(AnnotateCommand());
  r.add(MachiningTextCommand());
  r.add(HatchToLinesCommand());
  // Chaining, element attributes and the delete button.
  r.add(ChainCommand());
  r.add(SetTaperCommand());
  r.add(SetStopCommand());
  r.add(ToggleLineStyleCommand());
  r.add(DeleteElementCommand());
  // Machining mode: the panel, the wire setup, the operations, the companions.
  r.add(MachiningModeCommand());
  r.add(FunctionBarCommand());
  r.add(ElectrolyteCommand());
  r.add(WireSetupCommand());
  r.add(ToolpathTabsCommand());
  r.add(ProfileCommand());
  r.add(DestructCommand());
  r.add(FourAxisCommand());
  // These four companion commands come from one maker. Each must differ from the others in control
  // and in any nonzero number, or add throws on the later one.
  for (Companion c : {Companion::ShapeWizard, Companion::Terminal, Companion::NotePad, Companion::PostProcessor})
    r.add(CompanionCommand(c));
  r.add(AutoLayoutCommand());
  r.add(ArrangeCommand());
  // The layer button, the colour bar and Screen > Colour.
  r.add(LayersCommand());
  r.add(ColourSelectCommand());
  // The Screen > Colour commands arrive as a batch in a local vector. They are moved in one at a
  // time, each checked against everything registered before it.
  std::vector<std::unique_ptr<Command>> colours;
  AddScreenColourCommands(colours);
  for (auto& c : colours) r.add(std::move(c));
}

}  // namespace zk
