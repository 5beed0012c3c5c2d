/*
 * Checks how addresses are taken apart and which may be requested, redirected to or used in
 * configuration. Url::Parse yields scheme, host, port and path, or nothing and a reason. The
 * AddressRules checks return text that is empty when the address is allowed and explains the
 * refusal otherwise, which is why the tests compare empty() with the expected flag. The cases sit
 * in tables, so a new rule usually means a new row.
 */
#include "engine/net/AddressRules.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/net/Url.h"

namespace engine {
namespace {

// Addresses are taken apart by a real parser; what the text looks like does not matter, where it
// leads does.
TEST(UrlTest, ParsesHostPortAndPathAndRefusesWhatCannotBeTrusted) {
    // Accepted text is normalised: scheme and host become lower case, a missing path becomes "/",
    // and the query is not part of the path. In the jar form the "!" disappears, so the archive
    // and the entry inside it read as one path. Port 99999 fails because ports end at 65535.
    const struct {
        // A std::string because one row contains a NUL byte. That row passes its length, 20, since
        // a plain literal would end at the NUL and look like a valid address.
        std::string text;
        bool ok;
        const char* scheme;
        const char* host;
        // -1 stands for no port in the text; the scheme's usual port is not filled in.
        int port;
        const char* path;
    } cases[] = {
        {"https://example.com/a/b?x=1", true, "https", "example.com", -1, "/a/b"},
        {"HTTP://LocalHost:8080", true, "http", "localhost", 8080, "/"},
        {"http://[::1]:9/probe", true, "http", "[::1]", 9, "/probe"},
        {"http://0x7f.1/x", true, "http", "127.0.0.1", -1, "/x"},  // the address curl would reach
        {"file:///opt/quarrow/server", true, "file", "", -1, "/opt/quarrow/server"},
        {"file:///with space/%41", true, "file", "", -1, "/with space/%41"},  // plain paths, not encoded
        {"jar:file:///opt/q.apk!/assets/bundles/x", true, "file", "", -1, "/opt/q.apk/assets/bundles/x"},
        {"http://localhost:x@127.0.0.2/", false, "", "", 0, ""},
        {"https://user@example.com/", false, "", "", 0, ""},
        {"http://[::1%25lo]/", false, "", "", 0, ""},
        {"http://127.0.0.1/a\x01", false, "", "", 0, ""},
        {"http://127.0.0.1/a\x7f", false, "", "", 0, ""},
        {std::string("http://127.0.0.1/a\0b", 20), false, "", "", 0, ""},
        {"http://127.0.0.1/a b", false, "", "", 0, ""},
        {"http:/127.0.0.1/x", false, "", "", 0, ""},
        {"http://127.0.0.1:99999/", false, "", "", 0, ""},
        {"ftp://127.0.0.1/x", false, "", "", 0, ""},
        {"gopher://127.0.0.1/", false, "", "", 0, ""},
        {"127.0.0.1/x", false, "", "", 0, ""},
        {"file://host/etc/passwd", false, "", "", 0, ""},
        {"file://relative/path", false, "", "", 0, ""},
        {"jar:file:///opt/q.apk", false, "", "", 0, ""},
        {"", false, "", "", 0, ""},
        {"https://example.com/" + std::string(5000, 'a'), false, "", "", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        const auto url = Url::Parse(c.text, &why);
        // Has to stop the test on a mismatch, since the lines below dereference url.
        ASSERT_EQ(url.has_value(), c.ok) << why;
        if (!c.ok) {
            EXPECT_FALSE(why.empty());
            EXPECT_EQ(why.find('\n'), std::string::npos);
            EXPECT_EQ(why.find("127.0.0.2"), std::string::npos) << "the reason never repeats the address";
            // Refused rows end here, so their remaining columns are only fillers and are never
            // compared.
            continue;
        }
        EXPECT_EQ(url->scheme, c.scheme);
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->path, c.path);
    }
}

TEST(AddressRulesTest, PlainHttpOnlyToThisMachineAndRedirectsCheckedTheSameWay) {
    const struct {
        const char* address;
        bool allowed;
    } requests[] = {
        {"https://cdn.example.com/StreamingAssets", true}, {"http://127.0.0.1:8000/x", true},
        {"http://localhost/x", true},                     {"http://[::1]:8000/x", true},
        {"file:///anywhere/local", true},                 {"http://example.com/x", false},
        {"http://127.0.0.2/x", false},                     {"http://localhost.example.com/", false},
        {"http://127.0.0.1.example.com/", false},          {"http://localhost./", false},
        {"http://localhost:x@127.0.0.2/", false},          {"http://[::2]/", false},
    };
    for (const auto& c : requests) {
        EXPECT_EQ(AddressRules::CheckRequest(c.address).empty(), c.allowed) << c.address << ": " << AddressRules::CheckRequest(c.address);
    }

    // Both ends count. Local http may move to another local port or up to https, but https may not
    // drop to http even on this machine. A file address is fine as a direct request, yet not as
    // the target of a redirect.
    const struct {
        const char* from;
        const char* to;
        bool allowed;
    } redirects[] = {
        {"https://a.example.com/x", "https://b.example.com/y", true},
        {"http://127.0.0.1:1/x", "http://localhost:2/y", true},
        {"http://127.0.0.1:1/x", "https://cdn.example.com/y", true},
        {"https://a.example.com/x", "http://127.0.0.1/y", false},  // never down from https
        {"https://a.example.com/x", "http://a.example.com/y", false},
        {"http://127.0.0.1/x", "http://example.com/y", false},
        {"http://127.0.0.1/x", "http://u:p@127.0.0.1/y", false},
        {"http://127.0.0.1/x", "file:///etc/passwd", false},
        {"http://127.0.0.1/x", "ftp://127.0.0.1/y", false},
    };
    for (const auto& c : redirects) {
        EXPECT_EQ(AddressRules::CheckRedirect(c.from, c.to).empty(), c.allowed) << c.from << " -> " << c.to;
    }
}

TEST(AddressRulesTest, ConfiguredFileAddressesStayInsideTheGivenFolders) {
    // One folder ends in a slash and the other does not; both forms have to work.
    const std::vector<std::string> folders = {"/opt/quarrow", "/home/p/.local/share/quarrow/"};
    // Containment is decided on whole path segments after dots are resolved. /opt/quarrow-other
    // shares the leading text but is another folder, and /opt/quarrow/./server/../../x comes out
    // as /opt/x, outside. The folder itself counts as inside. A fragment is refused even on https.
    const struct {
        const char* address;
        bool allowed;
    } cases[] = {
        {"file:///opt/quarrow/server", true},
        {"file:///opt/quarrow", true},
        {"file:///home/p/.local/share/quarrow/mirror", true},
        {"file:///etc", false},
        {"file:///opt/quarrow-other/server", false},
        {"file:///opt/quarrow/../../etc", false},
        {"file:///opt/quarrow/./server/../../x", false},
        {"jar:file:///opt/quarrow/q.apk!/assets", true},
        {"https://cdn.example.com/q", true},
        {"https://cdn.example.com/q#part", false},
        {"http://example.com/q", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddressRules::CheckConfigured(c.address, folders).empty(), c.allowed)
            << c.address << ": " << AddressRules::CheckConfigured(c.address, folders);
    }
    // CheckRequest accepts file addresses without a folder list, whereas a configured one needs a
    // folder that contains it.
    EXPECT_FALSE(AddressRules::CheckConfigured("file:///opt/quarrow/server", {}).empty()) << "no folder, no file address";
}

}  // namespace
}  // namespace engine
