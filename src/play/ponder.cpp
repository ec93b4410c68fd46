#include "play/ponder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/game_state.h"
#include "core/random_source.h"
#include "platform/system.h"
#include "play/execute_move.h"
#include "play/search_monitor.h"
#include "player/evaluation.h"
#include "player/search.h"
#include "player/search_machine.h"
#include "player/search_state.h"
#include "rules/fast_board.h"
#include "rules/make_move.h"
#include "rules/move_generation.h"
#include "rules/position.h"

namespace velmoran {
namespace {

constexpr int kMostWorkers = 4;
constexpr int16_t kWon = 32767;
// While a turn waits for the reply being pondered, the keyboard is looked at this often.
constexpr auto kWaitSlice = std::chrono::milliseconds(5);

// One call of a pondered search to its observer, replayed to the game's monitor when the
// turn takes the reply. With the display off these are all the calls that show anything.
struct Call {
  enum class Kind { BestMoveChanged, Started, Finished, StoppingPoll } kind;
  SearchProgress progress;
  int p = 0;
  int m = 0;
};

// The computer's reply to one move of the person.
struct Reply {
  enum class State { Queued, Running, Done };
  MoveRecord move;
  SearchSetup setup;
  State state = State::Queued;
  bool wanted = true;        // false once the person played another move
  bool handed_over = false;  // stopped for the turn, which takes it as it stands
  std::atomic<bool> cancel{false};
  std::atomic<uint32_t> evals{0};  // the count at the last poll
  SearchOutcome outcome;
  std::vector<Call> calls;  // written under the ponderer's lock
};

// The background search's observer: stops when asked, and notes what it would have shown.
class Recorder final : public SearchObserver {
 public:
  Recorder(Reply& reply, std::mutex& mutex) : reply_(reply), mutex_(mutex) {}
  void SearchStarted() override { Note({Call::Kind::Started, {}, 0, 0}); }
  void SearchFinished(const SearchProgress& pr) override { Note({Call::Kind::Finished, pr, 0, 0}); }
  bool PollKeys(const SearchProgress& pr) override {
    reply_.evals.store(pr.eval_count, std::memory_order_relaxed);
    if (!reply_.cancel.load(std::memory_order_relaxed)) return false;
    Note({Call::Kind::StoppingPoll, pr, 0, 0});
    return true;
  }
  void BestMoveChanged(const SearchProgress& pr, int p, int m) override {
    Note({Call::Kind::BestMoveChanged, pr, p, m});
  }

 private:
  void Note(const Call& call) {
    const std::lock_guard lock(mutex_);
    reply_.calls.push_back(call);
  }

  Reply& reply_;
  std::mutex& mutex_;
};

// The game's monitor for a search that starts after the turn already waited: keys typed
// while it waited belong to this search, as they would have to one running all along.
class KeysKept final : public SearchObserver {
 public:
  explicit KeysKept(SearchObserver& monitor) : monitor_(monitor) {}
  void SearchStarted() override { StartKeyChecks(); }
  void SearchFinished(const SearchProgress& pr) override { monitor_.SearchFinished(pr); }
  bool PollKeys(const SearchProgress& pr) override { return monitor_.PollKeys(pr); }
  int DisplayMode() override { return monitor_.DisplayMode(); }
  void BestMoveChanged(const SearchProgress& pr, int p, int m) override {
    monitor_.BestMoveChanged(pr, p, m);
  }
  void LevelChanged(const SearchProgress& pr, int level, const Position& board) override {
    monitor_.LevelChanged(pr, level, board);
  }
  void MoveTried(const SearchProgress& pr, int p, int m, bool legal) override {
    monitor_.MoveTried(pr, p, m, legal);
  }
  void WindowSet(const SearchProgress& pr, int p) override { monitor_.WindowSet(pr, p); }
  void MoveTakenBack(const SearchProgress& pr, int p) override { monitor_.MoveTakenBack(pr, p); }
  void MoveSearched(const SearchProgress& pr, int p) override { monitor_.MoveSearched(pr, p); }
  void LeafEvaluated(const SearchProgress& pr) override { monitor_.LeafEvaluated(pr); }
  void WaitForStep() override { monitor_.WaitForStep(); }

