/*
 * Draws test ads and the test consent form as a UI canvas over the game, and turns presses on them
 * into SDK events. Sync looks each frame at the banners and modals in Core; when their signature
 * differs from the drawn one, Compose lays them out as a flat list of pieces in dp and Build makes
 * UI objects from it. Hit searches that same list, so what can be pressed is what was last
 * composed. TakePointer pairs a press with its release and hands the piece to Activate, which
 * changes Core under its mutex. Events are raised through Core::Schedule, which is called here
 * only with the mutex released.
 */
#include "engine/adsdk/AdScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/adsdk/SdkCore.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace engine::ads::detail {
namespace {

// The test-ad look: a blue frame round a pale yellow face with an amber "Test ad" badge, which
// no picture of the game uses, so a person (and a screenshot test) knows it at once.
constexpr Color kFrame{0.10f, 0.45f, 0.91f, 1};
constexpr Color kFace{1.00f, 0.95f, 0.62f, 1};
constexpr Color kBadge{0.98f, 0.66f, 0.00f, 1};
constexpr Color kInk{0.10f, 0.10f, 0.12f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBackdrop{0.11f, 0.12f, 0.14f, 1};
constexpr Color kCloseFace{0.92f, 0.92f, 0.92f, 1};
constexpr Color kPage{0.96f, 0.96f, 0.96f, 1};
// Partly transparent, so the game stays visible behind the consent dialog; the backdrop of a
// full-screen ad is opaque.
constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kDecline{0.85f, 0.85f, 0.87f, 1};

// The canvas draws over every canvas of the game.
constexpr int kSortingOrder = 30000;
// Both in dp, like every piece: the close control spans 56 and stands 16 off the top and right
// edges, so its left edge is at W - 72.
constexpr float kClose = 56, kMargin = 16;

// The order of the tests decides: a collapsible request is named so even when its size is adaptive
// too.
const char* BannerKind(const BannerState& b) {
  if (b.lastRequest.extras.count("collapsible")) return "Collapsible banner";
  if (b.size.adaptive) return "Adaptive banner";
  if (b.size == AdSize::MediumRectangle()) return "Medium rectangle";
  return "Banner";
}

const char* FormatTitle(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "Interstitial";
    case AdFormat::Rewarded:
      return "Rewarded ad";
    case AdFormat::RewardedInterstitial:
      return "Rewarded interstitial";
    case AdFormat::AppOpen:
      return "App open ad";
    case AdFormat::Banner:
      return "Banner";
  }
  return "";
}

// x and y give the bottom left corner in dp, with y counted upwards. A piece that catches but has
// no target swallows the press and does nothing with it.
Piece Rect(std::string name, float x, float y, float w, float h, Color color, bool catches = false,
           Piece::Target target = Piece::Target::None, int id = 0) {
  Piece p;
  p.name = std::move(name);
  p.x = x, p.y = y, p.w = w, p.h = h;
  p.color = color;
  p.catches = catches;
  p.target = target;
  p.id = id;
  return p;
}

// Build tells a label from a filled rectangle by its text alone, and color is then the colour of
// the letters. Labels don't catch, so a press on one reaches the button below it.
Piece Label(std::string text, float x, float y, float w, float h, int size, Color color,
            bool bold = false, std::string name = "TestAdLabel") {
  Piece p = Rect(std::move(name), x, y, w, h, color);
  p.text = std::move(text);
  p.fontSize = size;
  p.bold = bold;
  return p;
}

// The frame has to be the first piece pushed: Compose writes the banner's id into that one, and it
// is the only piece here that catches. On a 1280 x 800 dp screen a 320 x 50 banner at Top lands at
// x = 480, y = 750.
void PlaceBanner(const BannerState& b, float W, float H, std::vector<Piece>& out) {
  const float w = static_cast<float>(b.size.width), h = static_cast<float>(b.size.height);
  float x = (W - w) / 2, y = (H - h) / 2;
  switch (b.position) {
    case AdPosition::Top:
      y = H - h;
      break;
    case AdPosition::Bottom:
      y = 0;
      break;
    case AdPosition::TopLeft:
      x = 0, y = H - h;
      break;
    case AdPosition::TopRight:
      x = W - w, y = H - h;
      break;
    case AdPosition::BottomLeft:
      x = 0, y = 0;
      break;
    case AdPosition::BottomRight:
      x = W - w, y = 0;
      break;
    case AdPosition::Center:
      break;
  }
  out.push_back(Rect(std::string("TestBanner") + AdPositionName(b.position), x, y, w, h, kFrame,
                     true, Piece::Target::Banner));
  out.push_back(Rect("TestAdFace", x + 2, y + 2, w - 4, h - 4, kFace));
  out.push_back(Rect("TestAdBadge", x + 4, y + h - 22, 62, 18, kBadge));
  out.push_back(Label("Test ad", x + 4, y + h - 22, 62, 18, 12, kInk, true));
  out.push_back(Label(std::string(BannerKind(b)) + " " + std::to_string(b.size.width) + " x " +
                          std::to_string(b.size.height),
                      x + 4, y + 2, w - 8, h - 4, 15, kInk));
}

// The piece carries no id, since Activate closes whichever modal is on top.
void AddClose(float W, float H, std::vector<Piece>& out) {
  out.push_back(Rect("TestAdClose", W - kClose - kMargin, H - kClose - kMargin, kClose, kClose,
                     kCloseFace, true, Piece::Target::Close));
  out.push_back(
      Label("X", W - kClose - kMargin, H - kClose - kMargin, kClose, kClose, 30, kInk, true));
}

void PlaceModal(const Modal& m, float W, float H, std::vector<Piece>& out) {
  if (m.kind == Modal::Kind::Consent) {
    // Catches presses over the whole screen without a target, so nothing underneath can be pressed
    // and only one of the two answers removes the form.
    out.push_back(Rect("ConsentBackdrop", 0, 0, W, H, kDim, true));
    const float w = std::min(620.f, W - 40), h = 330;
    const float x = (W - w) / 2, y = (H - h) / 2;
    out.push_back(Rect("ConsentDialog", x, y, w, h, kWhite, true));
    out.push_back(Label("Test consent form", x + 24, y + h - 70, w - 48, 50, 30, kInk, true));
    out.push_back(
        Label("This game and its ad partners would like your consent to use your data "
              "for personalised ads.",
              x + 24, y + 110, w - 48, 120, 19, kInk));
    // Two equal buttons with three gaps of 24. For w = 620 each is 274 wide; Consent starts at x +
    // 322 and ends at x + 596, which leaves 24 to the dialog's edge.
    const float bw = (w - 72) / 2;
    out.push_back(
        Rect("ConsentDecline", x + 24, y + 24, bw, 60, kDecline, true, Piece::Target::Decline));
    out.push_back(Label("Do not consent", x + 24, y + 24, bw, 60, 20, kInk, true));
    out.push_back(
        Rect("ConsentAccept", x + 48 + bw, y + 24, bw, 60, kFrame, true, Piece::Target::Accept));
    out.push_back(Label("Consent", x + 48 + bw, y + 24, bw, 60, 20, kWhite, true));
    return;
  }
  if (m.kind == Modal::Kind::AdvertiserPage) {
    out.push_back(Rect("TestAdvertiserPage", 0, 0, W, H, kPage, true));
    out.push_back(
        Label("Test ad: the advertiser's page", 40, H / 2 - 40, W - 80, 80, 36, kInk, true));
    AddClose(W, H, out);
    return;
  }
  out.push_back(Rect("TestAdBackdrop", 0, 0, W, H, kBackdrop, true));
  const float w = std::min(W * 0.7f, 900.f), h = std::min(H * 0.62f, 520.f);
  const float x = (W - w) / 2, y = (H - h) / 2;
  out.push_back(Rect("TestAdBody", x, y, w, h, kFrame, true, Piece::Target::AdBody, m.id));
  out.push_back(Rect("TestAdFace", x + 4, y + 4, w - 8, h - 8, kFace));
  out.push_back(Label("Test ad", x, y + h * 0.55f, w, 80, 56, kInk, true));
  out.push_back(Label(FormatTitle(m.format), x, y + h * 0.35f, w, 60, 34, kInk));
  out.push_back(Label("Tap here to visit the advertiser", x, y + 20, w, 40, 18, kInk));
  // Until the reward is granted the countdown stands in the corner and the return skips AddClose,
  // so the ad can't be closed early. The tiny subtraction keeps rounding from adding a second:
  // 3.0000000001 shows 3, while 2.4 also shows 3.
  if (m.rewarded && !m.granted) {
    const int left = std::max(1, static_cast<int>(std::ceil(m.countdown - 1e-9)));
    out.push_back(Label("Reward in " + std::to_string(left) + " s", W - 260 - kMargin,
                        H - kClose - kMargin, 260, kClose, 24, kWhite, true, "TestAdCountdown"));
    return;
  }
  // Shifted left to leave room for the close control: the label ends at W - 88, 16 short of it.
  if (m.rewarded)
    out.push_back(Label("Reward granted", W - 300 - kClose - kMargin * 2, H - kClose - kMargin, 300,
                        kClose, 24, kWhite, true));
  AddClose(W, H, out);
}

// Everything the composed pieces depend on, as numbers: cheap to take and compare every frame,
// where composing the pieces means string work.
void SignatureOf(const Core& core, float W, float H, std::vector<int64_t>& out) {
  // Clearing keeps the vector's capacity, so taking the signature each frame seldom allocates.
  // Whatever a piece is newly made to depend on must be added here too, or a change in it won't be
  // redrawn.
  out.clear();
  out.push_back(std::lround(W * 1000));
  out.push_back(std::lround(H * 1000));
  for (const auto& [id, b] : core.banners) {
    if (!b.visible || !b.loaded) continue;
    out.insert(out.end(), {id, b.size.width, b.size.height, b.size.adaptive ? 1 : 0,
                           static_cast<int64_t>(b.position),
                           static_cast<int64_t>(b.lastRequest.extras.count("collapsible"))});
  }
  // Marks where the banners end and the modals begin.
  out.push_back(-1);
  for (const Modal& m : core.modals) {
    // Whole seconds, rounded as the countdown label rounds them: going from 4.9 to 4.1 leaves the
    // signature alone, and passing 4 changes it, so a countdown rebuilds the canvas about once a
    // second.
    const int64_t secondsLeft = static_cast<int64_t>(std::ceil(m.countdown - 1e-9));
    out.insert(out.end(), {static_cast<int64_t>(m.kind), m.id, static_cast<int64_t>(m.format),
                           m.rewarded ? 1 : 0, m.granted ? 1 : 0, secondsLeft});
  }
}

}  // namespace

