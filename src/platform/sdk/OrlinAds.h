// The second advertising network's face (Orlin Ads): initialise with a game id, load and show video
// placements through listener interfaces, and a banner with its own two callbacks. Served by the
// house network in SdkRuntime; callbacks arrive at the start of a later frame.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace bf {

enum class OrlinAdsInitializationError { INTERNAL_ERROR, INVALID_ARGUMENT };
enum class OrlinAdsLoadError { NOT_INITIALIZED, INVALID_ARGUMENT, NO_FILL, INTERNAL_ERROR };
enum class OrlinAdsShowError { NOT_INITIALIZED, NOT_READY, INVALID_ARGUMENT, ALREADY_SHOWING, INTERNAL_ERROR };
// UNKNOWN: the network could not tell how the show ended.
enum class OrlinAdsShowCompletionState { COMPLETED, SKIPPED, UNKNOWN };
enum class OrlinBannerPosition { TOP_LEFT, TOP_CENTER, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_CENTER, BOTTOM_RIGHT, CENTER };

// The names as the network spells them.
std::string_view Name(OrlinAdsInitializationError e);
std::string_view Name(OrlinAdsLoadError e);
std::string_view Name(OrlinAdsShowError e);
std::string_view Name(OrlinAdsShowCompletionState s);

// A listener that is also an engine object (a component) is not called once it is destroyed.
class IOrlinAdsInitializationListener {
 public:
  virtual ~IOrlinAdsInitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(OrlinAdsInitializationError error, const std::string& message) = 0;
};

class IOrlinAdsLoadListener {
 public:
  virtual ~IOrlinAdsLoadListener() = default;
  virtual void OnOrlinAdsAdLoaded(const std::string& placementId) = 0;
  virtual void OnOrlinAdsFailedToLoad(const std::string& placementId, OrlinAdsLoadError error,
                                      const std::string& message) = 0;
};

class IOrlinAdsShowListener {
 public:
  virtual ~IOrlinAdsShowListener() = default;
  virtual void OnOrlinAdsShowFailure(const std::string& placementId, OrlinAdsShowError error,
                                     const std::string& message) = 0;
  virtual void OnOrlinAdsShowStart(const std::string& placementId) = 0;
  virtual void OnOrlinAdsShowClick(const std::string& placementId) = 0;
  virtual void OnOrlinAdsShowComplete(const std::string& placementId, OrlinAdsShowCompletionState state) = 0;
};

struct BannerLoadOptions {
  std::function<void()> loadCallback;
  std::function<void(const std::string& message)> errorCallback;
};

// All calls throw SdkError when no SdkRuntime is installed.
struct OrlinAds {
  static void Initialize(const std::string& gameId, bool testMode, IOrlinAdsInitializationListener* listener);
  static bool isInitialized();
  // A loaded placement can be shown once; showing takes it out of the loaded set.
  static void Load(const std::string& placementId, IOrlinAdsLoadListener* listener);
  static void Show(const std::string& placementId, IOrlinAdsShowListener* listener);

  struct Banner {
    static void SetPosition(OrlinBannerPosition position);
    static void Load(const std::string& placementId, BannerLoadOptions options);
    static void Show(const std::string& placementId);
    static void Hide();
  };
};

}  // namespace bf
