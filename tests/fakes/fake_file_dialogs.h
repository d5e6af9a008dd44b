// The file dialogs as a test answers them: the next choices in order, each
// dialog shown logged with its title and kinds.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "fakes/fake_platform.h"
#include "platform/file_dialogs.h"

namespace qs::test {

class FakeFileDialogs : public FileDialogPort {
 public:
  explicit FakeFileDialogs(EventLog& log) : log_(log) {}

  std::optional<ChosenFile> ChooseFileToOpen(std::string_view title,
                                             std::span<const FileKind> kinds) override {
    return Answer("Open", title, kinds, {});
  }
  std::optional<ChosenFile> ChooseFileToSave(std::string_view title,
                                             std::span<const FileKind> kinds,
                                             std::string_view suggestedName) override {
    return Answer("Save", title, kinds, suggestedName);
  }
  // "Folder Общая папка с записями from C:\Записи".
  std::optional<std::string> ChooseFolder(std::string_view title,
                                          std::string_view initial) override {
    log_.push_back("Folder " + std::string(title) + " from " + std::string(initial));
    if (folders.empty()) return std::nullopt;
    std::optional<std::string> answer = std::move(folders.front());
    folders.pop_front();
    return answer;
  }

  // The user's choices; cancel when none is left.
  std::deque<std::optional<ChosenFile>> answers;
  std::deque<std::optional<std::string>> folders;

 private:
  // "Open Импорт записей [Таблица CSV (*.csv)=*.csv|...]" and, for a save,
  // " as Quipstream".
  std::optional<ChosenFile> Answer(std::string_view verb, std::string_view title,
                                   std::span<const FileKind> kinds, std::string_view suggested) {
    std::string line = std::string(verb) + " " + std::string(title) + " [";
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      if (i > 0) line += '|';
      line += std::string(kinds[i].name) + "=" + std::string(kinds[i].patterns);
    }
    line += ']';
    if (!suggested.empty()) line += " as " + std::string(suggested);
    log_.push_back(std::move(line));
    if (answers.empty()) return std::nullopt;
    std::optional<ChosenFile> answer = std::move(answers.front());
    answers.pop_front();
    return answer;
  }

  EventLog& log_;
};

}  // namespace qs::test
