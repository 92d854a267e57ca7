// Loading an effect through the shared loader, and its share in the loader's life.
#include "framework/sound/SoundEffect.h"

#include "framework/pack/ArchiveReader.h"
#include "framework/sound/AudioLoader.h"
#include "platform/text/Text.h"

#include <cstring>

SoundEffect::SoundEffect(const std::string& path, ArchiveReader* pack)
{
    if (!audioLoader)
        audioLoader = new AudioLoader();
    // Counted even when the load below fails: the destructor gives it back.
    ++audioLoader->refCount;
    platform::audio::Loader* loader = audioLoader->getLoader();
    if (!loader)
        return;
    // Converted before the pack is considered, so a path that fails here loads nothing from a pack
    // either, although the lookup uses the original bytes.
    const auto widePath = platform::text::toUtf16(path, platform::text::PATH_UNITS);
    if (!widePath)
        return;
    if (!pack) {
        loader->loadSegmentFromFile(*widePath, segment);
        return;
    }
    const ArchiveEntry* entry = pack->find(path);
    if (!entry)
        return;
    // The entry points into the reader's image, which the next load overwrites or replaces; the
    // private copy keeps the segment independent of that.
    memoryCopy = std::make_unique<std::uint8_t[]>(entry->size);
    if (entry->size > 0)
        std::memcpy(memoryCopy.get(), entry->data, entry->size);
    loader->loadSegmentFromMemory(memoryCopy.get(), entry->size, segment);
}

SoundEffect::~SoundEffect()
{
    // The segment goes before the bytes it was loaded from, and both go before the shared loader
    // can be deleted.
    segment.reset();
    memoryCopy.reset();
    if (audioLoader && --audioLoader->refCount == 0) {
        delete audioLoader;
        audioLoader = nullptr;
    }
}

void SoundEffect::setPlayCount(std::int32_t count)
{
    if (!segment)
        return;
    // Repeats count the plays after the first: 3 plays are 2 repeats, while 0 and 1 both give
    // none.
    if (count > 0)
        segment->setRepeats(static_cast<std::uint32_t>(count - 1));
    else if (count == 0)
        segment->setRepeats(0);
    else
        segment->setRepeats(platform::audio::REPEAT_FOREVER);
}
