#pragma once

// The C library's text for an error number, in the user's language.

#include <string>

namespace tolvane::platform {

/// Sets the process's LC_MESSAGES from the environment (LC_ALL,
/// LC_MESSAGES, LANG) and its LC_CTYPE to UTF-8, once, so that the C
/// library's texts come in the user's language, in UTF-8. Called at start,
/// while the program has one thread; nothing else of it reads either
/// category.
void UseUserLanguageForErrorTexts();

/// The system's text for error `number` ("No such file or directory"), in
/// the language of the messages' locale that the environment names when
/// that locale is installed and the C library has its texts ("没有那个文件
/// 或目录"), in English otherwise; always UTF-8, like every other text the
/// program shows, whatever the locale's own character set.
std::string ErrorText(int number);

}  // namespace tolvane::platform
