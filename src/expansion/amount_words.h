// Amounts of money: the first amount in a text, and rubles and kopecks
// written out in Russian words.
#pragma once

#include <string>
#include <string_view>

namespace qs {

struct Amount {
  std::string rubles;  // the digits as found, group separators dropped, leading zeros kept
  int kopecks = 0;     // 0..99
};

struct AmountReading {
  enum class Status {
    Ok,
    NoDigit,   // the text holds no digit at all
    NotMoney,  // the first number has a third decimal digit
  };
  Status status = Status::NoDigit;
  Amount amount;
};

// The first number of a Windows-1251 text read as an amount: «1 234,56»,
// «1 234 567», «99.5», «12».
AmountReading ReadAmount(std::string_view text);

// "Одна тысяча двести тридцать четыре рубля 56 копеек" (Windows-1251). The
// caller keeps the rubles to 15 digits.
std::string AmountToWords(const Amount& amount);

}  // namespace qs
