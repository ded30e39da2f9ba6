// A phone that floods: its messages beyond the message rate are dropped, and once it has had
// a short burst of them dropped within a second or two it is closed. An honest phone never
// comes near: a student tapping as fast as a finger can stays under the rate.
#pragma once

namespace hosts::classroom {

class FloodWatch {
 public:
  static constexpr int kDropsBeforeClose = 30;
  static constexpr double kWindowMs = 2'000;
  // A message was dropped at `nowMs`: true when the phone is to be closed.
  bool Dropped(double nowMs);

 private:
  double windowStartMs_ = 0;
  int drops_ = 0;
};

}  // namespace hosts::classroom
