// A baseline grey JPG of any size that is small on disk: every 8 x 8 block is flat
// mid-grey, so a picture of 16384 x 16384 takes 3 MB, as real outside pictures of
// that size take a few.
#pragma once

#include <string>

namespace test {

std::string flatGreyJpeg(int width, int height);

} // namespace test
