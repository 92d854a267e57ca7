// Result codes, reference counts, the smart pointer and the initialise counter.
#include "platform/com/Com.h"
#include "platform/com/Ref.h"
#include "platform/com/RefCounted.h"
#include "platform/com/Result.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace platform;
using platform::com::Ref;

// Pins down the number behind each result code, then follows reference counts through raw calls
// and through Ref, and last checks the nested initialise counter. Counted reports its own
// destruction through a counter in the test, which shows the exact moment the last reference goes.
struct CodeCase {
    HResult code;
    std::uint32_t bits;
    bool success;
};

TEST(Result, CodesHaveThePlatformNumbers)
{
    // The top bit marks failure, so S_FALSE and VFW_S_STATE_INTERMEDIATE are successes although
    // they are not zero.
    const CodeCase cases[] = {
        {S_OK, 0x0u, true},
        {S_FALSE, 0x1u, true},
        {E_FAIL, 0x80004005u, false},
        {E_POINTER, 0x80004003u, false},
        {E_INVALIDARG, 0x80070057u, false},
        {E_UNEXPECTED, 0x8000FFFFu, false},
        {E_NOTIMPL, 0x80004001u, false},
        {E_OUTOFMEMORY, 0x8007000Eu, false},
        {E_NOINTERFACE, 0x80004002u, false},
        {VFW_E_NOT_FOUND, 0x80040216u, false},
        {VFW_E_TYPE_NOT_ACCEPTED, 0x8004022Au, false},
        {VFW_S_STATE_INTERMEDIATE, 0x00040237u, true},
    };
    for (const CodeCase& c : cases) {
        EXPECT_EQ(resultBits(c.code), c.bits);
        EXPECT_EQ(succeeded(c.code), c.success) << std::hex << c.bits;
        EXPECT_EQ(failed(c.code), !c.success) << std::hex << c.bits;
    }
}

// Counts destructions so a test sees when the last reference went.
struct Counted : com::RefCounted {
    // The counter is only pointed to, so it must outlive the object.
    explicit Counted(int* destroyedCounter) : destroyed(destroyedCounter) {}
    ~Counted() override { ++*destroyed; }
    int* destroyed;
};

TEST(RefCounted, StartsAtOneAndTheLastReleaseDestroys)
{
    int destroyed = 0;
    auto* object = new Counted(&destroyed);
    EXPECT_EQ(object->refCount(), 1u);
    EXPECT_EQ(object->addRef(), 2u);
    EXPECT_EQ(object->release(), 1u);
    EXPECT_EQ(destroyed, 0);
    // The object is deleted inside this call; after it only the counter may be read.
    EXPECT_EQ(object->release(), 0u);
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, CopiesShareAndResetsGiveBack)
{
    int destroyed = 0;
    // makeRef passes its arguments to the constructor and takes over the count of one the object
    // starts with.
    Ref<Counted> first = com::makeRef<Counted>(&destroyed);
    EXPECT_EQ(first->refCount(), 1u);
    {
        Ref<Counted> second = first;
        EXPECT_EQ(first->refCount(), 2u);
        EXPECT_TRUE(second == first);
        // A move hands over the reference without touching the count and leaves second empty, so
        // the end of the block gives back one reference, not two.
        Ref<Counted> third(std::move(second));
        EXPECT_EQ(first->refCount(), 2u);
        EXPECT_FALSE(second);
    }
    EXPECT_EQ(first->refCount(), 1u);
    // Building from a raw pointer adds a reference, unlike adopt.
    Ref<Counted> shared(first.get());
    EXPECT_EQ(first->refCount(), 2u);
    shared.reset();
    EXPECT_EQ(first->refCount(), 1u);
    first = nullptr;
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, DetachHandsTheReferenceOver)
{
    int destroyed = 0;
    Ref<Counted> holder = com::makeRef<Counted>(&destroyed);
    Counted* raw = holder.detach();
    EXPECT_FALSE(holder);
    EXPECT_EQ(raw->refCount(), 1u);
    // adopt takes the reference that detach let go, without adding one. The raw pointer
    // constructor would make the count 2, and the reset below would not destroy the object.
    Ref<Counted> again = Ref<Counted>::adopt(raw);
    EXPECT_EQ(raw->refCount(), 1u);
    again.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(Com, InitializeCountsAndUninitializeStopsAtZero)
{
    // The count outlives a single test, so any other user in this process must have balanced its
    // calls.
    ASSERT_EQ(com::initializeCount(), 0);
    EXPECT_EQ(com::initialize(), S_OK);
    EXPECT_EQ(com::initialize(), S_FALSE);
    EXPECT_EQ(com::initializeCount(), 2);
    com::uninitialize();
    com::uninitialize();
    // One call too many. The S_OK below shows that the count stayed at 0 and did not go to -1.
    com::uninitialize();
    EXPECT_EQ(com::initializeCount(), 0);
    EXPECT_EQ(com::initialize(), S_OK);
    com::uninitialize();
}

} // namespace
