// The mobile advertising SDK's face: banner views, interstitial, rewarded and app-open adverts, the
// ad request, errors and the events the game subscribes to. Served by the local house network
// (SdkRuntime); events arrive at the start of a later frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Event.h"

namespace bf {

// The SDK's published test units: they always fill and are marked as test adverts.
struct TestAdUnits {
  static constexpr const char* AppOpen = "house-test/app-open";
  static constexpr const char* Banner = "house-test/banner";
  static constexpr const char* Interstitial = "house-test/interstitial";
  static constexpr const char* Rewarded = "house-test/rewarded";
  static bool IsTestUnit(const std::string& unit);
};

// Sizes in density-independent pixels; an adaptive width of FullWidth spans the screen.
struct AdSize {
  enum class Type { Standard, AnchoredAdaptive };
  static constexpr int FullWidth = -1;
  int width = 320;
  int height = 50;
  Type type = Type::Standard;

  static const AdSize Banner;           // 320 x 50
  static const AdSize MediumRectangle;  // 300 x 250
  // The banner height chosen for `width` in the current orientation; the height follows the width
  // at layout time.
  static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width);
  friend bool operator==(const AdSize&, const AdSize&) = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight };

// Nothing to fill in: targeting is not used.
struct AdRequest {};

struct AdError {
  enum Code { Internal = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3, NotReady = 4, AlreadyShowing = 5 };
  int code = Internal;
  std::string message;
  std::string domain = "house";
  int GetCode() const { return code; }
  const std::string& GetMessage() const { return message; }
  const std::string& GetDomain() const { return domain; }
  std::string ToString() const;
};
struct LoadAdError : AdError {};

struct Reward {
  std::string Type = "coins";
  double Amount = 1;
};

struct AdValue {
  enum class PrecisionType { Unknown, Estimated, PublisherProvided, Precise };
  int64_t Value = 0;  // micros of the currency
  std::string CurrencyCode = "USD";
  PrecisionType Precision = PrecisionType::Unknown;
};

struct ResponseInfo {
  std::string responseId;
  std::string adapter = "HouseAdapter";
  std::string ToString() const;
};

// A banner: hidden or shown, placed at one position; visible on screen once loaded and shown.
class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  // Registers the banner with the SDK; it stays there until Destroy. Throws SdkError without an SDK.
  static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, AdPosition position);

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void SetPosition(AdPosition position);
  void Destroy();

  const std::string& adUnitId() const { return unit_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  bool loaded() const { return loaded_; }
  bool hidden() const { return hidden_; }
  bool destroyed() const { return destroyed_; }
  bool visible() const { return loaded_ && !hidden_ && !destroyed_; }
  // When it was last shown (or loaded unhidden), in the SDK's order of banner shows.
  uint64_t shownSeq() const { return shownSeq_; }

  BannerView(std::string unit, AdSize size, AdPosition position);

 private:
  void CheckAlive() const;
  std::string unit_;
  AdSize size_;
  AdPosition position_;
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  uint64_t load_ = 0;  // answers to older loads are dropped
  uint64_t shownSeq_ = 0;
};

// What interstitial, rewarded and app-open adverts share: one load at a time, shown once per load.
class FullScreenAdBase : public std::enable_shared_from_this<FullScreenAdBase> {
 public:
  virtual ~FullScreenAdBase() = default;
  const std::string& adUnitId() const { return unit_; }
  bool destroyed() const { return state_ == State::Destroyed; }
  // On screen now, between opening and closing.
  bool isShowing() const { return state_ == State::Showing; }
  void Destroy();

 protected:
  enum class State { Idle, Loading, Loaded, Showing, Used, Destroyed };
  explicit FullScreenAdBase(std::string unit) : unit_(std::move(unit)) {}
  // Starts a load; `answer(filled)` runs on the SDK clock when the network replies.
  void StartLoad(const char* kind, std::function<void(bool filled, const LoadAdError& error)> answer);
  // A load whose answer raises the advert's OnAdLoaded or OnAdFailedToLoad on the main thread,
  // unless the advert was destroyed meanwhile.
  template <typename Ad>
  void LoadRaisingEvents(const char* kind);
  void CheckAlive() const;

  std::string unit_;
  State state_ = State::Idle;
  uint64_t load_ = 0;
};

class InterstitialAd : public FullScreenAdBase {
 public:
  static std::shared_ptr<InterstitialAd> Create(std::string adUnitId);

  Event<> OnAdLoaded;
  Event<LoadAdError> OnAdFailedToLoad;
  Event<> OnAdOpening;
  Event<> OnAdClosed;

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return state_ == State::Loaded; }
  void Show();

  explicit InterstitialAd(std::string unit) : FullScreenAdBase(std::move(unit)) {}
};

class RewardedAd : public FullScreenAdBase {
 public:
  static std::shared_ptr<RewardedAd> Create(std::string adUnitId);

  Event<> OnAdLoaded;
  Event<LoadAdError> OnAdFailedToLoad;
  Event<> OnAdOpening;
  Event<AdError> OnAdFailedToShow;
  Event<Reward> OnUserEarnedReward;
  Event<> OnAdClosed;

  // A loaded advert is loaded again after it has been shown: the same object serves every load.
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return state_ == State::Loaded; }
  void Show();

  explicit RewardedAd(std::string unit) : FullScreenAdBase(std::move(unit)) {}
};

class AppOpenAd : public FullScreenAdBase {
 public:
  // `ad` is null when `error` is set.
  using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, const LoadAdError* error)>;
  static void Load(std::string adUnitId, ScreenOrientation orientation, const AdRequest& request,
                   LoadCallback callback);

  Event<AdValue> OnAdPaid;
  Event<> OnAdImpressionRecorded;
  Event<> OnAdClicked;
  Event<> OnAdFullScreenContentOpened;
  Event<> OnAdFullScreenContentClosed;
  Event<AdError> OnAdFullScreenContentFailed;

  bool CanShowAd() const { return state_ == State::Loaded; }
  void Show();
  const ResponseInfo& GetResponseInfo() const { return response_; }
  ScreenOrientation orientation() const { return orientation_; }

  AppOpenAd(std::string unit, ScreenOrientation orientation) : FullScreenAdBase(std::move(unit)), orientation_(orientation) {}

 private:
  ScreenOrientation orientation_;
  ResponseInfo response_;
};

}  // namespace bf
