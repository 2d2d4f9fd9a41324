#include "platform/process/DetachedStart.h"

#include "platform/process/ChildReaper.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <vector>

extern char** environ;

namespace {

// The spawn attributes and file actions, released on every path out.
class SpawnSetup {
 public:
  SpawnSetup() {
    attributesReady_ = posix_spawnattr_init(&attributes_) == 0;
    actionsReady_ = posix_spawn_file_actions_init(&actions_) == 0;
  }
  ~SpawnSetup() {
    if (attributesReady_) posix_spawnattr_destroy(&attributes_);
    if (actionsReady_) posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  int Prepare(const QByteArray& workingFolder) {
    if (!attributesReady_ || !actionsReady_) return ENOMEM;
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // Every signal back to its default: the program's own handlers mean nothing to the child.
    int error = posix_spawnattr_setsigmask(&attributes_, &none);
    if (!error) error = posix_spawnattr_setsigdefault(&attributes_, &all);
    if (!error)
      error = posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (!error) error = posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    // An inherited descriptor would keep our instance lock and sockets alive in the child.
    if (!error) error = posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    if (!error && !workingFolder.isEmpty())
      error = posix_spawn_file_actions_addchdir_np(&actions_, workingFolder.constData());
    return error;
  }

  const posix_spawnattr_t* Attributes() const { return &attributes_; }
  const posix_spawn_file_actions_t* Actions() const { return &actions_; }

 private:
  posix_spawnattr_t attributes_;
  posix_spawn_file_actions_t actions_;
  bool attributesReady_ = false;
  bool actionsReady_ = false;
};

}  // namespace

DetachedStartResult StartDetached(const DetachedStartRequest& request) {
  if (request.program.isEmpty()) return {ENOENT, -1};
  SpawnSetup setup;
  if (const int error = setup.Prepare(request.workingFolder)) return {error, -1};
  std::vector<char*> argv;
  argv.reserve(request.arguments.size() + 2);
  argv.push_back(const_cast<char*>(request.program.constData()));
  for (const QByteArray& argument : request.arguments) argv.push_back(const_cast<char*>(argument.constData()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn (not spawnp): the program is a path, never looked up, and a file that is not an
  // executable fails with ENOEXEC instead of being handed to a shell.
  const int error = posix_spawn(&pid, request.program.constData(), setup.Actions(), setup.Attributes(), argv.data(), environ);
  if (error) return {error, -1};
  ChildReaper::Instance().Watch(pid);
  return {0, pid};
}
