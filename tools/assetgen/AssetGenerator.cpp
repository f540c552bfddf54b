#include "tools/assetgen/AssetGenerator.h"

#include <SDL_image.h>

#include <exception>
#include <functional>
#include <thread>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/BackgroundArt.h"
#include "tools/assetgen/BallArt.h"
#include "tools/assetgen/GadgetArt.h"
#include "tools/assetgen/GoalArt.h"
#include "tools/assetgen/IconArt.h"
#include "tools/assetgen/MechanismArt.h"
#include "tools/assetgen/MotionArt.h"
#include "tools/assetgen/MusicArt.h"
#include "tools/assetgen/PlayerArt.h"
#include "tools/assetgen/SoundArt.h"
#include "tools/assetgen/TerrainArt.h"
#include "tools/assetgen/TextArt.h"
#include "tools/assetgen/UiArt.h"

namespace assetgen {

std::vector<std::string> GenerateAssets(const std::filesystem::path& outDir,
                                        const GenerateOptions& options) {
  // Stale files of renamed assets would otherwise linger beside the fresh ones.
  std::filesystem::remove_all(outDir / "sprites");
  std::filesystem::remove_all(outDir / "audio");
  std::filesystem::remove_all(outDir / "animations");
  std::filesystem::remove_all(outDir / "animators");
  // PNG support is switched on once here, before the worker threads save their first picture.
  IMG_Init(IMG_INIT_PNG);
  AssetWriter out(outDir, options.contactSheet);
  std::vector<std::function<void(AssetWriter&)>> jobs = {
      PaintBallSprites,
      PaintBackgroundSprites,
      PaintPlayerSprites,
      PaintGoalSprites,
      PaintTerrainSprites,
      PaintGadgetSprites,
      PaintMechanismSprites,
      PaintUiSprites,
      PaintIconSprites,
      PaintSoundEffects,
      PaintMusic,
      PaintTextSprites,
      PaintPageMotions,
  };
  // Each group is independent and draws with its own fixed seeds, so running them side by side
  // changes nothing in the output.
  std::vector<std::exception_ptr> errors(jobs.size());
  std::vector<std::thread> workers;
  for (size_t i = 0; i < jobs.size(); ++i) {
    workers.emplace_back([&, i] {
      try {
        jobs[i](out);
      } catch (...) {
        errors[i] = std::current_exception();
      }
    });
  }
  for (auto& w : workers) w.join();
  for (auto& e : errors)
    if (e) std::rethrow_exception(e);
  if (options.contactSheet) out.WriteContactSheet();
  return out.Written();
}

}  // namespace assetgen
