/*
 * Runs the simulator with its standard output on a pipe. The constructor blocks until the first
 * line arrives or the pipe ends, and keeps that line without its line end as the terminal; if the
 * start fails, the terminal stays empty. Ending the child also reaps it.
 */
#include "testing/ecusim_child.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kovir::testing {

EcusimChild::EcusimChild(const std::filesystem::path& program, std::vector<std::string> extra,
                         const std::filesystem::path& diagnostics) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  if (!diagnostics.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, diagnostics.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  std::vector<std::string> arguments = {program.string(), "--lifetime=60"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of arguments, which must stay unchanged until the spawn.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    pid_ = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this write end, fgets would never see the end of the pipe from a child
  // that exits without printing.
  close(pipeFds[1]);
  FILE* out = fdopen(pipeFds[0], "r");
  char line[256] = {};
  if (out != nullptr && fgets(line, sizeof line, out) != nullptr) {
    terminal_ = line;
    while (!terminal_.empty() && (terminal_.back() == '\n' || terminal_.back() == '\r')) {
      terminal_.pop_back();
    }
  }
  // Kept open until the destructor, since a child writing to a pipe without a reader gets SIGPIPE.
  output_ = out;
}

EcusimChild::~EcusimChild() {
  Kill(SIGTERM);
  if (output_ != nullptr) fclose(output_);
}

void EcusimChild::Kill(int signal) {
  // Makes a second call harmless, such as the destructor's after an explicit Kill; kill() with -1
  // would signal every process it may reach.
  if (pid_ <= 0) return;
  kill(pid_, signal);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace kovir::testing