 private:
  SearchObserver& monitor_;
};

// Everything a forecast writes: put back whole afterwards.
class Snapshot {
 public:
  Snapshot() : game_(Game), fast_(FastLevels), lineage_(Lineage), random_(GameRandomSource()) {}
  void PutBack() const {
    Game = game_;
    FastLevels = fast_;
    Lineage = lineage_;
    SetGameRandomSource(random_);
  }

 private:
  GameState game_;
  std::array<FastLevel, LEVELS> fast_;
  std::array<LevelLineage, LEVELS> lineage_;
  RandomSource random_;
};

struct Forecast {
  MoveRecord move;
  SearchSetup setup;
  int score = 0;  // the person's side score less the computer's, after the move
};

// The computer's setup after the person plays `move`, by the steps the game takes: the
// move executed as the entry does it, then the next turn's tone, side scores and loaded
// position. Nothing when that turn would not search (the game ended, no move to make).
// Writes the game record: run it between a Snapshot and its PutBack.
std::optional<Forecast> ForecastAfter(const MoveRecord& move) {
  GameState& g = Game;
  const int side = g.SideToMove;
  g.ChosenMove = move;
  LoadGamePosition();
  CopyLevelDown(1);
  MakeMove(1, side, move.FromRow, move.FromCol, move.ToRow, move.ToCol);
  CopyLevelOneToGame();
  // The pitches of the entry's move blip and of the move's sound are drawn only when they
  // sound; the turn tone's pitch is drawn either way.
  if (g.SoundOn) SkipRandomDraws(2);
  g.SideToMove = static_cast<int16_t>(Opponent(side));
  SkipRandomDraws(1);
  ComputeSideFigures();
  if (g.SideScore[WHITE] == kWon || g.SideScore[BLACK] == kWon) return std::nullopt;
  if (g.Mobility[g.SideToMove] <= 0) return std::nullopt;
  LoadGamePosition();
  return Forecast{move, GameSearchSetup(), g.SideScore[side] - g.SideScore[g.SideToMove]};
}

std::optional<Forecast> ForecastOne(const MoveRecord& move) {
  const Snapshot snapshot;
  std::optional<Forecast> f = ForecastAfter(move);
  snapshot.PutBack();
  return f;
}

// Every move of the person with the computer's setup after it: the reply the computer's
// last search expected first, then the moves that score best for the person.
std::vector<Forecast> ForecastAll() {
  const Snapshot snapshot;
  const int side = Game.SideToMove;
  LoadGamePosition();
  CopyLevelDown(1);
  GenerateMoves(1);
  const int count = Game.MoveCount(1);
  const std::vector<MoveRecord> moves(Game.MoveList[1].begin() + 1,
                                      Game.MoveList[1].begin() + 1 + count);
  const LineMove expected = Search.BestLine[2];
  std::vector<Forecast> forecasts;
  for (const MoveRecord& move : moves) {
    snapshot.PutBack();
    if (!IsLegalMove(1, side, move.FromRow, move.FromCol, move.ToRow, move.ToCol)) continue;
    if (std::optional<Forecast> f = ForecastAfter(move)) forecasts.push_back(*f);
  }
  snapshot.PutBack();
  const auto is_expected = [&](const Forecast& f) {
    return f.move.FromRow == expected.FromRow && f.move.FromCol == expected.FromCol &&
           f.move.ToRow == expected.ToRow && f.move.ToCol == expected.ToCol;
  };
  std::stable_sort(forecasts.begin(), forecasts.end(), [&](const Forecast& a, const Forecast& b) {
    if (is_expected(a) != is_expected(b)) return is_expected(a);
    return a.score > b.score;
  });
  return forecasts;
}

class Ponderer {
 public:
  ~Ponderer() { Stop(); }

