#pragma once
// The backplot as the drawing window runs it: the toolpath file chosen, the
// replay stepped move by move onto the main canvas, the keys and the control
// window's buttons turned into replay keys, and the control window's model.
//
// The session never waits. After each call the window asks delayMs() when
// to call advance() again: at once, after a pause, or not before a key or a
// button (-1). A script or a test calls advance() itself.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/dialog_model.h"
#include "exchange/backplot.h"

namespace zk {

class Workspace;

// The main toolbar's backplot button.
inline constexpr const char* kBackplotControl = "btnBackplot";
// delayMs() while the replay waits for a key or a button, or none runs.
inline constexpr int kWaitForInput = -1;
// A move drawn progressively ("Simulate Feedrate for Tool moves") is drawn
// in this many pieces, one per tick of this many milliseconds.
inline constexpr int kSimulationPieces = 12;
inline constexpr int kSimulationTickMs = 15;

class BackplotSession {
 public:
  explicit BackplotSession(Workspace& app);
  ~BackplotSession();
  BackplotSession(const BackplotSession&) = delete;
  BackplotSession& operator=(const BackplotSession&) = delete;

  // Starts a replay of `path`, or of the file chosen with "BackPlot
  // Filename" when `path` is empty (a name without "." gets ".pst"). False
  // when the choice was cancelled or the file cannot be read (the status
  // line says so).
  bool start(const std::string& path = {});
  // A replay is under way.
  bool running() const;
  // The control window is up: while the replay runs and, with its
  // analysis, after it has finished.
  bool shown() const { return shown_; }

  // A key of the drawing window ("Esc", " ", "S" ...) while the window is
  // up: true when the backplot took it (keys it ignores included).
  bool key(const std::string& key);
  // A button or check box of the control window.
  void control(const std::string& name, bool checked);
  // The control window closed: feed simulation off, the replay stopped.
  void close();
  // Esc, Stop Backplot, the cancel command: the replay ends where it is.
  void stop();

  // Reads and draws the next move, or the next piece of a move drawn
  // progressively. Moves that go on at once are drawn together, so the
  // window is not repainted for each of thousands of rapid moves.
  void advance();
  // Milliseconds until advance() is due; kWaitForInput while the replay
  // waits for a key or a button, or none runs.
  int delayMs() const;

  // The control window as it stands (caption, buttons, analysis text).
  const DialogModel& model() const { return model_; }
  bool simulateFeedrate() const { return simulate_; }
  // The main toolbar button's caption: "Cancel" while a finished analysis
  // stays up, else "Backplot".
  std::string buttonCaption() const;
  const Backplot* replay() const { return replay_ ? &*replay_ : nullptr; }
  // Every move drawn so far, for a redraw of the window.
  const std::vector<BackplotMove>& drawn() const { return drawn_; }

 private:
  std::string chooseFile();
  void show(const BackplotStep& s);
  void draw(const BackplotMove& m);
  void drawPiece();
  void finish();
  void publish();
  void redrawPath();

  Workspace& app_;
  std::optional<Backplot> replay_;
  bool shown_ = false;
  bool simulate_ = false;
  bool finishedShown_ = false;
  double pause_ = 0;  // seconds after the last move in automatic mode
  // The move being drawn progressively and the pieces already drawn.
  std::optional<BackplotMove> drawing_;
  int piece_ = 0;
  std::vector<BackplotMove> drawn_;
  DialogModel model_;
  // What the view drew of toolpaths before the control window came up.
  std::function<void()> previousToolpathRedraw_;
  bool previousToolpathDisplayed_ = false;
};

// A move cut to the part between two fractions of its length (0 to 1):
// what the progressive drawing shows of it so far.
BackplotMove PartOfMove(const BackplotMove& m, double from, double to);

}  // namespace zk
