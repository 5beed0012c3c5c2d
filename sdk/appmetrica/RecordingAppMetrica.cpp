/*
 * Turns each reporting call into a Call appended to mCalls, leaving the fields that the call has
 * no value for empty; nothing is sent anywhere. Kinds and CallsOf read that same vector in call
 * order and hand back copies, so their results outlast a later call or Clear.
 */
#include "sdk/appmetrica/RecordingAppMetrica.h"

namespace sdk {

void RecordingAppMetrica::Activate(const AppMetricaConfig& config) {
    Call call;
    call.Kind = "activate";
    call.Config = config;
    mCalls.push_back(std::move(call));
}

void RecordingAppMetrica::ResumeSession() { mCalls.push_back(Call{"resume_session", {}, {}, {}, {}}); }

void RecordingAppMetrica::PauseSession() { mCalls.push_back(Call{"pause_session", {}, {}, {}, {}}); }

void RecordingAppMetrica::ReportEvent(const std::string& name, const engine::ParamMap& parameters) {
    mCalls.push_back(Call{"report_event", name, parameters, {}, {}});
}

// The identifier shares the Name field with event names, so Kind tells them apart. The call is
// recorded whichever answer ErrorsDurable gives.
bool RecordingAppMetrica::ReportError(const std::string& identifier, const std::string& text) {
    mCalls.push_back(Call{"report_error", identifier, {}, text, {}});
    return ErrorsDurable;
}

void RecordingAppMetrica::SendEventsBuffer() { mCalls.push_back(Call{"send_events_buffer", {}, {}, {}, {}}); }

std::vector<std::string> RecordingAppMetrica::Kinds() const {
    std::vector<std::string> kinds;
    kinds.reserve(mCalls.size());
    for (const Call& c : mCalls) kinds.push_back(c.Kind);
    return kinds;
}

std::vector<RecordingAppMetrica::Call> RecordingAppMetrica::CallsOf(const std::string& kind) const {
    std::vector<Call> out;
    for (const Call& c : mCalls)
        if (c.Kind == kind) out.push_back(c);
    return out;
}

}  // namespace sdk
