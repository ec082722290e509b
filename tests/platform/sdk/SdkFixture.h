// An engine with the house network installed (answers after 0.5 s, every request filled unless a
// test says otherwise) and a recorder for the events that reach the game.
#pragma once

#include <string>
#include <vector>

#include "platform/sdk/SdkRuntime.h"
#include "support/EngineFixture.h"

namespace bf::test {

class SdkFixture : public EngineFixture {
 protected:
  static constexpr float kDt = 0.05f;

  SdkFixture() {
    HouseNetworkSettings house;
    house.latencySeconds = 0.5;
    house.fillRate = 1.0;
    rt = &SdkRuntime::Install(engine(), house);
    LoadScene(1);
  }

  void Run(double seconds) { Step(static_cast<int>(seconds / kDt + 0.5), kDt); }
  std::function<void()> Note(std::string what) {
    return [this, what] { events.push_back(what); };
  }

  SdkRuntime* rt = nullptr;
  std::vector<std::string> events;
};

}  // namespace bf::test
