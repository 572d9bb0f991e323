#pragma once
// Screenshots: RGBA8 pixels with rows from the bottom up (as a renderer reads them back) written as
// a PNG file, atomically (a crash leaves the old file or the new one, never half of one).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vowline::backends {

bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string& error);

}  // namespace vowline::backends
