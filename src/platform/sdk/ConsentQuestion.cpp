/*
 * Tells the SDK runtime when the consent question comes up or goes; destruction counts as
 * disabling, and without a runtime nothing happens.
 */
#include "platform/sdk/ConsentQuestion.h"

#include "platform/sdk/SdkRuntime.h"

namespace bf {

void ConsentQuestion::OnEnable() {
  if (SdkRuntime* rt = SdkRuntime::Find()) rt->SetConsentQuestionUp(true);
}

void ConsentQuestion::OnDisable() {
  if (SdkRuntime* rt = SdkRuntime::Find()) rt->SetConsentQuestionUp(false);
}

void ConsentQuestion::OnDestroy() { OnDisable(); }

}  // namespace bf
