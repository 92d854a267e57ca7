// Fresh GL object names.
#include "platform/gl/GlObjects.h"

namespace platform::real {

// Each function has GL generate one name and returns it unowned, for the caller to wrap in the
// matching GlName that deletes it.
GLuint makeTexture()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
}

GLuint makeBuffer()
{
    GLuint name = 0;
    glGenBuffers(1, &name);
    return name;
}

GLuint makeVertexArray()
{
    GLuint name = 0;
    glGenVertexArrays(1, &name);
    return name;
}

GLuint makeSampler()
{
    GLuint name = 0;
    glGenSamplers(1, &name);
    return name;
}

} // namespace platform::real
