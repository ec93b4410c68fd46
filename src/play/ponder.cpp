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
#include "platform/processor_share.h"
#include "platform/system.h"
#include "play/execute_move.h"
#include "play/game_position.h"
#include "play/game_search.h"
#include "play/search_monitor.h"
#include "play/side_figures.h"
#include "play/turn_pitches.h"
#include "play/working_levels.h"
#include "rules/move_generation.h"
#include "rules/position.h"
#include "search/evaluation.h"
#include "search/search_machine.h"
#include "search/search_state.h"

namespace velmoran {
namespace {

constexpr int kMostWorkers = 4;
// The depth of the short search from the person's side that ranks the person's moves.
constexpr int kGuessLevel = 3;
// While a turn waits for the reply being pondered, the keyboard is looked at this often.
constexpr auto kWaitSlice = std::chrono::milliseconds(5);

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// One call of a pondered search to its observer, replayed to the game's monitor when the
// turn takes the reply. With the display off these are all the calls that show anything.
struct Call {
  enum class Kind { BestMoveChanged, Finished } kind;
  SearchProgress progress;
  int p = 0;
  int m = 0;
};

// Where the background searches wait, at their polls, while pondering is held (a dialog
// is open): they go on from there when it is released, or stop when asked.
class HoldGate {
 public:
  HoldGate(std::mutex& mutex, std::condition_variable& changed)
      : mutex_(mutex), changed_(changed) {}
  // Both with the ponderer's lock held; a release wakes the waiting searches.
  void Hold() { held_.store(true, std::memory_order_relaxed); }
  void Release() {
    held_.store(false, std::memory_order_relaxed);
    changed_.notify_all();
  }
  bool Held() const { return held_.load(std::memory_order_relaxed); }
  // From a search's poll, without the lock: returns at once unless held, and then once
  // released or `stop` is set (under the lock, with a notice).
  void Pass(const std::atomic<bool>& stop) const {
    if (!Held()) return;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !Held() || stop.load(std::memory_order_relaxed); });
  }

 private:
  std::mutex& mutex_;
  std::condition_variable& changed_;
  std::atomic<bool> held_{false};
};

// The computer's reply to one move of the person.
struct Reply {
  enum class State { Queued, Running, Done };
  MoveRecord move;
  SearchSetup setup;
  bool expected = false;  // the person's move the computer's last search expected
  bool ahead = false;     // searched (or being searched) when the person's move came
  bool ready = false;     // found when the person's move came
  State state = State::Queued;
  bool wanted = true;        // false once the person played another move
  bool handed_over = false;  // stopped by the turn's keys: taken as it stands
  std::atomic<bool> cancel{false};
  std::atomic<uint32_t> evals{0};  // the count at the last poll
  Clock::time_point began{};       // when its current search began
  double searched = 0;             // seconds of its searches stopped or finished
  int restarts = 0;                // its searches stopped and queued again
  SearchOutcome outcome;
  std::vector<Call> calls;  // written under the ponderer's lock
};

