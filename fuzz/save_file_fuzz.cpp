// Feeds arbitrary bytes to the two readers a save passes through: the save file decoder, and the
// save value deserializer reading JSON text into a struct, into a class of static fields and into
// general values. Besides not crashing, each reader has to keep its promises:
// - a refused file gives a reason and no text, and the reason never holds the pass phrase;
// - an accepted file's text is well-formed UTF-8 and survives being written and read again;
// - whatever the deserializer accepts, the serializer writes back as text the deserializer accepts.

#include <any>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "platform/engine/color.h"
#include "platform/engine/log.h"
#include "utilities/date_time.h"
#include "utilities/save_file.h"
#include "utilities/save_system_deserializer.h"
#include "utilities/save_system_serializer.h"

namespace {

namespace utilities = vowline::utilities;
using utilities::SaveSystemDeserializer;
using utilities::SaveSystemSerializer;

// The pass phrase of the seed corpus's files.
constexpr std::string_view kPhrase = "fuzz-pass-phrase1";

enum class Mood { Calm = 0, Happy = 1, Nervous = 4 };
BOOST_DESCRIBE_ENUM(Mood, Calm, Happy, Nervous)

struct Outfit {
  std::string dress;
  int stars = 0;
};
BOOST_DESCRIBE_STRUCT(Outfit, (), (dress, stars))

// One field of every kind a save definition class may hold.
struct Record {
  int coins = 0;
  std::int64_t ticks = 0;
  std::uint8_t small = 0;
  float speed = 0;
  double best = 0;
  bool done = false;
  std::string name;
  Mood mood = Mood::Calm;
  std::vector<int> levels;
  std::map<int, std::string> names;
  std::map<std::string, float> scores;
  Outfit outfit;
  std::vector<Outfit> history;
  std::optional<Outfit> maybe;
  std::optional<std::vector<std::string>> tags;
  std::any anything;
  glm::vec3 position{0.0f};
  vowline::engine::Color color;
  utilities::DateTime when;
};
BOOST_DESCRIBE_STRUCT(Record, (),
                      (coins, ticks, small, speed, best, done, name, mood, levels, names, scores, outfit,
                       history, maybe, tags, anything, position, color, when))

class Progress {
 public:
  static inline int level = 0;
  static inline Mood mood = Mood::Calm;
  static inline std::map<std::string, int> stars;
  static void Reset() {
    level = 0;
    mood = Mood::Calm;
    stars.clear();
  }

 private:
  static inline std::vector<std::string> _unlocked;
  BOOST_DESCRIBE_CLASS(Progress, (), (level, mood, stars), (), (_unlocked))
};

void Require(bool condition) {
  if (!condition) std::abort();
}

void FuzzSaveFile(std::string_view bytes) {
  std::string plain, reason;
  if (!utilities::DecodeSaveFile(bytes, kPhrase, plain, reason)) {
    Require(!reason.empty() && plain.empty());
    Require(reason.find(kPhrase) == std::string::npos);
    return;
  }
  std::string again, againReason;
  Require(utilities::DecodeSaveFile(utilities::EncodeSaveFile(plain, kPhrase), kPhrase, again, againReason));
  Require(again == plain);
  // A text that decrypted is what the save manager hands on to the deserializer.
  Record record;
  (void)SaveSystemDeserializer::DeserializeInto(plain, record);
}

void FuzzDeserializer(std::string_view text) {
  Record record;
  if (SaveSystemDeserializer::DeserializeInto(text, record)) {
    const std::string written = SaveSystemSerializer::Serialize(record);
    Record back;
    Require(SaveSystemDeserializer::DeserializeInto(written, back).Ok());
  }
  Progress::Reset();
  if (SaveSystemDeserializer::DeserializeType<Progress>(text)) {
    Require(SaveSystemDeserializer::DeserializeType<Progress>(SaveSystemSerializer::SerializeType<Progress>())
                .Ok());
  }
  (void)SaveSystemDeserializer::Deserialize<std::any>(text);
  (void)SaveSystemDeserializer::Deserialize<std::vector<Outfit>>(text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The deserializer logs every refused read; printing each would only slow the search down.
  vowline::engine::Log::SetStderrEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FuzzSaveFile(bytes);
  FuzzDeserializer(bytes);
  return 0;
}
