#pragma once

#include <string>
#include <vector>

#include "sdk/appmetrica/IAppMetrica.h"

namespace sdk {

/// A test double that keeps every call in order.
class RecordingAppMetrica : public IAppMetrica {
public:
    /// One call.
    struct Call {
        std::string Kind;          ///< "activate", "resume_session", "pause_session", "report_event", "report_error", "send_events_buffer"
        std::string Name;          ///< event name or error identifier
        engine::ParamMap Params;   ///< event parameters
        std::string Text;          ///< error text
        AppMetricaConfig Config;   ///< activation settings
    };

    void Activate(const AppMetricaConfig& config) override;
    void ResumeSession() override;
    void PauseSession() override;
    void ReportEvent(const std::string& name, const engine::ParamMap& parameters) override;
    bool ReportError(const std::string& identifier, const std::string& text) override;
    void SendEventsBuffer() override;

    /// Every call so far.
    const std::vector<Call>& Calls() const { return mCalls; }
    /// The kinds of the calls, in order.
    std::vector<std::string> Kinds() const;
    /// Calls of one kind.
    std::vector<Call> CallsOf(const std::string& kind) const;
    /// Forgets the calls.
    void Clear() { mCalls.clear(); }

    /// What ReportError answers: whether the double pretends to keep errors durably.
    bool ErrorsDurable = true;

private:
    std::vector<Call> mCalls;
};

}  // namespace sdk
