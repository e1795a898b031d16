#pragma once
// The native geometry file (.geo / .zkr, and .chn chain exports): one line per
// element, written from the store and read back into it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "files/drawing_state.h"
#include "store/element.h"

namespace zk {

class ElementStore;
class Host;
class MessageTable;

inline constexpr double kGeometryFileVersion = 5.165;

// Hooks into the rest of the program. All optional.
struct GeometryFileHooks {
  // Draw a slot just read, in a colour code (kOwnColour for its own).
  std::function<void(int32_t slot, int colour)> drawElement;
  // Chain sections: returns the number of the chain opened for a section
  // (0 keeps its elements free).
  std::function<int(const std::string& name)> beginChain;
  // Each element stored inside a chain section, in order (start point first).
  std::function<void(int chain, int32_t slot)> chainElement;
  std::function<void(int chain)> endChain;
  // The picture saved beside a written drawing.
  std::function<void(const std::string& drawingPath)> writeThumbnail;
};

struct GeometryWriteOptions {
  bool plainSave = false;     // File > Save (as opposed to Save As / Export)
  bool quiet = false;         // no progress or status texts
  bool silent = false;        // no messages, no compaction
  bool zeroCircles = false;   // rewrite full circles as 0..360
  std::string titlePrefix;    // main window caption prefix
};

struct GeometryWriteResult {
  bool written = false;       // the file was written
  bool declined = false;      // the user answered No
  int linesWritten = 0;       // element lines
  std::string caption;        // new main window caption when a file was replaced
};

// The writer's flag that makes a second plain Save skip "Replace File?". The
// caller clears it on New, Open, Import, Save As and Export.
struct GeometryFileFlags {
  bool alreadyWritten = false;
};

GeometryWriteResult WriteGeometryFile(ElementStore& store, const DrawingState& state,
                                      GeometryFileFlags& flags, const std::string& path,
                                      const GeometryWriteOptions& opts,
                                      const GeometryFileHooks& hooks = {});

struct GeometryReadOptions {
  bool quiet = false;
  bool preview = false;
  bool annotateHeights = false;     // text keeps its z
  bool autoLayerSelection = false;  // layers 0 and 1 are the fixed XY and UV layers
  int link = 0;                     // non-zero: read into this group, keep the view
  int maximumChains = 99;
};

struct GeometryReadResult {
  bool opened = false;
  bool notFound = false;
  bool aborted = false;
  FileLayout layout = FileLayout::Current;
  int elementsRead = 0;
  bool hatchRead = false;        // enable Hatch to Lines
  bool chainSections = false;    // enable Window to File Chain
  bool windowRead = false;       // the header set a view
  bool layersRead = false;
  bool levelsRead = false;
  // Lines that were neither blank nor understood (skipped), and the numbers
  // (from 1) of the first few of them.
  int unreadLines = 0;
  std::vector<int> firstUnreadLines;
  // Not one line of the file was understood although some were not blank:
  // nothing was loaded and nothing changed (opened stays false).
  bool notADrawing = false;
};

// Reads a geometry file and appends its elements to the store. A name with no
// dot gets ".zkr". Reports through the store's host, including the lines it
// could not read (except when previewing).
GeometryReadResult ReadGeometryFile(ElementStore& store, DrawingState& state, const std::string& path,
                                    const GeometryReadOptions& opts, const GeometryFileHooks& hooks = {});
// The same from text in memory (fuzzing, previews, the machining-font mode).
GeometryReadResult ReadGeometryText(ElementStore& store, DrawingState& state, std::string_view text,
                                    const GeometryReadOptions& opts, const GeometryFileHooks& hooks = {});

// A machining-font character: the element lines of its drawing (drawn for a
// height of 1 from x = 0 on the baseline) and its width, the largest x its
// elements reach (an arc's rightmost point counts, not only its ends).
struct FontCharacter {
  std::vector<WorkElem> elements;
  double width = 0;
  int unreadLines = 0;  // lines neither blank nor understood, skipped
};

// The reader's font mode: element lines only. The header, layer table and
// chain sections of the file are passed over, so reading a character never
// changes the view, the layers or the settings of the open drawing.
FontCharacter ReadFontCharacter(std::string_view text);

// Colour translation of the older layouts for element types below 5.
int TranslateOldColour(int c);

}  // namespace zk
