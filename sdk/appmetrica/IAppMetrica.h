#pragma once

#include <string>

#include "engine/json/ParamMap.h"
#include "sdk/appmetrica/AppMetricaConfig.h"

namespace sdk {

/// The product analytics SDK as the game uses it. Main thread only.
class IAppMetrica {
public:
    virtual ~IAppMetrica() = default;
    /// Activates the SDK; reports made before activation wait for it.
    virtual void Activate(const AppMetricaConfig& config) = 0;
    /// The application came to the foreground.
    virtual void ResumeSession() = 0;
    /// The application went to the background; whatever is buffered is sent.
    virtual void PauseSession() = 0;
    /// Reports one event with its parameters.
    virtual void ReportEvent(const std::string& name, const engine::ParamMap& parameters) = 0;
    /// Reports an error with an identifier and a text (a message, a stack trace, a crash report);
    /// true when the report is kept durably (it survives the process), false when it is held in
    /// memory only, so a caller keeps its own copy of the report (a crash report file) until then.
    virtual bool ReportError(const std::string& identifier, const std::string& text) = 0;
    /// Sends the buffered reports now.
    virtual void SendEventsBuffer() = 0;
};

}  // namespace sdk
