#pragma once
// Reading a chain export back: the geometry reader finds the CHAIN sections
// and stores their elements; these hooks give each section a chain number
// and write its chain file from the elements in section order.

#include <cstdint>
#include <string>
#include <vector>

#include "chains/chain_context.h"
#include "files/geometry_file.h"

namespace zk {

class ChainSectionImport {
 public:
  explicit ChainSectionImport(ChainContext& ctx) : ctx_(ctx) {}

  // Hooks for ReadGeometryText / the geometry reader; drawElement is left
  // empty for the caller to fill.
  GeometryFileHooks hooks();

  int chainsRead() const { return chainsRead_; }
  // Sections that found no free chain number: their elements stay free.
  int sectionsWithoutNumber() const { return withoutNumber_; }

 private:
  int begin(const std::string& name);
  void element(int chain, int32_t slot);
  void end(int chain);

  ChainContext& ctx_;
  std::vector<int32_t> slots_;
  int chainsRead_ = 0;
  int withoutNumber_ = 0;
};

}  // namespace zk