// Takes the mutex itself, so Sync calls it after leaving its own locked block. Modals come after
// banners, and in opening order, which puts the latest on top both in the picture and in Hit.
void AdScreen::Compose(Core& core, float W, float H, std::vector<Piece>& out) {
  out.clear();
  std::lock_guard lock(core.mutex);
  int banners = 0;
  for (auto& [id, b] : core.banners) {
    if (!b.visible || !b.loaded) continue;
    const size_t first = out.size();
    PlaceBanner(b, W, H, out);
    // The banner's frame, the piece that catches, gets the id by which Activate finds the banner
    // again.
    out[first].id = id;
    ++banners;
  }
  bannersDrawn_ = banners;
  for (const Modal& m : core.modals) PlaceModal(m, W, H, out);
}

void AdScreen::Sync(World& world) {
  Core& core = Core::Get();
  const ScreenSize screen = RenderSystem::ScreenSizeOf(world);
  // Most frames nothing the SDK shows has changed: one atomic read, and the picture stands.
  const uint64_t shown = core.shown();
  if (shown == syncedShown_ && screen.width == syncedWidth_ && screen.height == syncedHeight_ &&
      (root_.Get() || drawn_.empty()))
    return;
  // This count was read before the mutex is taken. A change landing in between is picked up now
  // and looked at once more next frame; a count read after the lock could hide a change that was
  // never drawn.
  syncedShown_ = shown;
  syncedWidth_ = screen.width, syncedHeight_ = screen.height;
  // Pixels per dp. Hit divides by it too, so it must match the screen size the pieces were laid
  // out for.
  dpScale_ = static_cast<float>(Core::DpScale(screen.width, screen.height));
  const float W = screen.width / dpScale_, H = screen.height / dpScale_;

  // A banner on screen for the first time since its ad loaded records an impression.
  std::vector<std::pair<std::weak_ptr<BannerView>, std::optional<AdValue>>> impressions;
  bool covered = false;
  {
    std::lock_guard lock(core.mutex);
    for (auto& [id, b] : core.banners) {
      if (!b.visible || !b.loaded || b.impressionDone) continue;
      // Set under the lock together with the test, so a banner is queued once for its loaded ad,
      // however many frames it stays up.
      b.impressionDone = true;
      impressions.emplace_back(b.view, core.config.Of(AdFormat::Banner).paid);
    }
    covered = !core.modals.empty();
    SignatureOf(core, W, H, signature_);
  }
  covered_ = covered;
  for (auto& [weak, paid] : impressions) {
    // Holds the view weakly: a banner view gone before the call runs gets no event. The impression
    // comes before the paid event, which is raised only if the configuration has a value.
    core.Schedule(0, [weak, paid] {
      if (auto view = weak.lock()) {
        view->OnAdImpressionRecorded.Raise();
        if (paid) view->OnAdPaid.Raise(*paid);
      }
    });
  }

  // The game stands still under a full-screen ad, without hearing of it: its pause hook is not
  // called, and it gets back the time scale it had (a pause page's 0 stays 0).
  Time& time = world.time();
  // Acts only when the covered state flips, so a second modal opening over the first can't save
  // the frozen 0 as the scale to return to.
  if (covered && !frozen_) {
    scaleBefore_ = time.timeScale();
    time.SetTimeScale(0);
    frozen_ = true;
  } else if (!covered && frozen_) {
    // If something set another scale while the ad was up, that one stands.
    if (time.timeScale() == 0) time.SetTimeScale(scaleBefore_);
    frozen_ = false;
  }

  // Most frames show what the last one did: the picture is composed and rebuilt only when what
  // it is made from has changed.
  Object* root = root_.Get();
  // A missing root with pieces drawn means the canvas was destroyed from elsewhere, and it is
  // built again though the signature is unchanged.
  if (signature_ == drawnSignature_ && (root || drawn_.empty())) return;
  // Swapping keeps both buffers for reuse; the old signature left in signature_ is cleared by the
  // next SignatureOf.
  drawnSignature_.swap(signature_);
  Compose(core, W, H, drawn_);
  Build(world, W, H);
}

