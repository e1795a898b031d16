#pragma once
// Small file-system helpers shared by the file readers and writers. Failures
// come back as a description and a number, as the program reports them.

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
// Writes the bytes to path.tmp then renames it over path, so a failed write
// leaves the old file as it was.
FsError WriteFileAtomically(const std::string& path, const std::string& bytes);
FsError ReadWholeFile(const std::string& path, std::string& bytes);
FsError RenameFile(const std::string& from, const std::string& to);
void RemoveFile(const std::string& path);
// The path with its extension (from the last dot after the last separator)
// replaced by ext, which includes the dot.
std::string ReplaceExtension(const std::string& path, const std::string& ext);
// File name without folder.
std::string FileNameOf(const std::string& path);

}  // namespace zk
