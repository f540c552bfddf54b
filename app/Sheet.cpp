/*
 * Draws a list of levels into one labelled PNG. RunSheetCommand resolves the flow's folders and
 * reads the list, then StartTile forks a process per level, which plays it in DrawTile and sends a
 * TileReply and the pixels back through a pipe. FinishTile collects these in the order the
 * processes were started, so the tile, picture and process of a level share one index. The tiles
 * are then grouped by world and laid out in two passes, one measuring the height and one drawing,
 * which must use the same arithmetic.
 */
#include "app/Sheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "app/PipeIo.h"
#include "app/Registration.h"
#include "app/Runner.h"
#include "app/Solver.h"
#include "app/SolverLevel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextCache.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/common/Flow.h"
#include "game/common/Levels.h"

namespace app {
namespace {

constexpr double kDt = 1.0 / 60.0;
// The first level's opening pan is the longest wait for the launcher; far more than that means
// the level never gets there, and it is drawn as it stands then.
constexpr int kReadyFrames = 20 * 60;
// Four bytes a pixel with no row padding: 320 x 200 x 4 = 256000. Both ends of the pipe count on
// this exact size.
constexpr size_t kTileBytes = static_cast<size_t>(kSheetTileWidth) * kSheetTileHeight * 4;

// Crosses the pipe as raw bytes between two processes of the same program, so it must stay
// trivially copyable: no strings, pointers or containers.
struct TileReply {
  bool drawn = false;
  int throws = 0;
};

// Plays the level up to its first throw, drawing every frame as a headless run does, and sends
// the last frame scaled down to a tile. Runs in a process of its own: the engine's state is
// process-wide, and each level starts from a clean one.
[[noreturn]] void DrawTile(int fd, const std::string& level, const std::filesystem::path& content,
                           const std::vector<std::filesystem::path>& extraRoots) {
  // The final 0 keeps a value that is already in the environment, so a driver chosen by the caller
  // wins over this default.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // A fresh engine state, in the flow the sheet was asked for (the parent set it before forking).
  const game::Flow flow = game::PlayingFlow();
  engine::StaticState::ResetAll();
  game::SetPlayingFlow(flow);
  engine::Log::SetConsole(false);
  // Nothing of this play reaches a player's progress.
  engine::Prefs store("/dev/null/kickshot-sheet/progress.db");
  // The instance is a pointer to a local, declared outside the world's block so that it is still
  // there while the world is torn down.
  engine::Prefs::SetInstance(&store);
  engine::WorldConfig config;
  config.contentRoot = content;
  config.extraContentRoots = extraRoots;
  TileReply reply;
  std::vector<Uint8> pixels(kTileBytes, 0);
  {
    engine::World world(config);
    world.AddSystem(std::make_unique<engine::InputSystem>(kSolverScreenWidth, kSolverScreenHeight));
    world.AddSystem(std::make_unique<engine::UiSystem>());
    world.AddSystem(std::make_unique<engine::PhysicsSystem>());
    world.AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioSystemConfig{false}));
    world.AddSystem(std::make_unique<engine::TweenSystem>());
    engine::RenderConfig render;
    render.offscreen = true;
    render.width = kSolverScreenWidth;
    render.height = kSolverScreenHeight;
    std::unique_ptr<engine::RenderSystem> made = engine::RenderSystem::Create(render);
    // Ownership moves to the world just below; this plain pointer stays valid until the world's
    // block ends and is null when no renderer could be made.
    engine::RenderSystem* renderer = made.get();
    if (made) world.AddSystem(std::move(made));
    engine::Screen::SetSize(kSolverScreenWidth, kSolverScreenHeight);
    // When the renderer, the list or the level fails, the reply keeps its defaults and a blank
    // picture is still sent, so the parent gets a message of the usual length.
    if (renderer && world.scenes().LoadBuildList() && world.scenes().LoadNow(level)) {
      // At 60 steps a second the 1200 frames are 20 seconds of game time. The loop also ends when
      // they run out, which is why the launcher is asked again below.
      for (int i = 0; i < kReadyFrames && !LauncherAcceptsInput(world); ++i) world.Frame(kDt);
      reply.drawn = LauncherAcceptsInput(world);
      reply.throws = ThrowsLeft(world).value_or(0);
      if (SDL_Surface* frame = renderer->ReadPixels()) {
        SDL_Surface* tile = SDL_CreateRGBSurfaceWithFormat(0, kSheetTileWidth, kSheetTileHeight, 32,
                                                           SDL_PIXELFORMAT_RGBA32);
        if (tile) {
          // Without this the scaling blit could blend by the frame's alpha instead of copying its
          // pixels as they are.
          SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
          SDL_BlitScaled(frame, nullptr, tile, nullptr);
          // Copied row by row because a surface's pitch may be wider than the 1280 bytes a row of
          // the tile needs.
          for (int y = 0; y < kSheetTileHeight; ++y)
            std::copy_n(static_cast<const Uint8*>(tile->pixels) + y * tile->pitch,
                        kSheetTileWidth * 4, pixels.data() + y * kSheetTileWidth * 4);
          SDL_FreeSurface(tile);
        }
        SDL_FreeSurface(frame);
      } else {
        reply.drawn = false;
      }
    }
  }
  // Reply first, then pixels: FinishTile reads them in this order.
  WriteAll(fd, &reply, sizeof reply);
  WriteAll(fd, pixels.data(), pixels.size());
  // Leaves without running exit handlers or flushing the stdio buffers inherited from the parent,
  // which would otherwise act a second time here.
  _exit(0);
}

