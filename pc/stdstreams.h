// The program's standard streams at its edges. At start, a stream the caller closed is taken by
// /dev/null, so that no file or connection the program opens later (a display connection, an
// audio device) gets its number and receives the program's messages. At exit, the program's
// output is flushed and checked: output that could not be written (a full disk, a closed
// stdout) is a failure, told on stderr, never a silent success.
#pragma once

namespace pc {

// Opens each of fds 0, 1 and 2 that is closed on /dev/null, for reading only: the number is
// taken, and a write to a stdout or stderr that was closed still fails as on a closed stream.
// Then arranges that at exit stdout is flushed and checked; when it could not be written the
// program ends with "PROGRAM: the output could not be written: REASON" on stderr and
// `failureStatus`. Call it first in main().
void GuardStandardStreams(const char* program, int failureStatus);

}  // namespace pc
