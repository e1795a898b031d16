#pragma once
// What the open drawing prints: a display of its own over the drawing's
// store with the window's colours, layers and view direction, and the
// request with the drawing's name, the date, the scale chosen and the
// toolpath shown over it. The window's Print and Print to PDF hand it to the
// paint device.

#include <memory>
#include <string>

#include "view/print_page.h"
#include "view/view.h"

namespace zk {

class Workspace;

struct PrintJob {
  std::unique_ptr<Display> display;
  PrintRequest request;
};

PrintJob PreparePrint(Workspace& ws, PrintScale scale, const std::string& date);

}  // namespace zk
