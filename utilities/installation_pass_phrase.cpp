#include "utilities/installation_pass_phrase.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/crypto/crypto.h"
#include "platform/engine/log.h"

namespace vowline::utilities {
namespace {

namespace fs = std::filesystem;
using Status = InstallationPassPhraseStatus;

constexpr std::size_t kRandomBytes = 32;
constexpr std::size_t kPhraseChars = kRandomBytes * 2;
// Anything longer than a phrase and its line break is damaged; reading stops a little past that.
constexpr std::size_t kReadLimit = 256;

// Wipes the string it guards when it goes out of scope, on every path.
class WipeOnExit {
 public:
  explicit WipeOnExit(std::string& text) : _text(text) {}
  ~WipeOnExit() { crypto::Cleanse(_text.data(), _text.size()); }
  WipeOnExit(const WipeOnExit&) = delete;
  WipeOnExit& operator=(const WipeOnExit&) = delete;

 private:
  std::string& _text;
};

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : _fd(fd) {}
  ~FileDescriptor() {
    if (_fd >= 0) ::close(_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return _fd; }
  // Closes now so a failed close (lost write-back) can be reported.
  bool Close() {
    const int fd = _fd;
    _fd = -1;
    return ::close(fd) == 0;
  }

 private:
  int _fd;
};

std::string ErrnoText() { return std::strerror(errno); }

bool IsPhrase(std::string_view text) {
  if (text.size() != kPhraseChars) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string OctalMode(mode_t mode) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%04o", static_cast<unsigned>(mode & 07777));
  return buffer;
}

InstallationPassPhrase Refused(Status status, std::string reason) {
  InstallationPassPhrase result;
  result.status = status;
  result.reason = std::move(reason);
  return result;
}

// Reads the file as it is; `missing` is set (with nothing else) when there is none.
InstallationPassPhrase ReadExisting(const fs::path& file, InstallationPassPhraseUse use, bool& missing) {
  missing = false;
  // Non-blocking, so a FIFO planted under the name cannot hang the start.
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.Get() < 0) {
    if (errno == ENOENT) {
      missing = true;
      return {};
    }
    return Refused(Status::Unreadable, ErrnoText());
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) return Refused(Status::Unreadable, ErrnoText());
  if (!S_ISREG(info.st_mode)) return Refused(Status::Unreadable, "not a regular file");

  std::string bytes(kReadLimit, '\0');
  WipeOnExit wipeBytes(bytes);
  std::size_t size = 0;
  while (size < bytes.size()) {
    const ssize_t n = ::read(fd.Get(), bytes.data() + size, bytes.size() - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Refused(Status::Unreadable, ErrnoText());
    if (n == 0) break;
    size += static_cast<std::size_t>(n);
  }
  std::string_view text(bytes.data(), size);
  if (text.ends_with('\n')) text.remove_suffix(1);
  if (!IsPhrase(text)) return Refused(Status::Damaged, size == 0 ? "empty" : "not 64 hexadecimal digits");

  InstallationPassPhrase result;
  result.status = Status::Read;
  result.phrase.assign(text);
  const mode_t mode = info.st_mode & 07777;
  if (use == InstallationPassPhraseUse::Own && (mode & 077) != 0) {
    result.looseMode = mode;
    result.tightened = ::fchmod(fd.Get(), S_IRUSR | S_IWUSR) == 0;
    if (!result.tightened) result.reason = ErrnoText();
  }
  return result;
}

void SyncFolder(const fs::path& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

InstallationPassPhrase NotCreated(std::string reason) {
  return Refused(Status::NotCreated, std::move(reason));
}

// Makes a new phrase and publishes it under `file`, unless another process got there first, in
// which case that one is read: a phrase file, once there, is never replaced.
InstallationPassPhrase Create(const fs::path& dataDir, const fs::path& file) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);

  std::array<std::uint8_t, kRandomBytes> random{};
  const bool drawn = crypto::RandomBytes(random);
  std::string phrase;
  WipeOnExit wipePhrase(phrase);
  if (drawn) {
    static constexpr char kDigits[] = "0123456789abcdef";
    phrase.reserve(kPhraseChars + 1);
    for (const std::uint8_t byte : random) {
      phrase.push_back(kDigits[byte >> 4]);
      phrase.push_back(kDigits[byte & 0x0f]);
    }
    phrase.push_back('\n');
  }
  crypto::Cleanse(random.data(), random.size());
  if (!drawn) return NotCreated("the secure random generator is unavailable");

