// The decoder child, for the .x target that decodes in this process: while a budget is
// open, the memory held through new may grow by the child's headroom only; past that an
// allocation fails with std::bad_alloc, as it fails in the child, so that a damaged count
// the game refuses is refused here too instead of ending the run as out of memory.
// Whatever the decode still holds when the budget closes is freed then, as the child's
// memory goes with it: assimp loses what it had built when an allocation fails, and a few
// hundred megabytes lost a time would end the run as out of memory within minutes.
// What the decode hands back is made in handBack, out of the budget's reach.
// DecoderMemoryLimit.cpp replaces every form of the global new and delete.
#pragma once

#include <cstddef>

namespace fuzz {

class DecoderMemoryBudget {
public:
    explicit DecoderMemoryBudget(std::size_t headroom);
    ~DecoderMemoryBudget();
    DecoderMemoryBudget(const DecoderMemoryBudget&) = delete;
    DecoderMemoryBudget& operator=(const DecoderMemoryBudget&) = delete;

    // Runs make with the budget set aside: what it allocates outlives the budget.
    template <typename Make> void handBack(Make&& make)
    {
        setAside();
        try {
            make();
        } catch (...) {
            takeUp();
            throw;
        }
        takeUp();
    }

    // The bytes held through new, in every thread, budget or not.
    static std::size_t heldBytes();

private:
    void setAside();
    void takeUp();
};

} // namespace fuzz
