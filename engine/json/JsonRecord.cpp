#include "engine/json/JsonRecord.h"

#include <charconv>
#include <cmath>

#include "engine/log/Log.h"

namespace engine {

namespace {

// nlohmann's messages quote the token it stopped at; drop that part so no content reaches the log.
std::string CleanParseMessage(std::string message) {
    if (message.rfind("[json.exception.", 0) == 0) {
        const auto close = message.find("] ");
        if (close != std::string::npos) message.erase(0, close + 2);
    }
    const auto quoted = message.find("; last read: '");
    if (quoted != std::string::npos) {
        const auto next = message.find("; expected", quoted + 1);
        message.erase(quoted, next == std::string::npos ? std::string::npos : next - quoted);
    }
    for (char& c : message)
        if (c == '\n' || c == '\r') c = ' ';
    return message;
}

}  // namespace

std::optional<OrderedJson> JsonRecord::Parse(std::string_view text, std::string* error) {
    try {
        return OrderedJson::parse(text.begin(), text.end());
    } catch (const OrderedJson::exception& e) {
        if (error) *error = CleanParseMessage(e.what());
    } catch (const std::exception&) {
        if (error) *error = "out of memory while parsing";
    }
    return std::nullopt;
}

void JsonRecord::LogError(std::string_view context, std::string_view reason) {
    std::string line;
    line.reserve(context.size() + reason.size() + 20);
    line += '[';
    line += context;
    line += "] malformed JSON: ";
    line += reason;
    Log::Error(line);
}

double JsonRecord::FloatForJson(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, value);
    double out = static_cast<double>(value);
    std::from_chars(buf, written.ptr, out);  // both locale-free
    return out;
}

}  // namespace engine
