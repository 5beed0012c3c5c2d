#include "engine/bundles/AssetBundleRequest.h"

#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/detail/BundlePath.h"

namespace engine {

std::shared_ptr<AssetBundleRequest> AssetBundleRequest::Get(const std::string& address) {
    auto r = std::make_shared<AssetBundleRequest>();
    r->mAddress = address;
    std::string url = address;
    if (!BundlePath::IsNetwork(address)) {
        auto path = BundlePath::ToFilePath(address);
        if (!path) {
            r->mResult = WebRequestResult::ConnectionError;
            r->mError = "unsupported bundle address " + address;
            r->mDone = true;
            return r;
        }
        url = "file://" + *path;
    }
    r->mRequest = WebRequest::Get(url);
    // The callback holds a weak pointer because this object owns the transfer; a strong one would
    // form a cycle. If the caller drops the request first, the completion is ignored.
    std::weak_ptr<AssetBundleRequest> weak = r;
    r->mRequest->SetCompletedCallback([weak](WebRequest& req) {
        if (auto self = weak.lock()) self->OnFetched(req);
    });
    r->mRequest->SendWebRequest();
    return r;
}

float AssetBundleRequest::Progress() const {
    // Checked first because completion releases mRequest; failed requests report 1 too.
    if (mDone) return 1.0f;
    return mRequest ? mRequest->Progress() : 0.0f;
}

void AssetBundleRequest::OnFetched(WebRequest& req) {
    mResult = req.Result();
    mError = req.Error();
    if (mResult == WebRequestResult::Success) {
        mBundle = AssetBundle::LoadFromMemory(req.Data(), mAddress);
        if (!mBundle) {
            mResult = WebRequestResult::DataProcessingError;
            mError = "not a whole bundle: " + mAddress;
        }
    }
    mDone = true;
    // The downloaded bytes are handed over once; the transfer is released now.
    mRequest.reset();
}

}  // namespace engine
