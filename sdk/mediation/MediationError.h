#pragma once

#include <string>
#include <string_view>

namespace sdk {

/// Why a load or a display failed, as the mediation SDK reports it.
struct MediationError {
    /// The error codes; each has a name (MediationError::CodeName).
    enum class Code {
        Unspecified = -1,
        NoFill = 204,           ///< no network had an ad for this request
        NoNetwork = -1009,      ///< the device is offline
        NotReady = -2,         ///< a show was asked for while nothing was loaded
        AlreadyShowing = -3,   ///< a show was asked for while another full-screen ad is up
        DisplayFailed = -4,  ///< the ad could not be put on screen
    };

    Code code = Code::Unspecified;
    /// A sentence for logs.
    std::string message;

    /// The name of a code: "NoFill", "NoNetwork", …
    static constexpr std::string_view CodeName(Code code) {
        switch (code) {
            case Code::Unspecified: return "Unspecified";
            case Code::NoFill: return "NoFill";
            case Code::NoNetwork: return "NoNetwork";
            case Code::NotReady: return "NotReady";
            case Code::AlreadyShowing: return "AlreadyShowing";
            case Code::DisplayFailed: return "DisplayFailed";
        }
        return "Unspecified";
    }
};

}  // namespace sdk
