/*
 * Sends a named event to the analytics SDK and then the log, in separate try blocks, so neither
 * failure stops the other.
 */
#include "ads/FireBaseInit.h"

#include "platform/engine/Debug.h"
#include "platform/sdk/Analytics.h"

namespace bf {

Published<FireBaseInit> FireBaseInit::instance;

void FireBaseInit::Awake() { instance = this; }

void FireBaseInit::Custom_Analytics(const std::string& custom) {
  try {
    AnalyticsSdk::LogEvent(custom);
  } catch (const std::exception&) {
  }
  try {
    Debug::Log(custom);
  } catch (const std::exception&) {
  }
}

}  // namespace bf
