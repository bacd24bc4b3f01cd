// The swap database editor: a working copy of JUBILO.SWP, the list of its twenty targets, the
// menu of one target and the list of a target's swap screens; the file is written only by
// "OK" with its confirmation.
#pragma once

#include <cstdint>

#include "data/swaplist.h"
#include "manager/edit_session.h"
#include "manager/editors.h"

// The menu of target T (1 to 20) of the working copy List: its name, switches, last copied
// entry and swap screens. Every Enter on one of those items is noted in Session as a change.
// Its menus show the MenuMaxRows of State.
void EditTarget(const ManagerState& state, SwapList& list, uint8_t t,
                EditSession<SwapList>& session);

// The swap screen list of target T of List; leaving it closes the gaps between the names.
void EditSwapScreens(const ManagerState& state, SwapList& list, uint8_t t);

// The rotation the daily runs stored while the editor was open: every target of Working whose
// LastCopied is still the one it had when the editor opened (Opened) takes the LastCopied of
// the file as it is now (Now). A LastCopied the sysop changed is kept, and so is every other
// field of Working.
void KeepDailyRuns(SwapList& working, const SwapList& opened, const SwapList& now);

// "OK" answered Yes: under the data folder lock, JUBILO.SWP is read again for the daily runs'
// rotation (KeepDailyRuns) and Working is saved. The lock is held for the save only, so a
// daily run never waits for an open editor; one that runs at the moment of saving is waited
// for (SaveInTurn), and its rotation kept too. False when nothing was saved (Esc while
// waiting, or the lock not had): Working is as it was, and the editor stays open.
bool SaveEditedSwapList(SwapList& working, const SwapList& opened);
