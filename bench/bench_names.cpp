// Declining a full Russian name, per name, against a plain copy of the same
// text; and the one-time cost of reading the built-in rules.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "best_time.h"
#include "expansion/name_declension.h"
#include "model/cp1251.h"

namespace {

using qs::bench::BestSeconds;

constexpr const char* kNames[] = {
    "Петрова Анна Сергеевна",          "Иванов Иван Иванович",
    "Чайковский Пётр Ильич",           "Толстой Лев Николаевич",
    "Книппер-Чехова Ольга Леонардовна", "Алиев Гейдар Алирза оглы",
    "Шевченко Тарас Григорьевич",      "Черных Любовь Петровна",
    "Соловьёва Мария Никитична",       "Кузнецов Никита Кузьмич",
    "Достоевский Фёдор Михайлович",    "Ахматова Анна Андреевна",
    "Мамедова Севиль Гейдар кызы",     "Бонч-Бруевич Владимир Дмитриевич",
    "Ким Саша",                        "Дюма Александр",
};

}  // namespace

int main() {
  std::vector<std::string> names;
  for (const char* name : kNames) names.push_back(qs::Utf8ToCp1251(name));

  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(qs::DeclineFullName(names[0], qs::GrammaticalCase::Dative));
  const double firstUse =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  constexpr int kRounds = 20'000;
  const double perRound = static_cast<double>(kRounds) * static_cast<double>(names.size());
  const double copy = BestSeconds(5, [&] {
    for (int r = 0; r < kRounds; ++r) {
      for (const std::string& name : names) {
        std::string copied = name;
        benchmark::DoNotOptimize(copied);
      }
    }
  });
  std::printf("full names, %zu of them, %d rounds:\n", names.size(), kRounds);
  std::printf("  %-33s %7.1f ns/name\n", "plain std::string copy", copy * 1e9 / perRound);
  for (const auto& [label, grammaticalCase] :
       {std::pair{"declined, dative (gender found)", qs::GrammaticalCase::Dative},
        std::pair{"declined, genitive (gender found)", qs::GrammaticalCase::Genitive}}) {
    const double declined = BestSeconds(5, [&] {
      for (int r = 0; r < kRounds; ++r) {
        for (const std::string& name : names) {
          benchmark::DoNotOptimize(qs::DeclineFullName(name, grammaticalCase));
        }
      }
    });
    std::printf("  %-33s %7.1f ns/name -> %.1fx the copy\n", label, declined * 1e9 / perRound,
                declined / copy);
  }
  const double known = BestSeconds(5, [&] {
    for (int r = 0; r < kRounds; ++r) {
      for (const std::string& name : names) {
        benchmark::DoNotOptimize(
            qs::DeclineFullName(name, qs::GrammaticalCase::Dative, qs::Gender::Male));
      }
    }
  });
  std::printf("  %-33s %7.1f ns/name -> %.1fx the copy\n", "declined, gender given",
              known * 1e9 / perRound, known / copy);
  const double initials = BestSeconds(5, [&] {
    for (int r = 0; r < kRounds; ++r) {
      for (const std::string& name : names) {
        benchmark::DoNotOptimize(qs::Initials(name, qs::GrammaticalCase::Dative));
      }
    }
  });
  std::printf("  %-33s %7.1f ns/name -> %.1fx the copy\n", "initials, dative",
              initials * 1e9 / perRound, initials / copy);
  std::printf("reading the built-in rules at first use: %.2f ms\n", firstUse * 1e3);
}
