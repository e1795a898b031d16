#include "machining/wire_materials.h"

#include "base/ini_file.h"

namespace zk {

namespace {
constexpr const char* kList = "WireMaterial";
std::string SectionOf(const std::string& material) { return std::string(kList) + "-" + material; }
}  // namespace

std::vector<std::string> MaterialNames(const IniFile& ini) {
  std::vector<std::string> names = ini.keys(kList);
  if (names.empty()) names.push_back(kDefaultMaterial);
  return names;
}

MaterialEntry ReadMaterialEntry(const IniFile& ini, const std::string& material, int entry) {
  const std::string section = SectionOf(material), k = std::to_string(entry);
  return {ini.read(section, k + "Tool"), ini.read(section, k + "Feed"), ini.read(section, k + "Spindle"),
          ini.read(section, k + "Diameter")};
}

bool WriteMaterialEntry(IniFile& ini, const std::string& material, int entry, const MaterialEntry& v) {
  const std::string section = SectionOf(material), k = std::to_string(entry);
  bool ok = ini.write(section, k + "Tool", v.tool);
  ok &= ini.write(section, k + "Feed", v.feed);
  ok &= ini.write(section, k + "Spindle", v.spindle);
  ok &= ini.write(section, k + "Diameter", v.diameter);
  return ok;
}

bool AddMaterial(IniFile& ini, const std::string& material) {
  if (material.empty()) return false;
  return ini.write(kList, material, "");
}

bool DeleteMaterial(IniFile& ini, const std::string& material, bool rewriteList,
                    const std::vector<std::string>& remaining) {
  bool ok = ini.deleteSection(SectionOf(material));
  if (rewriteList) {
    ok &= ini.deleteSection(kList);
    for (const std::string& name : remaining) ok &= ini.write(kList, name, "");
  }
  return ok;
}

}  // namespace zk
