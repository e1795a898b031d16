#pragma once
// The wire material table of the settings file. Section `WireMaterial` lists
// the materials as its keys; each material's section "WireMaterial-" + name
// holds numbered entries: k + "Tool" (offset number), k + "Feed",
// k + "Spindle" (generator register) and k + "Diameter".

#include <string>
#include <vector>

namespace zk {

class IniFile;

inline constexpr const char* kDefaultMaterial = "Steel";

// The material names in the order of the file; "Steel" alone when none is listed.
std::vector<std::string> MaterialNames(const IniFile& ini);

struct MaterialEntry {
  std::string tool, feed, spindle, diameter;  // as stored; empty when missing
};
MaterialEntry ReadMaterialEntry(const IniFile& ini, const std::string& material, int entry);
bool WriteMaterialEntry(IniFile& ini, const std::string& material, int entry, const MaterialEntry& values);

// Adds the name as a key of `WireMaterial` (an empty value).
bool AddMaterial(IniFile& ini, const std::string& material);
// Deletes the material's own section; with `rewriteList`, `WireMaterial`
// is rewritten to hold exactly `remaining`.
bool DeleteMaterial(IniFile& ini, const std::string& material, bool rewriteList,
                    const std::vector<std::string>& remaining);

}  // namespace zk
