/*
 * Turns the ad network's JSON settings into a NetworkConfig, checking every value as it goes.
 * Small typed readers each take a value and its JSON path, and larger ones build errors, outcomes
 * and formats out of them. The first mistake is thrown through Fail and caught in
 * NetworkConfig::Read, which returns no configuration and hands the message to the caller. Missing
 * settings keep their defaults, while unknown keys are refused.
 */
#include "engine/adsdk/NetworkConfig.h"

#include <initializer_list>
#include <stdexcept>

namespace engine::ads {
namespace {

// A mistake in the file, thrown to the top with the JSON path where it was found.
struct Mistake : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The message reads like `$.banner.latencyMs: is out of range`. Being `[[noreturn]]`, it lets a
// reader such as ReadState end without a return value.
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw Mistake(path + ": " + what);
}

// Refusing unknown keys brings misspellings to light: `latency` under `banner` fails as
// `$.banner.latency` instead of silently leaving the default. It also proves that `j` is an
// object, which the key lookups after it rely on.
void OnlyKeys(const nlohmann::json& j, const std::string& path,
              std::initializer_list<const char*> keys) {
  if (!j.is_object()) Fail(path, "must be an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) Fail(path + "." + it.key(), "is not a setting of the ad network");
  }
}

int Int(const nlohmann::json& j, const std::string& path, int min = 0) {
  if (!j.is_number_integer()) Fail(path, "must be a whole number");
  // Read as 64 bits and range-checked before narrowing, so 3000000000 is refused rather than
  // wrapped into an int. Both ends of the range are allowed.
  const auto v = j.get<int64_t>();
  if (v < min || v > 1000000000) Fail(path, "is out of range");
  return static_cast<int>(v);
}

double Number(const nlohmann::json& j, const std::string& path) {
  if (!j.is_number()) Fail(path, "must be a number");
  return j.get<double>();
}

std::string Text(const nlohmann::json& j, const std::string& path) {
  if (!j.is_string()) Fail(path, "must be a string");
  return j.get<std::string>();
}

bool Flag(const nlohmann::json& j, const std::string& path) {
  if (!j.is_boolean()) Fail(path, "must be true or false");
  return j.get<bool>();
}

AdError ReadError(const nlohmann::json& j, const std::string& path) {
  OnlyKeys(j, path, {"code", "message", "domain"});
  AdError e;
  // Error codes may be negative, hence the lower bound passed in place of the default 0.
  if (j.contains("code")) e.code = Int(j["code"], path + ".code", -1000000);
  if (j.contains("message")) e.message = Text(j["message"], path + ".message");
  if (j.contains("domain")) e.domain = Text(j["domain"], path + ".domain");
  return e;
}

std::optional<AdError> ReadOptionalError(const nlohmann::json& j, const std::string& path) {
  // `null` means no error, whereas an empty object means an error with default fields.
  if (j.is_null()) return std::nullopt;
  return ReadError(j, path);
}

std::optional<FormError> ReadFormError(const nlohmann::json& j, const std::string& path) {
  if (j.is_null()) return std::nullopt;
  OnlyKeys(j, path, {"code", "message"});
  FormError e;
  if (j.contains("code")) e.errorCode = Int(j["code"], path + ".code", -1000000);
  if (j.contains("message")) e.message = Text(j["message"], path + ".message");
  return e;
}

// The network's own answer when it has no ad for the request.
LoadOutcome NoFill() {
  LoadOutcome o;
  o.kind = LoadOutcome::Kind::NoFill;
  o.error.code = 3;
  o.error.message = "No fill.";
  return o;
}

// An answer is either a word or an object carrying its own error. The `error` parameter is the
// format's shared one and serves just the word "error".
LoadOutcome ReadOutcome(const nlohmann::json& j, const std::string& path, const AdError& error) {
  LoadOutcome o;
  if (j.is_object()) {
    OnlyKeys(j, path, {"error"});
    // Without this check an empty object would reach the lookup below with no such key.
    if (!j.contains("error")) Fail(path, "an answer written as an object gives its \"error\"");
    o.kind = LoadOutcome::Kind::Error;
    o.error = ReadError(j["error"], path + ".error");
    return o;
  }
  const std::string word = Text(j, path);
  if (word == "fill") {
    o.kind = LoadOutcome::Kind::Fill;
  } else if (word == "noFill") {
    // Replaces the whole outcome, so the kind, code and message all come from NoFill.
    o = NoFill();
  } else if (word == "error") {
    o.kind = LoadOutcome::Kind::Error;
    o.error = error;
  } else if (word == "nothing") {
    o.kind = LoadOutcome::Kind::Nothing;
  } else if (word == "silent") {
    o.kind = LoadOutcome::Kind::Silent;
  } else {
    Fail(path, "must be \"fill\", \"noFill\", \"error\", \"nothing\" or \"silent\", not \"" + word +
                   "\"");
  }
  return o;
}

FormatConfig ReadFormat(const nlohmann::json& j, const std::string& path) {
  OnlyKeys(j, path,
           {"result", "error", "latencyMs", "failToOpen", "paid", "reward", "countdownSeconds"});
  FormatConfig f;
  f.results = {NoFill()};
  // The error an "error" answer gives; a network error unless the file says otherwise.
  AdError error{2, "Network error.", "com.kickshot.ads"};
  // Must be read before "result", because each "error" answer there copies this value.
  if (j.contains("error")) error = ReadError(j["error"], path + ".error");
  if (j.contains("result")) {
    const nlohmann::json& r = j["result"];
    // Drops the default no-fill answer, so the file's answers stand alone: `["fill", "noFill"]`
    // gives exactly two outcomes, in that order.
    f.results.clear();
    if (r.is_array()) {
      // Together with the default set above, this keeps `results` from ever being returned empty.
      if (r.empty()) Fail(path + ".result", "needs at least one answer");
      for (size_t i = 0; i < r.size(); ++i)
        f.results.push_back(ReadOutcome(r[i], path + ".result[" + std::to_string(i) + "]", error));
    } else {
      // A single answer becomes a list of one, so users of `results` need no separate case for it.
      f.results.push_back(ReadOutcome(r, path + ".result", error));
    }
  }
  if (j.contains("latencyMs")) f.latencyMs = Int(j["latencyMs"], path + ".latencyMs");
  if (j.contains("failToOpen"))
    f.failToOpen = ReadOptionalError(j["failToOpen"], path + ".failToOpen");
  // Absent or `null` leaves `paid` unset, and then showing a full-screen ad raises no paid event.
  // An empty object does set it, with the default value and USD.
  if (j.contains("paid") && !j["paid"].is_null()) {
    const nlohmann::json& p = j["paid"];
    OnlyKeys(p, path + ".paid", {"valueMicros", "currency"});
    AdValue v;
    if (p.contains("valueMicros")) v.value = Int(p["valueMicros"], path + ".paid.valueMicros");
    v.currencyCode = p.contains("currency") ? Text(p["currency"], path + ".paid.currency") : "USD";
    f.paid = v;
  }
  if (j.contains("reward")) {
    const nlohmann::json& r = j["reward"];
    OnlyKeys(r, path + ".reward", {"amount", "type"});
    // Amount and type are replaced separately, so giving one leaves the other at its default.
    if (r.contains("amount")) f.reward.amount = Number(r["amount"], path + ".reward.amount");
    if (r.contains("type")) f.reward.type = Text(r["type"], path + ".reward.type");
  }
  if (j.contains("countdownSeconds")) {
    // Fractions are accepted, such as 2.5, as are both limits, 0 and 600.
    f.countdownSeconds = Number(j["countdownSeconds"], path + ".countdownSeconds");
    if (f.countdownSeconds < 0 || f.countdownSeconds > 600)
      Fail(path + ".countdownSeconds", "must be between 0 and 600");
  }
  return f;
}

AdapterState ReadState(const nlohmann::json& j, const std::string& path) {
  const std::string s = Text(j, path);
  // The match is exact, so "ready" is refused.
  if (s == "Ready") return AdapterState::Ready;
  if (s == "NotReady") return AdapterState::NotReady;
  Fail(path, "must be \"Ready\" or \"NotReady\"");
}

}  // namespace

