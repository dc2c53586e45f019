#pragma once
// The lock a command holds on the catalogue it writes, from its first look at the file until
// the new one is in place, so that its save and another BELMORA's never cross.
#include <string>

#include "materials/catalogue_lock.h"

namespace belmora::cli {

// The option that writes without the lock, for scripts that know better.
inline constexpr const char* kIgnoreLockOption = "--ignore-lock";

// The lock of the catalogue at `path`; a Failure with exit code 2 that names the holder when
// another BELMORA holds it. With `ignoreLock`, nothing is locked or looked at.
CatalogueLock lockForWriting(const std::string& path, bool ignoreLock);

} // namespace belmora::cli
