#pragma once
// The help panel of five pages: it grows in each time it is opened, always from the first page,
// and pages round with previous and next, wrapping at the fixed bounds 0 and 4.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class HelpTweens : public engine::Component {
 public:
  engine::Handle<engine::Object> Title;
  engine::Handle<engine::Object> Frame;
  engine::Handle<engine::Object> backBtn;
  /// The help pages, in page order.
  std::vector<engine::Handle<engine::Object>> AllHelps;
  /// One page dot per page, same order.
  std::vector<engine::Handle<engine::Object>> Dots;

  static void Reflect(engine::TypeBuilder<HelpTweens>& t);
  void OnEnable() override;

  /// Shows the next page, wrapping from the fifth to the first.
  void NextClick();
  /// Shows the previous page, wrapping from the first to the fifth.
  void PrevClick();

  /// Index of the page shown.
  int count() const { return Count; }

 private:
  // Shows page Count and its dot and hides every other.
  void SelectedHelp();
  void GrowIn();

  int Count = 0;
};

}  // namespace game
