#include "files/file_system.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace zk {

namespace fs = std::filesystem;

namespace {
FsError FromErrorCode(const std::error_code& ec) {
  if (!ec) return {};
  return {ec.value() ? ec.value() : -1, ec.message()};
}
FsError FromErrno(int e) { return {e ? e : -1, std::strerror(e ? e : EIO)}; }
}  // namespace

bool FileExists(const std::string& path, FsError* err) {
  std::error_code ec;
  const bool exists = fs::exists(path, ec);
  if (err) *err = ec && ec != std::errc::no_such_file_or_directory ? FromErrorCode(ec) : FsError{};
  return exists && !fs::is_directory(path, ec);
}

bool IsReadOnly(const std::string& path) {
  std::error_code ec;
  const auto perms = fs::status(path, ec).permissions();
  if (ec) return false;
  return (perms & fs::perms::owner_write) == fs::perms::none;
}

bool MakeWritable(const std::string& path) {
  std::error_code ec;
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
  return !ec;
}

FsError WriteFileAtomically(const std::string& path, const std::string& bytes) {
  const std::string tmp = path + ".tmp$";
  {
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return FromErrno(errno);
    const size_t n = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
    const int werr = n != bytes.size() ? (errno ? errno : EIO) : 0;
    const int cerr = std::fclose(f) != 0 ? (errno ? errno : EIO) : 0;
    if (werr || cerr) {
      std::remove(tmp.c_str());
      return FromErrno(werr ? werr : cerr);
    }
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return FromErrorCode(ec);
  }
  return {};
}

FsError ReadWholeFile(const std::string& path, std::string& bytes) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return {EISDIR, std::strerror(EISDIR)};
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return FromErrno(errno);
  bytes.clear();
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  const bool failed = std::ferror(f) != 0;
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
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return path + ext;
  return path.substr(0, dot) + ext;
}

std::string FileNameOf(const std::string& path) {
  const size_t sep = path.find_last_of("/\\");
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

}  // namespace zk
