// Shared declarations of the file operations: the engine base, the copy and delete engines and
// the name-conflict callback through which they and the archive classes ask their owner.
#pragma once

// ---------------------------------------------------------------------------------------------
// Name conflicts: the callback of the copy engine. Kept as one block so that the engine's
// declarations can go above or below it.

#include "framework/Classes.h"

#include <functional>

// The answer bits (feOverwrite, feSkip, feCancel, feRename, feAll) are in Fileexists.h.

// Asked when a copy or move meets an existing target. Source is the full path of the entry being
// copied; Flags receives the answer bits; Target is the run's 256-byte target buffer, holding the
// full path that collided, into which a rename answer writes the full new target path.
using TFileExistsEvent =
    std::function<void(TObject *Sender, const char *Source, int *Flags, char *Target)>;
