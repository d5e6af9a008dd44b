// What the user is told when Settings.xml cannot be read or written.
// Paths are UTF-8; the messages are Windows-1251 in stored form, a path's
// characters beyond it as their [U+XXXX] tags.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

namespace qs {

std::string UnreadableFileMessage(std::string_view path, std::string_view reason);
// `copy` is the result of keeping the broken file as `badPath`.
std::string BrokenFileMessage(std::string_view path, std::string_view problem,
                              std::string_view badPath, const FileResult& copy);
std::string SaveFailedMessage(std::string_view path, std::string_view reason, bool hadFile);

// The pieces of every message about a file: a path in «», and a reason
// as one sentence with its full stop.
void AppendQuoted(std::string& out, std::string_view utf8Path);
void AppendSentence(std::string& out, std::string_view text);
// "lead «path»: reason."
std::string FileProblemMessage(std::string_view lead, std::string_view path,
                               std::string_view reason);

// Reasons of the program's own, for the messages above.
std::string_view FolderInPlaceReason();
std::string_view ReadOnlyReason();

// The tray balloon after a complete file of a save cut short has become
// Settings.xml again.
std::string_view SettingsRestoredMessage();

// The question before «Сохранить» writes over a Settings.xml that another
// program changed while the settings window was open.
std::string_view OverwriteChangedQuestion();

}  // namespace qs
