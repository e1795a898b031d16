#pragma once
// The application name: the stem of the settings and language files, the
// registry area of the per-user store and the first words of some questions.

namespace zk {

inline constexpr const char* kAppName = "Zelkora V5";

}  // namespace zk
