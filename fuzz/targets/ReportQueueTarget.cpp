// What a report queue reads back: the hand-over file a dead process left (whole frames up to the
// first torn one, written back byte for byte) and a stored report (read back, it stores the same).
#include "FuzzTarget.h"
#include "sdk/appmetrica/OutboxRecord.h"
#include "sdk/delivery/ReportQueue.h"
#include "targets/Targets.h"

namespace quarrow::fuzz {

int FuzzReportQueue(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Text(data, size);
    bool clean = false;
    const auto reports = sdk::ReportQueue::ParseHandover(text, &clean);
    std::string again;
    for (const auto& r : reports) {
        Require(r.Seq > 0, "a frame's number is positive");
        sdk::ReportQueue::AppendFrame(again, r.Seq, r.Body);
    }
    Require(text.substr(0, again.size()) == again, "the frames read are the text's beginning");
    Require(clean == (again.size() == text.size()), "clean means every byte was a whole frame");

    auto record = sdk::OutboxRecord::FromStoredJson(text);
    if (record) {
        const std::string stored = record->ToStoredJson();
        auto back = sdk::OutboxRecord::FromStoredJson(stored);
        Require(back.has_value(), "a stored report reads back");
        Require(back->Time == record->Time && back->Call == record->Call && back->Event == record->Event &&
                    back->Params == record->Params,
                "a stored report reads back the same");
        Require(back->ToStoredJson() == stored, "storing is stable");
        (void)record->ToJsonLine();
    }
    return 0;
}

}  // namespace quarrow::fuzz
