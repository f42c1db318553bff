// One running copy of the game: a lock file named after the game title, held
// with flock for the whole run (a crash frees it), and a FIFO beside it
// through which a second start asks the running copy to come to the front.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The title reduced to plain file-name characters (ASCII letters, digits,
// '-' and '_'; anything else becomes '_'), at most 64 of them; never a path,
// never empty.
std::string SingleInstanceName(std::u16string_view title);

// The lock file and the FIFO: "<name>.lock" and "<name>.fifo" in
// $XDG_RUNTIME_DIR when set, else in the temporary folder, which other users
// share, with the user id in the name ("<name>-<uid>.lock").
void SingleInstancePaths(std::u16string_view title, std::filesystem::path* lockFile,
                         std::filesystem::path* fifo);

class CSingleInstance {
 public:
  enum class EResult {
    First,    // this copy holds the lock
    Running,  // another copy holds it and was asked to come to the front
    NoLock,   // the lock could not be made (logged); the game runs unguarded
  };

  CSingleInstance() = default;
  // Closes the FIFO and the lock (which frees it).
  ~CSingleInstance();
  CSingleInstance(const CSingleInstance&) = delete;
  CSingleInstance& operator=(const CSingleInstance&) = delete;

  [[nodiscard]] EResult Acquire(std::u16string_view title);
  // Whether another start asked for the front since the last call; reads the
  // FIFO without blocking and drops anything but the request byte.
  [[nodiscard]] bool TakeRaiseRequest();

  // The byte a second start writes.
  static constexpr char kRaiseByte = 'R';

 private:
  void Close();

  int m_LockFd = -1;
  int m_FifoFd = -1;
  // A write end of our own keeps the FIFO from reporting end of file between
  // writers.
  int m_FifoKeepFd = -1;
};

// The program's one: taken at start-up, read by the frame callback.
extern CSingleInstance g_SingleInstance;
