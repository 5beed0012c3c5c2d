/*
 * Checks the link that carries calls to a partner service through a queue, an outbox file and an
 * observer. Record writes a call at once, while Accept numbers a report and holds it until
 * BeginDelivery, after which held and new reports go out in order. The outbox and the observer's
 * list are compared to show that both got the same sequence. Restarts are played by opening a
 * second link on the same two files, partly after a child process died without cleaning up.
 */
#include "sdk/delivery/ServiceLink.h"

#include <memory>
#include <string>
#include <vector>

#include "StandInFixture.h"

using sdk::ServiceLink;
using sdk::ServiceRecord;

namespace {

class ServiceLinkTest : public standin_test::StandInFixture {
protected:
    // The paths are the same on each call, so a later link in a test takes up the files of the
    // earlier one. The observer writes into this fixture, which outlives the links.
    std::unique_ptr<ServiceLink> Open() {
        return std::make_unique<ServiceLink>("Partner", Outbox().string(), (dir / "partner_queue.sqlite").string(),
                                             [this](const ServiceRecord& r) { seen.push_back(r); });
    }
    std::filesystem::path Outbox() const { return dir / "partner_outbox.jsonl"; }
    static engine::ParamMap Numbered(int i) {
        engine::ParamMap p;
        p.Set("i", i);
        return p;
    }
    std::vector<int> SeenNumbers() const {
        std::vector<int> out;
        // A report without "i" shows up as -1 instead of being skipped, so a lost parameter fails
        // the comparison.
        for (const auto& r : seen)
            if (r.Call == "event") out.push_back(static_cast<int>(r.Params.GetInt("i").value_or(-1)));
        return out;
    }

