// The standard streams guarded at start and stdout checked at exit.
#include "pc/stdstreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace pc {

namespace {

const char* programName = "";
int outputFailureStatus = 1;

// The at-exit check: std::cout and C's stdout share one buffer (the streams are synchronised),
// so flushing stdout writes everything; a write that failed earlier is remembered by both.
void CheckOutputAtExit() {
  errno = 0;
  std::cout.flush();
  int reason = errno;
  if (std::fflush(stdout) != 0) reason = errno;
  if (!std::ferror(stdout) && !std::cout.fail()) return;
  // The reason is known when the last write failed here; an earlier one left only its mark.
  std::string message = std::string(programName) + ": the output could not be written";
  if (reason != 0) message += std::string(": ") + std::strerror(reason);
  message += "\n";
  // Straight to the descriptor: stderr may be the stream that failed too.
  const ssize_t ignored = ::write(STDERR_FILENO, message.data(), message.size());
  (void)ignored;
  std::_Exit(outputFailureStatus);
}

}  // namespace

void GuardStandardStreams(const char* program, int failureStatus) {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", O_RDONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
  programName = program;
  outputFailureStatus = failureStatus;
  std::atexit(CheckOutputAtExit);
}

}  // namespace pc