  int Workers() const {
    if (workers_wanted_ != kFollowCores) return std::max(workers_wanted_, 0);
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, kMostWorkers);
  }
  void SetWorkers(int n) { workers_wanted_ = n; }
  bool On() const { return on_; }
  bool Empty() {
    const std::lock_guard lock(mutex_);
    return replies_.empty();
  }

  // Queues the forecasts (those not searched or queued already) in their order. The same
  // forecasts again (the prompt written anew) leave the searches running.
  void Start(const std::vector<Forecast>& forecasts) {
    std::vector<SearchSetup> setups;
    for (const Forecast& f : forecasts) setups.push_back(f.setup);
    if (on_ && setups == started_with_) return;
    Stop();
    started_with_ = std::move(setups);
    {
      const std::lock_guard lock(mutex_);
      std::vector<std::unique_ptr<Reply>> next;
      for (const Forecast& f : forecasts) {
        auto same = std::find_if(replies_.begin(), replies_.end(),
                                 [&](const auto& r) { return r && r->setup == f.setup; });
        if (same != replies_.end()) {
          next.push_back(std::move(*same));
          next.back()->wanted = true;
        } else {
          next.push_back(NewReply(f));
        }
      }
      // What was found for setups that no longer come stays: it costs nothing to keep.
      for (auto& r : replies_) {
        if (r && r->state == Reply::State::Done) next.push_back(std::move(r));
      }
      replies_ = std::move(next);
      accepting_ = true;
    }
    on_ = true;
    for (int i = 0; i < Workers(); ++i) Spawn();
  }

  // Only the reply to this forecast goes on; it is searched next if it was not yet.
  void KeepOnly(const Forecast& f) {
    bool spawn = false;
    {
      const std::lock_guard lock(mutex_);
      Reply* kept = nullptr;
      for (auto& r : replies_) {
        if (r->setup == f.setup) {
          kept = r.get();
          r->wanted = true;
          continue;
        }
        r->wanted = false;
        if (r->state == Reply::State::Running) r->cancel = true;
      }
      if (kept == nullptr) {
        replies_.insert(replies_.begin(), NewReply(f));
        kept = replies_.front().get();
      }
      spawn = kept->state == Reply::State::Queued && live_ == 0;
    }
    if (spawn) Spawn();
  }

