// Picture files: a good file lands where its header points; a missing or damaged file is a
// run-time error that names the file and writes nothing.
#include "pc/picture.h"

#include "pc/datafolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "video_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The header is seven bytes: the mark, then segment, offset and length, each with its low byte
// first. PictureBytes(0xB800, 8190, 5, 5) gives the mark, then 00 B8 FE 1F 05 00, then the data 40
// to 44 (hex). length and dataBytes are separate arguments so that a test can make the header
// disagree with the file. The data values run from 0x40 to 0xA3 and start again, so none is zero
// and each one shows up in cleared memory.
Bytes PictureBytes(std::uint16_t segment, std::uint16_t offset, std::uint16_t length,
                   std::size_t dataBytes, std::uint8_t mark = pc::kPictureMark) {
  Bytes bytes = {mark,
                 std::uint8_t(segment & 0xFF), std::uint8_t(segment >> 8),
                 std::uint8_t(offset & 0xFF), std::uint8_t(offset >> 8),
                 std::uint8_t(length & 0xFF), std::uint8_t(length >> 8)};
  for (std::size_t i = 0; i < dataBytes; ++i) bytes.push_back(std::uint8_t(0x40 + i % 100));
  return bytes;
}

class Pictures : public videotest::GraphicsScreen {
 protected:
  void SetUp() override {
    // The base set-up has to run here, as it powers the machine on and enters graphics mode, which
    // the tests' checks of display memory rely on.
    videotest::GraphicsScreen::SetUp();
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/qx_pictures_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
    pc::SetPictureDirectory(directory);
  }
  void TearDown() override {
    // rmdir removes only an empty folder, so the files go first. A test that creates an entry
    // without Write must add it to written or remove it itself.
    for (const std::string& name : written) std::remove((directory + "/" + name).c_str());
    rmdir(directory.c_str());
  }
  void Write(const std::string& name, const Bytes& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before LoadPicture opens it.
    std::ofstream(directory + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    written.push_back(name);
  }
  std::string directory;
  std::vector<std::string> written;
};

TEST_F(Pictures, GoodFileLandsAtItsOffsetAndATrailingEndMarkIsAllowed) {
  // Offset 8190 and length 5 cover bytes 8190 to 8194. Bytes 8189 and 8195 are the neighbours that
  // must stay zero.
  Bytes bytes = PictureBytes(0xB800, 8190, 5, 5);
  // This byte lies beyond the five the header counts, so it must be accepted without being copied
  // to byte 8195.
  bytes.push_back(0x1A);
  Write("SQ.BRD", bytes);
  pc::LoadPicture("SQ.BRD");
  const std::uint8_t* memory = pc::VideoMemory();
  EXPECT_EQ(memory[8189], 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(memory[8190 + i], 0x40 + i);
  EXPECT_EQ(memory[8195], 0);
}

TEST_F(Pictures, WholeScreenPictureReplacesTheScreen) {
  // Colour 3 at the top-left corner sets byte 0 to 0xC0, while the picture's first byte is 0, so
  // leftover screen content would fail the comparison.
  pc::PlotPoint(0, 0, 3);
  Bytes bytes = PictureBytes(0xB800, 0, 16384, 0);
  for (int i = 0; i < 16384; ++i) bytes.push_back(std::uint8_t(i * 7));
  Write("quib1.drw", bytes);
  pc::LoadPicture("quib1.drw");
  for (int i = 0; i < 16384; ++i) ASSERT_EQ(pc::VideoMemory()[i], std::uint8_t(i * 7)) << i;
}

TEST_F(Pictures, MissingFileIsFileNotFound) {
  try {
    pc::LoadPicture("DQ.BRD");
    FAIL() << "no error";
  } catch (const pc::RunTimeError& error) {
    EXPECT_STREQ(error.what(), "File not found: DQ.BRD");
  }
}

// Only regular files are read: a FIFO (which would block the start for ever) and a folder are
// refused at once with the reason, and nothing is written.
TEST_F(Pictures, AFileThatIsNoRegularFileIsNotReadableWithTheReason) {
  // This is a copy and not a reference, so the last check compares against the memory as it was
  // before the loads.
  const auto before = pc::M().video.memory;
  ASSERT_EQ(mkfifo((directory + "/SQ.BRD").c_str(), 0600), 0);
  written.push_back("SQ.BRD");
  ASSERT_EQ(mkdir((directory + "/DQ.BRD").c_str(), 0700), 0);
  const struct {
    const char* name;
    const char* message;
  } cases[] = {{"SQ.BRD", "File not readable: SQ.BRD (not a regular file)"},
               {"DQ.BRD", "File not readable: DQ.BRD (a folder)"}};
  for (const auto& c : cases) {
    try {
      pc::LoadPicture(c.name);
      // ADD_FAILURE lets the loop go on to the next case, where FAIL would leave the test and skip
      // the rmdir below.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const pc::RunTimeError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  // The folder is not listed in written, and TearDown could not remove its parent while it is
  // still there.
  rmdir((directory + "/DQ.BRD").c_str());
  EXPECT_EQ(pc::M().video.memory, before);
}

struct DamagedCase {
  const char* name;
  Bytes bytes;
  const char* reason;  // part of the message
};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of its
// raw bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

// Pictures already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DamagedPictures : public Pictures, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedPictures, AreRunTimeErrorsThatWriteNothing) {
  const DamagedCase& c = GetParam();
  // A screen full of colour 2 makes each visible byte 0xAA, a value PictureBytes does not produce
  // as data, so even a partial copy would change the memory.
  videotest::PaintRows(0, 0, std::vector<std::string>(200, std::string(320, '2')));
  const auto before = pc::M().video.memory;
  Write("BAD.BRD", c.bytes);
  try {
    pc::LoadPicture("BAD.BRD");
    FAIL() << "no error";
  } catch (const pc::RunTimeError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("BAD.BRD"), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  }
  EXPECT_EQ(pc::M().video.memory, before);
}

// Most cases sit right at a limit: 99 data bytes for a length of 100, or an end of 16385 in 16384
// bytes of memory. BothWordsLarge also has too little data, yet its message must contain "past".
// The names become part of the test names, so they must be unique and use only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedPictures,
    ::testing::Values(
        DamagedCase{"Empty", {}, "empty"},
        DamagedCase{"WrongFirstByte", PictureBytes(0xB800, 0, 4, 4, 0xFE), "picture mark"},
        DamagedCase{"HeaderCutShort", {0xFD, 0x00, 0xB8, 0x00}, "inside its header"},
        DamagedCase{"ShorterThanItsLength", PictureBytes(0xB800, 0, 100, 99), "shorter than its header says"},
        DamagedCase{"OtherSegment", PictureBytes(0xA000, 0, 4, 4), "segment A000h"},
        DamagedCase{"LengthPastTheEnd", PictureBytes(0xB800, 0, 16385, 16385), "past"},
        DamagedCase{"OffsetPastTheEnd", PictureBytes(0xB800, 16384, 1, 1), "past"},
        DamagedCase{"BothWordsLarge", PictureBytes(0xB800, 0xFFFF, 0xFFFF, 10), "past"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST(CheckPicture, EndOfMemoryIsAllowedExactly) {
  pc::PictureHeader header;
  // Offset 16383 plus length 1 is exactly 16384, the memory size passed in. An empty result string
  // means the header was accepted.
  const Bytes last = PictureBytes(0xB800, 16383, 1, 1);
  EXPECT_EQ(pc::CheckPicture(last.data(), last.size(), 16384, header), "");
  EXPECT_EQ(header.offset, 16383);
  EXPECT_EQ(header.length, 1);
  // With no data to copy, even an offset equal to the memory size is within range.
  const Bytes empty = PictureBytes(0xB800, 16384, 0, 0);
  EXPECT_EQ(pc::CheckPicture(empty.data(), empty.size(), 16384, header), "");
}

// The picture folder: beside the program in a build, ../share/quibblex in an installed tree.
TEST(PictureFolder, BesideTheProgramElseTheInstalledTree) {
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/qx_tree_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path root = pattern;
  fs::create_directories(root / "build/bin");
  fs::create_directories(root / "usr/bin");
  fs::create_directories(root / "usr/share/quibblex");
  fs::create_directories(root / "bare/bin");
  std::ofstream(root / "build/bin/SQ.BRD") << "x";
  std::ofstream(root / "usr/share/quibblex/SQ.BRD") << "x";
  // quib1.drw exists in none of these folders, so the installed folder must be chosen without the
  // whole list being present.
  const std::vector<std::string> names = {"quib1.drw", "SQ.BRD"};
  const std::string build = (root / "build/bin").string(), usr = (root / "usr/bin").string(),
                    bare = (root / "bare/bin").string();
  EXPECT_EQ(pc::DataFolderFor(build, names), build);
  // The result is compared as text: the ".." stays in the path and is not resolved.
  EXPECT_EQ(pc::DataFolderFor(usr, names), usr + "/../share/quibblex");
  EXPECT_EQ(pc::DataFolderFor(bare, names), bare) << "a missing file is reported beside the program";
  // A program folder that already ends in a slash must not get a second one.
  EXPECT_EQ(pc::InstalledDataFolder("/"), "/../share/quibblex");
  // The test program's own folder is the build's bin folder.
  EXPECT_EQ(pc::ProgramFolder(), QX_BIN_DIR);
  // This test has no fixture to clean up after it, so it removes its own tree.
  fs::remove_all(root);
}

}  // namespace
