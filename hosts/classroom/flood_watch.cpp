// Dropped messages counted in windows of a couple of seconds.
#include "hosts/classroom/flood_watch.h"

namespace hosts::classroom {

bool FloodWatch::Dropped(double nowMs) {
  if (drops_ == 0 || nowMs - windowStartMs_ > kWindowMs) {
    windowStartMs_ = nowMs;
    drops_ = 0;
  }
  return ++drops_ >= kDropsBeforeClose;
}

}  // namespace hosts::classroom
