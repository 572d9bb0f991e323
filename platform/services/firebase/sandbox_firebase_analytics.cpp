/*
 * Records analytics calls and checks names and values against the limits declared in the class.
 * The two static violation functions only gather fault texts; Refuse turns those texts into
 * warnings and result lines. Each logging method records the call itself before passing any faults
 * to Refuse, so a refusal follows the call it belongs to. No state is kept between calls here.
 */
#include "platform/services/firebase/sandbox_firebase_analytics.h"

#include <string>
#include <variant>

#include "platform/engine/log.h"
#include "platform/services/sandbox/sandbox_refusals.h"

namespace vowline::services::firebase {

using sandbox::SandboxJson;

namespace {

// Event, parameter and user property names share every rule except the maximum length, so a change
// here affects all three.
sandbox::NameRule NameRule(std::size_t maxLength) {
  return {1, maxLength, sandbox::NameCharacters::LettersDigitsUnderscores, true,
          SandboxFirebaseAnalytics::kReservedPrefixes};
}

}  // namespace

// Gathers every fault instead of stopping at the first: a bad name together with 26 parameters
// yields at least two texts.
std::vector<std::string> SandboxFirebaseAnalytics::EventViolations(
    std::string_view name, std::span<const FirebaseParameter> parameters) {
  std::vector<std::string> faults;
  sandbox::CheckName(faults, "the event name", name, NameRule(kMaxEventNameLength));
  if (parameters.size() > kMaxEventParameters) {
    faults.push_back("it has " + std::to_string(parameters.size()) + " parameters, more than " +
                     std::to_string(kMaxEventParameters));
  }
  for (const FirebaseParameter& p : parameters) {
    sandbox::CheckName(faults, "the parameter name", p.name, NameRule(kMaxParameterNameLength));
    // Null for numbers, which have no length limit.
    const auto* text = std::get_if<std::string>(&p.value);
    if (text && text->size() > kMaxParameterValueLength) {
      faults.push_back("the value of '" + p.name + "' is longer than " +
                       std::to_string(kMaxParameterValueLength) + " characters");
    }
  }
  return faults;
}

std::vector<std::string> SandboxFirebaseAnalytics::UserPropertyViolations(std::string_view name,
                                                                          std::string_view value) {
  std::vector<std::string> faults;
  sandbox::CheckName(faults, "the user property name", name, NameRule(kMaxUserPropertyNameLength));
  // A value of 36 passes and one of 37 is a fault; an empty value is accepted.
  if (value.size() > kMaxUserPropertyValueLength) {
    faults.push_back("the value of '" + std::string(name) + "' is longer than " +
                     std::to_string(kMaxUserPropertyValueLength) + " characters");
  }
  return faults;
}

// `what` is placed in the middle of the warning sentence, so callers pass a phrase such as "the
// event 'x'". With no faults the loop does nothing, which SetUserProperty relies on.
void SandboxFirebaseAnalytics::Refuse(std::string_view op, std::string_view what, const SandboxJson& args,
                                      const std::vector<std::string>& faults) {
  for (const std::string& fault : faults) {
    engine::Log::Warning("Sandbox: firebaseAnalytics would refuse " + std::string(what) + ": " + fault);
    RecordResult(op, args, SandboxJson{{"refused", fault}});
  }
}

void SandboxFirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  Record("SetAnalyticsCollectionEnabled", SandboxJson{{"enabled", enabled}});
}

void SandboxFirebaseAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
  SandboxJson args{{"name", name}, {"value", value}};
  const std::vector<std::string> faults = UserPropertyViolations(name, value);
  // The same arguments go to the call and to its refusals, so the two can be matched in the log.
  Record("SetUserProperty", args);
  Refuse("SetUserProperty", "the user property '" + std::string(name) + "'", args, faults);
}

void SandboxFirebaseAnalytics::LogEvent(std::string_view name) {
  // The line is a temporary, destroyed at the end of this statement and so before any refusal is
  // recorded.
  sandbox::SandboxLine(Runtime().EventLog(), ServiceName(), "LogEvent").String("name", name);
  const std::vector<std::string> faults = EventViolations(name, {});
  // Refuse would do nothing without faults; the test spares good events the building of its
  // arguments.
  if (!faults.empty())
    Refuse("LogEvent", "the event '" + std::string(name) + "'", SandboxJson{{"name", name}}, faults);
}

void SandboxFirebaseAnalytics::LogEvent(std::string_view name,
                                        std::span<const FirebaseParameter> parameters) {
  {
    // Written member by member: events come while the game plays.
    sandbox::SandboxLine line(Runtime().EventLog(), ServiceName(), "LogEvent");
    // "parameters" is opened even for an empty span, unlike in the overload that takes only a
    // name.
    line.String("name", name).Open("parameters");
    for (const FirebaseParameter& p : parameters) {
      if (const auto* i = std::get_if<std::int64_t>(&p.value)) line.Integer(p.name, *i);
      if (const auto* d = std::get_if<double>(&p.value)) line.Number(p.name, *d);
      if (const auto* t = std::get_if<std::string>(&p.value)) line.String(p.name, *t);
    }
    line.Close();
  }
  const std::vector<std::string> faults = EventViolations(name, parameters);
  // Good events leave here, so the arguments are built a second time, as JSON, only for a refusal.
  if (faults.empty()) return;
  SandboxJson values = SandboxJson::object();
  for (const FirebaseParameter& p : parameters) {
    // Keeps each value's own type. A name given twice ends up with its last value, since the
    // assignment overwrites the earlier one.
    std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
  }
  Refuse("LogEvent", "the event '" + std::string(name) + "'",
         SandboxJson{{"name", name}, {"parameters", std::move(values)}}, faults);
}

}  // namespace vowline::services::firebase
