#pragma once
// Small file-system helpers shared by the file readers and writers. Failures
// come back as a description and a number, as the program reports them.

#include <functional>
#include <string>

namespace zk {

struct FsError {
  int number = 0;           // errno-style code, 0 when all went well
  std::string description;  // readable text for the message box
  explicit operator bool() const { return number != 0; }
};

bool FileExists(const std::string& path, FsError* err = nullptr);
bool IsReadOnly(const std::string& path);
bool MakeWritable(const std::string& path);
// Writes the bytes to path + ".tmp$" and flushes them to the disk; then, when
// `backup` is not empty and path exists, makes `backup` hold the old file;
// then renames the new file over path. At every instant path names either the
// old contents or the complete new ones, and a failure at any step leaves path
// as it was (the temporary file is removed).
FsError ReplaceFileContents(const std::string& path, const std::string& bytes, const std::string& backup = {});
// The same without a backup.
FsError WriteFileAtomically(const std::string& path, const std::string& bytes);
// A scratch file that lives for one session (a chain file): replaced whole by
// a rename as above, but not flushed to the disk, which a crash would not
// need and which costs milliseconds a file on drawings of hundreds of chains.
FsError WriteScratchFile(const std::string& path, const std::string& bytes);

// Fault injection for tests: called before every step of ReplaceFileContents
// (creating the file, each block written, the flush, the backup, the rename),
// numbered from 0. A non-zero errno value returned fails that step as the
// system would. An empty hook (the default) does nothing.
using FsStepHook = std::function<int(int step)>;
void SetFsStepHook(FsStepHook hook);
FsError ReadWholeFile(const std::string& path, std::string& bytes);
FsError RenameFile(const std::string& from, const std::string& to);
void RemoveFile(const std::string& path);
// The path with its extension (from the last dot after the last separator)
// replaced by ext, which includes the dot.
std::string ReplaceExtension(const std::string& path, const std::string& ext);
// File name without folder.
std::string FileNameOf(const std::string& path);

}  // namespace zk
