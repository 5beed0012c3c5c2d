#include "engine/json/JsonRecord.h"

#include <charconv>
#include <cmath>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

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

// Builds the document as nlohmann's own parser does (a repeated member keeps its first place and
// takes the last value), but in linear time: an insertion-ordered object searches its members on
// every insert, so a large object would cost the square of its size. Members go straight into the
// object's storage, found again through a hash index once the object is no longer small.
class LinearSax final : public nlohmann::json_sax<OrderedJson> {
public:
    explicit LinearSax(OrderedJson& root) : mRoot(root) {}

    bool null() override { return Put(OrderedJson(nullptr)); }
    bool boolean(bool val) override { return Put(OrderedJson(val)); }
    bool number_integer(number_integer_t val) override { return Put(OrderedJson(val)); }
    bool number_unsigned(number_unsigned_t val) override { return Put(OrderedJson(val)); }
    bool number_float(number_float_t val, const string_t&) override { return Put(OrderedJson(val)); }
    bool string(string_t& val) override { return Put(OrderedJson(std::move(val))); }
    bool binary(binary_t& val) override { return Put(OrderedJson::binary(std::move(val))); }
    bool start_object(std::size_t) override { return Open(OrderedJson::object()); }
    bool start_array(std::size_t) override { return Open(OrderedJson::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& val) override {
        Frame& f = mStack.back();
        Members& members = MembersOf(*f.container);
        std::size_t at = members.size();
        if (members.size() < kIndexFrom) {
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (members[i].first == val) {
                    at = i;
                    break;
                }
            }
        } else {
            if (f.index.empty()) {
                for (std::size_t i = 0; i < members.size(); ++i) f.index.emplace(members[i].first, i);
            }
            const auto it = f.index.find(val);
            if (it != f.index.end()) at = it->second;
        }
        if (at == members.size()) {
            if (members.size() >= kIndexFrom) f.index.emplace(val, at);
            members.emplace_back(std::move(val), nullptr);
        }
        f.pendingMember = at;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        mError = CleanParseMessage(ex.what());
        return false;
    }

    const std::string& Error() const { return mError; }

private:
    // Objects up to this size are searched member by member; larger ones get a hash index.
    static constexpr std::size_t kIndexFrom = 16;
    // An insertion-ordered object is a vector of members underneath; its positions are stable here.
    using Members = OrderedJson::object_t::Container;
    static Members& MembersOf(OrderedJson& object) { return object.get_ref<OrderedJson::object_t&>(); }

    struct Frame {
        OrderedJson* container;
        std::size_t pendingMember = 0;  // the member a value of an object goes to
        std::unordered_map<std::string, std::size_t> index;
    };

    // Where the next value goes; null at the top level once the root is set.
    OrderedJson* Slot() {
        if (mStack.empty()) return mRootSet ? nullptr : &mRoot;
        Frame& f = mStack.back();
        if (f.container->is_array()) {
            f.container->get_ref<OrderedJson::array_t&>().emplace_back(nullptr);
            return &f.container->get_ref<OrderedJson::array_t&>().back();
        }
        return &MembersOf(*f.container)[f.pendingMember].second;
    }
    bool Put(OrderedJson value) {
        OrderedJson* slot = Slot();
        if (!slot) return false;
        *slot = std::move(value);
        if (mStack.empty()) mRootSet = true;
        return true;
    }
    bool Open(OrderedJson container) {
        if (mStack.size() >= JsonRecord::MaxDepth) {
            mError = "the document nests deeper than " + std::to_string(JsonRecord::MaxDepth) + " levels";
            return false;
        }
        OrderedJson* slot = Slot();
        if (!slot) return false;
        *slot = std::move(container);
        if (mStack.empty()) mRootSet = true;
        mStack.push_back(Frame{slot, 0, {}});
        return true;
    }
    bool Close() {
        mStack.pop_back();
        return true;
    }

    OrderedJson& mRoot;
    bool mRootSet = false;
    std::vector<Frame> mStack;
    std::string mError;
};

}  // namespace

std::optional<OrderedJson> JsonRecord::Parse(std::string_view text, std::string* error) {
    try {
        OrderedJson root;
        LinearSax sax(root);
        if (OrderedJson::sax_parse(text.begin(), text.end(), &sax)) return root;
        if (error) *error = sax.Error().empty() ? std::string("malformed") : sax.Error();
    } catch (const OrderedJson::exception& e) {
        if (error) *error = CleanParseMessage(e.what());
    } catch (const std::bad_alloc&) {
        if (error) *error = "out of memory while parsing";
    } catch (const std::exception&) {
        if (error) *error = "cannot be parsed";
    }
    return std::nullopt;
}

void JsonRecord::AppendMember(OrderedJson& object, std::string key, OrderedJson value) {
    object.get_ref<OrderedJson::object_t&>().emplace_back(std::move(key), std::move(value));
}

bool JsonRecord::NestsDeeperThan(std::string_view text, std::size_t depth) {
    std::size_t level = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++level > depth) return true;
        } else if ((c == ']' || c == '}') && level > 0) {
            --level;
        }
    }
    return false;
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
