#pragma once

// What the tests of the partner services share: the analytics fixture with recording doubles of the
// attribution, social and remote-analytics SDKs in their slots, and small readers of what they got.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/analytics/AnalyticsTestSupport.h"
#include "sdk/appsflyer/AppsFlyer.h"
#include "sdk/appsflyer/RecordingAppsFlyer.h"
#include "sdk/facebook/FacebookSdk.h"
#include "sdk/facebook/RecordingFacebookSdk.h"
#include "sdk/firebase/Firebase.h"
#include "sdk/firebase/RecordingFirebase.h"

namespace quarrow::test {

class PartnerFixture : public AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        sdk::AppsFlyer::Set(appsflyer);
        sdk::FacebookSdk::Set(facebook);
        sdk::Firebase::Set(firebase);
    }

    /// A new object named `name` with a `T` on it.
    template <class T>
    static T* Make(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }
    /// The names of the social SDK's app events, in order.
    std::vector<std::string> FacebookEvents() const {
        std::vector<std::string> names;
        for (const auto& c : facebook->CallsOf("event")) names.push_back(c.Name);
        return names;
    }
    /// The names of the remote-analytics events, in order.
    std::vector<std::string> FirebaseEvents() const {
        std::vector<std::string> names;
        for (const auto& c : firebase->Events()) names.push_back(c.Name);
        return names;
    }

    std::shared_ptr<sdk::RecordingAppsFlyer> appsflyer = std::make_shared<sdk::RecordingAppsFlyer>();
    std::shared_ptr<sdk::RecordingFacebookSdk> facebook = std::make_shared<sdk::RecordingFacebookSdk>();
    std::shared_ptr<sdk::RecordingFirebase> firebase = std::make_shared<sdk::RecordingFirebase>();
};

}  // namespace quarrow::test
