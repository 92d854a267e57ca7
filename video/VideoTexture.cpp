// Opening, running and querying the background video's graph.
#include "video/VideoTexture.h"

#include "video/TextureRenderer.h"
#include "video/VideoError.h"

using platform::E_FAIL;
using platform::S_OK;
using platform::failed;
using platform::resultBits;
namespace media = platform::media;

// Builds a media graph from a source filter and a TextureRenderer, runs it and forwards playback
// requests to it. open goes through graph, renderer, source, connection, run and texture in that
// order, and a step that fails ends in fail, which takes down what was built. The control,
// position and event interfaces are null before open and after cleanup, which is how the playback
// methods know to do nothing. Frames reach the texture only through uploadFrame, which hands the
// call to the renderer.
VideoTexture* backgroundVideo = nullptr;
platform::gfx::Texture* backgroundVideoTexture = nullptr;

VideoTexture::VideoTexture() = default;

VideoTexture::~VideoTexture()
{
    cleanup();
    rendererFilter.reset();
    mediaEvent.reset();
    mediaPosition.reset();
    mediaControl.reset();
    graphBuilder.reset();
    texture.reset();
    device = nullptr;
}

void VideoTexture::cleanup()
{
    // Stopping has to come first, while mediaControl is still held.
    if (mediaControl)
        mediaControl->stop();
    mediaControl.reset();
    mediaEvent.reset();
    mediaPosition.reset();
    graphBuilder.reset();
    rendererFilter.reset();
}

// Unlike cleanup alone, this also drops the texture. The result passes through unchanged, so a
// failing step can clean up and return in one statement.
HResult VideoTexture::fail(HResult result)
{
    cleanup();
    texture.reset();
    return result;
}

HResult VideoTexture::open(platform::gfx::Device* newDevice, const std::u16string& path, bool soundOn)
{
    device = newDevice;
    if (failed(media::createFilterGraph(graphBuilder)) || !graphBuilder)
        return fail(E_FAIL);

    HResult hr = S_OK;
    platform::com::Ref<TextureRenderer> renderer = platform::com::Ref<TextureRenderer>::adopt(new TextureRenderer(&hr));
    if (!renderer || failed(hr)) {
        showVideoError("Could not create texture renderer object!  hr=0x%x", resultBits(hr));
        return fail(E_FAIL);
    }
    // Needed before any connection: that is when the media type is set, and SetMediaType creates
    // the texture from this device.
    renderer->setDevice(device);

    rendererFilter = renderer;
    // The renderer joins the graph before anything is rendered, so that the graph can end the
    // video chain in it.
    hr = graphBuilder->addFilter(rendererFilter.get(), "TextureRenderer");
    if (failed(hr)) {
        showVideoError("Could not add renderer filter to graph!  hr=0x%x", resultBits(hr));
        return fail(hr);
    }

    platform::com::Ref<media::Filter> source;
    hr = graphBuilder->addSourceFilter(path, "SOURCE", source);
    // Tested ahead of the general failure below, which would otherwise catch it and show only a
    // number.
    if (hr == platform::VFW_E_NOT_FOUND) {
        showVideoError("Could not add source filter to graph!  (hr==VFW_E_NOT_FOUND)\r\n\r\n"
                       "The video file could not be found.\r\nPlease check its name and folder.");
        return fail(hr);
    }
    if (failed(hr)) {
        showVideoError("Could not add source filter to graph!  hr=0x%x", resultBits(hr));
        return fail(hr);
    }

    hr = connectGraph(source.get(), path, soundOn);
    if (failed(hr))
        return fail(hr);

    graphBuilder->queryInterface(mediaControl);
    graphBuilder->queryInterface(mediaPosition);
    graphBuilder->queryInterface(mediaEvent);

    // A graph without a control interface counts as a failure to run.
    hr = mediaControl ? mediaControl->run() : E_FAIL;
    if (failed(hr)) {
        showVideoError("Could not run the DirectShow graph!  hr=0x%x", resultBits(hr));
        return fail(hr);
    }

    texture = platform::com::Ref<platform::gfx::Texture>(rendererFilter->getTexture());
    // The renderer has a texture only after accepting a media type, so a graph that runs without
    // reaching the renderer still fails here.
    if (!texture)
        return fail(E_FAIL);
    rendererFilter->getVideoSize(videoWidth, videoHeight, videoPitch);
    return S_OK;
}

