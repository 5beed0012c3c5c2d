// Reopening an outbox: the input is what a dead process left in the file. The last delivered
// number is found the same way from the file as from its text, and the next record goes on a line
// of its own after it, whole.
#include <filesystem>
#include <fstream>

#include "FuzzTarget.h"
#include "engine/io/Files.h"
#include "sdk/delivery/OutboxWriter.h"
#include "targets/Targets.h"

namespace quarrow::fuzz {

int FuzzOutboxReopen(const std::uint8_t* data, std::size_t size) {
    using sdk::OutboxWriter;
    const std::string path = ScratchFolder() + "/outbox.jsonl";
    const std::string_view before = Text(data, size);
    std::filesystem::remove(OutboxWriter::PreviousPath(path));
    {
        // A plain write: the file needs no sync to be read back by this process.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(before.data(), static_cast<std::streamsize>(before.size()));
        Require(static_cast<bool>(out), "the outbox can be written");
    }
    const std::int64_t last = OutboxWriter::LastSequence(path);
    Require(last == OutboxWriter::LastSequenceIn(before), "the file and its text give the same last number");

    const std::int64_t next = last < INT64_MAX ? last + 1 : 1;
    const std::string record = R"({"call":"report_event","event":"fuzz","params":{},"seq":)" + std::to_string(next) + "}\n";
    {
        OutboxWriter writer(path, OutboxWriter::DefaultMaxBytes);
        Require(writer.Append(record), "a record is appended");
    }
    std::string after;
    Require(engine::Files::ReadAll(path, after), "the outbox reads back");
    std::string expected;
    if (before.size() + record.size() + 1 > static_cast<std::size_t>(OutboxWriter::DefaultMaxBytes)) {
        expected = record;  // rotated: the record opens a fresh file
    } else {
        expected = std::string(before) + (before.empty() || before.back() == '\n' ? "" : "\n") + record;
    }
    Require(after == expected, "the record starts on a fresh line and is whole");
    Require(OutboxWriter::LastSequence(path) == next, "the record's number is found again");
    return 0;
}

}  // namespace quarrow::fuzz
