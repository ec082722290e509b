#include "platform/sdk/AndroidBridge.h"

#include <gtest/gtest.h>

#include "platform/sdk/SdkFixture.h"

namespace bf::test {
namespace {

class AndroidBridgeTest : public SdkFixture {};

// The game's share routine, call for call.
void ShareText(const std::string& subject, const std::string& body) {
  AndroidJavaClass intentClass("android.content.Intent");
  AndroidJavaObject intentObject("android.content.Intent");
  // The template argument names the Java return type. The setters hand back an intent, which is
  // dropped here because the calls change intentObject itself.
  intentObject.Call<AndroidJavaObject>("setAction", intentClass.GetStatic<std::string>("ACTION_SEND"));
  intentObject.Call<AndroidJavaObject>("setType", "text/plain");
  intentObject.Call<AndroidJavaObject>("putExtra", intentClass.GetStatic<std::string>("EXTRA_SUBJECT"), subject);
  intentObject.Call<AndroidJavaObject>("putExtra", intentClass.GetStatic<std::string>("EXTRA_TEXT"), body);
  AndroidJavaObject currentActivity = AndroidRuntime::currentActivity();
  auto chooser = intentClass.CallStatic<AndroidJavaObject>("createChooser", intentObject, "Share Via");
  currentActivity.Call("startActivity", chooser);
}

TEST_F(AndroidBridgeTest, ShareChooserShowsTheTextUnderItsTitle) {
  const std::string body = "https://play.google.com/store/apps/details?id=com.brakenfell.game";
  ShareText("Download Brakenfell", body);
  // Only the body counts as shared text; the subject is not part of the record.
  EXPECT_EQ(rt->sharedTexts, std::vector<std::string>{body});
  ASSERT_TRUE(rt->toast());
  EXPECT_EQ(rt->toast()->title, "Share Via");
  EXPECT_EQ(rt->toast()->text, body);
  Run(rt->settings.toastSeconds + 0.1);
  EXPECT_FALSE(rt->toast());
}

TEST_F(AndroidBridgeTest, WhatTheDesktopCannotServeThrowsAJavaException) {
  AndroidJavaObject intent("android.content.Intent");
  // Each call is kept as a function so that it throws inside its own EXPECT_THROW. In order: an
  // unknown class, an unknown constant, an argument of the wrong type, an unknown method, a call
  // on an empty object, a start with something that is no intent, and a start with an intent that
  // was never filled in.
  const std::vector<std::function<void()>> calls = {
      [] { AndroidJavaClass("android.net.Uri"); },
      [] { AndroidJavaClass("android.content.Intent").GetStatic<std::string>("ACTION_NOPE"); },
      [&] { intent.Call("setAction", 5); },
      [&] { intent.Call("launchMissiles"); },
      [] { AndroidJavaObject().Call("setType", "text/plain"); },
      [] { AndroidRuntime::currentActivity().Call("startActivity", 1); },
      [] { AndroidRuntime::currentActivity().Call("startActivity", AndroidJavaObject("android.content.Intent")); },
  };
  for (size_t i = 0; i < calls.size(); ++i) EXPECT_THROW(calls[i](), AndroidJavaException) << "call " << i;
  // The last two calls reach startActivity, so this shows that they were refused before anything
  // was recorded.
  EXPECT_TRUE(rt->sharedTexts.empty());
}

}  // namespace
}  // namespace bf::test
