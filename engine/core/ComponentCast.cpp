#include "engine/core/ComponentCast.h"

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// Per class of component: for each slot, 0 not yet known, 1 is a T, -1 is not.
using Answers = std::vector<signed char>;

Answers& AnswersOf(const Component& c) {
  // Kept for the whole run: classes do not come and go, and live components point into it.
  static std::unordered_map<std::type_index, std::unique_ptr<Answers>> byClass;
  std::unique_ptr<Answers>& answers = byClass[std::type_index(typeid(c))];
  if (!answers) answers = std::make_unique<Answers>();
  return *answers;
}

}  // namespace

size_t ComponentCast::NextSlot() {
  static size_t next = 0;
  return next++;
}

bool ComponentCast::Is(const Component& c, size_t slot, bool (*test)(const Component&)) {
  if (!c.castAnswers_) c.castAnswers_ = &AnswersOf(c);
  Answers& answers = *c.castAnswers_;
  if (slot >= answers.size()) answers.resize(slot + 1, 0);
  signed char& known = answers[slot];
  if (known == 0) known = test(c) ? 1 : -1;
  return known > 0;
}

}  // namespace engine
