// Snapshot files of the screen: NAME.txt (the screen read back as text, one row a line) and
// NAME.png (the picture the player sees).
#pragma once
#include <string>

#include "hosts/shared/render.h"
#include "pc/video.h"

namespace hosts::script {

// The rows of ScreenTextRows, each ending in '\n'.
std::string SnapshotText(const pc::Video& video);

// Writes an 8-bit RGB PNG of the frame; false (with `error` set) when the file cannot be written.
bool WritePng(const std::string& path, const Frame& frame, std::string& error);

// Writes DIR/NAME.txt and DIR/NAME.png of `video`; false (with `error` set) on failure.
bool WriteSnapshot(const std::string& dir, const std::string& name, const pc::Video& video,
                   std::string& error);

}  // namespace hosts::script
