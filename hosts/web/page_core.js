// The page's script object QX. The game's browser host (web_host.cpp, page_boards.cpp,
// web_audio.cpp) calls into its modules: QX.events, QX.canvas, QX.audio and QX.boards, and
// QX.report, QX.ended and QX.failed at the end (page_start.js). The modules tell QX.watch what
// happens; only the test hooks (page_test_hooks.js) listen, and nothing the game does depends
// on them.
"use strict";
var QX = {
  running: true,  // the game runs: the page's keys are its keys
  watch: {
    queued: function () {},                                 // a page event for the game
    status: function (waiting, taken, blinking, shiftHeld) {},
    slept: function () {},                                  // the game went to sleep
    frame: function () {},                                  // a frame went to the canvas
    layout: function () {},                                 // size, visibility or full screen
    padsListen: function (on) {},                           // the page listens for pads or stops
    padsAsked: function () {},                              // the browser was asked for its pads
    padLooked: function () {},                              // the game pads were looked at
    sound: function (line, ahead) {},                       // a speaker entry, as the runner logs it
    audioRan: function () {},                               // the audio clock runs
    audioRested: function () {},                            // ... and was suspended, being quiet
    block: function (samples, atSample, sampleRate) {},     // samples queued on the audio clock
    ended: function (status, place) {}
  }
};
