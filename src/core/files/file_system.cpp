/*
 * File operations that turn std::error_code and errno into FsError values instead of throwing.
 * Replacing a file writes the new bytes to path + ".tmp$" and flushes them. It can keep the old
 * file under a backup name, then renames the temporary file over the target and syncs the folder,
 * so the path keeps its old contents until the rename. Every step first asks a process-wide hook,
 * which lets tests fail any numbered step with the errno it returns.
 */
#include "files/file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace zk {

namespace fs = std::filesystem;

namespace {
FsError FromErrorCode(const std::error_code& ec) {
  if (!ec) return {};
  return {ec.value() ? ec.value() : -1, ec.message()};
}
// An errno of 0 becomes -1 with EIO's text, so a failure never reads as code 0.
FsError FromErrno(int e) { return {e ? e : -1, std::strerror(e ? e : EIO)}; }
}  // namespace

bool FileExists(const std::string& path, FsError* err) {
  std::error_code ec;
  const bool exists = fs::exists(path, ec);
  // A missing file is an answer, not an error; only other failures are reported.
  if (err) *err = ec && ec != std::errc::no_such_file_or_directory ? FromErrorCode(ec) : FsError{};
  // A directory counts as not existing.
  return exists && !fs::is_directory(path, ec);
}

bool IsReadOnly(const std::string& path) {
  std::error_code ec;
  const auto perms = fs::status(path, ec).permissions();
  if (ec) return false;
  // Only the owner's write bit is checked; a path whose status cannot be read counts as writable.
  return (perms & fs::perms::owner_write) == fs::perms::none;
}

bool MakeWritable(const std::string& path) {
  std::error_code ec;
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
  return !ec;
}

namespace {

FsStepHook& StepHook() {
  static FsStepHook hook;
  return hook;
}

// Each step asks the hook first; a refused step fails with its errno.
class Steps {
 public:
  int next() {
    const FsStepHook& hook = StepHook();
    // Steps are numbered from 0 in call order within one operation; without a hook every step
    // passes.
    return hook ? hook(n_++) : 0;
  }

 private:
  int n_ = 0;
};

constexpr size_t kBlock = 1 << 16;

int WriteAll(int fd, const std::string& bytes, Steps& steps) {
  size_t done = 0;
  while (done < bytes.size()) {
    // Each 64 KiB block is its own step, so a hook can fail a write midway.
    if (int e = steps.next()) return e;
    const size_t n = std::min(kBlock, bytes.size() - done);
    const ssize_t w = ::write(fd, bytes.data() + done, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno ? errno : EIO;
    }
    // A write of zero bytes would otherwise loop forever.
    if (w == 0) return EIO;
    done += static_cast<size_t>(w);
  }
  return 0;
}

// The file written beside `path` and flushed to the disk, or the errno that stopped it.
int WriteFlushed(const std::string& tmp, const std::string& bytes, Steps& steps, bool flush = true) {
  if (int e = steps.next()) return e;
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return errno ? errno : EIO;
  int err = WriteAll(fd, bytes, steps);
  if (!err) err = steps.next();
  if (!err && flush && ::fsync(fd) != 0) err = errno ? errno : EIO;
  // Close always runs; its error counts only when nothing failed before it.
  if (::close(fd) != 0 && !err) err = errno ? errno : EIO;
  return err;
}

// `backup` made to hold the file now at `path`: a second name for it where the
// file system allows, else a copy.
int MakeBackup(const std::string& path, const std::string& backup, Steps& steps) {
  if (int e = steps.next()) return e;
  std::error_code ec;
  // link refuses an existing name, so the old backup is removed first.
  fs::remove(backup, ec);
  if (::link(path.c_str(), backup.c_str()) == 0) return 0;
  if (errno == ENOENT) return ENOENT;
  // Other link failures fall back to a full copy.
  fs::copy_file(path, backup, fs::copy_options::overwrite_existing, ec);
  return ec ? (ec.value() ? ec.value() : EIO) : 0;
}

void SyncFolderOf(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  // A path with no folder syncs the current one; a folder that cannot be opened is ignored.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void SetFsStepHook(FsStepHook hook) { StepHook() = std::move(hook); }

FsError ReplaceFileContents(const std::string& path, const std::string& bytes, const std::string& backup) {
  const std::string tmp = path + ".tmp$";
  Steps steps;
  int err = WriteFlushed(tmp, bytes, steps);
  // No backup is made when none is named, when it names the target itself, or when there is no old
  // file to keep.
  if (!err && !backup.empty() && backup != path && FileExists(path)) err = MakeBackup(path, backup, steps);
  if (!err) err = steps.next();
  if (!err && std::rename(tmp.c_str(), path.c_str()) != 0) err = errno ? errno : EIO;
  if (err) {
    std::error_code ec;
    // On any failure the temporary file is removed and the target still holds its old contents.
    fs::remove(tmp, ec);
    return FromErrno(err);
  }
  SyncFolderOf(path);
  return {};
}

FsError WriteFileAtomically(const std::string& path, const std::string& bytes) {
  return ReplaceFileContents(path, bytes);
}

FsError WriteScratchFile(const std::string& path, const std::string& bytes) {
  const std::string tmp = path + ".tmp$";
  Steps steps;
  // Scratch files skip the flush, the backup and the folder sync, and are only renamed into place.
  int err = WriteFlushed(tmp, bytes, steps, false);
  if (!err && std::rename(tmp.c_str(), path.c_str()) != 0) err = errno ? errno : EIO;
  if (err) {
    std::error_code ec;
    fs::remove(tmp, ec);
    return FromErrno(err);
  }
  return {};
}

FsError ReadWholeFile(const std::string& path, std::string& bytes) {
  std::error_code ec;
  // A directory is refused with EISDIR before any attempt to open it.
  if (fs::is_directory(path, ec)) return {EISDIR, std::strerror(EISDIR)};
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return FromErrno(errno);
  bytes.clear();
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  const bool failed = std::ferror(f) != 0;
  // errno is taken before fclose, which could change it.
  const int e = errno;
  std::fclose(f);
  if (failed) return FromErrno(e);
  return {};
}

FsError RenameFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return FromErrorCode(ec);
}

void RemoveFile(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

std::string ReplaceExtension(const std::string& path, const std::string& ext) {
  const size_t sep = path.find_last_of("/\\");
  const size_t dot = path.find_last_of('.');
  // Without an extension, ext is appended: "dir.v/f" with ".bak" gives "dir.v/f.bak".
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return path + ext;
  return path.substr(0, dot) + ext;
}

std::string FileNameOf(const std::string& path) {
  const size_t sep = path.find_last_of("/\\");
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

}  // namespace zk
