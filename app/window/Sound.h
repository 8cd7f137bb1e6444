// Sound playback of wave files, behind one seam: the program plays a file when the user opens
// a ".wav" and at the end of long operations; tests (and machines without a sound device) put
// their own player in PlaySoundFunc.
#pragma once

#include "framework/Types.h"

#include <windows.h>
#include <functional>

// Plays a wave file with the given PlaySoundA flags; the default calls PlaySoundA.
extern std::function<bool(const AnsiString &FileName, DWORD Flags)> PlaySoundFunc;

// The flags of every sound the program plays: a file name, not waiting for a sound already
// playing, no default sound for a missing file, returning at once.
constexpr DWORD WaveFileFlags = SND_FILENAME | SND_NOWAIT | SND_NODEFAULT | SND_ASYNC;

// Plays a wave file through PlaySoundFunc with WaveFileFlags.
bool PlayWaveFile(const AnsiString &FileName);