// The background search's observer: stops when asked, and notes what it would have shown.
class Recorder final : public SearchObserver {
 public:
  Recorder(Reply& reply, std::mutex& mutex, const HoldGate& gate)
      : reply_(reply), mutex_(mutex), gate_(gate) {}
  void SearchFinished(const SearchProgress& pr) override { Note({Call::Kind::Finished, pr, 0, 0}); }
  bool PollKeys(const SearchProgress& pr) override {
    reply_.evals.store(pr.eval_count, std::memory_order_relaxed);
    gate_.Pass(reply_.cancel);
    return reply_.cancel.load(std::memory_order_relaxed);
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
  const HoldGate& gate_;
};

// What a forecast reads of the game: the position and its side, the rules, the settings
// the reply's setup takes, the figures a turn starts from, and the random source. A
// forecast works on copies of these and writes nothing of the game.
struct ForecastBase {
  Position game_board{};
  Position ply_zero{};  // ply 0 as the game holds it: a load leaves unused cells alone
  int side = WHITE;
  fast_board::Rules rules;
  int level = 1;
  bool sound_on = false;
  std::array<int16_t, 3> mobility{};
  std::array<int16_t, 3> score{};
  RandomSource random;
};

ForecastBase BaseOfGame() {
  const GameState& g = Game;
  ForecastBase base;
  base.game_board = g.GameBoard;
  base.ply_zero = g.BoardStack[0];
  base.side = g.SideToMove;
  base.rules = GameRules();
  base.level = g.Level;
  base.sound_on = g.SoundOn;
  base.mobility = g.Mobility.slots;
  base.score = g.SideScore.slots;
  base.random = GameRandomSource();
  return base;
}

// The search's setup for `side` to move on `game_board`, as a load of ply 0 leaves it.
SearchSetup SetupOf(const ForecastBase& base, const Position& game_board, int side,
                    const std::array<int16_t, 3>& mobility, const RandomSource& random) {
  const fast_board::Rules& rules = base.rules;
  SearchSetup setup;
  setup.board = base.ply_zero;
  CopySquares(game_board, setup.board, rules.rows, rules.cols);
  RecountHeader(setup.board, rules.rows, rules.cols);
  setup.side = side;
  setup.level = base.level;
  setup.king_assists = rules.king_assists;
  setup.rows = rules.rows;
  setup.cols = rules.cols;
  setup.throne_row = rules.throne_row;
  setup.throne_col = rules.throne_col;
  setup.mobility = mobility;
  setup.random = random;
  return setup;
}

struct Forecast {
  MoveRecord move;
  SearchSetup setup;
  int score = 0;  // the person's side score less the computer's, after the move
  bool expected = false;
};

// Every move of the person with the computer's setup after it, and the person's own setup
// (for the search that ranks the moves).
struct Forecasts {
  std::vector<Forecast> list;
  SearchSetup person;
};

bool SameMove(const MoveRecord& m, const LineMove& l) {
  return m.FromRow == l.FromRow && m.FromCol == l.FromCol && m.ToRow == l.ToRow &&
         m.ToCol == l.ToCol;
}

// The root moves a search found best, as it found them: the last one first, those of
// deeper iterations before those of shallower ones. A short search from the person's
// side so ranks the moves the person is likeliest to make. It stops when asked.
class RootBests final : public SearchObserver {
 public:
  RootBests(const std::atomic<bool>& cancel, const HoldGate& gate) : cancel_(cancel), gate_(gate) {}
  bool PollKeys(const SearchProgress&) override {
    gate_.Pass(cancel_);
    return cancel_.load(std::memory_order_relaxed);
  }
  void BestMoveChanged(const SearchProgress& pr, int p, int m) override {
    if (p == 1 && m > 0) found_.push_back(pr.best_line[1]);
  }
  std::vector<LineMove> Ranked() const {
    std::vector<LineMove> ranked;
    for (auto it = found_.rbegin(); it != found_.rend(); ++it) {
      if (std::find(ranked.begin(), ranked.end(), *it) == ranked.end()) ranked.push_back(*it);
    }
    return ranked;
  }

 private:
  const std::atomic<bool>& cancel_;
  const HoldGate& gate_;
  std::vector<LineMove> found_;
};

// The computer's setup after the person plays `move`, by the steps the game takes: the
// move executed as the entry does it, then the draws before the next turn's search, its
// side scores and loaded position. Nothing when that turn would not search (the game
// ended, no move to make).
std::optional<Forecast> ForecastAfter(const ForecastBase& base, const MoveRecord& move) {
  const fast_board::Rules& rules = base.rules;
  Position board = base.game_board;
  RecountHeader(board, rules.rows, rules.cols);
  PlayOnCells(board, rules, base.side, move.FromRow, move.FromCol, move.ToRow, move.ToCol);
  RandomSource random = base.random;
  random.Skip(DrawsBeforeReply(base.sound_on));
  const int next = Opponent(base.side);
  MoveListSlots list;
  const SideFigures figures =
      FiguresOf(board, rules, next, base.mobility, base.score, random, list);
  if (figures.score[WHITE] == WIN_SCORE || figures.score[BLACK] == WIN_SCORE) return std::nullopt;
  if (figures.mobility[next] <= 0) return std::nullopt;
  return Forecast{move, SetupOf(base, board, next, figures.mobility, random),
                  figures.score[base.side] - figures.score[next]};
}

std::optional<Forecast> ForecastOne(const MoveRecord& move) {
  return ForecastAfter(BaseOfGame(), move);
}

// Every move of the person with the computer's setup after it: the reply the computer's
// last search expected first, then the moves that score best for the person (until the
// ranking search puts them in a better order).
Forecasts ForecastAll() {
  const ForecastBase base = BaseOfGame();
  const int side = base.side;
  Forecasts all;
  all.person = SetupOf(base, base.game_board, side, base.mobility, base.random);
  all.person.level = kGuessLevel;
  // The person's moves as the game lists them on its ply 1, with the game's next draws.
  RandomSource random = base.random;
  MoveListSlots list;
  const int count =
      GenerateMoves(BoardOfCells(all.person.board, base.rules), base.rules, side, random, list);
  const std::vector<MoveRecord> moves(list.begin() + 1, list.begin() + 1 + count);
  const LineMove expected = Search.BestLine[2];
  for (const MoveRecord& move : moves) {
    if (!IsLegalMove(1, side, move.FromRow, move.FromCol, move.ToRow, move.ToCol)) continue;
    if (std::optional<Forecast> f = ForecastAfter(base, move)) {
      f->expected = SameMove(move, expected);
      all.list.push_back(*f);
    }
  }
  std::stable_sort(all.list.begin(), all.list.end(), [&](const Forecast& a, const Forecast& b) {
    if (a.expected != b.expected) return a.expected;
    return a.score > b.score;
  });
  return all;
}

// What a computer's turn got from pondering.
struct Followed {
  std::shared_ptr<Reply> reply;    // the reply to take (nothing: search as usual)
  size_t shown = 0;                // its calls already shown
  bool waited = false;             // the turn waited for it
  bool stopped_unstarted = false;  // a key stopped the turn before the reply was begun
};

class Ponderer {
 public:
  ~Ponderer() { Stop(); }