// Builds the chains behind the source: with an "Output" pin by pin (all of it, or the
// video alone for silence), without one by rendering the whole file and setting the volume.
HResult VideoTexture::connectGraph(media::Filter* source, const std::u16string& path, bool soundOn)
{
    media::Pin* output = nullptr;
    source->findPin("Output", output);
    // A null output selects the whole-file path, where the sound chain is built even for silence
    // and then muted.
    if (!output) {
        platform::com::Ref<media::BasicAudio> audio;
        graphBuilder->queryInterface(audio);
        const HResult hr = graphBuilder->renderFile(path);
        if (failed(hr))
            return hr;
        // Volume is in hundredths of a decibel: 0 is full, -10000 is silence. A graph without the
        // audio interface is no error.
        if (audio)
            audio->putVolume(soundOn ? 0 : -10000);
        return S_OK;
    }
    if (soundOn) {
        const HResult hr = graphBuilder->render(output);
        if (failed(hr))
            showVideoError("Could not render source output pin!  hr=0x%x", resultBits(hr));
        return hr;
    }
    // For silence only the video is joined, straight to the renderer's pin, so no sound chain
    // comes into being.
    media::Pin* input = nullptr;
    HResult hr = rendererFilter->findPin("In", input);
    if (failed(hr)) {
        showVideoError("Could not find input pin!  hr=0x%x", resultBits(hr));
        return hr;
    }
    hr = graphBuilder->connect(output, input);
    if (failed(hr))
        showVideoError("Could not connect pins!  hr=0x%x", resultBits(hr));
    return hr;
}

HResult VideoTexture::run() { return mediaControl ? mediaControl->run() : S_OK; }

HResult VideoTexture::stop() { return mediaControl ? mediaControl->stop() : S_OK; }

HResult VideoTexture::setPosition(double seconds)
{
    return mediaPosition ? mediaPosition->putCurrentSeconds(seconds) : S_OK;
}

double VideoTexture::stopTime()
{
    double seconds = 0.0;
    if (!mediaPosition || failed(mediaPosition->getStopSeconds(seconds)))
        return 0.0;
    return seconds;
}

double VideoTexture::currentPosition()
{
    double seconds = 0.0;
    if (!mediaPosition || failed(mediaPosition->getCurrentSeconds(seconds)))
        return 0.0;
    return seconds;
}

void VideoTexture::getTexture(platform::gfx::Texture*& out)
{
    out = texture.get();
    if (out)
        out->addRef();
}

void VideoTexture::uploadFrame()
{
    if (rendererFilter)
        rendererFilter->uploadFrame();
}

void VideoTexture::pollEvents()
{
    if (!mediaEvent)
        return;
    long code = 0;
    std::intptr_t param1 = 0, param2 = 0;
    // The timeout of 0 keeps the game from waiting. On completion the position goes back to the
    // start without a stop or a new run, so repeating depends on regular polling.
    if (!failed(mediaEvent->getEvent(code, param1, param2, 0)) && code == media::EC_COMPLETE && mediaPosition)
        mediaPosition->putCurrentSeconds(0.0);
    mediaEvent->freeEventParams(code, param1, param2);
}

// Without a graph this returns S_OK and leaves the three outputs as they were, so S_OK alone does
// not mean that an event arrived.
HResult VideoTexture::getEvent(long& code, std::intptr_t& param1, std::intptr_t& param2, long timeout)
{
    return mediaEvent ? mediaEvent->getEvent(code, param1, param2, timeout) : S_OK;
}
