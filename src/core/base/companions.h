#pragma once
// The companion programs the window starts: the shape wizard and shape
// macro, the grid tool, the CNC terminal and notepad, and the post-processor.
// Each has a slot that remembers the running copy, so a second press brings
// it forward instead of starting it twice. They are started as a program
// with an argument list, never through a shell.

#include <string>
#include <vector>

namespace zk {

enum class Companion {
  ShapeWizard = 1,
  ShapeMacro = 2,
  GridTool = 5,
  Terminal = 6,
  NotePad = 7,
  PostProcessor = 8,
};
inline constexpr int kCompanionSlots = 9;

struct CompanionLaunch {
  int slot = 0;
  std::string program;                  // full path of the executable
  std::vector<std::string> arguments;   // handed over as they stand
  std::string windowTitle;              // how a running copy is recognised; "" by the slot alone
  std::string workingFolder;            // "" the current folder
};

enum class CompanionStart { Started, BroughtForward, NotFound };

// Where the program finds each companion and what it hands it.
// `programFolder` is the folder the companions are installed in;
// `postProgram` names the post-processor when the settings name one
// (PostProcessor/Program), else the program's own "zelkora-post" is used.
// `toolpathFile` is the grid tool's argument (folder + name + ".pst").
CompanionLaunch CompanionLaunchFor(Companion which, const std::string& programFolder,
                                   const std::string& postProgram = {}, const std::string& toolpathFile = {});

// The "not found" message: "[" + the program + "] not found".
std::string CompanionNotFoundText(const CompanionLaunch& launch, const std::string& notFoundSuffix);

}  // namespace zk
