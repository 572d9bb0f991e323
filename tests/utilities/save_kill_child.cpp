// Saves one class to its file in a tight loop until it is killed. The crash test starts this as a
// real child process and kills it with SIGKILL at random moments, then reads what is on disk.
//
// Usage: save_kill_child DATA_DIR (the pass phrase comes from VOWLINE_SAVE_PASS_PHRASE). It writes one
// byte to its standard output once the first save is done.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <boost/describe.hpp>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/preferences.h"
#include "utilities/save_definition.h"
#include "utilities/save_manager.h"

namespace {

struct CrashRecord {
  // Every character of the payload is the letter of the counter, so a reader can tell a whole record
  // from a mix of two.
  static inline int counter = 0;
  static inline std::string payload;
};
BOOST_DESCRIBE_STRUCT(CrashRecord, (), (counter, payload))

}  // namespace

int main(int argc, char** argv) {
  namespace engine = vowline::engine;
  using vowline::utilities::SaveManager;
  const char* phrase = std::getenv("VOWLINE_SAVE_PASS_PHRASE");
  if (argc != 2 || !phrase) {
    std::fprintf(stderr, "usage: save_kill_child DATA_DIR (with VOWLINE_SAVE_PASS_PHRASE set)\n");
    return 2;
  }
  engine::Application::SetPersistentDataPath(argv[1]);
  auto preferences = engine::PreferenceStore::InMemory();
  engine::Preferences::Install(preferences.get());
  vowline::utilities::RegisterSaveDefinitionClass<CrashRecord>("Vowline.Tests.CrashRecord", "CrashRecord");
  SaveManager::SetPassPhrase(phrase);
  SaveManager::SaveMethod = SaveManager::SaveMethodType::File;
  for (bool first = true;; first = false) {
    if (!first && CrashRecord::counter == 1) {
      // One save is on disk: tell the test that kills from now on land between or inside saves.
      std::fputc('1', stdout);
      std::fflush(stdout);
    }
    ++CrashRecord::counter;
    // Sizes vary so that a cut could fall anywhere in a short or a long file.
    const std::size_t size = 1000 + static_cast<std::size_t>(CrashRecord::counter % 7) * 9000;
    CrashRecord::payload.assign(size, static_cast<char>('a' + CrashRecord::counter % 26));
    SaveManager::SaveClass<CrashRecord>();
  }
}
