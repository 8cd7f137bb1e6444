// The console archivers "arj.exe", "rar.exe" and "ace32.exe": one program body, three formats.
//
//   <program> <command> [switches] <archive> [target\] [names | !list | @list]
//
// Commands: a (add, replace), u (add new, replace older), f (replace older only), m (add, then
// delete the files), x (extract with folders), e (extract without folders), t (test),
// l (list: "SIZE<TAB>PATH" lines). Switches: -r (masks also match in subfolders), -y (overwrite
// without asking), -v<size> (RAR: a new archive in volumes of <size> thousand bytes, or <size>
// bytes with a "b" after it, named "name.partN.rar"; refused by ARJ and ACE before anything is
// written), -m<n> (level: members are always stored), -p<password> (refused for adding: no
// encryption here). ARJ reads a list file after "!", RAR and ACE after "@". Exit status: 0 done,
// 1 warnings, 2 failure.
#pragma once

namespace arc
{

enum class ToolFormat
{
    Arj,
    Rar,
    Ace
};

int RunArchiver(ToolFormat Format, int Argc, char **Argv);

} // namespace arc
