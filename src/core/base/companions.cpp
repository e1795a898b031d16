/*
 * Maps each companion program to how it is started: the executable, joined to the program folder
 * or taken bare when no folder is given, its arguments, and the window title that marks a running
 * copy. The slot is the enum's own value, so ShapeWizard uses slot 1 and PostProcessor slot 8.
 */
#include "base/companions.h"

#include "base/app_name.h"
#include "base/paths.h"

namespace zk {

namespace {
std::string InFolder(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : JoinPath(folder, name);
}
}  // namespace

CompanionLaunch CompanionLaunchFor(Companion which, const std::string& programFolder, const std::string& postProgram,
                                   const std::string& toolpathFile) {
  CompanionLaunch l;
  l.slot = static_cast<int>(which);
  const std::string app = kAppName;
  switch (which) {
    case Companion::ShapeWizard:
      l.program = InFolder(programFolder, "xwizard");
      l.arguments = {"wir5"};
      break;
    case Companion::ShapeMacro:
      l.program = InFolder(programFolder, "xshape");
      l.arguments = {"wir5"};
      break;
    case Companion::GridTool:
      l.program = InFolder(programFolder, "xgridtool");
      // The grid tool gets the toolpath file, then the application name after a slash, as
      // "/Zelkora V5".
      l.arguments = {toolpathFile, "/" + app};
      break;
    case Companion::Terminal:
      l.program = InFolder(programFolder, "xcomm");
      l.windowTitle = app + " Terminal";
      break;
    case Companion::NotePad:
      l.program = InFolder(programFolder, "xnote");
      l.windowTitle = app + " NotePad";
      break;
    case Companion::PostProcessor:
      // A post-processor named in the settings is used exactly as given, not joined to the program
      // folder.
      l.program = postProgram.empty() ? InFolder(programFolder, "zelkora-post") : postProgram;
      l.windowTitle = app + " Post";
      break;
  }
  return l;
}

std::string CompanionNotFoundText(const CompanionLaunch& launch, const std::string& notFoundSuffix) {
  // Only the opening bracket is added; the caller's suffix brings the closing one and the wording.
  return "[" + launch.program + notFoundSuffix;
}

}  // namespace zk
