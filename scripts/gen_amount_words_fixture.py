#!/usr/bin/python3
"""Writes tests/fixtures/amount_words.tsv: amounts as a clipboard holds them
and what [Сумма из буфера прописью] types for them, the rubles' words and the
endings taken from Debian's python3-num2words (to='currency', currency 'RUB')
as a source that shares no code with ours.

Run once with the system interpreter (the package lives there):
    /usr/bin/python3 scripts/gen_amount_words_fixture.py

The rubles are drawn as in gen_number_words_fixture.py (empty triads and
teen endings made common); each amount is then written the ways people copy
one: thousands apart by a space or a no-break space or not at all, kopecks
after a comma or a point as two digits, one digit or none, with a minus sign
or a text around it. num2words is given the value, never the text.

Where num2words and the program part, the program holds; each difference is
applied below as a rule of its own, never by asking our code:
  * the first letter is a capital: num2words writes lower case.
num2words writes the kopecks as two digits when asked for them terse
(cents=False) and puts no separator between rubles and kopecks when given an
empty one: that is the program's form already.
"""

import os
import random
from decimal import Decimal

from num2words import num2words

from gen_number_words_fixture import random_inputs

SEED = 20240306
NBSP = "\u00a0"
PREFIXES = ["", "Итого: ", "-", "Сумма к оплате ", "№ "]
SUFFIXES = ["", " руб.", " р.", " рублей", ";"]


def words(rubles: str, kopecks: int) -> str:
    text = num2words(Decimal(f"{int(rubles)}.{kopecks:02d}"), lang="ru", to="currency",
                     currency="RUB", cents=False, separator="")
    return text[0].upper() + text[1:]


def grouped(digits: str, separator: str) -> str:
    """Thousands set apart from the right: «1 234 567»."""
    head = len(digits) % 3 or 3
    groups = [digits[:head]] + [digits[i:i + 3] for i in range(head, len(digits), 3)]
    return separator.join(groups)


def kopeck_text(kopecks: int, rng: random.Random) -> str:
    """Kopecks after a comma or a point; one digit where it says the same
    («99.5» is 50 kopecks), none for 00 now and then."""
    point = rng.choice([",", "."])
    if kopecks == 0 and rng.random() < 0.5:
        return ""
    if kopecks % 10 == 0 and rng.random() < 0.5:
        return f"{point}{kopecks // 10}"
    return f"{point}{kopecks:02d}"


def random_kopecks(rng: random.Random) -> int:
    # The ending classes: 1, 2..4, 11..14 and the rest.
    return rng.choice([rng.randint(0, 99), 1, 21, rng.randint(2, 4), rng.randint(11, 14), 0])


def amount_text(rubles: str, kopecks: int, rng: random.Random) -> str:
    separator = rng.choice(["", " ", NBSP])
    return (rng.choice(PREFIXES) + grouped(rubles, separator) + kopeck_text(kopecks, rng)
            + rng.choice(SUFFIXES))


def main():
    rng = random.Random(SEED)
    rubles = [str(n) for n in range(0, 230)]
    rubles += list(random_inputs(rng))
    rubles += ["0", "000000000000001", "999999999999999", "1000000", "1001", "2000"]

    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "tests", "fixtures", "amount_words.tsv")
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("# clipboard text<TAB>words, from python3-num2words (ru, RUB) with the\n")
        out.write("# differences listed in scripts/gen_amount_words_fixture.py; regenerate with it.\n")
        for digits in rubles:
            kopecks = random_kopecks(rng)
            out.write(f"{amount_text(digits, kopecks, rng)}\t{words(digits, kopecks)}\n")


if __name__ == "__main__":
    main()
