// The factories through which the graph builder finds the FFmpeg video filters.
#include "platform/ffmpeg/VideoFilters.h"

#include "platform/ffmpeg/VideoColourConverter.h"
#include "platform/ffmpeg/VideoDecoderFilter.h"
#include "platform/ffmpeg/VideoSoundDecoderFilter.h"
#include "platform/ffmpeg/VideoSources.h"
#include "platform/media/FilterRegistry.h"
#include "platform/media/VideoSoundRenderer.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace platform::real {

namespace {

// Turns a file path or a media type into the FFmpeg filter that handles it. The source factory
// opens the file and answers with a source, or with an error code that depends on whether the
// extension marks the file as a video. The filter factory maps an offered type to the splitter, a
// decoder, the colour converter or the sound renderer. registerVideoFilters puts both factories in
// the registry and keeps the source factory, by which a later call recognises that the work is
// done.
std::string lowerExtension(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    // The last dot counts only within the file name: "clips.old/intro" has no extension,
    // "clips.old/Intro.AVI" gives "avi".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string extension = path.substr(dot + 1);
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // outside ASCII can be as plain char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool isVideoExtension(const std::string& extension)
{
    for (const char* known : {"avi", "mpg", "mpeg", "m1v", "mpe", "wmv", "asf", "mp4", "mov", "mkv", "webm"})
        if (extension == known)
            return true;
    return false;
}

class VideoSourceFactory final : public media::SourceFactory {
public:
    HResult createSource(const std::string& path, com::Ref<media::Filter>& out) override
    {
        auto demuxer = std::make_shared<VideoDemuxer>();
        switch (demuxer->open(path)) {
        case VideoDemuxer::OpenResult::NotFound:
            return VFW_E_NOT_FOUND;
        case VideoDemuxer::OpenResult::Unreadable:
            // A damaged video is ours to refuse; anything else may suit another source.
            return isVideoExtension(lowerExtension(path)) ? VFW_E_INVALID_FILE_FORMAT : VFW_E_UNKNOWN_FILE_TYPE;
        case VideoDemuxer::OpenResult::Opened:
            break;
        }
        // Sound alone is not enough: an "mp3" that FFmpeg opens is still left to other sources,
        // while an "avi" without pictures goes on.
        if (demuxer->videoStream() < 0 && !isVideoExtension(lowerExtension(path)))
            return VFW_E_UNKNOWN_FILE_TYPE;
        if (demuxer->isAsf())
            out = com::Ref<media::Filter>::adopt(new VideoAsfSource(demuxer));
        else
            out = com::Ref<media::Filter>::adopt(new VideoByteStreamSource(demuxer));
        return S_OK;
    }
};

class VideoFilterFactory final : public media::FilterFactory {
public:
    com::Ref<media::Filter> createFor(const media::MediaType& type) override
    {
        // The splitter shares the demuxer that the source opened, so the file is not opened a
        // second time.
        if (auto demuxer = VideoSplitter::demuxerOf(type))
            return com::Ref<media::Filter>::adopt(new VideoSplitter(demuxer));
        if (VideoDecoderFilter::accepts(type))
            return com::Ref<media::Filter>::adopt(new VideoDecoderFilter());
        if (VideoColourConverter::accepts(type))
            return com::Ref<media::Filter>::adopt(new VideoColourConverter());
        if (VideoSoundDecoderFilter::accepts(type))
            return com::Ref<media::Filter>::adopt(new VideoSoundDecoderFilter());
        if (media::VideoSoundRenderer::accepts(type))
            return media::VideoSoundRenderer::create();
        return nullptr;
    }
};

// Created on first use and kept between calls, so that registerVideoFilters can compare it with
// the registry's list.
std::shared_ptr<VideoSourceFactory>& registeredSource()
{
    static std::shared_ptr<VideoSourceFactory> factory;
    return factory;
}

} // namespace

void registerVideoFilters()
{
    media::FilterRegistry& registry = media::FilterRegistry::instance();
    auto& source = registeredSource();
    const auto& sources = registry.sources();
    // Having created a factory is not enough; it must still be listed. If the registry has dropped
    // it, both factories are made and added anew.
    if (source && std::find(sources.begin(), sources.end(), source) != sources.end())
        return;
    source = std::make_shared<VideoSourceFactory>();
    registry.addSource(source);
    registry.addFilter(std::make_shared<VideoFilterFactory>());
}

} // namespace platform::real