  // Stops the searches; the finished replies stay, the stopped ones wait for a restart.
  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      accepting_ = false;
      for (auto& r : replies_) {
        if (r->state == Reply::State::Running) r->cancel = true;
      }
    }
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    on_ = false;
  }

  void Forget() {
    Stop();
    started_with_.clear();
    const std::lock_guard lock(mutex_);
    replies_.clear();
  }

  // The reply searched from `setup`, waited for while it is being searched; its calls are
  // shown as they come. A key, a quit request or the search display while it runs stop
  // it where it stands, for the turn to take as a search stopped there.
  std::unique_ptr<Reply> Take(const SearchSetup& setup, SearchObserver& monitor, bool& waited,
                              size_t& shown) {
    waited = false;
    shown = 0;
    std::unique_lock lock(mutex_);
    auto it = std::find_if(replies_.begin(), replies_.end(),
                           [&](const auto& r) { return r->wanted && r->setup == setup; });
    if (it == replies_.end()) return nullptr;
    Reply* reply = it->get();
    for (auto& r : replies_) {
      if (r.get() != reply) {
        r->wanted = false;
        if (r->state == Reply::State::Running) r->cancel = true;
      }
    }
    uint32_t evals_shown = 0;
    while (reply->state != Reply::State::Done) {
      // A queued reply no worker is left to take is not worth the wait.
      if (reply->state == Reply::State::Queued && (live_ == 0 || !accepting_)) return nullptr;
      waited = true;
      changed_.wait_for(lock, kWaitSlice);
      if (reply->state == Reply::State::Done) break;
      const std::vector<Call> fresh(reply->calls.begin() + static_cast<long>(shown),
                                    reply->calls.end());
      shown = reply->calls.size();
      const uint32_t evals = reply->evals.load(std::memory_order_relaxed);
      lock.unlock();
      for (const Call& call : fresh) Show(call, monitor);
      if (evals != evals_shown) {
        evals_shown = evals;
        Search.EvalCount = evals;
        WriteEvalCount();
      }
      const bool interrupted =
          sys::KeyWaiting() || Game.QuitRequested || Game.SearchDisplayMode > 0;
      lock.lock();
      if (interrupted && reply->state == Reply::State::Running) {
        reply->handed_over = true;
        reply->cancel = true;
      }
    }
    std::unique_ptr<Reply> taken = std::move(*it);
    replies_.erase(it);
    return taken;
  }

  // A call of the search as the game's monitor gets it while the search runs.
  static void Show(const Call& call, SearchObserver& monitor) {
    if (call.kind == Call::Kind::Started) monitor.SearchStarted();
    if (call.kind == Call::Kind::BestMoveChanged)
      monitor.BestMoveChanged(call.progress, call.p, call.m);
  }

  bool WaitDone(const MoveRecord& move, double seconds) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
      return std::any_of(replies_.begin(), replies_.end(), [&](const auto& r) {
        return r->wanted && r->state == Reply::State::Done && r->move.FromRow == move.FromRow &&
               r->move.FromCol == move.FromCol && r->move.ToRow == move.ToRow &&
               r->move.ToCol == move.ToCol;
      });
    });
  }

  void Count(bool waited) {
    const std::lock_guard lock(mutex_);
    ++counts_.taken;
    if (waited) ++counts_.waited;
  }
  PonderCounts Counts() {
    const std::lock_guard lock(mutex_);
    return counts_;
  }
  void ResetCounts() {
    const std::lock_guard lock(mutex_);
    counts_ = PonderCounts{};
  }

 private:
  static std::unique_ptr<Reply> NewReply(const Forecast& f) {
    auto r = std::make_unique<Reply>();
    r->move = f.move;
    r->setup = f.setup;
    return r;
  }

  void Spawn() {
    {
      const std::lock_guard lock(mutex_);
      ++live_;
    }
    threads_.emplace_back([this] { Work(); });
  }

  Reply* NextQueued() {
    for (auto& r : replies_) {
      if (r->wanted && r->state == Reply::State::Queued) return r.get();
    }
    return nullptr;
  }

  void Work() {
    SearchMachine machine;  // large: one per worker
    std::unique_lock lock(mutex_);
    for (;;) {
      Reply* reply = accepting_ ? NextQueued() : nullptr;
      if (reply == nullptr) break;
      reply->state = Reply::State::Running;
      reply->cancel = false;
      reply->calls.clear();
      lock.unlock();
      Recorder recorder(*reply, mutex_);
      SearchOutcome out = machine.Run(reply->setup, recorder);
      lock.lock();
      if (out.stopped && !reply->handed_over) {
        reply->state = Reply::State::Queued;
      } else {
        reply->outcome = out;
        reply->state = Reply::State::Done;
        if (!out.stopped) ++counts_.searched;
      }
      changed_.notify_all();
    }
    --live_;
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<Reply>> replies_;  // in the order they are to be searched
  std::vector<std::thread> threads_;
  bool accepting_ = false;
  int live_ = 0;  // workers not yet finished
  bool on_ = false;
  int workers_wanted_ = kFollowCores;
  PonderCounts counts_;
  std::vector<SearchSetup> started_with_;
};

Ponderer& ThePonderer() {
  static Ponderer ponderer;
  return ponderer;
}

bool PonderingWanted() {
  const GameState& g = Game;
  const int side = g.SideToMove;
  if (side != WHITE && side != BLACK) return false;
  return ThePonderer().Workers() > 0 && g.SearchDisplayMode == 0 && !g.QuitRequested &&
         !g.GameOver && g.PlayerType[side] != CMP && g.PlayerType[Opponent(side)] == CMP;
}

