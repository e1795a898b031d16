#pragma once
// The wire material table of the settings file. Section `WireMaterial` lists
// the materials as its keys; each material's section "WireMaterial-" + name
// holds numbered entries: k + "Tool" (offset number), k + "Feed",
// k + "Spindle" (generator register), k + "Diameter" and k + "Passes".
//
// A settings file that lists no material starts from a small table of real
// wires (DefaultMaterials): plain and coated brass from 0.10 to 0.30 mm. An
// entry a material of the table does not hold in the file is the table's.
// The list is written into the file as soon as anything is stored, so that
// what the list showed is what the file keeps.

#include <string>
#include <vector>

namespace zk {

class IniFile;

struct MaterialEntry {
  std::string tool, feed, spindle, diameter;  // as stored; empty when missing
  // The passes a profile cuts with this wire, k + "Passes": the rough's
  // allowance first, then the skims', as "0.04:e=9 0.01:reverse 0".
  std::string passes;
  bool empty() const { return tool.empty() && feed.empty() && spindle.empty() && diameter.empty(); }
};

struct DefaultMaterial {
  std::string name;
  std::vector<MaterialEntry> entries;  // entry k at index k - 1
};
const std::vector<DefaultMaterial>& DefaultMaterials();

// The material names in the order of the file. When the file lists none:
// "Steel" when it holds values of its own (the single material of older
// files), then the default table's.
std::vector<std::string> MaterialNames(const IniFile& ini);
// The stored entry; where the file holds none, the default table's.
MaterialEntry ReadMaterialEntry(const IniFile& ini, const std::string& material, int entry);
bool WriteMaterialEntry(IniFile& ini, const std::string& material, int entry, const MaterialEntry& values);

// Writes `WireMaterial` to hold exactly `names`, in order.
bool StoreMaterialList(IniFile& ini, const std::vector<std::string>& names);
// Writes the list as MaterialNames reads it when the file lists no material
// yet: what the dialog showed becomes what the file holds.
bool KeepShownMaterials(IniFile& ini);
// Deletes the material's own section; with `rewriteList`, `WireMaterial`
// is rewritten to hold exactly `remaining`.
bool DeleteMaterial(IniFile& ini, const std::string& material, bool rewriteList,
                    const std::vector<std::string>& remaining);

}  // namespace zk
