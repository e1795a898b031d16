#include "machining/wire_materials.h"

#include "base/ini_file.h"

namespace zk {

namespace {
constexpr const char* kList = "WireMaterial";
// The one material older files had without listing it.
constexpr const char* kOlderMaterial = "Steel";
std::string SectionOf(const std::string& material) { return std::string(kList) + "-" + material; }
}  // namespace

const std::vector<DefaultMaterial>& DefaultMaterials() {
  // Entry 1 is the wire most jobs run with; the others step through the
  // common diameters. Feeds and registers are starting points for a 50 mm
  // steel part, to be tuned on the machine.
  static const std::vector<DefaultMaterial> kTable = {
      // Passes: a rough that leaves an allowance for two skims, the first
      // walking back so the wire's lag is taken off from the other side;
      // the skims run on gentler generator registers and faster.
      {"Brass",
       {{"1", "3", "12", ".25", ".04 .01:e=6:f=6:reverse 0:e=3:f=8"},
        {"2", "2.5", "10", ".2", ".035 .01:e=5:f=5:reverse 0:e=3:f=7"},
        {"3", "3.5", "14", ".3", ".045 .012:e=7:f=7:reverse 0:e=4:f=9"},
        {"4", "2", "8", ".15", ".03 .008:e=4:f=4:reverse 0:e=2:f=6"},
        {"5", "1.5", "6", ".1", ".025 .006:e=3:f=3:reverse 0:e=2:f=5"}}},
      {"Coated Brass",
       {{"1", "3.5", "13", ".25", ".04 .01:e=7:f=7:reverse 0:e=4:f=9"},
        {"2", "3", "11", ".2", ".035 .01:e=6:f=6:reverse 0:e=3:f=8"},
        {"3", "4", "15", ".3", ".045 .012:e=8:f=8:reverse 0:e=4:f=10"},
        {"4", "2.5", "9", ".15", ".03 .008:e=5:f=5:reverse 0:e=3:f=7"},
        {"5", "1.8", "7", ".1", ".025 .006:e=4:f=4:reverse 0:e=2:f=6"}}},
  };
  return kTable;
}

std::vector<std::string> MaterialNames(const IniFile& ini) {
  std::vector<std::string> names = ini.keys(kList);
  if (!names.empty()) return names;
  if (!ini.keys(SectionOf(kOlderMaterial)).empty()) names.push_back(kOlderMaterial);
  for (const DefaultMaterial& d : DefaultMaterials()) names.push_back(d.name);
  return names;
}

MaterialEntry ReadMaterialEntry(const IniFile& ini, const std::string& material, int entry) {
  const std::string section = SectionOf(material), k = std::to_string(entry);
  MaterialEntry e{ini.read(section, k + "Tool"), ini.read(section, k + "Feed"), ini.read(section, k + "Spindle"),
                  ini.read(section, k + "Diameter"), ini.read(section, k + "Passes")};
  const MaterialEntry* table = nullptr;
  for (const DefaultMaterial& d : DefaultMaterials())
    if (d.name == material && entry >= 1 && entry <= static_cast<int>(d.entries.size()))
      table = &d.entries[static_cast<size_t>(entry - 1)];
  if (e.empty()) return table ? *table : e;
  // Values stored before passes were kept take the table's passes.
  if (e.passes.empty() && table) e.passes = table->passes;
  return e;
}

bool WriteMaterialEntry(IniFile& ini, const std::string& material, int entry, const MaterialEntry& v) {
  const std::string section = SectionOf(material), k = std::to_string(entry);
  bool ok = ini.write(section, k + "Tool", v.tool);
  ok &= ini.write(section, k + "Feed", v.feed);
  ok &= ini.write(section, k + "Spindle", v.spindle);
  ok &= ini.write(section, k + "Diameter", v.diameter);
  // Written only when given: saving the boxes keeps the passes stored.
  if (!v.passes.empty()) ok &= ini.write(section, k + "Passes", v.passes);
  return ok;
}

bool StoreMaterialList(IniFile& ini, const std::vector<std::string>& names) {
  bool ok = ini.deleteSection(kList);
  for (const std::string& name : names)
    if (!name.empty()) ok &= ini.write(kList, name, "");
  return ok;
}

bool KeepShownMaterials(IniFile& ini) {
  if (!ini.keys(kList).empty()) return true;
  return StoreMaterialList(ini, MaterialNames(ini));
}

bool DeleteMaterial(IniFile& ini, const std::string& material, bool rewriteList,
                    const std::vector<std::string>& remaining) {
  bool ok = ini.deleteSection(SectionOf(material));
  if (rewriteList) ok &= StoreMaterialList(ini, remaining);
  return ok;
}

}  // namespace zk
