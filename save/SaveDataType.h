#pragma once

namespace Saving {

// Whose files a saver writes: a character's or a world's.
enum class SaveDataType { Player = 0, World = 1 };

} // namespace Saving
