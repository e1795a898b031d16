#pragma once
// The on-screen keyboard the entry boxes call up when the `OSK` setting asks
// for one: 1 the tablet keyboard (the `OSKPath` program), 2 the system's own.
// Either is started as a program with its arguments, never through a shell,
// so a path with blanks or shell characters is only ever a file name.

#include <string>
#include <vector>

namespace zk {

struct Settings;

struct KeyboardLaunch {
  std::string program;  // full path; empty: none
  std::vector<std::string> arguments;
  bool found() const { return !program.empty(); }
};

// The tablet keyboard: `OSKPath` when it names an existing program file.
KeyboardLaunch TabletKeyboard(const Settings& s);
// The system keyboard: the first known keyboard program found along
// `searchPath` (the PATH variable: folders separated by ":").
KeyboardLaunch SystemKeyboard(const std::string& searchPath);

// What a box receiving the focus starts for mode `osk`; none for 0 or when
// the chosen keyboard is not installed.
KeyboardLaunch KeyboardFor(int osk, const Settings& s, const std::string& searchPath);

// The `OSK` value OK of the Settings dialog writes: 0 unticked; ticked, 1
// when the tablet keyboard exists and 2 was not the choice before, else 2.
int KeyboardChoice(bool ticked, bool tabletFound, int previous);

}  // namespace zk
