#include "single_instance.h"

#include <QDir>
#include <QLockFile>

namespace zkapp {

SingleInstance::SingleInstance(const QString& folder) {
  QDir().mkpath(folder);
  path_ = QDir(folder).filePath(QStringLiteral("zelkora-wire.lock"));
  lock_ = std::make_unique<QLockFile>(path_);
  // Only a dead owner makes the lock stale, never its age: a copy may run
  // for days.
  lock_->setStaleLockTime(0);
  held_ = lock_->tryLock(0);
  // A folder we cannot write in must not keep the program from starting.
  if (!held_ && lock_->error() != QLockFile::LockFailedError) held_ = true;
}

SingleInstance::~SingleInstance() {
  if (lock_ && held_) lock_->unlock();
}

}  // namespace zkapp
