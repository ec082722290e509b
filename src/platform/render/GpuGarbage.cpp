/*
 * Queues GL names for deletion, tagged with the device that made them, until that device collects
 * them. A release for a device not in Live() is dropped.
 */
#include "platform/render/GpuGarbage.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace bf::gpu {
namespace {
std::vector<Garbage>& Pending() {
  // Not destroyed at exit, so owners with static lifetime can still call Release.
  static auto* p = new std::vector<Garbage>();
  return *p;
}
std::set<uint64_t>& Live() {
  static auto* l = new std::set<uint64_t>();
  return *l;
}
}  // namespace

void Release(uint64_t device, Kind kind, unsigned name) {
  if (device != 0 && name != 0 && Live().count(device)) Pending().push_back({device, kind, name});
}

void DeviceCreated(uint64_t device) { Live().insert(device); }

void DeviceDestroyed(uint64_t device) {
  // Erased first, so nothing more can queue for it; the collected names are then discarded.
  Live().erase(device);
  Collect(device);
}

std::vector<Garbage> Collect(uint64_t device) {
  auto& p = Pending();
  std::vector<Garbage> out;
  auto mine = [device](const Garbage& g) { return g.device == device; };
  std::copy_if(p.begin(), p.end(), std::back_inserter(out), mine);
  p.erase(std::remove_if(p.begin(), p.end(), mine), p.end());
  return out;
}

}  // namespace bf::gpu
