#pragma once
// A chain file as the toolpath element list: loading it, writing a list back
// reversed, and exporting every chain file to one ".chn" text.

#include <optional>
#include <string>
#include <vector>

#include "base/point.h"
#include "chains/chain_record.h"
#include "geom/path_list.h"

namespace zk {

class ChainFileSystem;
class Host;
class MessageTable;

// Code the loader reports when it stopped on Escape or a failed read.
inline constexpr int kChainEscapeCode = 27;
inline constexpr int kChainListGrowth = 100;

struct ChainLoadOptions {
  // The active operation starts at a thread point: a start record of colour
  // 9928 only gives the thread point and the next record starts the chain.
  bool threadPointStart = false;
  // Arcs of more than 180 degrees become two entries.
  bool splitArcs = false;
  // A direction test: a taper start reads Z 0.
  bool directionTest = false;
  // A toolpath run is in progress: no status texts.
  bool quiet = false;
  // Entries the list holds before it first grows (MaximumElements).
  int initialCapacity = 2000;
};

struct LoadedChain {
  PathList list;
  // Layer of the start entry and of each entry, as recorded.
  std::vector<int> layers;
  // Entries (start included) the list can hold; grows by 100 whenever the
  // count reaches it while loading.
  int capacity = 2000;
  std::optional<Point2> threadPoint;
  Point3 contourEnd;
  int escapeCode = 0;                   // kChainEscapeCode when stopped
  std::optional<ChainReadError> error;  // why nothing was loaded
  int count() const { return static_cast<int>(list.entries.size()) + 1; }
  bool ok() const { return escapeCode == 0 && !error; }
};

// The records of a file already read, as the loader turns them into entries.
LoadedChain RecordsToPath(const std::vector<ChainRecord>& records, const ChainLoadOptions& options);

// Reads and loads a chain file, with the status texts and a clear message
// when the file cannot be read; nothing is loaded then.
LoadedChain LoadChainFile(ChainFileSystem& fs, Host& host, const MessageTable& texts, const std::string& path,
                          const ChainLoadOptions& options);

// The text of a list as chain records (the start entry first).
std::string PathToChainText(const PathList& list, const std::vector<int>& layers, Point2 snapPoint,
                            double snapTolerance);

enum class RewriteResult { Written, AtCapacity, Declined, WriteFailed };

// Reverses the loaded list and writes it over the chain file. A list that has
// reached its capacity is not written ("Maximum number of elements exceeded").
RewriteResult RewriteReversed(ChainFileSystem& fs, Host& host, const MessageTable& texts, LoadedChain& chain,
                              const std::string& path, Point2 snapPoint, double snapTolerance);

// The element lines of a ".chn" export for one chain file's text, each CHAIN
// section first.
std::string ChainTextToExport(const std::string& stem, const std::vector<ChainRecord>& records);

struct ExportResult {
  bool written = false;
  int chains = 0;
  std::vector<std::string> skipped;  // chain files that could not be read
};
ExportResult ExportChains(ChainFileSystem& fs, Host& host, const MessageTable& texts,
                          const std::string& tempDirectory, const std::string& targetPath);

}  // namespace zk
