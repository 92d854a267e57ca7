// The filters a graph can call on while it builds: sources by file, and
// intermediate filters and renderers by the media type they take. Backends
// register theirs when they are installed.
#pragma once

#include "platform/com/Ref.h"
#include "platform/com/Result.h"
#include "platform/media/Filter.h"
#include "platform/media/MediaType.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::media {

class SourceFactory {
public:
    virtual ~SourceFactory() = default;
    // A source filter for the file (byte path, existing), or VFW_E_UNKNOWN_FILE_TYPE
    // when the file is not of this factory's kind; any other failure when it is but
    // cannot be read.
    virtual HResult createSource(const std::string& path, com::Ref<Filter>& out) = 0;
};

class FilterFactory {
public:
    virtual ~FilterFactory() = default;
    // A new filter whose input may take the type (decoder, converter, renderer), or
    // null when it has none for it.
    virtual com::Ref<Filter> createFor(const MediaType& type) = 0;
};

class FilterRegistry {
public:
    static FilterRegistry& instance();

    // Sources are asked in the order they were added, and so are filters.
    void addSource(std::shared_ptr<SourceFactory> factory);
    void addFilter(std::shared_ptr<FilterFactory> factory);
    void clear();

    const std::vector<std::shared_ptr<SourceFactory>>& sources() const { return sourceFactories; }
    const std::vector<std::shared_ptr<FilterFactory>>& filters() const { return filterFactories; }

private:
    std::vector<std::shared_ptr<SourceFactory>> sourceFactories;
    std::vector<std::shared_ptr<FilterFactory>> filterFactories;
};

} // namespace platform::media