void AdScreen::Build(World& world, float W, float H) {
  if (Object* old = root_.Get()) {
    old->SetActive(false);
    world.Destroy(*old);
  }
  root_.Reset();
  // No pieces means no canvas: root_ stays empty, which Sync accepts as up to date while drawn_ is
  // empty too.
  if (drawn_.empty()) return;
  Object& root = world.CreateObject("TestAds");
  world.DontDestroyOnLoad(root);
  auto* canvas = root.AddComponent<Canvas>();
  // One canvas unit is one dp: the reference is the screen in dp, so both ratios are the density.
  canvas->referenceResolution = {W, H};
  canvas->matchWidthOrHeight = 0.5f;
  canvas->sortingOrder = kSortingOrder;
  for (const Piece& p : drawn_) {
    Object& o = world.CreateObject(p.name, &root);
    auto* rect = o.AddComponent<RectTransform>();
    // Anchors and pivot at the bottom left make the piece's x and y usable as they are. Children
    // are created in the order of drawn_, the order Hit walks backwards.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    rect->anchoredPosition = {p.x, p.y};
    rect->sizeDelta = {p.w, p.h};
    if (p.text.empty()) {
      auto* image = o.AddComponent<UiImage>();
      image->color = p.color;
      image->raycastTarget = p.catches;
    } else {
      auto* text = o.AddComponent<Text>();
      text->text = p.text;
      text->fontSize = p.fontSize;
      text->bold = p.bold;
      text->alignment = p.alignment;
      text->color = p.color;
      text->raycastTarget = false;
    }
  }
  root_ = &root;
}

