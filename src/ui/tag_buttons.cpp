#include "ui/tag_buttons.h"

#include "model/cp1251.h"

namespace qs {
namespace {

constexpr std::string_view kTagHint = "Вставить указанный тэг"_cp1251;

constexpr TagButton kTagButtons[] = {
    {"[ДД.ММ.ГГГГ]"_cp1251, "Тэг вставки текущей даты"_cp1251, TagButtonPlace::TextLabel},
    {"[ЧЧ:ММ]"_cp1251, "Тэг вставки текущего времени"_cp1251, TagButtonPlace::TextLabel},
    {"[Сумма из буфера прописью]"_cp1251, "Тэг вставки суммы из буфера обмена прописью"_cp1251,
     TagButtonPlace::TextLabel},
    {"[CTRLENTER]", kTagHint, TagButtonPlace::CaretRow},
    {"[SHIFTENTER]", kTagHint, TagButtonPlace::CaretRow},
    {"[TAB]", kTagHint, TagButtonPlace::CaretRow},
    {"[ENTER]", kTagHint, TagButtonPlace::CaretRow},
    {"[RIGHT]", kTagHint, TagButtonPlace::CaretRow},
    {"[LEFT]", kTagHint, TagButtonPlace::CaretRow},
    {"[UP]", kTagHint, TagButtonPlace::CaretRow},
    {"[DOWN]", kTagHint, TagButtonPlace::CaretRow},
    {"[КУРСОР]"_cp1251, "Тэг места курсора: после вставки курсор встанет сюда"_cp1251,
     TagButtonPlace::CaretRow},
    {"Поле"_cp1251,
     "Поле, которое спрашивается перед вставкой: впишите его имя после двоеточия"_cp1251,
     TagButtonPlace::CaretRow, "[Поле:]"_cp1251, 1},
};

}  // namespace

std::span<const TagButton> TagButtons() { return kTagButtons; }

}  // namespace qs
