// The line of each game event in a run's events file.
#include "hosts/script/event_log.h"

#include "hosts/script/state_file.h"

namespace hosts::script {

std::string EventLine(const game::GameEvent& event, long tick) {
  std::string line = std::to_string(tick) + " " + game::GameEventKindName(event.kind);
  auto field = [&line](const char* name, const std::string& value) {
    line += std::string(" ") + name + "=" + value;
  };
  auto number = [&field](const char* name, int value) { field(name, std::to_string(value)); };
  switch (event.kind) {
    case game::GameEvent::Kind::TeamKeyAsked:
      number("team", event.team);
      break;
    case game::GameEvent::Kind::TeamSet:
      number("team", event.team);
      field("key", QuoteText(event.key));
      field("name", QuoteText(event.name));
      break;
    case game::GameEvent::Kind::RoundStart:
      field("board", QuoteText(event.board));
      field("values", event.doubleValues ? "double" : "single");
      break;
    case game::GameEvent::Kind::CellOpened:
      number("column", event.column);
      number("row", event.row);
      number("value", event.value);
      field("daily-double", event.dailyDouble ? "yes" : "no");
      break;
    case game::GameEvent::Kind::AnswerShown:
      number("column", event.column);
      number("row", event.row);
      field("text", QuoteText(event.text));
      break;
    case game::GameEvent::Kind::TeamNamed:
      number("team", event.team);
      field("name", QuoteText(event.name));
      break;
    case game::GameEvent::Kind::Final:
      field("text", QuoteText(event.text));
      break;
    case game::GameEvent::Kind::BuzzInOpen:
    case game::GameEvent::Kind::BuzzInClosed:
    case game::GameEvent::Kind::GameOver:
      break;
  }
  return line;
}

}  // namespace hosts::script