// Takes pixels and searches from the last piece back, so the topmost one that catches wins. No
// flip is done, so y must count up from the bottom as in the pieces. With a scale of 2, (1000,
// 600) tests (500, 300). The result is a copy, because drawn_ may be composed anew before the
// release.
std::optional<Piece> AdScreen::Hit(Vec2 at) const {
  const float x = at.x / dpScale_, y = at.y / dpScale_;
  for (auto it = drawn_.rbegin(); it != drawn_.rend(); ++it)
    if (it->catches && it->Contains(x, y)) return *it;
  return std::nullopt;
}

void AdScreen::TakePointer(World&, const InputSystem& input) {
  const Vec2 at = input.pointerPosition();
  // A new press replaces the old one, and one that hits no piece clears it. Since this runs before
  // the release test, a tap that goes down and up within one frame still counts.
  if (input.pointerWentDown()) press_ = Hit(at);
  if (!press_ || !input.pointerReleased() || input.pointerHeld()) return;
  // A click: released over what it went down on (the same element of the same ad).
  std::optional<Piece> under = Hit(at);
  const Piece pressed = *press_;
  press_.reset();
  // Compared by name and id, not by place in the list, so a rebuild between press and release,
  // such as a countdown tick, doesn't lose the click, while a release over a different ad does
  // nothing.
  if (under && under->name == pressed.name && under->id == pressed.id) Activate(pressed);
}

