/* The image library's scaler, which the texture chain runs on every decoded picture. It
   reads no file, so it goes without the fuzzer's coverage hooks that would slow its
   inner loops many times over; the address checks stay. */
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>
