// GL names whose CPU owner (a texture, a mesh) went away: they are deleted by the device that made
// them at its next frame, on its own context, since a destructor may run with no context current.
#pragma once

#include <cstdint>
#include <vector>

namespace bf::gpu {

enum class Kind { Texture, Buffer, VertexArray };

struct Garbage {
  uint64_t device;
  Kind kind;
  unsigned name;
};

// Names of a device that is gone are dropped: its context took them along.
void Release(uint64_t device, Kind kind, unsigned name);
void DeviceCreated(uint64_t device);
void DeviceDestroyed(uint64_t device);
// Removes and returns what belongs to `device`.
std::vector<Garbage> Collect(uint64_t device);

}  // namespace bf::gpu