// A running child and the read end of its pipe. The defaults of -1 mean that nothing was started;
// otherwise FinishTile must be called once to close the pipe and reap the child.
struct Drawing {
  pid_t pid = -1;
  int fd = -1;
};

// Forks the child for one level and returns at once. DrawTile never returns, so what follows the
// child's branch runs in the parent alone.
Drawing StartTile(const std::string& level, const std::filesystem::path& content,
                  const std::vector<std::filesystem::path>& extraRoots) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    DrawTile(fds[1], level, content, extraRoots);
  }
  // The parent has to drop its write end, or a child that dies early would never show up as end of
  // file and the read would hang. Doing it before the next fork also keeps later children from
  // inheriting it.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return {};
  }
  return {pid, fds[0]};
}

// Blocks until the child's whole message is in, or the pipe ends early, in which case the tile
// counts as not drawn. The read must come before waitpid: the picture is larger than a pipe's
// usual 64 KiB buffer, so the child cannot exit until someone reads.
bool FinishTile(Drawing d, SheetTile& tile, std::vector<Uint8>& pixels) {
  if (d.fd < 0) return false;
  TileReply reply;
  pixels.assign(kTileBytes, 0);
  const bool ok = ReadAll(d.fd, &reply, sizeof reply) && ReadAll(d.fd, pixels.data(), kTileBytes);
  close(d.fd);
  waitpid(d.pid, nullptr, 0);
  tile.drawn = ok && reply.drawn;
  tile.throws = reply.throws;
  return ok;
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

void Fill(SDL_Surface* s, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
  SDL_Rect rect{x, y, w, h};
  SDL_FillRect(s, &rect, SDL_MapRGBA(s->format, r, g, b, 255));
}

// Draws nothing without a font, so a font that fails to open costs the lettering but not the
// sheet.
void Text(SDL_Surface* sheet, TTF_Font* font, const std::string& text, int x, int y,
          SDL_Color colour) {
  if (!font || text.empty()) return;
  SurfacePtr line(TTF_RenderUTF8_Blended(font, text.c_str(), colour), SDL_FreeSurface);
  if (!line) return;
  SDL_Rect at{x, y, line->w, line->h};
  SDL_BlitSurface(line.get(), nullptr, sheet, &at);
}

// Four significant digits without trailing zeros: 36 gives "36" and 36.256 gives "36.26".
std::string Figure(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", static_cast<double>(v));
  return text;
}

}  // namespace

// Looks at the first line alone. In "(window 36 px" the parse starts after the key and stops at
// the space, giving 36. No digits leaves end at start, and infinite, overflowing or NaN figures
// are refused too.
std::optional<float> SolutionWindow(const std::filesystem::path& script) {
  std::ifstream in(script);
  std::string first;
  if (!std::getline(in, first)) return std::nullopt;
  const std::string key = "(window ";
  const size_t at = first.find(key);
  if (at == std::string::npos) return std::nullopt;
  char* end = nullptr;
  const char* start = first.c_str() + at + key.size();
  const float v = std::strtof(start, &end);
  if (end == start || !std::isfinite(v)) return std::nullopt;
  return v;
}

