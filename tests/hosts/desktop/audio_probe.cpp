// Plays sound effects through the desktop host's audio, one command a line on standard input,
// for the sound-server tests (sound_server_test.py). Runs without a window (SDL's dummy video
// driver), so time passes in the host's plain sleeps, and the tones go through the speaker just
// as the game's do: each foreground tone is handed over while the one before it sounds.
//   click        the cursor's click: four tones of 5.5 ms
//   sweep        twenty rising tones of 44 ms
//   quiet S      nothing for S seconds
//   quit
// After each command it prints "done COMMAND".
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "hosts/desktop/sdl_host.h"
#include "pc/machine.h"

namespace {

void WaitUntil(pc::Host& host, pc::Cycles until) {
  while (host.Now() < until) host.Idle(pc::IdleReason::Timer, until);
}

void WaitForSpeaker(pc::Host& host) { WaitUntil(host, pc::M().speaker.queueEnd); }

}  // namespace

int main() {
  hosts::desktop::SdlHost host(false);
  pc::PowerOn(host);
  host.Now();  // the host takes the speaker's timetable from here on
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "click") {
      for (int frequencyHz : {500, 60, 100, 50}) pc::PlayTone(frequencyHz, 0.1);
      WaitForSpeaker(host);
    } else if (command == "sweep") {
      for (int frequencyHz = 130; frequencyHz < 150; ++frequencyHz) pc::PlayTone(frequencyHz, 0.8);
      WaitForSpeaker(host);
    } else if (command == "quiet") {
      double seconds = 0;
      words >> seconds;
      WaitUntil(host, host.Now() + pc::SecondsToCycles(seconds));
    } else if (command == "quit") {
      std::printf("done quit\n");
      std::fflush(stdout);
      return 0;
    } else if (!command.empty()) {
      std::fprintf(stderr, "audio_probe: unknown command: %s\n", command.c_str());
      return 2;
    }
    std::printf("done %s\n", command.c_str());
    std::fflush(stdout);
  }
  return 0;
}
