// Where the program's own files lie: beside the program (a build folder, where the build puts
// them) or in ../share/quibblex/ next to the program's folder (an installed tree). Both are
// worked out from the program's own path only, never from outside input.
#pragma once
#include <string>
#include <vector>

namespace pc {

// The folder of the running program (from /proc/self/exe); "" when it cannot be told.
std::string ProgramFolder();

// The installed data folder that belongs to `programFolder`: `programFolder`/../share/quibblex.
std::string InstalledDataFolder(const std::string& programFolder);

// `programFolder` when any of `names` is there, else the installed data folder when any of them
// is there, else `programFolder` (so that a missing file is reported where the build puts it).
std::string DataFolderFor(const std::string& programFolder, const std::vector<std::string>& names);

}  // namespace pc
