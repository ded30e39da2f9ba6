// The real classroom server on 127.0.0.1 with a scripted game, for the moderator's page test in
// a browser. It prints "ready PORT KEY CODE" once it listens, then reads one command a line on
// its standard input and tells the server what the game would:
//   round              the built-in board Sample starts (single values)
//   cell C R [dd]      cell C, R of Sample opens (a Daily Double with "dd"), its clue shows
//   named T            the game names team T
//   final              the Final of Sample
//   over               the game is over (the game-over menu: Play again or the end)
//   quit               stop (so does the end of the input)
// Teams 1-3 are ALPHA, BETA and GAMMA. Every change of the scores the host would see is printed
// as "scores A B C". Bounded: it stops by itself after two minutes.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "app/events.h"
#include "app/gamestate.h"
#include "board/board.h"
#include "board/boardstore.h"
#include "hosts/classroom/server.h"

namespace {

// The built-in board Sample as the game builds it, with its responses.
int SampleIndex() {
  for (int index = 0; index < game::kBoardCount; ++index) {
    if (std::string(game::kBuiltInBoardNames[index]) == "Sample") return index;
  }
  throw std::runtime_error("no Sample board built in");
}

}  // namespace

int main() {
  const int sample = SampleIndex();
  const game::BoardContents board = game::BoardContentsOfRecord(game::BoardRecordText(sample));
  const game::BoardResponses& responses = game::kBuiltInBoardResponses[sample];
  hosts::classroom::PressQueue presses;
  hosts::classroom::Server server(presses);
  std::mutex printing;
  server.OnScoresChanged([&] {
    std::ostringstream line;
    line << "scores";
    for (const hosts::classroom::TeamScore& team : server.Scores()) line << " " << team.score;
    std::lock_guard<std::mutex> hold(printing);
    std::cout << line.str() << std::endl;
  });
  hosts::classroom::ServerOptions options;
  options.port = 0;
  options.addresses = {"127.0.0.1"};
  const std::string failure = server.Start(options);
  if (!failure.empty()) {
    std::cerr << failure << std::endl;
    return 1;
  }
  server.SetTeamCount(3);
  server.SetTeam(1, "ALPHA");
  server.SetTeam(2, "BETA");
  server.SetTeam(3, "GAMMA");
  {
    std::lock_guard<std::mutex> hold(printing);
    std::cout << "ready " << server.Port() << " " << server.ModeratorKey() << " "
              << server.RoomCode() << std::endl;
  }
  // Whatever the test does, the program ends on its own.
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::minutes(2));
    std::_Exit(3);
  }).detach();

  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    game::GameEvent event;
    if (command == "round") {
      event.kind = game::GameEvent::Kind::RoundStart;
      event.board = "Sample";
      server.Heard(event);
    } else if (command == "cell") {
      int column = 0, row = 0;
      std::string dd;
      words >> column >> row >> dd;
      if (column < 1 || column > 6 || row < 1 || row > 5) continue;
      event.kind = game::GameEvent::Kind::CellOpened;
      event.column = column;
      event.row = row;
      event.value = 100 * row;
      event.dailyDouble = dd == "dd";
      event.category = board.categoryNames[column];
      event.text = board.answers[column][row];
      event.response = responses.clues[column - 1][row - 1];
      server.Heard(event);
      event.kind = game::GameEvent::Kind::AnswerShown;
      server.Heard(event);
    } else if (command == "named") {
      int team = 0;
      words >> team;
      server.TeamNamed(team);
    } else if (command == "final") {
      event.kind = game::GameEvent::Kind::Final;
      event.text = board.finalAnswer;
      event.response = responses.final;
      server.Heard(event);
    } else if (command == "over") {
      event.kind = game::GameEvent::Kind::GameOver;
      server.Heard(event);
    } else if (command == "quit") {
      break;
    }
  }
  server.Stop();
  return 0;
}
