#include "platform/core/data_folder_lock.h"

#include <cerrno>
#include <cstring>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace platform {

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const std::string& folder, std::string& why) {
    auto lock = std::unique_ptr<DataFolderLock>(new DataFolderLock());
    lock->path_ = folder + "/" + kFileName;
#ifdef __EMSCRIPTEN__
    // A browser gives one tab per origin its storage; there is no second copy
    // to keep out (and no file locks to do it with).
    lock->state_ = State::Held;
#else
    // Close-on-exec: a program this one starts must not inherit the lock.
    lock->fd_ = ::open(lock->path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock->fd_ < 0) {
        why = "cannot create '" + lock->path_ + "': " + std::strerror(errno);
        lock->state_ = State::Unavailable;
        return lock;
    }
    int rc;
    do {
        rc = ::flock(lock->fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        lock->state_ = State::Held;
    } else if (errno == EWOULDBLOCK) {
        why = "another copy of the game holds '" + lock->path_ + "'";
        lock->state_ = State::TakenByAnother;
    } else {
        why = "cannot lock '" + lock->path_ + "': " + std::strerror(errno);
        lock->state_ = State::Unavailable;
    }
#endif
    return lock;
}

DataFolderLock::~DataFolderLock() {
#ifndef __EMSCRIPTEN__
    if (fd_ >= 0) ::close(fd_);  // closing the file lets the lock go
#endif
}

}  // namespace platform
