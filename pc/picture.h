// Picture files: byte FDh, then segment, offset and length as little-endian 16-bit words, then
// the bytes, which belong at that offset of the display memory. A file is checked whole before
// anything of it is copied, so a damaged file leaves the screen as it was.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace pc {

inline constexpr std::uint8_t kPictureMark = 0xFD;
inline constexpr std::uint16_t kDisplaySegment = 0xB800;
inline constexpr std::size_t kPictureHeaderBytes = 7;

struct PictureHeader {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
  std::uint16_t length = 0;
};

// Checks a picture file's bytes against a display memory of `memoryBytes`: "" when the file is
// good (and `header` is filled in), otherwise why it cannot be loaded. Bytes after the data (an
// end-of-file mark) are allowed.
std::string CheckPicture(const std::uint8_t* bytes, std::size_t size, std::size_t memoryBytes,
                         PictureHeader& header);

// Loads `fileName` from `directory` into `memory` (`memoryBytes` long). Throws RunTimeError:
// "File not found: NAME" when it is missing, "File not readable: NAME (reason)" when it cannot be
// read (a folder, a FIFO or a device: only regular files are read),
// "Bad picture file NAME: reason" when it is damaged; in every such case nothing is written.
void LoadPictureFile(const std::string& directory, const std::string& fileName,
                     std::uint8_t* memory, std::size_t memoryBytes);

}  // namespace pc
