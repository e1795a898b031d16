#pragma once
// Names for the message-table numbers the core uses, so code reads as the text
// it shows. The texts themselves live in the table (message_texts.cpp).

namespace zk::msg {
enum : int {
  CantDeleteInChain = 284,   // "Can't Delete Element while in Chain"
  ChainError = 293,          // "Chain Error"
  CreateError = 349,         // "Create Error"
  DeleteCurrentGeometry = 369,
  Delete = 375,
  Error = 437,
  Exit = 440,
  FileOpenBracket = 464,     // "File ["
  GeometryError = 483,
  Information = 519,
  LoadedFile = 583,          // "Loaded File ["
  LoadElemError = 584,
  MaxGeometryItems = 598,    // "Maximum Geometry Items Exceeded"
  New = 635,
  NoLayersVisible = 639,     // "No Layers Visible! File contains NO DATA!"
  NothingToUndelete = 646,
  ProcessingData = 784,      // "Processing Data "
  ReadingFile = 805,         // "Reading File ["
  ReplaceFile = 823,         // "Replace File?"
  SaveChanges = 857,
  SaveOf = 859,              // "Save of ["
  SaveElemError = 860,
  ZeroLength = 1071,         // "Zero Length not allowed"
  Completed = 1086,          // "] completed"
  Exists = 1087,             // "] Exists"
  MarkedReadOnly = 1089,     // "] is Marked Read Only"
  NotFound = 1094,           // "] not found"
  DeniedWriteAccess = 38,    // " has been Denied Write Access to file ["
  AllowWriteAccess = 1095,   // "]! Allow Write Access?"
  // Geometry error texts and the kernel's edit and transform messages.
  ParallelLines = 681,           // "Parallel Lines"
  LineCircleMiss = 569,          // "Line and Circle not intersecting"
  CirclesMiss = 311,             // "Circles not intersecting"
  PointsMakeLine = 768,          // "Points make a Line"
  TangencyNotPossible = 945,     // "Tangency not possible"
  ConcentricCircles = 329,       // "Concentric circles"
  OperationNotPossible = 670,    // "Operation not possible"
  NumberOutsideRange = 652,      // "Number outside Range"
  OffsetGreaterThanRadius = 659, // "Offset Greater than Radius"
  RadiusAboveMaximum = 796,      // "Radius Greater than Maximum Rad"
  SlipNotSet = 935,              // "Sub unavaliable, slip not set!"
  TextBoxStructure = 954,        // "Text box structure incorrect!"
  ChamferOneTooLong = 299,       // "Chamfer one is longer than line one"
  ChamferTwoTooLong = 300,       // "Chamfer two is longer than line two"
  MoveWithRepetitions = 1152,    // "Move selected with Multiple Repetitions"
  ArcsToLines = 239,             // "ARC's will be converted to LINES"
  ModifyGeometry = 613,          // "Modify Geometry"
  Unknown = 93,              // " unknown"
  RegenRequired = 304,       // "Change in display units Requires Regen"
  ErrorType = 434,           // "Error Type"
  PickFirstWindow = 715,     // "Pick first position for Window"
  PickScreenCentre = 724,    // "Pick New Screen Centre"
  PickSecondWindow = 734,    // "Pick second position for Window"
  TypeError = 999,           // "Type Error"
  ZoomAtMaximum = 1077,      // "Zoom is at Maximum"
  ZoomAtMinimum = 1078,      // "Zoom is at Minimum"
};
}  // namespace zk::msg
