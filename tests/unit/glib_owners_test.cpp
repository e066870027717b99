/*
 * Tests the GLib ownership wrappers: UniqueHandle through traits that record every handle
 * released, SourceId against the default main context, and GObjectPtr through weak references that
 * flag when an object is finalised. The UniqueHandle tests check one release per held handle,
 * moves that hand over without releasing, replacement releasing the old handle first, and forget
 * giving ownership up. GObjectTaking checks that sink_object and ref_object each leave the owner
 * holding one reference that is not floating.
 */
#include "shell/glib/gobject_ptr.h"
#include "shell/glib/source_id.h"
#include "shell/glib/unique_handle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts what is given back, and which handle.
struct CountingTraits {
    using Handle = int;
    // Shared by every Counted object; SetUp clears it, so each test sees only its own releases.
    static inline std::vector<int> released;
    // 0 counts as no handle, so an empty, moved-from or forgotten owner releases nothing.
    static bool held(int handle) noexcept { return handle != 0; }
    static void release(int handle) noexcept { released.push_back(handle); }
};
using Counted = shell::glib::UniqueHandle<CountingTraits>;

class UniqueHandleTest : public testing::Test {
protected:
    void SetUp() override { CountingTraits::released.clear(); }
    std::vector<int> const& released() const { return CountingTraits::released; }
};

TEST_F(UniqueHandleTest, GivesTheHandleBackOnceWhenDestroyed)
{
    {
        Counted owner(7);
        EXPECT_TRUE(owner);
        EXPECT_EQ(owner.get(), 7);
    }
    EXPECT_EQ(released(), std::vector<int>{7});
}

TEST_F(UniqueHandleTest, AMoveHandsOverWithoutGivingBack)
{
    {
        Counted first(3);
        Counted second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_TRUE(released().empty());
        Counted third;
        third = std::move(second);
        EXPECT_TRUE(released().empty());
    }
    EXPECT_EQ(released(), std::vector<int>{3});
}

TEST_F(UniqueHandleTest, ReplacingGivesBackTheOldHandleFirst)
{
    Counted owner(1);
    owner = Counted(2);
    EXPECT_EQ(released(), std::vector<int>{1});
    owner.reset();
    // A second reset on an empty owner releases nothing more, so 2 appears only once.
    owner.reset();
    EXPECT_EQ(released(), (std::vector<int>{1, 2}));
}

TEST_F(UniqueHandleTest, AForgottenHandleIsNeverGivenBack)
{
    {
        Counted owner(5);
        EXPECT_EQ(owner.forget(), 5);
        EXPECT_FALSE(owner);
    }
    {
        Counted empty;
    }
    EXPECT_TRUE(released().empty());
}

TEST(SourceId, ResetRemovesTheSourceFromTheMainContext)
{
    // The idle callback keeps returning G_SOURCE_CONTINUE, so the source stays attached until
    // something removes it; its disappearance therefore comes from reset.
    shell::glib::SourceId source(g_idle_add([](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr));
    guint const id = source.get();
    ASSERT_NE(g_main_context_find_source_by_id(nullptr, id), nullptr);
    source.reset();
    EXPECT_EQ(g_main_context_find_source_by_id(nullptr, id), nullptr);
}

TEST(GObjectPtr, DropsItsOneReference)
{
    bool finalised = false;
    {
        shell::glib::GObjectPtr<GObject> object(G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr)));
        // The weak-reference callback runs at finalisation and sets the flag, which shows the
        // owner held the only reference.
        g_object_weak_ref(object.get(), [](gpointer data, GObject*) { *static_cast<bool*>(data) = true; },
                          &finalised);
        EXPECT_FALSE(finalised);
    }
    EXPECT_TRUE(finalised);
}

// Whether dropping the owner also ended the object, for each way of taking it: sinking takes
// over a floating reference only, and a plain reference never does.
struct Taking {
    std::string name;
    bool floating;
    shell::glib::GObjectPtr<GObject> (*take)(GObject*);
    bool finalised_with_owner;
};

class GObjectTaking : public testing::TestWithParam<Taking> {};

TEST_P(GObjectTaking, HoldsExactlyOneReferenceOfItsOwn)
{
    auto const& taking = GetParam();
    // Objects of G_TYPE_INITIALLY_UNOWNED start with a floating reference; plain GObjects do not.
    auto* object = G_OBJECT(g_object_new(taking.floating ? G_TYPE_INITIALLY_UNOWNED : G_TYPE_OBJECT, nullptr));
    bool finalised = false;
    g_object_weak_ref(object, [](gpointer data, GObject*) { *static_cast<bool*>(data) = true; }, &finalised);
    {
        auto owner = taking.take(object);
        EXPECT_EQ(owner.get(), object);
        EXPECT_FALSE(g_object_is_floating(object)) << "an owner's reference is never floating";
    }
    // Sinking a floating object takes over the test's only reference, so dropping the owner ends
    // it; for an owned object the test's own reference keeps it alive.
    EXPECT_EQ(finalised, taking.finalised_with_owner);
    if (!finalised)
        g_object_unref(object);  // the reference the test made, floating or not
    EXPECT_TRUE(finalised);
}

shell::glib::GObjectPtr<GObject> sink(GObject* object) { return shell::glib::sink_object(object); }
shell::glib::GObjectPtr<GObject> ref(GObject* object) { return shell::glib::ref_object(object); }

// The param name becomes the instance's test name.
INSTANTIATE_TEST_SUITE_P(Ways, GObjectTaking,
                         testing::Values(Taking{"SinkFloating", true, sink, true},
                                         Taking{"SinkOwned", false, sink, false},
                                         Taking{"RefOwned", false, ref, false}),
                         [](auto const& info) { return info.param.name; });

} // namespace
