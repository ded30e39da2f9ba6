// Low-level console routines: keyboard at its lowest level, direct writes into text and graphics
// display memory, and in-place text work. Every argument is passed by reference (inputs as const
// references), results come back only through arguments, and nothing is kept between calls.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace game {

using ScreenBuffer = std::array<std::uint8_t, 16000>;

void MakeTextAttribute(const std::int16_t& foreground, const std::int16_t& background,
                       std::int16_t& attribute);
void FlushKeyboard();
void WaitTicks(const std::int16_t& ticks);
void GetKeyFromList(const std::string& list, std::string& result);
void KeyInList(const std::string& key, const std::string& list, std::int16_t& found);
void RemoveListChar(std::string& list, const std::string& key, std::int16_t& count);
void ReverseText(std::string& text);
void SetKeyboardToggles(const std::int16_t& insert, const std::int16_t& capsLock,
                        const std::int16_t& numLock, const std::int16_t& scrollLock);
void WriteScreenText(const std::string& text, const std::int16_t& row, const std::int16_t& column,
                     const std::int16_t& attribute, const std::int16_t& page,
                     const std::int16_t& fast);
void CopyScreenToBuffer(ScreenBuffer& buffer, const std::int16_t& fast);
void CopyBufferToScreen(const ScreenBuffer& buffer, const std::int16_t& fast);

}  // namespace game
