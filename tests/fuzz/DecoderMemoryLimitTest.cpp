// The .x fuzz target's stand-in for the decoder child's memory: its limit, the memory a
// decode loses given back at the budget's end, and what is handed back kept. Nothing is
// checked while a budget is open: what a failed check allocates would go with it.
#include "tests/fuzz/DecoderMemoryLimit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr std::size_t HEADROOM = std::size_t{64} << 20;

// Makes a block be seen as used, so that the compiler keeps its allocation.
void keep(const void* block) { asm volatile("" : : "r"(block) : "memory"); }

// What a library does when an allocation fails in the middle of its work: it loses what
// it had made so far.
void loseMemoryUntilItRunsOut()
{
    for (;;) {
        keep(new std::vector<char>(std::size_t{4} << 20, 'x'));
    }
}

TEST(DecoderMemoryBudget, MemoryLostInTheBudgetIsFreedAtItsEnd)
{
    const std::size_t before = fuzz::DecoderMemoryBudget::heldBytes();
    bool ranOut = false;
    std::size_t atTheLimit = 0;
    {
        const fuzz::DecoderMemoryBudget budget(HEADROOM);
        try {
            loseMemoryUntilItRunsOut();
        } catch (const std::bad_alloc&) {
            ranOut = true;
        }
        atTheLimit = fuzz::DecoderMemoryBudget::heldBytes();
    }
    const std::size_t after = fuzz::DecoderMemoryBudget::heldBytes();
    EXPECT_TRUE(ranOut);
    EXPECT_GT(atTheLimit, before + HEADROOM / 2);
    EXPECT_LE(atTheLimit, before + HEADROOM);
    EXPECT_EQ(after, before);
}

TEST(DecoderMemoryBudget, EachBudgetHasItsWholeHeadroom)
{
    for (int round = 0; round < 8; ++round) {
        bool ranOut = false;
        bool bigBlockFitted = false;
        {
            const fuzz::DecoderMemoryBudget budget(HEADROOM);
            try {
                keep(new char[HEADROOM / 2]);
                bigBlockFitted = true;
                loseMemoryUntilItRunsOut();
            } catch (const std::bad_alloc&) {
                ranOut = true;
            }
        }
        ASSERT_TRUE(bigBlockFitted) << "round " << round;
        ASSERT_TRUE(ranOut) << "round " << round;
    }
}

TEST(DecoderMemoryBudget, WhatIsHandedBackOutlivesTheBudget)
{
    std::unique_ptr<std::vector<int>> answer;
    std::vector<int>* kept = nullptr;
    {
        fuzz::DecoderMemoryBudget budget(HEADROOM);
        const std::vector<int> decoded(1000, 7);
        budget.handBack([&] { answer = std::make_unique<std::vector<int>>(decoded); });
        kept = answer.get();
    }
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer.get(), kept);
    ASSERT_EQ(answer->size(), 1000u);
    EXPECT_EQ((*answer)[0], 7);
    EXPECT_EQ((*answer)[999], 7);
}

TEST(DecoderMemoryBudget, AllocationsPastTheHeadroomFailAndOthersGoOn)
{
    bool refused = false;
    bool smallOneMade = false;
    {
        const fuzz::DecoderMemoryBudget budget(HEADROOM);
        try {
            const std::unique_ptr<char[]> tooBig(new char[HEADROOM + 1]);
            keep(tooBig.get());
        } catch (const std::bad_alloc&) {
            refused = true;
        }
        const std::unique_ptr<char[]> small(new char[1024]);
        keep(small.get());
        smallOneMade = small != nullptr;
    }
    EXPECT_TRUE(refused);
    EXPECT_TRUE(smallOneMade);
    // No budget open: no limit.
    const std::unique_ptr<char[]> large(new char[HEADROOM + 1]);
    keep(large.get());
    EXPECT_NE(large, nullptr);
}

TEST(DecoderMemoryBudget, AlignedBlocksKeepTheirAlignment)
{
    struct alignas(256) Wide {
        char bytes[256];
    };
    const auto wide = std::make_unique<Wide>();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide.get()) % 256, 0u);
    std::size_t misaligned = 0;
    {
        const fuzz::DecoderMemoryBudget budget(HEADROOM);
        for (int i = 0; i < 16; ++i) {
            auto* lost = new Wide;
            keep(lost);
            misaligned += reinterpret_cast<std::uintptr_t>(lost) % 256;
        }
    }
    EXPECT_EQ(misaligned, 0u);
}

} // namespace
