/* The image library's decoder compiled into the picture targets, instrumented like our
   code, so that the fuzzer sees inside it (the game links the same source as the
   system's shared library). */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
