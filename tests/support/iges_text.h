#pragma once
// Small IGES files written by hand for the tests: the entities given as
// (type, parameter text, matrix DE, form, status).

#include <string>
#include <vector>

namespace zk::test {

// Directory entries are numbered 1, 3, 5 ...; parameter lines hold up to 64
// columns each.
struct IgesEntity {
  int type;
  std::string params;
  int matrix = 0;
  int form = 0;
  std::string status = "00000000";
};

std::string IgesText(const std::vector<IgesEntity>& entities);

}  // namespace zk::test
