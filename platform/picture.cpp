// Reading and checking picture files, and copying them into display memory.
#include "platform/picture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/machine.h"

namespace pc {

namespace {

// Upper-case hex padded to four digits, so 31 gives "001Fh". The mask limits the value to 16 bits,
// which keeps the text within the buffer.
std::string Hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04Xh", value & 0xFFFF);
  return text;
}

}  // namespace

// Returns an empty string for a usable picture, otherwise the reason it is refused. `header` is
// written only on success.
std::string CheckPicture(const std::uint8_t* bytes, std::size_t size, std::size_t memoryBytes,
                         PictureHeader& header) {
  if (size == 0) return "the file is empty";
  if (bytes[0] != kPictureMark) return "it does not start with the picture mark FDh";
  // Comes before any header field is read, and keeps the subtraction further down from wrapping
  // below zero.
  if (size < kPictureHeaderBytes) return "the file ends inside its header";
  PictureHeader h;
  // Fields are stored low byte first: bytes 34h 12h give 1234h.
  h.segment = std::uint16_t(bytes[1] | (bytes[2] << 8));
  h.offset = std::uint16_t(bytes[3] | (bytes[4] << 8));
  h.length = std::uint16_t(bytes[5] | (bytes[6] << 8));
  if (h.segment != kDisplaySegment)
    return "its segment " + Hex4(h.segment) + " is not the display's (" + Hex4(kDisplaySegment) + ")";
  // Added as std::size_t, so the sum cannot wrap at 16 bits. With 16,384 bytes of memory, offset
  // 16,000 and length 384 just fit; length 385 is refused.
  if (std::size_t(h.offset) + h.length > memoryBytes)
    return "offset " + std::to_string(h.offset) + " + length " + std::to_string(h.length) +
           " runs past the " + std::to_string(memoryBytes) + " bytes of display memory";
  // Only a shortfall is refused; bytes beyond the stated length are ignored.
  if (size - kPictureHeaderBytes < h.length)
    return "it is shorter than its header says (" + std::to_string(size - kPictureHeaderBytes) +
           " of " + std::to_string(h.length) + " bytes)";
  header = h;
  return "";
}

// Every failure throws before the copy, so display memory then keeps its old contents.
void LoadPictureFile(const std::string& directory, const std::string& fileName,
                     std::uint8_t* memory, std::size_t memoryBytes) {
  const std::string path = directory.empty() ? fileName : directory + "/" + fileName;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    if (errno == ENOENT || errno == ENOTDIR) throw RunTimeError("File not found: " + fileName);
    throw RunTimeError("File not readable: " + fileName + " (" + std::strerror(errno) + ")");
  }
  // A header's length is at most 65,535 bytes: that much after the header is all a check needs.
  std::vector<std::uint8_t> bytes(kPictureHeaderBytes + 0x10000);
  // A short count is normal at the end of a file; only ferror, asked before the close, tells a
  // read error from it.
  const std::size_t size = std::fread(bytes.data(), 1, bytes.size(), file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) throw RunTimeError("File not readable: " + fileName);
  PictureHeader header;
  const std::string reason = CheckPicture(bytes.data(), size, memoryBytes, header);
  if (!reason.empty()) throw RunTimeError("Bad picture file " + fileName + ": " + reason);
  // CheckPicture has bounded both sides of this copy: the source holds `length` bytes after the
  // header, and the target range ends within memoryBytes.
  std::memcpy(memory + header.offset, bytes.data() + kPictureHeaderBytes, header.length);
}

}  // namespace pc