// A missing window shows as "-" and an empty world name as "no world", so a label might read
// "Level 7 · no world · 1 throw · window - · not ready".
std::string SheetLabel(const SheetTile& tile) {
  std::string world(game::WorldName(tile.world));
  if (world.empty()) world = "no world";
  std::string label = "Level " + std::to_string(tile.number) + " \u00b7 " + world + " \u00b7 " +
                      std::to_string(tile.throws) + (tile.throws == 1 ? " throw" : " throws") +
                      " \u00b7 window " + (tile.window ? Figure(*tile.window) + " px" : "-");
  if (!tile.drawn) label += " \u00b7 not ready";
  return label;
}

int RunSheetCommand(const CommandLine& options, const std::filesystem::path& executableDir,
                    std::ostream& out, std::ostream& err) {
  // Types are registered once per process, however often the command is called, and before any
  // fork so that the children inherit them.
  static bool registered = false;
  if (!registered) {
    RegisterAllTypes();
    registered = true;
  }
  const std::filesystem::path content = ContentDir(options);
  // Another flow's levels are drawn in that flow's rig, from its own build list.
  const std::optional<engine::ContentRoots> roots = FlowRoots(options, executableDir);
  if (!roots) {
    err << "kickshot: " << MissingFlowText(options) << "\n";
    return 2;
  }
  // The drawing processes take the flow with them; the caller's own flow is back afterwards.
  struct FlowScope {
    // Reads the flow when the object is made, so it has to stand before SetPlayingFlow; the
    // destructor puts it back on the early returns as well.
    game::Flow before = game::PlayingFlow();
    ~FlowScope() { game::SetPlayingFlow(before); }
  } flowScope;
  game::SetPlayingFlow(game::FlowNamed(options.flow).value_or(game::Flow::World));
  const std::filesystem::path& firstRoot = roots->root;
  const std::vector<std::filesystem::path>& extraRoots = roots->extraRoots;
  // The list a run of the flow reads: its own, or the shared one when it has none.
  const std::filesystem::path listFolder = engine::Content(firstRoot, extraRoots)
                                               .FindFile("build.json")
                                               .value_or(firstRoot / "build.json")
                                               .parent_path();
  const std::filesystem::path solutions =
      options.solutionsDir ? *options.solutionsDir : content / "solutions";
  const std::filesystem::path file = options.sheetFile.value_or("levels.png");

  std::vector<SheetTile> tiles;
  for (const std::string& level : BuildListLevels(listFolder)) {
    SheetTile t;
    t.level = level;
    // The number starts at the sixth character: "Level12" gives 12. A name without digits there
    // makes stoi throw.
    t.number = std::stoi(level.substr(5));
    t.world = game::WorldOfLevel(t.number);
    t.window = SolutionWindow(solutions / (level + ".txt"));
    tiles.push_back(t);
  }
  if (tiles.empty()) {
    err << "kickshot: no levels in " << (listFolder / "build.json").string() << "\n";
    return 2;
  }

  // Levels drawn side by side, a process each, a few at a time.
  const size_t parallel = static_cast<size_t>(
      options.workers > 0 ? options.workers
                          : std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1));
  std::vector<std::vector<Uint8>> pictures(tiles.size());
  std::vector<Drawing> running;
  size_t started = 0, finished = 0;
  // Tops the running processes up to the limit, then waits for the oldest. With a limit of 3,
  // levels 0, 1 and 2 start, and 3 starts once 0 has been read, even if 2 was done sooner. A
  // failed level still counts as finished, so the loop ends.
  while (finished < tiles.size()) {
    while (started < tiles.size() && started - finished < parallel)
      running.push_back(StartTile(tiles[started++].level, firstRoot, extraRoots));
    FinishTile(running[finished], tiles[finished], pictures[finished]);
    ++finished;
  }

  // Rows by world in the order Park, Snow, Desert (any other block of numbers after them).
  std::map<int, std::vector<size_t>> byWorld;
  // The map's key order is the order of the rows. A level with world 0 gets key 1000 and so sorts
  // behind worlds 1, 2 and 3.
  for (size_t i = 0; i < tiles.size(); ++i)
    byWorld[tiles[i].world >= 1 ? tiles[i].world : 1000 + tiles[i].world].push_back(i);
  const int cellW = kSheetTileWidth + kSheetGap,
            cellH = kSheetTileHeight + kSheetLabelHeight + kSheetGap;
  // Rows are rounded up: 7 levels in 5 columns make (7 + 4) / 5 = 2 rows, adding 34 + 2 x 236 =
  // 506 pixels. The drawing loop moves y by the same amounts.
  int height = kSheetGap;
  for (const auto& [world, members] : byWorld)
    height += kSheetWorldHeading +
              cellH * static_cast<int>((members.size() + kSheetColumns - 1) / kSheetColumns);
  const int width = kSheetGap + cellW * kSheetColumns;

  SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32),
                   SDL_FreeSurface);
  if (!sheet) {
    err << "kickshot: the sheet picture could not be made\n";
    return 2;
  }
  Fill(sheet.get(), 0, 0, width, height, 40, 44, 52);
  // SDL_ttf is started here unless it is already running. If that fails both fonts stay null and
  // Text skips its work.
  const bool ttf = TTF_WasInit() || TTF_Init() == 0;
  TTF_Font* labelFont = ttf ? TTF_OpenFont(engine::TextCache::kRegularFont, 14) : nullptr;
  TTF_Font* headingFont = ttf ? TTF_OpenFont(engine::TextCache::kBoldFont, 22) : nullptr;
  int y = kSheetGap;
  for (const auto& [world, members] : byWorld) {
    std::string name(game::WorldName(world));
    Text(sheet.get(), headingFont, name.empty() ? "Other levels" : name, kSheetGap, y + 2,
         {255, 255, 255, 255});
    y += kSheetWorldHeading;
    for (size_t k = 0; k < members.size(); ++k) {
      const size_t i = members[k];
      // Column from the remainder, row from the quotient: k = 6 lands in column 1 of row 1, so x
      // is 8 + 328 = 336 and top is y + 236.
      const int x = kSheetGap + cellW * static_cast<int>(k % kSheetColumns);
      const int top = y + cellH * static_cast<int>(k / kSheetColumns);
      // The surface borrows the pixels of pictures[i] without copying them, so that vector must
      // not be resized or freed while the surface lives; freeing the surface leaves the pixels
      // alone.
      SurfacePtr picture(
          SDL_CreateRGBSurfaceWithFormatFrom(pictures[i].data(), kSheetTileWidth, kSheetTileHeight,
                                             32, kSheetTileWidth * 4, SDL_PIXELFORMAT_RGBA32),
          SDL_FreeSurface);
      SDL_Rect at{x, top, kSheetTileWidth, kSheetTileHeight};
      if (picture) {
        SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(picture.get(), nullptr, sheet.get(), &at);
      }
      Fill(sheet.get(), x, top + kSheetTileHeight, kSheetTileWidth, kSheetLabelHeight, 236, 236,
           230);
      Text(sheet.get(), labelFont, SheetLabel(tiles[i]), x + 6, top + kSheetTileHeight + 5,
           {20, 24, 30, 255});
    }
    y += cellH * static_cast<int>((members.size() + kSheetColumns - 1) / kSheetColumns);
  }
  if (labelFont) TTF_CloseFont(labelFont);
  if (headingFont) TTF_CloseFont(headingFont);

  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  if (IMG_SavePNG(sheet.get(), file.string().c_str()) != 0) {
    err << "kickshot: could not write " << file.string() << ": " << SDL_GetError() << "\n";
    return 2;
  }
  // The picture is already written at this point, so a level that was not ready changes the exit
  // status and its label but does not cost the sheet.
  bool allDrawn = true;
  for (const SheetTile& t : tiles) {
    out << t.level << ": " << SheetLabel(t) << "\n";
    allDrawn = allDrawn && t.drawn;
  }
  out << tiles.size() << " levels drawn to " << file.string() << " (" << width << "x" << height
      << ")\n";
  return allDrawn ? 0 : 1;
}

}  // namespace app
