// The desktop game with the classroom network (--classroom): the server started beside the
// game, the join screen before the setup, the phones' presses into the window's keyboard, and
// the address and room code on the terminal and in the window's title.
#pragma once
#include "app/options.h"
#include "hosts/desktop/sdl_host.h"

// Runs the whole game on `host` with phones on the port of `options` and returns its exit
// status. When phones cannot
// join (no network, the port taken, the server cannot start), the window and the terminal say
// why, and after Enter the game runs without phones, as it does without --classroom. Nothing of
// the phones is kept when the game ends.
int RunQuibblexWithClassroom(hosts::desktop::SdlHost& host, const game::GameOptions& options);
