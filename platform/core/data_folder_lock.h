#pragma once
// One writer per data folder: the process that holds the lock file
// "<folder>/gloopa.lock" (an OS lock, released by the OS when the process
// ends, however it ends) is the one that keeps progress there. A second copy
// of the game on the same folder finds the lock taken and plays from the save
// without writing it.
#include <memory>
#include <string>

namespace platform {

class DataFolderLock {
  public:
    enum class State {
        Held,            ///< this process owns the folder
        TakenByAnother,  ///< another running process owns it
        Unavailable,     ///< no lock could be made (unwritable folder): nobody owns it
    };

    /// Takes the lock of `folder` for as long as the returned object lives.
    /// `why` names the lock file and the reason when the state is not Held.
    static std::unique_ptr<DataFolderLock> Take(const std::string& folder, std::string& why);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    bool Held() const { return state_ == State::Held; }
    const std::string& path() const { return path_; }

    static constexpr const char* kFileName = "gloopa.lock";

  private:
    DataFolderLock() = default;
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string path_;
};

}  // namespace platform
