/*
 * Imitates an app-events client by recording its calls, with the initialised flag as the only
 * member that changes after construction. Init updates that flag from a delayed callback, and
 * IsInitialized reports it. LogAppEvent writes the event first, then runs EventViolations on the
 * same name and parameters, and records a refusal for each fault found. Events are not held back
 * while the client is uninitialised.
 */
#include "platform/services/facebook/sandbox_facebook_client.h"

#include <utility>

#include "platform/engine/log.h"
#include "platform/services/sandbox/sandbox_refusals.h"

namespace vowline::services::facebook {

using sandbox::SandboxJson;

namespace {

// Adds a rule about the first character to the shared name check. The hyphen and the space are
// allowed characters, so "-shop" needs this separate test. The empty check must come first,
// because front() on an empty view is undefined.
void CheckName(std::vector<std::string>& faults, std::string_view what, std::string_view name) {
  sandbox::CheckName(faults, what, name,
                     {SandboxFacebookClient::kMinNameLength, SandboxFacebookClient::kMaxNameLength,
                      sandbox::NameCharacters::LettersDigitsUnderscoresHyphensSpaces, false,
                      SandboxFacebookClient::kReservedPrefixes});
  if (!name.empty() && (name.front() == '-' || name.front() == ' ')) {
    faults.push_back(std::string(what) + " '" + std::string(name) + "' begins with a hyphen or a space");
  }
}

}  // namespace

std::vector<std::string> SandboxFacebookClient::EventViolations(std::string_view name,
                                                                const FacebookParameters* parameters) {
  std::vector<std::string> faults;
  CheckName(faults, "the event name", name);
  if (!parameters) return faults;
  // Exactly 25 parameters pass and 26 add one fault. The loop below still checks all of them, so
  // one event can collect several faults.
  if (parameters->size() > kMaxEventParameters) {
    faults.push_back("it has " + std::to_string(parameters->size()) + " parameters, more than " +
                     std::to_string(kMaxEventParameters));
  }
  for (const auto& [key, value] : *parameters) {
    CheckName(faults, "the parameter name", key);
    // Only text has a length limit; for a number get_if yields null and the value is accepted.
    const auto* text = std::get_if<std::string>(&value);
    if (text && text->size() > kMaxParameterValueLength) {
      faults.push_back("the value of '" + key + "' is longer than " +
                       std::to_string(kMaxParameterValueLength) + " characters");
    }
  }
  return faults;
}

SandboxFacebookClient::SandboxFacebookClient(sandbox::SandboxRuntime& runtime,
                                             sandbox::SandboxSection settings)
    : SandboxClient(runtime, kService),
      _delay(settings.Seconds("delay", sandbox::kDefaultDelay)),
      _ready(settings.Bool("ready", true)),
      _initialized(settings.Bool("alreadyInitialized", false)) {}

// The query is logged too, so each call adds a result line.
bool SandboxFacebookClient::IsInitialized() {
  RecordResult("IsInitialized", {}, SandboxJson{{"initialized", _initialized}});
  return _initialized;
}

void SandboxFacebookClient::Init(std::function<void()> onInitComplete) {
  Record("Init");
  Later(_delay, [this, onInitComplete = std::move(onInitComplete)] {
    // Init can set the flag but never clears it: with alreadyInitialized true and ready false it
    // stays true. With both false it stays false, and the callback still runs.
    _initialized = _initialized || _ready;
    RecordResult("Init", {}, SandboxJson{{"initialized", _initialized}});
    // Runs after the flag is updated, so a callback that asks IsInitialized gets the outcome.
    // Calling an empty std::function would throw, hence the test.
    if (onInitComplete) onInitComplete();
  });
}

void SandboxFacebookClient::SetAutoLogAppEventsEnabled(bool enabled) {
  Record("SetAutoLogAppEventsEnabled", SandboxJson{{"enabled", enabled}});
}

void SandboxFacebookClient::SetAdvertiserIdCollectionEnabled(bool enabled) {
  Record("SetAdvertiserIdCollectionEnabled", SandboxJson{{"enabled", enabled}});
}

void SandboxFacebookClient::ActivateApp() { Record("ActivateApp"); }

void SandboxFacebookClient::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                                        const FacebookParameters* parameters) {
  {
    // Written member by member: events come while the game plays.
    sandbox::SandboxLine line(Runtime().EventLog(), ServiceName(), "LogAppEvent");
    line.String("name", name);
    // An absent sum is written as null, which keeps it distinct from a sum of 0.
    if (valueToSum) {
      line.Number("valueToSum", *valueToSum);
    } else {
      line.Null("valueToSum");
    }
    if (parameters) {
      line.Open("parameters");
      for (const auto& [key, value] : *parameters) {
        // A variant holds one alternative at a time, so just one of these three tests succeeds for
        // each parameter.
        if (const auto* i = std::get_if<std::int64_t>(&value)) line.Integer(key, *i);
        if (const auto* d = std::get_if<double>(&value)) line.Number(key, *d);
        if (const auto* t = std::get_if<std::string>(&value)) line.String(key, *t);
      }
      line.Close();
    } else {
      line.Null("parameters");
    }
  }
  // The line object has been destroyed by now, so the refusals are recorded after its scope has
  // ended. An event without faults stops here and never pays for the JSON below.
  const std::vector<std::string> faults = EventViolations(name, parameters);
  if (faults.empty()) return;
  // Stays null when no dictionary was passed, while an empty dictionary becomes an empty object,
  // as in the line above.
  SandboxJson values = nullptr;
  if (parameters) {
    values = SandboxJson::object();
    for (const auto& [key, value] : *parameters) {
      std::visit([&, &k = key](const auto& v) { values[k] = v; }, value);
    }
  }
  const SandboxJson args{{"name", name},
                         {"valueToSum", valueToSum ? SandboxJson(*valueToSum) : SandboxJson(nullptr)},
                         {"parameters", std::move(values)}};
  for (const std::string& fault : faults) {
    engine::Log::Warning("Sandbox: facebook would refuse the event '" + std::string(name) + "': " + fault);
    RecordResult("LogAppEvent", args, SandboxJson{{"refused", fault}});
  }
}

}  // namespace vowline::services::facebook
