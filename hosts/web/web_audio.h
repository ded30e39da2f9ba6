// The page's audio output: the speaker's timetable rendered by the square-wave synthesiser in
// blocks that the page queues on its audio clock (hosts/web/page_audio.js). The page's audio
// starts only when a tone is due and rests after a quiet spell.
#pragma once
#include "pc/pctime.h"
#include "pc/speaker.h"

namespace hosts::web {

// An entry of the speaker's timetable, scheduled at machine time `now`.
void PlayOnPage(const pc::SoundEntry& entry, pc::Cycles now);

}  // namespace hosts::web
