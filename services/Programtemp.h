// The program's own temporary folder: one folder of this run under the system's temporary
// folder, "$Velmora<process id>$", made when it is first asked for and removed with everything
// in it when the run ends. Archive members that are opened, viewed or dragged out of the list
// are extracted there, so that they never meet another program's files of the same name, a
// second copy of the program keeps to its own folder, and nothing is left behind.
#pragma once

#include "framework/Types.h"

#include <functional>

namespace Fileutil
{

// Deletes Folder with everything in it, asking nothing and reporting nothing; read-only files
// go too. A link inside is removed as an entry, never followed. What cannot be deleted (a file
// another program holds open) stays. An empty path deletes nothing.
void RemoveFolderTree(const AnsiString &Folder);

} // namespace Fileutil

class TProgramTempFolder
{
  public:
    // SystemTemp gives the folder to make it in (with or without a trailing backslash).
    explicit TProgramTempFolder(std::function<AnsiString()> SystemTemp);
    TProgramTempFolder();
    // Removes the folder.
    ~TProgramTempFolder();
    TProgramTempFolder(const TProgramTempFolder &) = delete;
    TProgramTempFolder &operator=(const TProgramTempFolder &) = delete;

    // The folder with its trailing backslash, made when it is not there (again); empty when it
    // cannot be made.
    AnsiString Path();
    // Removes the folder with everything in it; the next Path makes it anew.
    void Remove();

  private:
    std::function<AnsiString()> FSystemTemp;
    AnsiString FPath; // the folder Path answered, until it is removed
};
