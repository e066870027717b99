/*
 * Exercises the image commands and checks three things. The last copy of a command message is
 * dropped on the main thread. A page can hold only a bounded number of image bytes. Pixel answers
 * are capped in size. send dispatches a command, optionally with a byte payload, and returns a
 * shared slot that its reply sink fills later. wait_for_answer runs the main loop's posted work
 * until that slot is filled. A ReleaseRecord carried inside each sink records which thread
 * destroyed the sink's last copy.
 */
#include "host_fixture.h"

#include "shell/sets/page_resources.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>

// The image set's work off the main thread and its bounds, on the test backend (which decodes
// no image files: a decode answers a failure, from its worker).
namespace {

using namespace std::chrono_literals;

// Where the last copy of a message (its reply sink, which holds the bridge's objects) went.
struct ReleaseRecord {
    // Guards released_on, which is written by whichever thread drops the last sink copy and read
    // by the test thread.
    std::mutex lock;
    std::optional<std::thread::id> released_on;
};

// Not copyable, so it travels only through the shared_ptr captured by the reply sink. Its
// destructor runs exactly when the last sink copy is destroyed, and it stamps that thread's id.
struct Recorded {
    explicit Recorded(std::shared_ptr<ReleaseRecord> r) : record(std::move(r)) {}
    Recorded(Recorded const&) = delete;
    std::shared_ptr<ReleaseRecord> record;
    ~Recorded()
    {
        std::lock_guard hold(record->lock);
        record->released_on = std::this_thread::get_id();
    }
};

// Sends the command; the answer comes later, from the main loop (run_posted).
std::shared_ptr<std::optional<shell::CommandReply>> send(
    HostFixture& host, std::string const& command, std::string args,
    std::shared_ptr<ReleaseRecord> record = std::make_shared<ReleaseRecord>(),
    std::vector<std::uint8_t> const* bytes = nullptr)
{
    // Shared with the sink so the reply can be stored after send has returned and the message is
    // gone.
    auto answer = std::make_shared<std::optional<shell::CommandReply>>();
    auto recorded = std::make_shared<Recorded>(record);
    auto sink = [answer, recorded](shell::CommandReply reply) { *answer = std::move(reply); };
    shell::CommandCaller caller{"main", "main", "kelvo://app", true};
    // With a payload the message carries the bytes as well as the JSON args; kv/image/from_pixels
    // needs this form.
    if (bytes) {
        shell::CommandMessage message(host.app, command, *bytes, std::move(args), caller, sink);
        host.app.dispatch_command(message);
    } else {
        shell::CommandMessage message(host.app, command, std::move(args), caller, sink);
        host.app.dispatch_command(message);
    }
    return answer;
}

shell::CommandReply wait_for_answer(HostFixture& host,
                                    std::shared_ptr<std::optional<shell::CommandReply>> const& answer)
{
    // Polls for up to 30 s. It sleeps 1 ms only when run_posted ran nothing, so a reply posted
    // from a worker thread is picked up promptly without busy spinning.
    auto const deadline = std::chrono::steady_clock::now() + 30s;
    while (!*answer && std::chrono::steady_clock::now() < deadline) {
        if (shell::testing::run_posted(host.app) == 0)
            std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(*answer) << "no answer within 30 s";
    return answer->value_or(shell::CommandError{"no answer"});
}

std::vector<std::uint8_t> rgba(std::size_t pixels)
{
    // Four bytes per pixel, each set to 7: rgba(4) gives 16 bytes, enough for the 2x2 image below.
    return std::vector<std::uint8_t>(pixels * 4, 7);
}

// The worker is held right after it posted its answer, until the main loop has answered: a
// worker that kept a copy of the message would then drop the last one itself.
TEST(ImageSet, TheLastCopyOfAMessageGoesOnTheMainThread)
{
    struct Case {
        char const* name;
        char const* command;
        bool bytes;
    };
    Case const cases[] = {
        {"decode_bytes", "kv/image/decode_bytes", true},
        {"pixel_data", "kv/image/pixel_data", false},
    };
    HostFixture host;
    auto const image = rgba(4);
    auto made = std::get<nlohmann::json>(wait_for_answer(
        host, send(host, "kv/image/from_pixels", R"({"width":2,"height":2})", std::make_shared<ReleaseRecord>(), &image)));
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::promise<void> answered;
        auto answered_future = answered.get_future().share();
        // Each worker blocks here after posting its answer, for up to 10 s, until the test has
        // seen the answer. If the worker still held a copy of the message, it would drop the last
        // one itself, and that would show up in the record.
        host.app.state()->after_post = [answered_future] { answered_future.wait_for(10s); };
        auto record = std::make_shared<ReleaseRecord>();
        // Only the start of a PNG signature; the test backend decodes no image files, so this
        // request is answered with a failure from the worker.
        std::vector<std::uint8_t> const file{0x89, 'P', 'N', 'G'};
        auto answer = send(host, c.command, c.bytes ? "{}" : nlohmann::json{{"id", made}}.dump(), record,
                           c.bytes ? &file : nullptr);
        wait_for_answer(host, answer);
        // Releases the held worker only after the main loop has answered, which sets the order the
        // test depends on.
        answered.set_value();
        host.app.state()->after_post = nullptr;
        // Whoever held the last copy has let go of it by now, or soon.
        auto const deadline = std::chrono::steady_clock::now() + 10s;
        // Waits up to 10 s for the release to be recorded. The lock is dropped before each sleep
        // so the releasing thread can write.
        for (;;) {
            {
                std::lock_guard hold(record->lock);
                if (record->released_on || std::chrono::steady_clock::now() > deadline)
                    break;
            }
            std::this_thread::sleep_for(1ms);
        }
        std::lock_guard hold(record->lock);
        // Passes only if the main (test) thread destroyed the last sink copy.
        EXPECT_EQ(record->released_on, std::this_thread::get_id());
    }
}

TEST(ImageSet, APageHoldsABoundedNumberOfImageBytes)
{
    HostFixture host;
    // 2048 × 2048 × 4 = 16 777 216 bytes per image.
    auto const quarter = rgba(2048 * 2048);  // 16 MiB of RGBA
    auto const make = [&] {
        return wait_for_answer(host, send(host, "kv/image/from_pixels", R"({"width":2048,"height":2048})",
                                          std::make_shared<ReleaseRecord>(), &quarter));
    };
    std::vector<nlohmann::json> ids;
    // Creates images while one more still fits. With the 201 326 592-byte limit named in the
    // refusal below, that is 201 326 592 / 16 777 216 = 12 images.
    for (std::uint64_t held = 0; held + quarter.size() <= shell::kPageImageBytes; held += quarter.size())
        ids.push_back(std::get<nlohmann::json>(make()));
    EXPECT_EQ(ids.size(), 12u);
    // The thirteenth image would exceed the bound and is refused with an error.
    auto refused = error_of(make());
    EXPECT_EQ(refused.rfind("too many image bytes held for this page (at most 201326592 bytes;", 0), 0u)
        << refused;
    // Releasing one image returns null and frees its 16 MiB, so the next creation succeeds.
    ASSERT_EQ(std::get<nlohmann::json>(host.call("kv/resource/release", nlohmann::json{{"id", ids[0]}}.dump())), nullptr);
    EXPECT_TRUE(std::holds_alternative<nlohmann::json>(make())) << "a released image's bytes are free again";
}

TEST(ImageSet, PixelAnswersAreWrittenOffTheMainThreadAndBounded)
{
    HostFixture host;
    auto const small = std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8};
    auto id = std::get<nlohmann::json>(wait_for_answer(
        host, send(host, "kv/image/from_pixels", R"({"width":2,"height":1})", std::make_shared<ReleaseRecord>(), &small)));
    auto answer = wait_for_answer(host, send(host, "kv/image/pixel_data", nlohmann::json{{"id", id}}.dump()));
    ASSERT_TRUE(std::holds_alternative<shell::CommandJsonText>(answer));
    // The answer is a JSON text string holding the base64 of the eight raw bytes, not a parsed
    // JSON value.
    EXPECT_EQ(std::get<shell::CommandJsonText>(answer).text, "\"AQIDBAUGBwg=\"");

    // 512 × 513 = 262 656 pixels, which is 512 more than the 262 144 (512 × 512) an answer may
    // carry.
    auto const large = rgba(512 * 513);
    auto big = std::get<nlohmann::json>(wait_for_answer(
        host, send(host, "kv/image/from_pixels", R"({"width":512,"height":513})", std::make_shared<ReleaseRecord>(), &large)));
    EXPECT_EQ(error_of(host.call("kv/image/pixel_data", nlohmann::json{{"id", big}}.dump())),
              "the image has 262656 pixels; an answer carries those of at most 262144");
}

} // namespace
