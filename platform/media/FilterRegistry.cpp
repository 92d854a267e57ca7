// The process-wide lists of source and filter factories.
#include "platform/media/FilterRegistry.h"

namespace platform::media {

// Holds the factories in one registry, built on the first call to instance(); adding appends to a
// list, so the order of registration is the order in which callers find them.
FilterRegistry& FilterRegistry::instance()
{
    static FilterRegistry registry;
    return registry;
}

void FilterRegistry::addSource(std::shared_ptr<SourceFactory> factory)
{
    sourceFactories.push_back(std::move(factory));
}

void FilterRegistry::addFilter(std::shared_ptr<FilterFactory> factory)
{
    filterFactories.push_back(std::move(factory));
}

void FilterRegistry::clear()
{
    sourceFactories.clear();
    filterFactories.clear();
}

} // namespace platform::media
