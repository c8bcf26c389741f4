#include "app/autoplay_run.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

#include <fmt/format.h>

#include "app/autoplay_labels.hpp"
#include "platform/core/world.hpp"

namespace app::autoplay {

namespace {

// How long the bot sees a level blocked before it reports it stuck.
constexpr double kBlockedSeconds = 2.0;

// Scene names match whatever their case, as the scene manager matches them.
bool SameScene(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char can hold, hence
               // the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

Run::Run(engine::World& world, RunSettings settings, std::ostream& out)
    : world_(world),
      settings_(std::move(settings)),
      out_(out),
      bot_(world),
      camera_(world),
      loads_(std::make_shared<uint64_t>(0)) {
    // The scene manager keeps its callbacks for the World's life; this one outlives the run
    // harmlessly.
    std::weak_ptr<uint64_t> counter = loads_;
    world_.Scenes().OnSceneLoaded([counter](const std::string&) {
        if (auto c = counter.lock()) ++*c;
    });
    runStart_ = since_ = Now();
    wallStart_ = wallSince_ = WallClock::now();
}

double Run::Now() const {
    return world_.GetTime().unscaledTime;
}

bool Run::InGameplay() const {
    return SameScene(world_.Scenes().ActiveSceneName(), settings_.gameplayScene);
}

PolicyContext Run::Context() const {
    PolicyContext c;
    c.videos = settings_.videos;
    if (!settings_.levels.empty()) {
        // Clamped to the last level, so the index stays valid even when current_ has passed the
        // end.
        const LevelId& want = settings_.levels[std::min(current_, settings_.levels.size() - 1)];
        c.wantMode = want.mode;
        c.wantLevel = want.level;
    }
    const std::string& scene = world_.Scenes().ActiveSceneName();
    // The same scene means two things: Level while one is being played, and LevelEnded once Record
    // has put the stage back to Heading. A scene that matches neither name leaves the default
    // place.
    if (SameScene(scene, settings_.gameplayScene))
        c.place = stage_ == Stage::Playing ? PolicyContext::Place::Level
                                           : PolicyContext::Place::LevelEnded;
    else if (SameScene(scene, settings_.selectorScene))
        c.place = PolicyContext::Place::Selector;
    return c;
}

void Run::OnGameplayLoaded() {
    // Loaded again while a level was closed: it is recorded without its reading.
    if (stage_ == Stage::Closing) {
        Record(Outcome::Completed, std::move(closing_));
        if (current_ >= settings_.levels.size()) return;
    }
    // Loaded again while a level was played: it gave way to the next one without a result.
    if (stage_ == Stage::Playing) {
        Record(Outcome::Skipped);
        if (current_ >= settings_.levels.size()) return;
    }
    stage_ = Stage::Playing;
    shown_.reset();
    camera_.Take();
}

bool Run::Tick() {
    const size_t planned = settings_.levels.size();
    if (current_ >= planned) return false;
    if (*loads_ != seenLoads_) {
        seenLoads_ = *loads_;
        bot_.OnSceneChanged();
        if (InGameplay())
            OnGameplayLoaded();
        else if (stage_ == Stage::Closing)
            Record(Outcome::Completed, std::move(closing_));
        else if (stage_ == Stage::Playing)
            stage_ = Stage::Heading;  // the level was left; the bot goes for it again
        if (current_ >= planned) return false;
    }

    const ScreenView& view = bot_.Look();
    if (stage_ == Stage::Playing && InGameplay()) {
        camera_.Measure();
        if (std::optional<LevelInPlay> level = ReadLevelInPlay(view)) shown_ = std::move(level);
        if (EndPanel end = ReadEndPanel(view); end.verdict != Verdict::None) {
            // The panel ends the level the HUD showed: it is this level's result only when that
            // was the level the run is going for.
            const LevelId& want = settings_.levels[current_];
            const bool ours = shown_ && shown_->mode == want.mode && shown_->level == want.level;
            const Outcome outcome = !ours                         ? Outcome::Skipped
                                    : end.verdict == Verdict::Won ? Outcome::Completed
                                                                  : Outcome::Failed;
            if (outcome == Outcome::Completed) {
                stage_ = Stage::Closing;
                closing_ = std::move(end);
                closingSince_ = Now();
                verdictSeconds_ = Now() - since_;
                verdictWallMilliseconds_ =
                    std::chrono::duration<double, std::milli>(WallClock::now() - wallSince_)
                        .count();
            } else {
                Record(outcome, std::move(end));
            }
        }
    }
    if (stage_ == Stage::Closing) {
        bool answer = false;
        if (!Close(answer) && answer) bot_.Act(Context());
        return current_ < planned;
    }
    // A level the bot sees it cannot take on (an item it cannot pay for) is stuck once the screen
    // has stayed so for a moment, without waiting for the limit.
    if (const std::optional<double> blocked = bot_.BlockedSince();
        current_ < planned && stage_ == Stage::Playing && blocked &&
        Now() - *blocked >= kBlockedSeconds)
        Record(Outcome::Stuck);
    if (current_ < planned && Now() - since_ >= settings_.limitSeconds) Record(Outcome::Stuck);
    if (current_ >= planned) return false;
    bot_.Act(Context());
    return true;
}

bool Run::Close(bool& answer) {
    const ScreenView& view = bot_.View();
    // The panel stands alone once one of its own buttons can be tapped and no video is offered;
    // until then the bot answers what stands over it.
    bool alone = false;
    bool offered = false;
    for (const ShownButton& b : view.buttons) {
        if (Classify(b.label).kind == ButtonKind::Offer) offered = true;
        if (b.Tappable() && b.path.compare(0, closing_.panel.size() + 1, closing_.panel + "/") == 0)
            alone = true;
    }
    alone = alone && !offered;
    answer = !alone;
    CoinBook& coins = bot_.Coins();
    const std::optional<int> still = coins.Still(Now());
    const bool late = Now() - closingSince_ >= kCloseSeconds;
    if (!late && (!alone || (coins.Shown() && !still))) return false;
    std::optional<CoinCheck> check;
    if (alone && still) {
        for (const ShownText* t : view.TextsOf(closing_.panel))
            if (std::optional<int> n = WholeNumber(t->text)) {
                coins.Said(*n, fmt::format("the level's coins on {}", closing_.panel));
                break;
            }
        check = coins.Close(*still);
    }
    Record(Outcome::Completed, std::move(closing_), std::move(check));
    return true;
}

void Run::Record(Outcome outcome, EndPanel end, std::optional<CoinCheck> coins) {
    LevelResult r;
    r.level = settings_.levels[current_];
    r.outcome = outcome;
    r.shown = std::move(shown_);
    r.coins = std::move(coins);
    shown_.reset();
    const bool closed = stage_ == Stage::Closing;
    // Coins earned in a level without its result may never land: count afresh from the next.
    if (outcome != Outcome::Completed) bot_.Coins().Restart();
    // A panel that ended another level leaves the game on a road of its own: go for the next
    // level directly, as after a stuck or lost one.
    const bool endedElsewhere = outcome == Outcome::Skipped && end.verdict != Verdict::None;
    r.end = std::move(end);
    r.camera = camera_.Take();
    r.cameraLimit = settings_.cameraLimitPercent;
    r.gameSeconds = closed ? verdictSeconds_ : Now() - since_;
    r.wallMilliseconds =
        closed ? verdictWallMilliseconds_
               : std::chrono::duration<double, std::milli>(WallClock::now() - wallSince_).count();
    out_ << LevelLine(r);
    if (outcome == Outcome::Stuck) {
        const Decision last = bot_.Consider(Context());
        const bool walking = last.act == Decision::Act::Walk;
        out_ << StuckDetails(bot_.View(), bot_.ExplainButtons(Context()),
                             walking ? bot_.DescribeWalk() : std::string(),
                             last.act == Decision::Act::Wait ? last.why : std::string());
    }
    out_.flush();
    results_.push_back(r);

    ++current_;
    stage_ = Stage::Heading;
    since_ = Now();
    wallSince_ = WallClock::now();
    // A stuck or lost level leaves no way on that the bot would tap: start the next directly.
    const bool noWayOn = outcome == Outcome::Stuck || outcome == Outcome::Failed || endedElsewhere;
    if (noWayOn && current_ < settings_.levels.size() && settings_.startLevel)
        settings_.startLevel(settings_.levels[current_]);
}

int Run::Finish() {
    const double wall = std::chrono::duration<double>(WallClock::now() - wallStart_).count();
    out_ << SummaryLine(results_, settings_.levels, Now() - runStart_, wall);
    out_.flush();
    return ExitCode(results_, settings_.levels);
}

}  // namespace app::autoplay
