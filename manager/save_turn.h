// The data folder's lock for each save of the manager. The editors hold no lock while they are
// open, so a daily run never waits for them; a save made while a run is at work waits for it
// with a box that says so (WaitForDataFolder), and a save that cannot be made leaves the
// editor open with its edits.
#pragma once

#include <cstdint>

#include "tui/save_wait.h"

// The longest a daily run may hold the data folder: each screen it may take out of the archive
// (a main and a graphic flavour for each of the twenty targets) at the extractor's time limit
// (JUBILO_EXTRACT_SECONDS as this program sees it) with the grace an extractor past it has to
// end, and a minute for the rest of the run.
uint64_t LongestRunMs();

// The lock for one save, taken when the turn is made and let go at the end of its scope (only
// when this turn took it). AsLongAsARun: WaitForDataFolder for LongestRunMs. NotAtAll: the
// lock now or never, without a word (for a file made with its defaults, which a run that holds
// the lock makes itself).
class SaveTurn {
  public:
    enum class Wait { AsLongAsARun, NotAtAll };
    explicit SaveTurn(Wait wait = Wait::AsLongAsARun);
    ~SaveTurn();
    SaveTurn(const SaveTurn&) = delete;
    SaveTurn& operator=(const SaveTurn&) = delete;
    // The save may write.
    bool Held() const { return held_; }

  private:
    bool held_ = false;
    bool took_ = false;
};

// Save in a turn of its own; false (nothing written) when the turn was not had.
template <typename Save>
bool SaveInTurn(Save&& save) {
    SaveTurn turn;
    if (!turn.Held()) return false;
    save();
    return true;
}

// A data file that Load makes with its defaults when it is missing. Missing, it is made only
// when the lock is had at once; otherwise Defaults puts the defaults in memory and nothing is
// written now (the next save writes the file).
template <typename Load, typename Defaults>
void LoadOrDefaults(bool missing, Load&& load, Defaults&& defaults) {
    if (!missing) {
        load();
        return;
    }
    SaveTurn turn(SaveTurn::Wait::NotAtAll);
    if (turn.Held()) {
        load();
    } else {
        defaults();
    }
}