  // mkostemp opens the temporary file 0600 before a byte is in it; fchmod pins that against an
  // unusual umask that would also strip the owner's bits.
  std::string temp = file.string() + ".XXXXXX";
  FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (fd.Get() < 0) return NotCreated(ErrnoText());
  auto fail = [&](std::string reason) {
    ::unlink(temp.c_str());
    return NotCreated(reason);
  };
  if (::fchmod(fd.Get(), S_IRUSR | S_IWUSR) != 0) return fail(ErrnoText());
  std::size_t written = 0;
  while (written < phrase.size()) {
    const ssize_t n = ::write(fd.Get(), phrase.data() + written, phrase.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(ErrnoText());
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd.Get()) != 0) return fail(ErrnoText());
  if (!fd.Close()) return fail(ErrnoText());

  // A hard link publishes the file only if the name is still free; rename would silently replace a
  // phrase another copy of the game made a moment ago. Folders that cannot hold links fall back to
  // rename, after one more look.
  auto readTheOther = [&] {
    ::unlink(temp.c_str());
    bool missing = false;
    InstallationPassPhrase other = ReadExisting(file, InstallationPassPhraseUse::Own, missing);
    return missing ? NotCreated("another process made it and it is gone again") : std::move(other);
  };
  bool published = ::link(temp.c_str(), file.c_str()) == 0;
  if (!published && errno == EEXIST) return readTheOther();
  if (published) {
    ::unlink(temp.c_str());
  } else {
    if (fs::exists(file, ec)) return readTheOther();
    fs::rename(temp, file, ec);
    if (ec) return fail(ec.message());
  }
  SyncFolder(dataDir);

  InstallationPassPhrase result;
  result.status = Status::Created;
  result.phrase.assign(phrase, 0, kPhraseChars);
  return result;
}

}  // namespace

fs::path InstallationPassPhrasePath(const fs::path& dataDir) {
  return dataDir / kInstallationPassPhraseFileName;
}

InstallationPassPhrase ReadInstallationPassPhrase(const fs::path& dataDir, InstallationPassPhraseUse use) {
  const fs::path file = InstallationPassPhrasePath(dataDir);
  bool missing = false;
  InstallationPassPhrase result = ReadExisting(file, use, missing);
  if (!missing) return result;
  if (use == InstallationPassPhraseUse::Inspect) {
    return Refused(Status::Missing, "no such file");
  }
  return Create(dataDir, file);
}

std::string SavePassPhraseForGame(std::optional<std::string_view> variable, const fs::path& dataDir) {
  if (variable && !variable->empty()) return std::string(*variable);
  InstallationPassPhrase found = ReadInstallationPassPhrase(dataDir, InstallationPassPhraseUse::Own);
  const std::string file = InstallationPassPhrasePath(dataDir).string();
  // Replacing a damaged or unreadable file would lose every save written with the phrase it held, so
  // a person decides; the line says what removing it costs.
  const std::string leftAlone =
      "; save files are off for this run. The file is left as it is: removing it makes a new phrase, "
      "which cannot read the files saved with the old one.";
  switch (found.status) {
    case Status::Read:
      if (found.tightened) {
        engine::Log::Warning("The save pass phrase file " + file + " was open to others (mode " +
                             OctalMode(found.looseMode) + "); it is 0600 now.");
      } else if (found.looseMode != 0) {
        engine::Log::Warning("The save pass phrase file " + file + " is open to others (mode " +
                             OctalMode(found.looseMode) + ") and cannot be made 0600: " + found.reason + ".");
      }
      break;
    case Status::Created:
      engine::Log::Info("Made a new save pass phrase for this installation in " + file + ".");
      break;
    case Status::Damaged:
      engine::Log::Error("The save pass phrase file " + file + " is damaged (" + found.reason + ")" +
                         leftAlone);
      break;
    case Status::Unreadable:
      engine::Log::Error("Cannot read the save pass phrase file " + file + ": " + found.reason + leftAlone);
      break;
    case Status::Missing:
    case Status::NotCreated:
      engine::Log::Error("Cannot make the save pass phrase file " + file + ": " + found.reason +
                         "; save files are off for this run.");
      break;
  }
  return std::move(found.phrase);
}

}  // namespace vowline::utilities
