// Running the game binary from a test: its exit status and what it printed.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

struct Spawned {
  pid_t pid = -1;
  int out = -1;  // the read end of its standard output
};

// Starts `args` with standard output on a pipe and standard error on /dev/null when `quiet`.
inline Spawned spawn(const std::vector<std::string>& args, bool quiet = false) {
  Spawned s;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return s;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  if (quiet) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  if (posix_spawn(&s.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) s.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  s.out = pipeFds[0];
  return s;
}

// Reads everything the process prints, then waits for it; returns its exit status (128 + the
// signal when it was killed).
inline int finish(Spawned& s, std::string* output = nullptr) {
  char buf[65536];
  ssize_t n;
  while ((n = read(s.out, buf, sizeof buf)) > 0) {
    if (output) output->append(buf, static_cast<std::size_t>(n));
  }
  close(s.out);
  int status = 0;
  if (s.pid < 0 || waitpid(s.pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline std::pair<int, std::string> run(const std::vector<std::string>& args, bool quiet = false) {
  Spawned s = spawn(args, quiet);
  std::string out;
  const int status = finish(s, &out);
  return {status, out};
}

}  // namespace testsupport