void AdScreen::Activate(const Piece& piece) {
  Core& core = Core::Get();
  std::unique_lock lock(core.mutex);
  // Counted before the change is made, which works because the mutex is held: a Sync that already
  // sees the new count waits for the lock and then reads the finished change.
  core.ShownChanged();  // a press may open or close a page, or answer the dialog
  switch (piece.target) {
    case Piece::Target::None:
      return;
    case Piece::Target::Banner: {
      auto it = core.banners.find(piece.id);
      if (it == core.banners.end()) return;
      Modal page;
      page.kind = Modal::Kind::AdvertiserPage;
      // The page remembers its banner, so that Close can tell the right view.
      page.id = piece.id;
      core.modals.push_back(page);
      std::weak_ptr<BannerView> weak = it->second.view;
      lock.unlock();
      core.Schedule(0, [weak] {
        if (auto view = weak.lock()) {
          view->OnAdClicked.Raise();
          view->OnAdFullScreenContentOpened.Raise();
        }
      });
      return;
    }
    // A click on a full-screen ad only raises the event; no page opens and the ad stays up.
    case Piece::Target::AdBody: {
      auto it = core.ads.find(piece.id);
      if (it == core.ads.end()) return;
      std::weak_ptr<FullScreenAd> weak = it->second.ad;
      lock.unlock();
      core.Schedule(0, [weak] {
        if (auto ad = weak.lock()) ad->OnAdClicked.Raise();
      });
      return;
    }
    case Piece::Target::Close: {
      if (core.modals.empty()) return;
      Modal top = core.modals.back();
      // Removed before the lookup, so the page or ad goes away even if its banner or ad no longer
      // exists; just the event is dropped then.
      core.modals.pop_back();
      if (top.kind == Modal::Kind::AdvertiserPage) {
        auto it = core.banners.find(top.id);
        if (it == core.banners.end()) return;
        std::weak_ptr<BannerView> weak = it->second.view;
        lock.unlock();
        core.Schedule(0, [weak] {
          if (auto view = weak.lock()) view->OnAdFullScreenContentClosed.Raise();
        });
        return;
      }
      auto it = core.ads.find(top.id);
      if (it == core.ads.end()) return;
      it->second.phase = AdState::Phase::Spent;
      std::weak_ptr<FullScreenAd> weak = it->second.ad;
      lock.unlock();
      core.Schedule(0, [weak] {
        if (auto ad = weak.lock()) ad->OnAdFullScreenContentClosed.Raise();
      });
      return;
    }
    case Piece::Target::Accept:
    case Piece::Target::Decline: {
      // Finds the form nearest the top, wherever it is in the stack.
      auto it = std::find_if(core.modals.rbegin(), core.modals.rend(),
                             [](const Modal& m) { return m.kind == Modal::Kind::Consent; });
      if (it == core.modals.rend()) return;
      ConsentHandler done = std::move(it->consentDone);
      // A reverse iterator's base() points one element past it, so stepping on first gives the
      // form itself. The handler was moved out beforehand, as erasing destroys it.
      core.modals.erase(std::next(it).base());
      // Either answer is an answer: the form is not asked again until the state is reset.
      core.consentStatus = ConsentStatus::Obtained;
      lock.unlock();
      Log::Debug(piece.target == Piece::Target::Accept ? "ads: the user consented"
                                                       : "ads: the user did not consent");
      core.Schedule(0, [done] {
        if (done) done(std::nullopt);
      });
      return;
    }
  }
}

// The seconds must come from a clock the freeze doesn't stop, since Sync holds the world's time
// scale at 0 under an ad. Only the top modal counts down: a form or page above it halts the wait.
void AdScreen::CountDownCovered(double seconds) {
  Core& core = Core::Get();
  std::function<void(Reward)> grant;
  Reward reward;
  {
    std::lock_guard lock(core.mutex);
    if (core.modals.empty()) return;
    Modal& top = core.modals.back();
    if (top.kind != Modal::Kind::Ad || !top.rewarded || top.granted) return;
    top.countdown -= seconds;
    core.ShownChanged();  // the seconds shown, then the close control
    // Absorbs the rounding of many small subtractions, so that 5 s in steps of 1/60 ends on step
    // 300 and not one later.
    if (top.countdown > 1e-9) return;
    top.countdown = 0;
    // Set before the ad is looked up: the test above then lets no second grant through, and the
    // close control appears even if the ad is gone.
    top.granted = true;
    auto it = core.ads.find(top.id);
    if (it == core.ads.end()) return;
    // Copied out under the lock and called later without it, so the game's handler doesn't run
    // inside this locked block.
    grant = it->second.reward;
    reward = core.config.Of(top.format).reward;
  }
  if (grant) core.Schedule(0, [grant, reward] { grant(reward); });
}

}  // namespace engine::ads::detail
