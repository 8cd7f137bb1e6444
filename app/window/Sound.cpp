/*
 * Plays a wave file through a replaceable function object, which by default calls the Windows
 * PlaySound API.
 */
#include "app/window/Sound.h"

#include <mmsystem.h>

std::function<bool(const AnsiString &FileName, DWORD Flags)> PlaySoundFunc =
    [](const AnsiString &FileName, DWORD Flags) {
        return ::PlaySoundA(FileName.c_str(), nullptr, Flags) != FALSE;
    };

bool PlayWaveFile(const AnsiString &FileName)
{
    // An emptied PlaySoundFunc yields false without playing anything.
    return PlaySoundFunc && PlaySoundFunc(FileName, WaveFileFlags);
}