// What the turn does with a reply: take it, or search (again, after the turn waited).
enum class Taking { Taken, Search, SearchAgain };

// The game's key check at the poll where a reply handed over to the turn stopped: what a
// due check of a running search does there. True when the search is to stop.
bool StoppedAtPoll(const SearchProgress& pr) {
  MirrorProgress(pr);
  LookAtSearchKeys();
  return Game.StopSearch != 0;
}

// Shows and takes the rest of a pondered reply's calls (from `from` on) as the search that
// made them would have.
Taking Replay(const Reply& reply, size_t from, SearchObserver& monitor) {
  SearchProgress last;
  for (size_t i = from; i < reply.calls.size(); ++i) {
    const Call& call = reply.calls[i];
    switch (call.kind) {
      case Call::Kind::Started:
      case Call::Kind::BestMoveChanged:
        Ponderer::Show(call, monitor);
        break;
      case Call::Kind::StoppingPoll:
        // The search stood here when a key came: unless the key stops it, it goes on,
        // which a search begun anew stands for.
        if (!StoppedAtPoll(call.progress)) return Taking::SearchAgain;
        break;
      case Call::Kind::Finished:
        monitor.SearchFinished(call.progress);
        last = call.progress;
        break;
    }
  }
  TakeSearchOutcome(reply.outcome, last);
  return Taking::Taken;
}

}  // namespace

void StartPondering() {
  if (!PonderingWanted()) return;
  ThePonderer().Start(ForecastAll());
}

void PonderOnly(const MoveRecord& move) {
  Ponderer& ponderer = ThePonderer();
  if (!ponderer.On() || !PonderingWanted()) {
    ponderer.Stop();
    return;
  }
  if (const std::optional<Forecast> f = ForecastOne(move)) {
    ponderer.KeepOnly(*f);
  } else {
    ponderer.Forget();
  }
}

void StopPondering() {
  ThePonderer().Stop();
}

PonderingPaused::PonderingPaused() : was_pondering_(ThePonderer().On()) {
  if (was_pondering_) StopPondering();
}

PonderingPaused::~PonderingPaused() {
  // A dialog that ends the program unwinds through here: nothing to start then.
  if (was_pondering_ && std::uncaught_exceptions() == 0) StartPondering();
}

void EndPondering() {
  ThePonderer().Forget();
}

void SearchBestMoveOrPondered(SearchObserver& monitor) {
  Ponderer& ponderer = ThePonderer();
  Taking taking = Taking::Search;
  if (!ponderer.Empty() && Game.SearchDisplayMode == 0 && !Game.QuitRequested) {
    // The search would drop the keys typed before it: so does the wait that stands for it.
    sys::FlushKeys();
    bool waited = false;
    size_t shown = 0;
    if (std::unique_ptr<Reply> reply = ponderer.Take(GameSearchSetup(), monitor, waited, shown)) {
      taking = Replay(*reply, shown, monitor);
      if (taking == Taking::Taken) ponderer.Count(waited);
    } else if (waited) {
      taking = Taking::SearchAgain;
    }
  }
  ponderer.Forget();
  if (taking == Taking::Taken) return;
  if (taking == Taking::SearchAgain) {
    // Keys typed while the turn waited are this search's.
    Game.StopSearch = 0;
    Game.ChosenMove.Valid = 0;
    KeysKept kept(monitor);
    SearchBestMove(kept);
    return;
  }
  SearchBestMove(monitor);
}

PonderCounts PonderingCounts() {
  return ThePonderer().Counts();
}

void ResetPonderingCounts() {
  ThePonderer().ResetCounts();
}

void SetPonderWorkers(int workers) {
  ThePonderer().SetWorkers(workers);
}

bool WaitUntilPondered(const MoveRecord& move, double seconds) {
  return ThePonderer().WaitDone(move, seconds);
}

}  // namespace velmoran
