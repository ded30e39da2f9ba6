// The game's sound effects and tunes. Each plays only while the sound switch is exactly "ON".
#pragma once

namespace game {

void CursorMoveSound();
void BannerSound();
void RoundStartSound();
void ThemeTune();
void FinalMusic();
void DailyDoubleSound();
void BuzzSound1();
void BuzzSound2();
void BuzzSound3();

}  // namespace game
