/*
 * Turns chain files into the toolpath element list and back. LoadChainFile reads a file through
 * ChainFileSystem, parses it with ParseChainText and polls the host for Escape. It then hands the
 * records to RecordsToPath, which keeps one layer per entry beside the list and grows the capacity
 * as it goes. RewriteReversed writes a reversed list back over its file through PathToChainText.
 * ExportChains joins the ChainTextToExport sections of every chain file in the temporary folder
 * into one text, written only after the read-only question.
 */
#include "chains/chain_load.h"

#include <algorithm>
#include <cmath>

#include "base/host.h"
#include "base/message_table.h"
#include "base/msg_ids.h"
#include "base/number_format.h"
#include "base/number_text.h"
#include "chains/chain_files.h"

namespace zk {

namespace {

// Step for status and Escape polling: with 40 records the loop below stops at 17 and 34.
constexpr int kStatusEvery = 17;
constexpr double kHalfTurn = 180.0;

// The list's capacity rule: it grows by a block whenever the count reaches it.
void CountEntry(LoadedChain& c) {
  // Runs before each push, and the count includes the start entry. Example: capacity 2000 with
  // 1998 entries (count 1999) does not grow, and after the push the count equals the capacity,
  // which RewriteReversed then refuses.
  if (c.count() >= c.capacity) c.capacity += kChainListGrowth;
}

void AddArcEntries(LoadedChain& c, const ChainRecord& r, bool split) {
  PathEntry e = MakeArc(r.centre, r.at.z, r.radius, r.a1, r.a2, r.colour);
  e.to = r.at;
  // Example: a1 0 and a2 270 sweep 270 degrees, so mid is 135 and the entries run 0 to 135 and 135
  // to 270; only the second gets the record's destination as its end.
  if (split && std::fabs(r.a2 - r.a1) > kHalfTurn) {
    const double mid = r.a1 + (r.a2 - r.a1) / 2.0;
    PathEntry first = MakeArc(r.centre, r.at.z, r.radius, r.a1, mid, r.colour);
    PathEntry second = MakeArc(r.centre, r.at.z, r.radius, mid, r.a2, r.colour);
    second.to = r.at;
    for (const PathEntry& part : {first, second}) {
      CountEntry(c);
      c.list.entries.push_back(part);
      c.layers.push_back(r.layer);
    }
    return;
  }
  CountEntry(c);
  c.list.entries.push_back(e);
  c.layers.push_back(r.layer);
}

void AppendExportValue(std::string& out, double v) {
  std::string s = FormatValue("#####0.0###########", v);
  // Trailing zeros after the dot are dropped but the dot itself stays, so a formatted "12.5000"
  // becomes "12.5" and "3.0" becomes "3."; any blanks are then removed and a comma appended.
  const size_t dot = s.find('.');
  if (dot != std::string::npos) {
    while (s.size() > dot + 1 && s.back() == '0') s.pop_back();
  }
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  out += s;
  out += ',';
}

// The tails the geometry writer puts after the coordinates.
std::string PlainSuffix(int colour, int layer) { return std::to_string(colour) + "," + Str(layer) + ", 1, " + Str(0); }
std::string ArcSuffix(int colour, int layer) { return "1," + Str(colour) + "," + Str(layer) + ", 1, " + Str(0); }

}  // namespace

LoadedChain RecordsToPath(const std::vector<ChainRecord>& records, const ChainLoadOptions& options) {
  LoadedChain c;
  // A non-positive initialCapacity falls back to 2000.
  c.capacity = options.initialCapacity > 0 ? options.initialCapacity : 2000;
  Point2 previous;
  double runningZ = 0;
  bool startRead = false;
  for (const ChainRecord& r : records) {
    RecordKind kind = r.kind;
    // Only a start of colour kThreadPointColour, with threadPointStart set and no thread point
    // taken yet, becomes the thread point.
    if (!startRead && kind == RecordKind::Start && r.colour == kThreadPointColour && options.threadPointStart &&
        !c.threadPoint) {
      c.threadPoint = r.at.xy();
      continue;
    }
    if (!startRead) kind = RecordKind::Start;  // after a thread point the next record starts the chain
    switch (kind) {
      case RecordKind::Start: {
        // In a direction test a taper-coloured start reads Z 0; the layers list restarts with this
        // start's layer, so it stays at index 0.
        const double z = (options.directionTest && r.colour == kTaperColour) ? 0.0 : r.at.z;
        previous = r.at.xy();
        runningZ = z;
        c.list.start.from = c.list.start.to = Point3{r.at.x, r.at.y, z};
        c.list.start.colour = r.colour;
        c.layers.assign(1, r.layer);
        startRead = true;
        break;
      }
      case RecordKind::Point:
      case RecordKind::Line: {
        // A taper-coloured entry takes its own end Z as its start Z too, so its from point sits at
        // the destination height rather than the previous one.
        if (r.colour == kTaperColour) runningZ = r.at.z;
        const Point3 from{previous.x, previous.y, runningZ};
        CountEntry(c);
        c.list.entries.push_back(kind == RecordKind::Point ? MakePoint(r.at, r.colour) : MakeLine(from, r.at, r.colour));
        // A point entry also gets the previous position as its from, as a line would.
        if (kind == RecordKind::Point) c.list.entries.back().from = from;
        c.layers.push_back(r.layer);
        previous = r.at.xy();
        runningZ = r.at.z;
        break;
      }
      case RecordKind::Arc:
        AddArcEntries(c, r, options.splitArcs);
        previous = r.at.xy();
        runningZ = r.at.z;
        break;
    }
  }
  c.contourEnd = c.list.entries.empty() ? c.list.start.to : c.list.entries.back().to;
  return c;
}

LoadedChain LoadChainFile(ChainFileSystem& fs, Host& host, const MessageTable& texts, const std::string& path,
                          const ChainLoadOptions& options) {
  const std::string stem = ChainFileStem(path);
  const std::string reading = texts(msg::ReadingChain) + stem + texts(msg::LineWord);
  LoadedChain failed;
  // The escape code makes ok() false for a read or parse failure as well as for Escape.
  failed.escapeCode = kChainEscapeCode;
  failed.capacity = options.initialCapacity;
  if (!options.quiet) host.setStatus(reading);
  const std::optional<std::string> text = fs.read(path);
  if (!text) {
    failed.error = ChainReadError{0, "cannot be read"};
    host.messageBox(reading + "0: " + failed.error->reason, texts(msg::ChainError), mb::Information);
    return failed;
  }
  ChainReadResult parsed = ParseChainText(*text);
  if (!parsed.ok()) {
    failed.error = parsed.error;
    host.messageBox(reading + std::to_string(parsed.error->line) + ": " + parsed.error->reason, texts(msg::ChainError),
                    mb::Information);
    return failed;
  }
  // Escape is looked at, and the count shown, every 17 records.
  for (size_t i = kStatusEvery; i <= parsed.records.size(); i += kStatusEvery) {
    if (!options.quiet) host.setStatus(reading + std::to_string(i));
    // Escape returns the failed chain before any entry is built, even though the whole file was
    // parsed.
    if (host.pumpEvents()) return failed;
  }
  LoadedChain c = RecordsToPath(parsed.records, options);
  if (!options.quiet) host.setStatus(texts(msg::CompletedInput) + stem + "]");
  return c;
}

std::string PathToChainText(const PathList& list, const std::vector<int>& layers, Point2 snapPoint,
                            double snapTolerance) {
  ChainRecordWriter w(snapTolerance);
  w.setSnapPoint(snapPoint);
  // Index 0 holds the start's layer, so entry i uses index i + 1; entries beyond the vector write
  // layer 0.
  auto layerOf = [&](size_t i) { return i < layers.size() ? layers[i] : 0; };
  w.start(list.start.from, list.start.colour, layerOf(0));
  for (size_t i = 0; i < list.entries.size(); ++i) {
    const PathEntry& e = list.entries[i];
    const int layer = layerOf(i + 1);
    switch (e.kind) {
      case PathKind::Arc:
        // The arc's end is computed from centre, radius and a2 rather than taken from e.to.
        w.arc(ArcPoint(e.centre, e.radius, e.a2), e.centre, e.z, e.radius, e.a1, e.a2, e.colour, layer);
        break;
      case PathKind::Point: w.point(e.to, e.colour, layer); break;
      case PathKind::Start: w.start(e.to, e.colour, layer); break;
      case PathKind::Line: w.line(e.to, e.colour, layer); break;
    }
  }
  return w.text();
}

RewriteResult RewriteReversed(ChainFileSystem& fs, Host& host, const MessageTable& texts, LoadedChain& chain,
                              const std::string& path, Point2 snapPoint, double snapTolerance) {
  if (chain.count() >= chain.capacity) {
    host.beep();
    host.messageBox(texts(msg::MaxElementsExceeded), texts(msg::ChainError), mb::Information);
    return RewriteResult::AtCapacity;
  }
  chain.list = ReversedPath(chain.list);
  // Index 0 belongs to the start entry and is not moved; entry layers are reversed along with the
  // entries.
  if (chain.layers.size() > 1) std::reverse(chain.layers.begin() + 1, chain.layers.end());
  // The list is already reversed in memory here, so Declined or WriteFailed leaves the chain
  // reversed while the file keeps its old text.
  if (!MayWrite(fs, host, texts, path)) return RewriteResult::Declined;
  if (!fs.write(path, PathToChainText(chain.list, chain.layers, snapPoint, snapTolerance))) {
    return RewriteResult::WriteFailed;
  }
  return RewriteResult::Written;
}

std::string ChainTextToExport(const std::string& stem, const std::vector<ChainRecord>& records) {
  std::string out = "CHAIN " + stem + "\r\n";
  Point3 current;
  for (size_t i = 0; i < records.size(); ++i) {
    const ChainRecord& r = records[i];
    switch (r.kind) {
      case RecordKind::Start:
        current = r.at;
        // A start is a drawing point only when a point chain follows it.
        if (i + 1 < records.size() && records[i + 1].kind == RecordKind::Point) {
          out += "POINT   ";
          for (double v : {r.at.x, r.at.y, r.at.z}) AppendExportValue(out, v);
          // A thread-point start is exported with colour 0.
          out += PlainSuffix(r.colour == kThreadPointColour ? 0 : r.colour, r.layer) + "\r\n";
        }
        break;
      case RecordKind::Point:
        out += "POINT   ";
        for (double v : {r.at.x, r.at.y, r.at.z}) AppendExportValue(out, v);
        out += PlainSuffix(r.colour, r.layer) + "\r\n";
        current = r.at;
        break;
      case RecordKind::Line:
        out += "LINE    ";
        // A line runs from the previous record's destination to its own.
        for (double v : {current.x, current.y, current.z, r.at.x, r.at.y, r.at.z}) AppendExportValue(out, v);
        out += PlainSuffix(r.colour, r.layer) + "\r\n";
        current = r.at;
        break;
      case RecordKind::Arc:
        out += "ARC     ";
        // An arc exports its centre, Z, radius and both angles; its end point is not written.
        for (double v : {r.centre.x, r.centre.y, r.at.z, r.radius, r.a1, r.a2}) AppendExportValue(out, v);
        out += ArcSuffix(r.colour, r.layer) + "\r\n";
        current = r.at;
        break;
    }
  }
  return out;
}

ExportResult ExportChains(ChainFileSystem& fs, Host& host, const MessageTable& texts,
                          const std::string& tempDirectory, const std::string& targetPath) {
  ExportResult result;
  // A declined read-only question returns written false with no chains counted.
  if (!MayWrite(fs, host, texts, targetPath)) return result;
  std::string out;
  for (const std::string& path : fs.list(tempDirectory, kChainFileExtension)) {
    const std::string stem = ChainFileStem(path);
    host.setStatus(texts(msg::ReadingChain) + stem + texts(msg::LineWord));
    const std::optional<std::string> text = fs.read(path);
    // An unread file parses as an empty result with no error, so its message shows "0".
    const ChainReadResult parsed = text ? ParseChainText(*text) : ChainReadResult{};
    if (!text || !parsed.ok()) {
      // A damaged chain file is left out whole rather than half-written, and said so.
      result.skipped.push_back(path);
      const std::string where = parsed.error ? std::to_string(parsed.error->line) + ": " + parsed.error->reason : "0";
      host.messageBox(texts(msg::ReadingChain) + stem + texts(msg::LineWord) + where, texts(msg::ChainError),
                      mb::Information);
      continue;
    }
    out += ChainTextToExport(stem, parsed.records);
    ++result.chains;
  }
  // The target is written even when every chain was skipped; the completion text appears only when
  // the write succeeds.
  result.written = fs.write(targetPath, out);
  if (result.written) host.setStatus(texts(msg::CompletedOutput) + targetPath + "]");
  return result;
}

}  // namespace zk
