#pragma once
// One running copy per user: a lock file in the per-user folder, held for
// the whole run. A lock left by a copy that died is taken over.

#include <QString>
#include <memory>

class QLockFile;

namespace zkapp {

class SingleInstance {
 public:
  // Tries to take the lock in `folder` (created when missing).
  explicit SingleInstance(const QString& folder);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // False when another copy holds the lock.
  bool first() const { return held_; }
  QString lockPath() const { return path_; }

 private:
  QString path_;
  std::unique_ptr<QLockFile> lock_;
  bool held_ = false;
};

}  // namespace zkapp
