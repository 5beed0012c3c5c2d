#pragma once

#include <string>

namespace brenlow::ui {

/// The publisher's pages the interface opens through the platform: the privacy policy.
class PublishedPages {
public:
    PublishedPages() = delete;

    /// The privacy policy page: the build settings' site + "/policy"; empty when the settings name none.
    static std::string PrivacyPolicyAddress();
    /// Opens the privacy policy page; false (one error line, naming `caller`) without an address or
    /// when the platform refuses it.
    static bool OpenPrivacyPolicy(const char* caller);
};

}  // namespace brenlow::ui
