#pragma once
// Whole-file writes that survive a crash: the bytes go to a temporary file beside the target, are
// flushed to disk, and replace the target by rename, so readers see the old file or the new one.

#include <filesystem>
#include <string>
#include <string_view>

namespace vowline::engine {

// Returns false and fills `error` when any step fails; the target is then untouched.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace vowline::engine
