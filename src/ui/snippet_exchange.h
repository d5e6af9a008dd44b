// «Импорт…» and «Экспорт…» in the settings window: entries brought in from
// a CSV table, the program's own JSON or AutoHotkey hotstrings, and the
// list as the window shows it written out as CSV or JSON.
#pragma once

#include <functional>

#include "model/entry_model.h"
#include "platform/dialogs.h"
#include "platform/file_dialogs.h"
#include "platform/files.h"

namespace qs {

class SnippetExchange {
 public:
  // `showEntries` shows the model's rows in the window's list again.
  SnippetExchange(EntryModel& model, FileDialogPort& fileDialogs, FilePort& files,
                  DialogPort& dialogs, std::function<void()> showEntries);

  // Adds the entries of a chosen file to the list, like edits in the window:
  // nothing reaches Settings.xml before «Сохранить». A file that cannot be
  // read changes nothing; either way one message says what happened.
  void ImportClick();
  // Writes the list, unsaved edits included, to a chosen file in one step.
  void ExportClick();

 private:
  EntryModel& model_;
  FileDialogPort& fileDialogs_;
  FilePort& files_;
  DialogPort& dialogs_;
  std::function<void()> showEntries_;
};

}  // namespace qs