std::optional<NetworkConfig> NetworkConfig::Read(const nlohmann::json& j, std::string* problem) {
  try {
    // "comment" is accepted at the top level but never read, which leaves room for a note of any
    // JSON type.
    OnlyKeys(j, "$",
             {"initialization", "consent", "banner", "interstitial", "rewarded",
              "rewardedInterstitial", "appOpen", "comment"});
    NetworkConfig c;
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded,
                       AdFormat::RewardedInterstitial, AdFormat::AppOpen}) {
      // A format missing from the file answers its loads with no fill; ReadFormat starts from the
      // same default for one that is present without a "result".
      c.Of(f).results = {NoFill()};
      if (j.contains(AdFormatName(f)))
        c.Of(f) = ReadFormat(j[AdFormatName(f)], std::string("$.") + AdFormatName(f));
    }
    if (j.contains("initialization")) {
      const nlohmann::json& i = j["initialization"];
      OnlyKeys(i, "$.initialization", {"latencyMs", "fails", "adapters"});
      if (i.contains("latencyMs"))
        c.initialization.latencyMs = Int(i["latencyMs"], "$.initialization.latencyMs");
      if (i.contains("fails")) c.initialization.fails = Flag(i["fails"], "$.initialization.fails");
      if (i.contains("adapters")) {
        const nlohmann::json& a = i["adapters"];
        if (!a.is_array()) Fail("$.initialization.adapters", "must be a list");
        // A given list replaces the default adapters entirely. If it is empty, banner and
        // full-screen loads name the simulated network in their responses instead.
        c.initialization.adapters.clear();
        for (size_t k = 0; k < a.size(); ++k) {
          const std::string path = "$.initialization.adapters[" + std::to_string(k) + "]";
          OnlyKeys(a[k], path, {"name", "state", "description", "latencyMs"});
          if (!a[k].contains("name")) Fail(path, "needs a \"name\"");
          AdapterStatus s;
          // A listed adapter counts as Ready unless told otherwise, although AdapterStatus by
          // itself starts as NotReady.
          s.initializationState = a[k].contains("state") ? ReadState(a[k]["state"], path + ".state")
                                                         : AdapterState::Ready;
          if (a[k].contains("description"))
            s.description = Text(a[k]["description"], path + ".description");
          if (a[k].contains("latencyMs")) s.latency = Int(a[k]["latencyMs"], path + ".latencyMs");
          // Appended in file order, which matters because the first adapter's name goes into the
          // load responses.
          c.initialization.adapters.emplace_back(Text(a[k]["name"], path + ".name"), s);
        }
      }
    }
    if (j.contains("consent")) {
      const nlohmann::json& k = j["consent"];
      OnlyKeys(k, "$.consent", {"required", "latencyMs", "updateError", "formError"});
      if (k.contains("required")) c.consent.required = Flag(k["required"], "$.consent.required");
      if (k.contains("latencyMs")) c.consent.latencyMs = Int(k["latencyMs"], "$.consent.latencyMs");
      // The two consent errors act at different steps: this one goes to the handler of
      // ConsentInformation::Update, and `formError` is reported when the form should be shown.
      if (k.contains("updateError"))
        c.consent.updateError = ReadFormError(k["updateError"], "$.consent.updateError");
      if (k.contains("formError"))
        c.consent.formError = ReadFormError(k["formError"], "$.consent.formError");
    }
    return c;
  } catch (const Mistake& m) {
    // `problem` may be null when the caller does not want the text. It is left untouched on
    // success, so the returned optional is what tells the result.
    if (problem) *problem = m.what();
    return std::nullopt;
  }
}

}  // namespace engine::ads