  int Workers() const {
    if (workers_wanted_ != kFollowCores) return std::max(workers_wanted_, 0);
    // A process whose processor time is limited spends none of it on guesses.
    const sys::ProcessorShare share = sys::Processors();
    if (share.time_limited) return 0;
    return std::clamp(share.cores - 1, 0, kMostWorkers);
  }
  void SetWorkers(int n) { workers_wanted_ = n; }
  bool On() const { return on_; }
  bool Empty() {
    const std::lock_guard lock(mutex_);
    return replies_.empty();
  }

  // Queues the forecasts (those not searched or queued already) in their order. The same
  // forecasts again (the prompt written anew) leave the searches running.
  void Start(const std::vector<Forecast>& forecasts, const SearchSetup& person) {
    std::vector<SearchSetup> setups;
    for (const Forecast& f : forecasts) setups.push_back(f.setup);
    if (Following() || (on_ && setups == started_with_)) return;
    if (Held() && setups == started_with_) {
      // The dialog changed nothing the replies start from: they go on where they stood.
      const std::lock_guard lock(mutex_);
      Release();
      on_ = true;
      return;
    }
    Stop();
    move_known_ = false;
    started_with_ = std::move(setups);
    {
      const std::lock_guard lock(mutex_);
      std::vector<std::shared_ptr<Reply>> next;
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
      // The person's moves ranked by a short search of their own, once for a position.
      if (ranked_for_ == person) {
        Reorder();
      } else {
        ranked_.clear();
        rank_setup_ = person;
        rank_pending_ = true;
        rank_cancel_ = false;
      }
    }
    on_ = true;
    // The ranking has a thread of its own: the first guesses are searched meanwhile.
    if (rank_pending_) threads_.emplace_back([this] { RankWork(); });
    for (int i = 0; i < Workers(); ++i) Spawn();
  }

  // Only the reply to this forecast goes on; it is searched next if it was not yet.
  void KeepOnly(const Forecast& f) {
    bool spawn = false;
    {
      const std::lock_guard lock(mutex_);
      // The person's move is known: no more guessing.
      move_known_ = true;
      rank_cancel_ = true;
      notes_.push_back(NoteOf(f));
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
      kept->ahead = kept->state != Reply::State::Queued;
      kept->ready = kept->state == Reply::State::Done;
      spawn = kept->state == Reply::State::Queued && live_ == 0;
    }
    if (spawn) Spawn();
  }

  // Holds the searches where they stand while a dialog is open; nothing runs meanwhile.
  void Hold() {
    const std::lock_guard lock(mutex_);
    gate_.Hold();
    held_since_ = Clock::now();
    on_ = false;
  }
  bool Held() const { return gate_.Held(); }
  // The person's move is known: its reply is the computer's turn's, whatever is asked now.
  bool MoveKnown() const { return move_known_; }

