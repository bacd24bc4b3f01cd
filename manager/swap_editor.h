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
void EditTarget(SwapList& list, uint8_t t, EditSession<SwapList>& session);

// The swap screen list of target T of List; leaving it closes the gaps between the names.
void EditSwapScreens(SwapList& list, uint8_t t);
