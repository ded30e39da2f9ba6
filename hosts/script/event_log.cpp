// The line of each game event in a run's events file.
#include "hosts/script/event_log.h"

#include "hosts/script/state_file.h"

namespace runner {

std::string EventLine(const GameEvent& event, long tick) {
  std::string line = std::to_string(tick) + " " + GameEventKindName(event.kind);
  auto field = [&line](const char* name, const std::string& value) {
    line += std::string(" ") + name + "=" + value;
  };
  auto number = [&field](const char* name, int value) { field(name, std::to_string(value)); };
  switch (event.kind) {
    case GameEvent::Kind::TeamKeyAsked:
      number("team", event.team);
      break;
    case GameEvent::Kind::TeamSet:
      number("team", event.team);
      field("key", QuoteText(event.key));
      field("name", QuoteText(event.name));
      break;
    case GameEvent::Kind::RoundStart:
      field("board", QuoteText(event.board));
      field("values", event.doubleValues ? "double" : "single");
      break;
    case GameEvent::Kind::CellOpened:
      number("column", event.column);
      number("row", event.row);
      number("value", event.value);
      field("daily-double", event.dailyDouble ? "yes" : "no");
      break;
    case GameEvent::Kind::AnswerShown:
      number("column", event.column);
      number("row", event.row);
      field("text", QuoteText(event.text));
      break;
    case GameEvent::Kind::TeamNamed:
      number("team", event.team);
      field("name", QuoteText(event.name));
      break;
    case GameEvent::Kind::Final:
      field("text", QuoteText(event.text));
      break;
    case GameEvent::Kind::BuzzInOpen:
    case GameEvent::Kind::BuzzInClosed:
    case GameEvent::Kind::GameOver:
      break;
  }
  return line;
}

}  // namespace runner
