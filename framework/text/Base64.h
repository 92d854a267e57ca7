// RFC 4648 base64 with the standard alphabet, no line breaks.
#pragma once

#include <string>
#include <string_view>

std::string base64Encode(std::string_view bytes);
// Groups of four from the start; a character outside the alphabet ("="
// included) ends its group, and later groups keep their places.
std::string base64Decode(std::string_view text);
