// Reading and checking picture files, and copying them into display memory.
#include "pc/picture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "pc/machine.h"

namespace pc {

namespace {

// Loads a picture file into display memory in three stages: read the file into a buffer, check it,
// copy it. LoadPictureFile turns system errors and the reason text from CheckPicture into
// RunTimeError, and the copy comes last so that a failure leaves the memory untouched.
std::string Hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04Xh", value & 0xFFFF);
  return text;
}

}  // namespace

std::string CheckPicture(const std::uint8_t* bytes, std::size_t size, std::size_t memoryBytes,
                         PictureHeader& header) {
  if (size == 0) return "the file is empty";
  // Needs the empty test above, since it reads the first byte; a short file with a wrong mark is
  // reported for its mark.
  if (bytes[0] != kPictureMark) return "it does not start with the picture mark FDh";
  if (size < kPictureHeaderBytes) return "the file ends inside its header";
  PictureHeader h;
  h.segment = std::uint16_t(bytes[1] | (bytes[2] << 8));
  h.offset = std::uint16_t(bytes[3] | (bytes[4] << 8));
  h.length = std::uint16_t(bytes[5] | (bytes[6] << 8));
  if (h.segment != kDisplaySegment)
    return "its segment " + Hex4(h.segment) + " is not the display's (" + Hex4(kDisplaySegment) + ")";
  // Added as size_t so the sum cannot wrap at 16 bits. Ending exactly at the limit passes: with
  // 16,384 bytes, offset 16,000 takes length 384 but not 385.
  if (std::size_t(h.offset) + h.length > memoryBytes)
    return "offset " + std::to_string(h.offset) + " + length " + std::to_string(h.length) +
           " runs past the " + std::to_string(memoryBytes) + " bytes of display memory";
  // The header test above keeps this subtraction from wrapping below zero.
  if (size - kPictureHeaderBytes < h.length)
    return "it is shorter than its header says (" + std::to_string(size - kPictureHeaderBytes) +
           " of " + std::to_string(h.length) + " bytes)";
  header = h;
  return "";
}

void LoadPictureFile(const std::string& directory, const std::string& fileName,
                     std::uint8_t* memory, std::size_t memoryBytes) {
  // An empty directory adds no slash, which would turn the name into an absolute path.
  const std::string path = directory.empty() ? fileName : directory + "/" + fileName;
  // Opened without waiting (a FIFO would block the open for ever) and read only when it is a
  // regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // ENOTDIR means that a part of the path is not a folder, so it counts as missing too.
    if (errno == ENOENT || errno == ENOTDIR) throw RunTimeError("File not found: " + fileName);
    throw RunTimeError("File not readable: " + fileName + " (" + std::strerror(errno) + ")");
  }
  // Zeroed so that st_mode can be tested below even when fstat fails.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const bool folder = S_ISDIR(info.st_mode);
    ::close(fd);
    throw RunTimeError("File not readable: " + fileName +
                       (folder ? " (a folder)" : " (not a regular file)"));
  }
  // A header's length is at most 65,535 bytes: that much after the header is all a check needs.
  std::vector<std::uint8_t> bytes(kPictureHeaderBytes + 0x10000);
  std::size_t size = 0;
  int readError = 0;
  // One read may return fewer bytes than asked for, so this repeats until end of file, an error or
  // a full buffer.
  while (size < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + size, bytes.size() - size);
    if (got < 0 && errno == EINTR) continue;
    // Kept at once, because close may change errno before the message is built.
    if (got < 0) readError = errno;
    if (got <= 0) break;
    size += std::size_t(got);
  }
  ::close(fd);
  if (readError != 0)
    throw RunTimeError("File not readable: " + fileName + " (" + std::strerror(readError) + ")");
  PictureHeader header;
  const std::string reason = CheckPicture(bytes.data(), size, memoryBytes, header);
  if (!reason.empty()) throw RunTimeError("Bad picture file " + fileName + ": " + reason);
  // CheckPicture has bounded both sides of this copy: the data read and the room after the offset.
  std::memcpy(memory + header.offset, bytes.data() + kPictureHeaderBytes, header.length);
}

}  // namespace pc
