#include "app/App.h"

#include <cstdio>

namespace app {

int Main(int /*argc*/, char** /*argv*/) {
  std::puts("kickshot " KS_VERSION);
  return 0;
}

}  // namespace app
