// The program's folder and the data folder beside it or in the installed tree.
#include "pc/datafolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace pc {

namespace {

// Finds the data folder by probing: the program's folder is tried first, then the installed one,
// and a single existing name is enough to choose a folder. Nothing is opened or cached, and an
// empty folder name means the current directory.
bool HoldsAny(const std::string& folder, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    struct stat info;
    if (::stat((folder.empty() ? name : folder + "/" + name).c_str(), &info) == 0) return true;
  }
  return false;
}

}  // namespace

std::string ProgramFolder() {
  char path[PATH_MAX];
  // readlink adds no terminating zero, so the returned length bounds the string.
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  std::string folder(path, std::size_t(length));
  const std::size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return "";
  // A program directly in the root keeps "/" rather than an empty name.
  folder.resize(slash == 0 ? 1 : slash);
  return folder;
}

std::string InstalledDataFolder(const std::string& programFolder) {
  return (programFolder == "/" ? std::string() : programFolder) + "/../share/quibblex";
}

std::string DataFolderFor(const std::string& programFolder, const std::vector<std::string>& names) {
  if (HoldsAny(programFolder, names)) return programFolder;
  const std::string installed = InstalledDataFolder(programFolder);
  if (HoldsAny(installed, names)) return installed;
  return programFolder;
}

}  // namespace pc
