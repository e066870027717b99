#include "shell/updater/update_handles.h"

#include <gtest/gtest.h>

namespace {

using namespace shell::updater;

UpdateOffer offer(std::string version)
{
    UpdateOffer made;
    made.version = std::move(version);
    made.notes = std::string(1 << 20, 'n');
    return made;
}

TEST(UpdateHandlesTest, ALaterCheckReplacesTheOldestIdleUpdate)
{
    UpdateHandles handles;
    std::vector<std::int64_t> given;
    for (int i = 0; i < 300; ++i) {
        auto added = handles.add(offer("0.1." + std::to_string(i)));
        ASSERT_TRUE(added.ok());
        if (!given.empty()) {
            EXPECT_GT(*added, given.back()) << "a handle is never given twice";
        }
        given.push_back(*added);
        if (i == 0)
            handles.find(*added)->busy = true;  // a download of the first goes on all along
    }
    EXPECT_EQ(handles.size(), UpdateHandles::kMaxUpdates);
    EXPECT_NE(handles.find(given.front()), nullptr) << "a busy update is never replaced";
    for (std::size_t back = 1; back < UpdateHandles::kMaxUpdates; ++back)
        EXPECT_NE(handles.find(given[given.size() - back]), nullptr);
    EXPECT_EQ(handles.find(given[given.size() - UpdateHandles::kMaxUpdates]), nullptr);
}

TEST(UpdateHandlesTest, BusyUpdatesStayAndAreCapped)
{
    UpdateHandles handles;
    std::vector<std::int64_t> busy;
    for (std::size_t i = 0; i < UpdateHandles::kMaxUpdates; ++i) {
        auto added = handles.add(offer("1.0.0"));
        ASSERT_TRUE(added.ok());
        handles.find(*added)->busy = true;
        busy.push_back(*added);
    }
    auto refused = handles.add(offer("1.0.0"));
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("being downloaded or installed"), std::string::npos);
    for (auto handle : busy)
        EXPECT_NE(handles.find(handle), nullptr);

    // Installed or failed: the handle goes, and a check has room again.
    handles.release(busy[0]);
    EXPECT_EQ(handles.find(busy[0]), nullptr);
    EXPECT_TRUE(handles.add(offer("1.0.0")).ok());
}

TEST(UpdateHandlesTest, ADownloadGetsAHandleOfItsOwn)
{
    UpdateHandles handles;
    auto const update = handles.add(offer("1.0.0")).value();
    auto& entry = *handles.find(update);
    auto const bytes = handles.stage(entry, nullptr);
    EXPECT_NE(bytes, update);
    EXPECT_EQ(entry.bytes_handle, bytes);
    EXPECT_NE(handles.stage(entry, nullptr), bytes) << "a new download, a new handle";
}

} // namespace
