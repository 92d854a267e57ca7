// The decoder child's memory limit, for the .x target that decodes in this process:
// while a budget is open, the memory held through new may grow by the child's headroom
// only; past that an allocation fails with std::bad_alloc, as it fails in the child, so
// that a damaged count the game refuses is refused here too instead of ending the run
// as out of memory. DecoderMemoryLimit.cpp replaces every form of the global new and delete.
#pragma once

#include <cstddef>

namespace fuzz {

class DecoderMemoryBudget {
public:
    explicit DecoderMemoryBudget(std::size_t headroom);
    ~DecoderMemoryBudget();
    DecoderMemoryBudget(const DecoderMemoryBudget&) = delete;
    DecoderMemoryBudget& operator=(const DecoderMemoryBudget&) = delete;
};

} // namespace fuzz
