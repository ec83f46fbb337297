#pragma once

#include <string>
#include <string_view>

#include "app/messages.h"

namespace tolvane {

/// The folder, in the working directory, that receives the chapter files.
/// Spelled in UTF-8; the platform layer turns it into the system's form.
inline constexpr std::string_view kOutputFolder = "单独章节";

/// The whole run: makes sure the output folder exists, shows the notice,
/// splits the novel into chapter files and closes it. Throws RunError at the
/// first failure; what was written before stays, and the novel is only ever
/// read. A notice that could not be delivered is thrown last, once every
/// chapter is written.
///
/// `novelPath` names the novel, any file, and the output folder is made
/// beside it; it is opened first, so that a path that cannot be read makes
/// nothing. When empty, the novel is the first "*.txt" file of the working
/// directory, looked for after the notice, and the output folder is made
/// there. The texts shown are in `language`.
void RunSplit(const std::string& novelPath, Language language);

}  // namespace tolvane