    std::vector<ServiceRecord> seen;
};

TEST_F(ServiceLinkTest, ReportsWaitForTheServiceAndGoInOrderOnceItCanBeReached) {
    auto link = Open();
    link->Record("init", "init");
    link->Accept("event", "first", Numbered(1));
    link->Accept("event", "second", Numbered(2));
    EXPECT_EQ(link->HeldCount(), 2u);
    EXPECT_EQ(standin_test::StandInFixture::Calls(seen), (std::vector<std::string>{"init"}))
        << "a call that is no report is written at once, reports wait";
    link->Record("started", "started");
    link->BeginDelivery();
    link->Accept("event", "third", Numbered(3));
    EXPECT_EQ(link->HeldCount(), 0u);
    EXPECT_EQ(standin_test::StandInFixture::Calls(seen),
              (std::vector<std::string>{"init", "started", "event:first", "event:second", "event:third"}));

    const auto lines = Lines(Outbox());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(Calls(lines), Calls(seen)) << "the outbox holds what the observer saw, in the same order";
    EXPECT_FALSE(lines[0].contains("seq"));
    EXPECT_EQ(lines[2]["seq"], 1);
    EXPECT_EQ(lines[4]["seq"], 3);
    EXPECT_EQ(lines[4]["params"]["i"], 3);
    // The parsed JSON keeps the order of the text, so this pins the order in which the members are
    // written, with seq last.
    std::vector<std::string> members;
    for (auto it = lines[2].begin(); it != lines[2].end(); ++it) members.push_back(it.key());
    EXPECT_EQ(members, (std::vector<std::string>{"time", "call", "name", "params", "seq"}));
}

TEST_F(ServiceLinkTest, AReportAcceptedBeforeTheProcessDiedIsSentByTheNextOneExactlyOnce) {
    // The child does not begin delivery, so its three reports are held when it dies and the outbox
    // has none of them.
    InADyingProcess([this] {
        auto* link = Open().release();  // never closed: the process dies with it
        for (int i = 1; i <= 3; ++i) link->Accept("event", "held", Numbered(i));
    });
    {
        auto link = Open();
        EXPECT_EQ(link->HeldCount(), 3u);
        EXPECT_TRUE(Logged("3 reports kept from an earlier run wait to be sent"));
        link->BeginDelivery();
        EXPECT_EQ(SeenNumbers(), (std::vector<int>{1, 2, 3}));
    }
    // Forgets the first delivery, so whatever the next link sends would stand out. The block has
    // already ended the previous link.
    seen.clear();
    auto again = Open();
    EXPECT_EQ(again->HeldCount(), 0u);
    again->BeginDelivery();
    EXPECT_TRUE(seen.empty()) << "what reached the service once is not sent again";
}

TEST_F(ServiceLinkTest, AReportThatReachedTheServiceBeforeTheProcessDiedIsNotSentAgain) {
    // The outbox has the reports; whether the queue forgot them before the death is up to its writer
    // thread. The next start reads the last number from the outbox either way.
    InADyingProcess([this] {
        auto* link = Open().release();
        link->BeginDelivery();
        for (int i = 1; i <= 4; ++i) link->Accept("event", "sent", Numbered(i));
    });
    auto link = Open();
    EXPECT_EQ(link->HeldCount(), 0u);
    link->BeginDelivery();
    link->Accept("event", "after", Numbered(5));
    const auto lines = Lines(Outbox());
    // Four lines come from the child and one from this process. The child's observer filled its
    // own copy of the list, so the outbox is the evidence here.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4]["seq"], 5) << "numbering goes on above what the service has";
}

TEST_F(ServiceLinkTest, WithoutAnOutboxTheObserverStillHearsEveryReportAndTheQueueForgetsThem) {
    std::filesystem::create_directories(Outbox());  // a folder where the file belongs
    auto link = Open();
    link->BeginDelivery();
    link->Accept("event", "a", Numbered(1));
    link->Accept("event", "b", Numbered(2));
    EXPECT_EQ(SeenNumbers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(link->HeldCount(), 0u);
    EXPECT_EQ(link->QueuedReports(), 0u);
}

TEST_F(ServiceLinkTest, AnObserverThatReportsAgainIsServedInOrder) {
    // Declared before it is assigned, because the observer has to reach the link. That works since
    // nothing is delivered until BeginDelivery, when the pointer is set.
    std::unique_ptr<ServiceLink> link;
    link = std::make_unique<ServiceLink>("Partner", Outbox().string(), (dir / "partner_queue.sqlite").string(),
                                         [this, &link](const ServiceRecord& r) {
                                             seen.push_back(r);
                                             if (r.Name == "first") link->Accept("event", "echo", Numbered(9));
                                         });
    link->Accept("event", "first", Numbered(1));
    link->Accept("event", "second", Numbered(2));
    link->BeginDelivery();
    // The echo is accepted while "first" is being delivered and "second" still waits, so it lines
    // up behind it: 1, 2, 9 and not 1, 9, 2.
    EXPECT_EQ(SeenNumbers(), (std::vector<int>{1, 2, 9}));
    EXPECT_EQ(link->HeldCount(), 0u);
}

TEST_F(ServiceLinkTest, AtMostMaxHeldReportsWaitAndTheOldestGoFirstWithOneLine) {
    auto link = Open();
    for (int i = 1; i <= static_cast<int>(ServiceLink::MaxHeld) + 5; ++i) link->Accept("event", "e", Numbered(i));
    EXPECT_EQ(link->HeldCount(), ServiceLink::MaxHeld);
    int lines = 0;
    for (const auto& l : log) lines += l.find("the oldest are dropped") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
    link->BeginDelivery();
    const auto numbers = SeenNumbers();
    ASSERT_EQ(numbers.size(), ServiceLink::MaxHeld);
    // Five reports too many push out 1 to 5, so 6 is the oldest one left.
    EXPECT_EQ(numbers.front(), 6);
    EXPECT_EQ(numbers.back(), static_cast<int>(ServiceLink::MaxHeld) + 5);
}

TEST_F(ServiceLinkTest, StoredRecordsReadBackAsWrittenAndDamagedOnesAreRefused) {
    ServiceRecord r;
    r.Time = engine::DateTime(639000000000000000, engine::DateTimeKind::Utc);
    r.Call = "purchase";
    r.Name = "purchase";
    r.Params.Set("amount", 0.01);
    r.Params.Set("currency", "USD");
    // The amount is compared exactly below, so the stored text must give back the same double.
    const auto back = ServiceRecord::FromStoredJson(r.ToStoredJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Time.Ticks(), r.Time.Ticks());
    EXPECT_EQ(back->Call, "purchase");
    EXPECT_EQ(back->Params.GetDouble("amount"), 0.01);
    EXPECT_EQ(back->Params.GetString("currency"), "USD");
    // In turn: no text, an array instead of an object, no ticks, negative ticks, an empty call,
    // and params that are not an object. Each refusal must also fill in a reason.
    for (const char* bad : {"", "[]", R"({"call":"event","name":"x"})", R"({"ticks":-5,"call":"e","name":"x"})",
                            R"({"ticks":1,"call":"","name":"x"})", R"({"ticks":1,"call":"e","name":"x","params":[1]})"}) {
        std::string why;
        EXPECT_FALSE(ServiceRecord::FromStoredJson(bad, &why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

}  // namespace
