// Shared set-up of the drawing tests: fake backend, a recording 640 x 480 device,
// a scratch folder, and registered pictures and models.
#pragma once

#include "platform/fake/FakeCodecs.h"
#include "platform/fake/FakeGraphics.h"
#include "support/FakeBackendTest.h"
#include "support/ScratchFolder.h"

#include <memory>
#include <string>

class DrawingTest : public FakeBackendTest {
protected:
    void SetUp() override
    {
        FakeBackendTest::SetUp();
        platform::gfx::PresentParameters parameters;
        parameters.backBufferWidth = 640;
        parameters.backBufferHeight = 480;
        parameters.backBufferFormat = platform::gfx::Format::A8R8G8B8;
        parameters.enableAutoDepthStencil = true;
        parameters.autoDepthStencilFormat = platform::gfx::Format::D16;
        device = std::make_unique<platform::fake::FakeDevice>(parameters);
    }

    void TearDown() override
    {
        device.reset();
        FakeBackendTest::TearDown();
    }

    // Writes a file that the fake decoder reads as a width x height picture of one colour.
    std::string addImageFile(const std::string& name, int width, int height, platform::gfx::Argb colour = 0xFFFFFFFFu)
    {
        const std::string bytes = "picture " + name;
        platform::fake::fakeImageCodec().addImage(bytes, width, height, colour);
        folder.write(name, bytes);
        return folder.file(name);
    }

    // Writes a file that the fake decoder reads as the model.
    std::string addMeshFile(const std::string& name, const platform::gfx::MeshData& mesh)
    {
        const std::string bytes = "model " + name;
        platform::fake::fakeMeshCodec().addMesh(bytes, mesh);
        folder.write(name, bytes);
        return folder.file(name);
    }

    const std::vector<platform::fake::DrawRecord>& draws() const { return device->draws(); }

    test::ScratchFolder folder;
    std::unique_ptr<platform::fake::FakeDevice> device;
};