  // Stops the searches; the finished replies stay, the stopped ones wait for a restart.
  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      accepting_ = false;
      rank_cancel_ = true;
      for (auto& r : replies_) {
        if (r->state == Reply::State::Running) r->cancel = true;
      }
      Release();
    }
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    on_ = false;
  }

  void Forget() {
    Stop();
    move_known_ = false;
    started_with_.clear();
    followed_ = nullptr;
    ranked_for_ = std::nullopt;
    ranked_.clear();
    rank_pending_ = false;
    const std::lock_guard lock(mutex_);
    replies_.clear();
  }

  // Whether a computer's turn follows a reply: dialogs then leave the pondering alone.
  bool Following() const { return followed_ != nullptr; }

  // The reply searched from `setup` becomes the turn's (every other search stops), and is
  // followed to its end: its calls are shown as they come, and the keyboard is looked at
  // as the search's own polls would, the search going on in the background meanwhile
  // (while a question waits, too). A key that stops the search stops it where it stands;
  // nothing is searched again. Nothing when that setup was not pondered.
  Followed Follow(const SearchSetup& setup, SearchMonitor& monitor) {
    Followed f;
    f.reply = Claim(setup, f.waited);
    if (f.reply == nullptr) return f;
    Reply& reply = *f.reply;
    bool stopping = false;
    for (;;) {
      std::vector<Call> fresh;
      uint32_t evals = 0;
      {
        std::unique_lock lock(mutex_);
        if (reply.state != Reply::State::Done) changed_.wait_for(lock, kWaitSlice);
        if (reply.state == Reply::State::Done) break;
        // A reply stopped before it was claimed (pushed out of the first places) starts
        // again with no calls; being the same search, it makes the same calls again.
        if (reply.calls.size() > f.shown) {
          fresh.assign(reply.calls.begin() + static_cast<long>(f.shown), reply.calls.end());
          f.shown = reply.calls.size();
        }
        evals = reply.evals.load(std::memory_order_relaxed);
      }
      for (const Call& call : fresh) Show(call, monitor);
      if (stopping) continue;
      monitor.NoteEvalCount(evals);
      monitor.LookAtKeys();
      if (!Game.StopSearch) continue;
      // Esc, an abort or a quit: the search stops at its next poll and is taken there.
      const std::lock_guard lock(mutex_);
      if (reply.state == Reply::State::Queued) {
        // Stopped before it began: there is nothing to take.
        reply.wanted = false;
        f.reply = nullptr;
        f.stopped_unstarted = true;
        return f;
      }
      reply.handed_over = true;
      reply.cancel = true;
      stopping = true;
    }
    const std::lock_guard lock(mutex_);
    std::erase(replies_, f.reply);
    return f;
  }

  // A call of the search as the game's monitor gets it while the search runs.
  static void Show(const Call& call, SearchObserver& monitor) {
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

  void Count(const Followed& f) {
    const std::lock_guard lock(mutex_);
    ++counts_.taken;
    if (f.waited) ++counts_.waited;
    if (f.reply->ahead) ++counts_.ahead;
    if (f.reply->ready) ++counts_.ready;
  }
  PonderCounts Counts() {
    const std::lock_guard lock(mutex_);
    return counts_;
  }
  std::vector<PonderNote> Notes() {
    const std::lock_guard lock(mutex_);
    return notes_;
  }
  void ResetCounts() {
    const std::lock_guard lock(mutex_);
    counts_ = PonderCounts{};
    notes_.clear();
  }

 private:
  static std::shared_ptr<Reply> NewReply(const Forecast& f) {
    auto r = std::make_shared<Reply>();
    r->move = f.move;
    r->setup = f.setup;
    r->expected = f.expected;
    return r;
  }

  // Lets the held searches go on; the time they were held is not counted as searched.
  // With the lock held.
  void Release() {
    if (!gate_.Held()) return;
    const Clock::duration held = Clock::now() - held_since_;
    for (const auto& r : replies_) {
      if (r->state == Reply::State::Running) r->began += held;
    }
    gate_.Release();
  }

  // What was had of the reply to `f` as the person's move came. With the lock held.
  PonderNote NoteOf(const Forecast& f) const {
    PonderNote note;
    int rank = 0;
    for (const auto& r : replies_) {
      // Only the forecasts of this position count, not what was found for earlier ones.
      if (!r->wanted ||
          std::find(started_with_.begin(), started_with_.end(), r->setup) == started_with_.end())
        continue;
      ++rank;
      if (r->setup != f.setup) continue;
      note.rank = rank;
      note.restarts = r->restarts;
      note.searched = r->searched;
      switch (r->state) {
        case Reply::State::Done:
          note.had = PonderNote::Had::Finished;
          break;
        case Reply::State::Running:
          note.had = PonderNote::Had::UnderWay;
          note.searched += SecondsSince(r->began);
          break;
        case Reply::State::Queued:
          note.had = PonderNote::Had::Queued;
          break;
      }
      break;
    }
    return note;
  }

  // Puts the wanted replies in the order of the ranking: the person's best move by the
  // short search first, then the one the computer's last search expected (the move last
  // best at its second ply, not always the answer to the move it played), then those the
  // short search found best before; and stops the running ones that no longer come among
  // the first: those are searched first. With the lock held.
  void Reorder() {
    const auto rank = [&](const Reply& r) {
      if (!ranked_.empty() && SameMove(r.move, ranked_.front())) return size_t{0};
      if (r.expected) return size_t{1};
      for (size_t i = 1; i < ranked_.size(); ++i) {
        if (SameMove(r.move, ranked_[i])) return i + 1;
      }
      return ranked_.size() + 1;
    };
    std::stable_sort(replies_.begin(), replies_.end(),
                     [&](const auto& a, const auto& b) { return rank(*a) < rank(*b); });
    int ahead = 0;
    const int workers = Workers();
    for (const auto& r : replies_) {
      if (!r->wanted || r->state == Reply::State::Done) continue;
      if (ahead++ >= workers && r->state == Reply::State::Running) r->cancel = true;
    }
  }

  void RankWork() {
    SearchMachine machine;  // large: one for the ranking too
    std::unique_lock lock(mutex_);
    if (rank_pending_ && accepting_) Rank(machine, lock);
  }

  // The short search that ranks the person's moves. With the lock held (released while it
  // searches).
  void Rank(SearchMachine& machine, std::unique_lock<std::mutex>& lock) {
    rank_pending_ = false;
    const SearchSetup person = rank_setup_;
    lock.unlock();
    RootBests bests(rank_cancel_, gate_);
    machine.Run(person, bests);
    lock.lock();
    if (rank_cancel_ || !accepting_ || followed_ != nullptr) return;
    ranked_ = bests.Ranked();
    ranked_for_ = person;
    Reorder();
  }

  // Makes the reply searched from `setup` the turn's, stopping every other search, and
  // sees that a worker will search it if it waits in the queue.
  std::shared_ptr<Reply> Claim(const SearchSetup& setup, bool& waited) {
    bool spawn = false;
    std::shared_ptr<Reply> claimed;
    {
      const std::lock_guard lock(mutex_);
      for (const auto& r : replies_) {
        if (claimed == nullptr && r->wanted && r->setup == setup) claimed = r;
      }
      if (claimed == nullptr) return nullptr;
      rank_cancel_ = true;
      for (const auto& r : replies_) {
        if (r == claimed) continue;
        r->wanted = false;
        if (r->state == Reply::State::Running) r->cancel = true;
      }
      waited = claimed->state != Reply::State::Done;
      if (claimed->state == Reply::State::Queued && (live_ == 0 || !accepting_)) {
        accepting_ = true;
        spawn = true;
      }
      followed_ = claimed;
    }
    if (spawn) Spawn();
    return claimed;
  }

  void Spawn() {
    {
      const std::lock_guard lock(mutex_);
      ++live_;
    }
    threads_.emplace_back([this] { Work(); });
  }

  std::shared_ptr<Reply> NextQueued() {
    for (auto& r : replies_) {
      if (r->wanted && r->state == Reply::State::Queued) return r;
    }
    return nullptr;
  }

  void Work() {
    SearchMachine machine;  // large: one per worker
    std::unique_lock lock(mutex_);
    for (;;) {
      // Nothing new is begun while pondering is held.
      changed_.wait(lock, [&] { return !gate_.Held() || !accepting_; });
      const std::shared_ptr<Reply> reply = accepting_ ? NextQueued() : nullptr;
      if (reply == nullptr) break;
      reply->state = Reply::State::Running;
      reply->cancel = false;
      reply->calls.clear();
      reply->began = Clock::now();
      lock.unlock();
      Recorder recorder(*reply, mutex_, gate_);
      SearchOutcome out = machine.Run(reply->setup, recorder);
      lock.lock();
      reply->searched += SecondsSince(reply->began);
      if (out.stopped && !reply->handed_over) {
        reply->state = Reply::State::Queued;
        ++reply->restarts;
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
  HoldGate gate_{mutex_, changed_};
  Clock::time_point held_since_{};
  bool move_known_ = false;
  std::vector<std::shared_ptr<Reply>> replies_;  // in the order they are to be searched
  // The reply the computer's turn follows: from then on no dialog stops or replaces it.
  std::shared_ptr<Reply> followed_;
  std::vector<std::thread> threads_;
  bool accepting_ = false;
  int live_ = 0;  // workers not yet finished
  bool on_ = false;
  int workers_wanted_ = kFollowCores;
  PonderCounts counts_;
  std::vector<PonderNote> notes_;
  std::vector<SearchSetup> started_with_;
  // The ranking of the person's moves: asked for, being made, made for this position.
  bool rank_pending_ = false;
  std::atomic<bool> rank_cancel_{false};
  SearchSetup rank_setup_;
  std::optional<SearchSetup> ranked_for_;
  std::vector<LineMove> ranked_;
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
         !g.GameOver && g.PlayerType[SideOfNumber(side)] != CMP &&
         g.PlayerType[SideOfNumber(Opponent(side))] == CMP;
}

// Shows the rest of a followed reply's calls (from `from` on) and takes its end as the
// search that made them would have; a poll that stopped it was the turn's own keys' doing.
// The end is looked for among all the calls: following the reply shows only its best
// moves, and may have passed the end already, noted as the search finished but before
// the worker marked the reply done.
void Replay(const Reply& reply, size_t from, SearchObserver& monitor) {
  SearchProgress last;
  for (size_t i = 0; i < reply.calls.size(); ++i) {
    const Call& call = reply.calls[i];
    if (call.kind == Call::Kind::BestMoveChanged && i >= from) Ponderer::Show(call, monitor);
    if (call.kind == Call::Kind::Finished) {
      monitor.SearchFinished(call.progress);
      last = call.progress;
    }
  }
  TakeSearchOutcome(reply.outcome, last);
}

}  // namespace

void StartPondering() {
  if (!PonderingWanted()) return;
  const Forecasts all = ForecastAll();
  ThePonderer().Start(all.list, all.person);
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

// A dialog during a computer's turn, or once the person's move is known, leaves the reply
// to it alone: the search goes on behind the dialog as the turn's own search would. One
// while the person considers the move holds the searches where they stand: they go on
// afterwards when the dialog changed nothing they start from, and stop otherwise.
PonderingPaused::PonderingPaused()
    : was_pondering_(ThePonderer().On() && !ThePonderer().Following() &&
                     !ThePonderer().MoveKnown()) {
  if (was_pondering_) ThePonderer().Hold();
}

PonderingPaused::~PonderingPaused() {
  if (!was_pondering_) return;
  // A dialog that ends the program unwinds through here: nothing to start then.
  if (std::uncaught_exceptions() == 0) StartPondering();
  if (ThePonderer().Held()) StopPondering();
}

void EndPondering() {
  ThePonderer().Forget();
}

void SearchBestMoveOrPondered(SearchMonitor& monitor) {
  Ponderer& ponderer = ThePonderer();
  if (ponderer.Empty() || Game.SearchDisplayMode != 0 || Game.QuitRequested) {
    ponderer.Forget();
    SearchBestMove(monitor);
    return;
  }
  // What the search does as it starts, done by the turn that stands for it: the keys
  // typed before it are dropped, and from here on the keyboard is the turn's.
  sys::FlushKeys();
  monitor.StartKeyChecks();
  const Followed followed = ponderer.Follow(GameSearchSetup(), monitor);
  if (followed.reply != nullptr) {
    Replay(*followed.reply, followed.shown, monitor);
    ponderer.Count(followed);
  }
  ponderer.Forget();
  if (followed.reply == nullptr && !followed.stopped_unstarted) SearchBestMove(monitor);
}

PonderCounts PonderingCounts() {
  return ThePonderer().Counts();
}

std::vector<PonderNote> PonderingNotes() {
  return ThePonderer().Notes();
}

void ResetPonderingCounts() {
  ThePonderer().ResetCounts();
}

void SetPonderWorkers(int workers) {
  ThePonderer().SetWorkers(workers);
}

int PonderWorkers() {
  return ThePonderer().Workers();
}

bool WaitUntilPondered(const MoveRecord& move, double seconds) {
  return ThePonderer().WaitDone(move, seconds);
}

}  // namespace velmoran
