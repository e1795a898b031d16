/*
 * Replays a toolpath file over the drawing, move by move. start opens the file and swaps the
 * toolpath redraw hook so the moves drawn so far repaint with the view. advance either draws the
 * next slice of a feed move under way or takes the next step from the replay. delayMs reports the
 * matching wait: 0, a tick, a pause or wait-for-input. key and control turn keystrokes and dialog
 * controls into presses for the replay. stop shows any half-drawn move whole, while close also
 * restores the saved hook and toolpath display. publish rebuilds the analysis dialog after each
 * change.
 */
#include "commands/backplot_session.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/ini_file.h"
#include "base/msg_ids.h"
#include "exchange/backplot_dialog.h"
#include "exchange/backplot_draw.h"
#include "workspace/workspace.h"

namespace zk {

namespace {
constexpr const char* kPostProcessorSection = "PostProcessor";
constexpr const char* kToolFileUsedKey = "ToolFileUsed";
// Moves that go on at once are drawn together for at most this long before
// the window gets its events again.
constexpr double kBatchMs = 20;
// However long BackPlotDelay says, automatic mode shows a move at least this often.
constexpr double kLongestPauseSeconds = 3600;

// Feed moves are drawn progressively; rapids and drills appear at once.
bool DrawnProgressively(const BackplotMove& m) {
  return m.kind == BackplotMoveKind::Line || m.kind == BackplotMoveKind::Arc;
}

Point3 Between(const Point3& a, const Point3& b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

bool HasDot(const std::string& path) {
  // Only a dot after the last slash or backslash counts as an extension, so "a.b/part" still gets
  // ".pst" added.
  const size_t slash = path.find_last_of("/\\");
  return path.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
}
}  // namespace

BackplotMove PartOfMove(const BackplotMove& m, double from, double to) {
  BackplotMove part = m;
  switch (m.kind) {
    case BackplotMoveKind::Line:
    case BackplotMoveKind::Rapid:
      part.from = Between(m.from, m.to, from);
      part.to = Between(m.from, m.to, to);
      break;
    case BackplotMoveKind::Arc: {
      // An arc is cut by angle: with a sweep from 0 to 90, the fractions 0.25 to 0.5 give the part
      // from 22.5 to 45.
      const double sweep = m.endAngle - m.startAngle;
      part.startAngle = m.startAngle + sweep * from;
      part.endAngle = m.startAngle + sweep * to;
      break;
    }
    case BackplotMoveKind::WireLine:  // the upper guide's start is not known: shown whole
    case BackplotMoveKind::Drill: break;
  }
  return part;
}

BackplotSession::BackplotSession(Workspace& app) : app_(app), simulate_(true) {}

BackplotSession::~BackplotSession() {
  // If the session is destroyed while still shown, the redraw hook it installed is put back.
  if (shown_) app_.viewCommands.redrawToolpath = previousToolpathRedraw_;
}

bool BackplotSession::running() const { return replay_ && !replay_->finished(); }

std::string BackplotSession::chooseFile() {
  FileRequest req;
  req.title = app_.texts(msg::BackplotFilename);
  req.filter = app_.texts(msg::ToolpathFilesFilter);
  req.initialDir = app_.folders.toolpath;
  req.defaultExt = "pst";
  const FileAnswer a = app_.host.chooseFile(req);
  if (!a.accepted || a.path.empty()) return {};
  return HasDot(a.path) ? a.path : a.path + ".pst";
}

bool BackplotSession::start(const std::string& path) {
  // A replay that is still running refuses a new start; a finished one can be replaced.
  if (running()) return false;
  const std::string file = path.empty() ? chooseFile() : (HasDot(path) ? path : path + ".pst");
  if (file.empty()) return false;
  BackplotOptions options = BackplotOptionsFromSettings(app_.settings);
  // Hidden operations are kept per file path, so they apply again when the same file is reopened.
  if (auto h = app_.machining.hiddenOperations.find(file); h != app_.machining.hiddenOperations.end())
    options.hiddenOperations = h->second;
  std::optional<Backplot> opened = Backplot::Open(file, options, app_.host, app_.texts);
  if (!opened) return false;
  replay_.emplace(std::move(*opened));
  replay_->setSimulateFeedrate(simulate_);
  drawn_.clear();
  drawing_.reset();
  piece_ = 0;
  pause_ = 0;
  finishedShown_ = false;
  // The previous hook is saved only on the first showing. A restart while shown would otherwise
  // save this session's own lambda as the one to restore.
  if (!shown_) {
    previousToolpathRedraw_ = app_.viewCommands.redrawToolpath;
    previousToolpathDisplayed_ = app_.view.toolpathDisplayed;
    app_.viewCommands.redrawToolpath = [this] { redrawPath(); };
  }
  shown_ = true;
  app_.view.toolpathDisplayed = true;
  app_.redraw();
  publish();
  app_.host.stateChanged();
  return true;
}

bool BackplotSession::key(const std::string& key) {
  if (!shown_) return false;
  int code = 0;
  if (key == "Esc")
    code = kEscapeKey;
  else if (key.size() == 1)
    code = std::toupper(static_cast<unsigned char>(key[0]));  // letters act in either case
  const BackplotKey k = BackplotKeyOf(code);
  if (k == BackplotKey::None) return false;
  // Once the replay is over, only Stop (Esc) still acts, and it closes the analysis.
  if (!running()) {
    // Over: Esc closes the analysis, the other keys are the drawing's again.
    if (k != BackplotKey::Stop) return false;
    close();
    return true;
  }
  if (k == BackplotKey::Stop) {
    stop();
    return true;
  }
  replay_->press(k);
  publish();
  return true;
}

void BackplotSession::control(const std::string& name, bool checked) {
  if (name == kSimulateCheck) {
    simulate_ = checked;
    // With no replay open, the choice is only remembered and applied by the next start.
    if (replay_) replay_->setSimulateFeedrate(checked);
    publish();
    return;
  }
  const BackplotKey k = AnalyseControlKey(name);
  if (k == BackplotKey::None || !running()) return;
  if (k == BackplotKey::Stop) {
    stop();
    return;
  }
  replay_->press(k);
  publish();
}

void BackplotSession::stop() {
  if (!running()) return;
  replay_->press(BackplotKey::Stop);
  if (drawing_) {
    // The move under way is shown whole: it was read and counted.
    draw(*drawing_);
    drawing_.reset();
  }
  finish();
  app_.host.stateChanged();
}

void BackplotSession::close() {
  if (!shown_) return;
  stop();
  simulate_ = false;
  shown_ = false;
  app_.viewCommands.redrawToolpath = previousToolpathRedraw_;
  app_.view.toolpathDisplayed = previousToolpathDisplayed_;
  previousToolpathRedraw_ = nullptr;
  model_.open = false;
  app_.host.dialogChanged(model_);
  app_.host.stateChanged();
}

void BackplotSession::advance() {
  if (!replay_) return;
  const double begun = app_.host.nowMs();
  // At least one step runs. More steps follow only while no delay is due and less than kBatchMs
  // has passed since the loop began.
  do {
    if (drawing_) {
      drawPiece();
    } else if (running() && replay_->ready()) {
      show(replay_->next());
    } else {
      break;
    }
  } while (delayMs() == 0 && app_.host.nowMs() - begun < kBatchMs);
  // The finished state is published once; finishedShown_ keeps later calls from repeating it.
  if (replay_->finished() && !finishedShown_) finish();
  app_.host.stateChanged();
}

int BackplotSession::delayMs() const {
  if (!replay_) return kWaitForInput;
  if (drawing_) return kSimulationTickMs;
  // A replay that has finished but has not been shown yet returns 0, so the next advance calls
  // finish.
  if (!running()) return finishedShown_ ? kWaitForInput : 0;
  if (!replay_->ready()) return kWaitForInput;
  if (replay_->mode() == BackplotMode::Automatic)
    return static_cast<int>(std::lround(std::clamp(pause_, 0.0, kLongestPauseSeconds) * 1000));
  return 0;
}

void BackplotSession::show(const BackplotStep& s) {
  pause_ = s.wait == BackplotWait::Pause ? s.pauseSeconds : 0;
  if (s.move) {
    // Slices are drawn only when simulating, and only for visible feed moves outside PlotToEnd;
    // everything else is drawn whole at once.
    if (simulate_ && s.move->visible && DrawnProgressively(*s.move) &&
        replay_->mode() != BackplotMode::PlotToEnd) {
      drawing_ = s.move;
      piece_ = 0;
      drawPiece();
    } else {
      draw(*s.move);
    }
  }
  if (s.refreshAnalysis || s.wait == BackplotWait::ForKey) publish();
}

void BackplotSession::drawPiece() {
  const BackplotMove& m = *drawing_;
  // Slice piece_ covers the fractions piece_/N to (piece_+1)/N of the move; with N = 10, piece 3
  // draws 0.3 to 0.4.
  const double a = static_cast<double>(piece_) / kSimulationPieces;
  const double b = static_cast<double>(piece_ + 1) / kSimulationPieces;
  if (app_.renderer.useWindow(kMainWindow)) DrawBackplotMove(app_.renderer, PartOfMove(m, a, b));
  // After the last slice the whole move goes into drawn_, so a later redraw repaints it in one
  // piece.
  if (++piece_ >= kSimulationPieces) {
    drawn_.push_back(m);
    drawing_.reset();
  }
}

void BackplotSession::draw(const BackplotMove& m) {
  // drawn_ holds every move shown so far; redrawPath replays it when the view is redrawn.
  drawn_.push_back(m);
  if (app_.renderer.useWindow(kMainWindow)) DrawBackplotMove(app_.renderer, m);
}

void BackplotSession::redrawPath() {
  if (!app_.renderer.useWindow(kMainWindow)) return;
  for (const BackplotMove& m : drawn_) DrawBackplotMove(app_.renderer, m);
}

void BackplotSession::finish() {
  finishedShown_ = true;
  // The tool file is recorded only after a run that finished without a stop, that used a tool
  // file, and when an ini file is open.
  if (!replay_->stopped() && replay_->toolFileUsed() && app_.ini)
    app_.ini->write(kPostProcessorSection, kToolFileUsedKey, *replay_->toolFileUsed());
  publish();
}

void BackplotSession::publish() {
  if (!replay_) return;
  model_ = AnalyseDialogModel(*replay_, simulate_, app_.texts);
  model_.open = shown_;
  app_.host.dialogChanged(model_);
}

std::string BackplotSession::buttonCaption() const {
  // The button reads Cancel while the analysis is shown and the replay is over.
  return app_.texts(shown_ && !running() ? msg::CancelCaption : msg::BackplotCaption);
}

}  // namespace zk
