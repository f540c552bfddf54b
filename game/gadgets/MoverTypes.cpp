/*
 * Registers the spawning and moving gadgets by name and tells the registry which templates the
 * spawners copy. A template named in a spawner's field is marked by type and field name; one fixed
 * in code is marked by listing the template name itself.
 */
#include "game/gadgets/MoverTypes.h"

#include "game/gadgets/AirBubbleLoader.h"
#include "game/gadgets/BalloonLoaderL5.h"
#include "game/gadgets/BubbleS.h"
#include "game/gadgets/DownLookAt.h"
#include "game/gadgets/IceBrickLoader.h"
#include "game/gadgets/PendulumHalf.h"
#include "game/gadgets/PipeUpLoader.h"
#include "game/gadgets/RightRun.h"
#include "game/gadgets/RotateWith360.h"
#include "game/gadgets/UpRun.h"

namespace game {

void RegisterMoverTypes(engine::TypeRegistry& registry) {
  registry.Register<AirBubbleLoader>("AirBubbleLoader");
  registry.Register<BalloonLoaderL5>("BalloonLoaderL5");
  registry.Register<IceBrickLoader>("IceBrickLoader");
  registry.Register<PipeUpLoader>("PipeUpLoader");
  // What the spawners copy in play, read ahead when their scene loads.
  registry.MarkTemplateName("AirBubbleLoader", "myPrefab");
  registry.MarkTemplatesInCode("BalloonLoaderL5", {"BalloonS1", "BalloonS2", "BalloonS3", "BalloonS4"});
  // Taking the name from the spawner's own constant keeps the template marked here and the one it
  // copies the same.
  registry.MarkTemplatesInCode("IceBrickLoader", {IceBrickLoader::kTemplate});
  registry.MarkTemplateName("PipeUpLoader", "prefab");
  // Both fields are marked because shouldRandom decides at run time whether prefab or an entry of
  // prefObj is copied.
  registry.MarkTemplateName("PipeUpLoader", "prefObj");
  registry.Register<PendulumHalf>("PendulumHalf");
  registry.Register<RightRun>("RightRun");
  registry.Register<UpRun>("UpRun");
  registry.Register<RotateWith360>("RotateWith360");
  registry.Register<DownLookAt>("DownLookAt");
  registry.Register<BubbleS>("BubbleS");
}

}  // namespace game
