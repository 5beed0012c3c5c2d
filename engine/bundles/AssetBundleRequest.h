#pragma once

#include <memory>
#include <string>

#include "engine/net/WebRequest.h"

namespace engine {

class AssetBundle;

/// A web request for an asset bundle: fetches the address (http, https, file://, the package form
/// jar:file://D!/... or a plain path) and opens the bytes as a bundle. Poll IsDone once per frame.
class AssetBundleRequest {
public:
    /// Starts fetching; a request that fails at once is done when this returns.
    static std::shared_ptr<AssetBundleRequest> Get(const std::string& address);

    /// True once finished.
    bool IsDone() const { return mDone; }
    /// Download progress 0..1.
    float Progress() const;
    /// Success, ConnectionError (unreachable or missing), ProtocolError (error status) or
    /// DataProcessingError (the bytes are not a bundle).
    WebRequestResult Result() const { return mResult; }
    /// One line on the failure.
    const std::string& Error() const { return mError; }
    /// The opened bundle; null unless Result is Success.
    std::shared_ptr<AssetBundle> Bundle() const { return mBundle; }
    /// The address as given.
    const std::string& Address() const { return mAddress; }

private:
    void OnFetched(WebRequest& request);
    std::string mAddress;
    std::shared_ptr<WebRequest> mRequest;
    std::shared_ptr<AssetBundle> mBundle;
    WebRequestResult mResult = WebRequestResult::InProgress;
    std::string mError;
    bool mDone = false;
};

}  // namespace engine
