// Wrong-code limits per address, per device and for the room; caps per address and device.
#include "hosts/classroom/entry_limits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace hosts::classroom {

namespace {

std::string Hex(const std::uint8_t* bytes, std::size_t count) {
  std::string text;
  char two[3];
  for (std::size_t i = 0; i < count; ++i) {
    std::snprintf(two, sizeof two, "%02x", bytes[i]);
    text += two;
  }
  return text;
}

}  // namespace

PeerAddress PeerFromV4(const std::array<std::uint8_t, 4>& bytes) {
  char text[20];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
  return {text, text};
}

PeerAddress PeerFromV6(const std::array<std::uint8_t, 16>& bytes) {
  const bool mapped = std::all_of(bytes.begin(), bytes.begin() + 10, [](auto b) { return b == 0; }) &&
                      bytes[10] == 0xff && bytes[11] == 0xff;
  if (mapped) return PeerFromV4({bytes[12], bytes[13], bytes[14], bytes[15]});
  // The first 8 bytes are the /64. The suffix keeps a device key from ever equalling an address
  // key, since both kinds share one map in CodeGuard.
  return {Hex(bytes.data(), 16), Hex(bytes.data(), 8) + "/64"};
}

// Credits the time since the last refill, in fractions, up to the full budget: with the defaults,
// 34 left becomes 35.5 after 9 seconds. A time that has not advanced changes nothing.
void CodeGuard::Refill(double nowMs) {
  if (nowMs > refilledMs_) {
    budget_ = std::min(limits_.budget, budget_ + (nowMs - refilledMs_) / limits_.refillMs);
    refilledMs_ = nowMs;
  }
}

double CodeGuard::Budget(double nowMs) {
  Refill(nowMs);
  return budget_;
}

double CodeGuard::WaitOf(const std::string& key, double nowMs) const {
  const auto it = records_.find(key);
  return it == records_.end() ? 0 : std::max(0.0, it->second.waitUntilMs - nowMs);
}

double CodeGuard::WaitMs(const PeerAddress& peer, double nowMs) {
  Refill(nowMs);
  double waitMs = std::max(WaitOf(peer.address, nowMs), WaitOf(peer.device, nowMs));
  // A whole unit is needed for a try. With 0.25 left and the default refill, the wait is 0.75 *
  // 6,000 = 4,500 ms.
  if (budget_ < 1) waitMs = std::max(waitMs, (1 - budget_) * limits_.refillMs);
  return waitMs;
}

void CodeGuard::Count(const std::string& key, int freeTries, double nowMs) {
  // A key already on record needs no new place, so it pushes nobody out.
  if (records_.size() >= limits_.maxRecords && records_.find(key) == records_.end()) {
    // Forget the one heard from longest ago. The room's budget still bounds the tries of
    // however many addresses are forgotten.
    records_.erase(std::min_element(records_.begin(), records_.end(), [](const auto& a, const auto& b) {
      return a.second.lastMs < b.second.lastMs;
    }));
  }
  Record& record = records_[key];
  ++record.wrong;
  record.lastMs = nowMs;
  // With the defaults an address waits 10 s after its fifth wrong code, 20 s after the sixth, and
  // from the eleventh the 640 s due is cut to 600 s.
  if (record.wrong >= freeTries) {
    const int doublings = std::min(record.wrong - freeTries, 30);
    record.waitUntilMs =
        nowMs + std::min(limits_.firstWaitMs * std::ldexp(1.0, doublings), limits_.longestWaitMs);
  }
}

void CodeGuard::Wrong(const PeerAddress& peer, double nowMs) {
  Refill(nowMs);
  budget_ = std::max(0.0, budget_ - 1);
  Count(peer.address, limits_.freeTries, nowMs);
  // For IPv4 both keys are the same string, and a second count would charge one wrong code twice.
  if (peer.device != peer.address) Count(peer.device, limits_.deviceFreeTries, nowMs);
}

int DeviceCounts::Of(const std::string& key) const {
  const auto it = counts_.find(key);
  return it == counts_.end() ? 0 : it->second;
}

void DeviceCounts::Change(const std::string& key, int by) {
  const int count = Of(key) + by;
  // Keys that fall to zero are dropped, so the map holds just those with something to count.
  if (count <= 0) {
    counts_.erase(key);
  } else {
    counts_[key] = count;
  }
}

bool DeviceCounts::MayAdd(const PeerAddress& peer) const {
  // The prefixes keep the two counts apart where address and device are the same string. Add does
  // not check the caps, so this must be asked first.
  return Of("a" + peer.address) < perAddress_ && Of("d" + peer.device) < perDevice_;
}

void DeviceCounts::Add(const PeerAddress& peer) {
  Change("a" + peer.address, 1);
  Change("d" + peer.device, 1);
}

// Takes back one Add, and so needs the same `peer` that was added.
void DeviceCounts::Remove(const PeerAddress& peer) {
  Change("a" + peer.address, -1);
  Change("d" + peer.device, -1);
}

int DeviceCounts::OfDevice(const PeerAddress& peer) const { return Of("d" + peer.device); }

}  // namespace hosts::classroom
