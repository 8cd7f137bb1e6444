// The names of the volumes of a RAR volume set. Two schemes are in use: the newer numbers the
// volumes in the name ("set.part1.rar", "set.part2.rar", with as many digits as the set needs:
// part01, part0001), the older in the extension ("set.rar", "set.r00", "set.r01" ... "set.r99",
// "set.s00"). The next volume's name is found from the one before; a reader tries both schemes,
// the one the name follows first.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace arc
{

// The volume after Path in the newer scheme, the number keeping its width while it fits
// ("a.part9.rar" gives "a.part10.rar", "a.part09.rar" "a.part10.rar"); "" when Path is not
// named so.
std::string NextNumberedVolume(const std::string &Path);
// The volume after Path in the older scheme ("a.rar" gives "a.r00", "a.r99" "a.s00"); "" when
// Path is not named so.
std::string NextExtensionVolume(const std::string &Path);
// The names the volume after Path may have: the scheme Path's name follows first.
std::vector<std::string> NextVolumeNames(const std::string &Path);
// Volume Number (from 1) of the set named by Archive ("set.rar" or "set") in the newer scheme,
// with Width digits at least: "set.part01.rar".
std::string NumberedVolume(const std::string &Archive, size_t Number, size_t Width);

} // namespace arc
