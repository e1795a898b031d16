#pragma once
// Writing geometry files: see geometry_file.h.
#include "files/geometry_file.h"
