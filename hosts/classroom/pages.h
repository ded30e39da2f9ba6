// The server's own pages, built into the program from the HTML files beside this one.
#pragma once
#include <string_view>

namespace hosts::classroom {

// The team page: the room code, the team, then one big button.
extern const std::string_view kTeamPage;
// The moderator's page: the clue, the expected response, the order of the presses and the score.
extern const std::string_view kModeratorPage;

}  // namespace hosts::classroom
