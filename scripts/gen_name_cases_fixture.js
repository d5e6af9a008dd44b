#!/usr/bin/env node
// Writes tests/fixtures/name_cases.tsv: parts of Russian personal names in
// the five oblique cases, as the npm package `petrovich` declines them (the
// package whose rules the program embeds, data/petrovich/rules.json).
//
// Run with the package installed outside the work tree:
//   mkdir -p /tmp/petrovich-work && (cd /tmp/petrovich-work && npm install petrovich@0.2.1)
//   NODE_PATH=/tmp/petrovich-work/node_modules node scripts/gen_name_cases_fixture.js
//
// The script refuses to run when the package's rules.json differs from the
// committed copy, so the fixture always speaks of the rules the program has.
//
// Where the package's code and its own rules part, the rules hold; each such
// difference is applied below as a rule of its own, never by asking our code:
//   * first side of a hyphenated surname: the rules keep particles such as
//     «Бонч», «фон», «тер» (rules tagged "first_word") undeclined there.
//     petrovich 0.2.1 tests `parts.size`, which an array does not have, so
//     it never applies those rules; such rows are written with the particle
//     as typed and the rest as the package declines it.
'use strict';

const fs = require('fs');
const path = require('path');
const petrovich = require('petrovich');

const root = path.resolve(__dirname, '..');
const packageRules = fs.readFileSync(require.resolve('petrovich/rules.json'));
const ourRules = fs.readFileSync(path.join(root, 'data/petrovich/rules.json'));
if (!packageRules.equals(ourRules)) {
  console.error('the installed petrovich rules.json differs from data/petrovich/rules.json');
  process.exit(1);
}
const rules = JSON.parse(ourRules.toString('utf8'));

const CASES = ['genitive', 'dative', 'accusative', 'instrumental', 'prepositional'];
const KIND = { lastname: 'last', firstname: 'first', middlename: 'middle' };

function words(text) {
  return text.split(/\s+/).filter((w) => w.length > 0);
}

// Surnames in the masculine form; the feminine one is made below.
const SURNAMES = words(`
  Иванов Петров Сидоров Смирнов Кузнецов Попов Васильев Соколов Михайлов Новиков
  Фёдоров Морозов Волков Алексеев Лебедев Семёнов Егоров Павлов Козлов Степанов
  Николаев Орлов Андреев Макаров Никитин Захаров Зайцев Соловьёв Борисов Яковлев
  Григорьев Романов Воробьёв Сергеев Кузьмин Фролов Александров Дмитриев Королёв Гусев
  Киселёв Ильин Максимов Поляков Сорокин Виноградов Ковалёв Белов Медведев Антонов
  Тарасов Жуков Баранов Филиппов Комаров Давыдов Беляев Герасимов Богданов Осипов
  Сидоренков Матвеев Титов Марков Миронов Крылов Куликов Карпов Власов Мельников
  Денисов Гаврилов Тихонов Казаков Афанасьев Данилов Савельев Тимофеев Фомин Чернов
  Абрамов Мартынов Ефимов Федотов Щербаков Назаров Калинин Исаев Чернышёв Быков
  Маслов Родионов Коновалов Лазарев Воронин Климов Филатов Пономарёв Голубев Кудрявцев
  Прохоров Наумов Потапов Журавлёв Овчинников Трофимов Леонов Соболев Ермаков Колесников
  Гончаров Емельянов Никифоров Грачёв Котов Гришин Ефремов Архипов Громов Кириллов
  Малышев Панов Моисеев Румянцев Акимов Кондратьев Бирюков Горбунов Анисимов Ерёмин
  Тихомиров Галкин Лукьянов Михеев Скворцов Юдин Белоусов Нестеров Симонов Прокофьев
  Пушкин Лермонтов Чехов Гоголь Тургенев Толстой Достоевский Булгаков Бунин Есенин
  Маяковский Пастернак Цветаев Ахматов Шолохов Солженицын Бродский Набоков Горький Куприн
  Чайковский Римский Мусоргский Глинка Рахманинов Шостакович Прокофьев Стравинский Скрябин
  Бородин Вернадский Ломоносов Менделеев Павлов Королёв Циолковский Гагарин Титов Леонов
  Жуковский Успенский Троицкий Вознесенский Покровский Рождественский Преображенский
  Богородский Лозинский Островский Ковальский Вишневский Савицкий Зацепицкий Высоцкий
  Белецкий Полонский Долгорукий Трубецкой Донской Луговской Раевский Огинский Хмельницкий
  Лановой Толстой Полевой Боровой Шаповалов Рябой Крутой Слепой Береговой Сухой
  Красный Белый Чёрный Золотой Милый Седой Рыжий Бурый Синий Крайний
  Тюрин Ильин Репин Зорин Шишкин Левитан Суриков Айвазовский Врубель Кустодиев
`);

// Surnames that have no separate feminine form (declined or not by gender).
const COMMON_SURNAMES = words(`
  Черных Белых Седых Долгих Красных Живых Крученых Полевых Мёртвых Кручёных
  Шевченко Коваленко Бондаренко Ткаченко Кравченко Тимошенко Марченко Лысенко Руденко Савченко
  Франко Петренко Гриценко Симоненко Зинченко Павленко Левченко Остапенко Ющенко Кличко
  Дурново Хитрово Живаго Шамбинаго Благово Мертваго
  Ким Цой Пак Ли Хан Юн Кан Со Сон Пэк
  Гусь Ремень Камень Онук Богода Нечипас Долгопалец Маненок Рева Кива
  Дюма Тома Дега Люка Ферма Гамарра Петипа Шандра Скаля Каруана
  Берия Гарсия Мария Ария Данелия Гулиа Руа Моруа Делакруа Эредиа
  Гюго Моне Мане Ренуар Дидро Руссо Бизе Шопен Гёте Верди Пуччини Шоу Кафка
  Пушкинист Мельник Кравец Швец Жнец Кузнец Стрелец Мудрец Скворец Песец
  Зубец Ловец Боец Корец Гомец
  Бойко Шило Дзюба Сковорода Стрижко Франько Мазепа Ничипорук Гайдамака Петлюра
  Вайнштейн Рабинович Абрамович Шапиро Кац Гринберг Лившиц Гуревич Зильберман Шварц
  Горбач Ткач Кулиш Бабич Петрович Ивасюк Ковальчук Полищук Мельничук Семенюк
  Хмель Гоголь Врубель Шмидт Мюллер Шульц Вагнер Беккер Гофман Кох
  Шмидтке Дега Басё Кусто Бенуа Саакашвили Шеварднадзе Джугашвили Церетели Окуджава
  Галуа Гамсахурдиа Руставели Пиросмани Ломидзе Абашидзе Гелашвили Данелиа Хуциев Ширвиндт
  Варава Головня Брыкля Пидпрыгайко Шаляпин Собака Береза Сопля Вишня Груша
  Калина Кобзарь Ясь Рысь Моль Соль Дрозд Воробей Соловей Муравей
  Лавей Кий Сой Хой Вий Иной Мазай Чубай Гайдай Рыбачук
  Гамарник Зверь Царь Пастырь Боярь Жарь Лазарь Осетр Карась Голубь
`);

// Irregular -ой, -ий and other feminine forms the simple endings miss.
const FEMININE = {
  'Толстой': 'Толстая', 'Трубецкой': 'Трубецкая', 'Донской': 'Донская', 'Луговской': 'Луговская',
  'Лановой': 'Лановая', 'Полевой': 'Полевая', 'Боровой': 'Боровая', 'Рябой': 'Рябая',
  'Крутой': 'Крутая', 'Слепой': 'Слепая', 'Береговой': 'Береговая', 'Сухой': 'Сухая',
  'Золотой': 'Золотая', 'Седой': 'Седая', 'Рыжий': 'Рыжая', 'Синий': 'Синяя', 'Крайний': 'Крайняя',
  'Долгорукий': 'Долгорукая', 'Горький': 'Горькая', 'Красный': 'Красная', 'Белый': 'Белая',
  'Чёрный': 'Чёрная', 'Милый': 'Милая', 'Бурый': 'Бурая', 'Цветаев': 'Цветаева',
  'Гоголь': 'Гоголь', 'Пастернак': 'Пастернак', 'Левитан': 'Левитан', 'Врубель': 'Врубель',
  'Глинка': 'Глинка', 'Шостакович': 'Шостакович', 'Римский': 'Римская',
};

function feminine(surname) {
  if (FEMININE[surname]) return FEMININE[surname];
  if (/(ов|ев|ёв|ин|ын)$/.test(surname)) return surname + 'а';
  if (/(ский|цкий)$/.test(surname)) return surname.slice(0, -2) + 'ая';
  return surname;
}

const HYPHENATED_SURNAMES = [
  ['male', 'Римский-Корсаков'], ['male', 'Салтыков-Щедрин'], ['male', 'Мамин-Сибиряк'],
  ['male', 'Немирович-Данченко'], ['male', 'Соколов-Микитов'], ['male', 'Лебедев-Кумач'],
  ['male', 'Бонч-Бруевич'], ['male', 'Петров-Водкин'], ['female', 'Петрова-Водкина'],
  ['male', 'Тер-Петросян'], ['male', 'Мелик-Пашаев'], ['male', 'Шолом-Алейхем'],
  ['male', 'Корвин-Круковский'], ['female', 'Книппер-Чехова'], ['male', 'Фон-Дервиз'],
  ['male', 'Ван-Дамм'], ['male', 'Абдул-Гамид'], ['male', 'Гасан-Гусейнов'],
  ['female', 'Римская-Корсакова'], ['female', 'Салтыкова-Щедрина'], ['female', 'Бонч-Бруевич'],
  ['male', 'Кузьмин-Караваев'], ['female', 'Кузьмина-Караваева'], ['male', 'Голенищев-Кутузов'],
  ['female', 'Голенищева-Кутузова'], ['male', 'Дюмон-Дюссар'], ['male', 'Белиц-Гейман'],
  ['male', 'Призван-Соколов'], ['male', 'Вар-Оганесян'], ['female', 'Тер-Ованесова'],
  ['male', 'Мусин-Пушкин'], ['female', 'Мусина-Пушкина'], ['male', 'Грум-Гржимайло'],
  ['male', 'Бестужев-Рюмин'], ['female', 'Склодовская-Кюри'], ['male', 'Шевченко-Белый'],
  ['androgynous', 'Бонч-Бруевич'], ['androgynous', 'Тер-Петросян'], ['female', 'Мелик-Пашаева'],
];

const MALE_FIRST = words(`
  Александр Алексей Анатолий Андрей Антон Аркадий Арсений Артём Артур Богдан
  Борис Вадим Валентин Валерий Василий Виктор Виталий Владимир Владислав Всеволод
  Вячеслав Гавриил Геннадий Георгий Герман Глеб Григорий Давид Даниил Денис
  Дмитрий Евгений Егор Елисей Ефим Захар Иван Игнат Игорь Илья
  Иннокентий Иосиф Кирилл Климент Константин Лев Леонид Лука Макар Максим
  Марк Матвей Мирон Михаил Назар Никита Николай Олег Павел Пётр
  Платон Прохор Родион Роман Ростислав Руслан Савва Святослав Семён Сергей
  Станислав Степан Тарас Тимофей Тимур Трофим Фёдор Филипп Фома Эдуард
  Юлиан Юрий Яков Ян Ярослав Кузьма Данила Гаврила Емельян Добрыня
  Ашот Рустам Ринат Марат Ильдар Айдар Азат Булат Фарид Рашид
  Ахмед Мамед Гейдар Алирза Шота Нодар Вахтанг Гиви Зураб Резо
  Мустафа Муса Иса Хамза Зия Абдулла Аббас Луи Франсуа Жорж
  Жан Пьер Анри Жак Ганс Фриц Джон Майкл Дэвид Карл
  Миша Петя Коля Федя Дима Вова Ваня Гоша Паша Лёша
  Яша Серёжа Витя Толя Юра Костя Вася Гриша Митя Боря
  Игорёк Лазарь Всемил Ерёма Фока Кий Хосе Марио Отто Бруно
  Эмиль Виль Гайдар Тихон Панкрат Евграф Аристарх Вениамин Модест Харитон
  Арсен Эрнест Эльдар Рамиль Рауль Исмаил Сулейман Хасан Хусейн Али
`);

const FEMALE_FIRST = words(`
  Александра Алина Алла Анастасия Ангелина Анна Антонина Валентина Валерия Варвара
  Вера Вероника Виктория Галина Дарья Диана Евгения Екатерина Елена Елизавета
  Жанна Зинаида Зоя Инна Ирина Карина Кира Клавдия Кристина Ксения
  Лариса Лидия Лилия Любовь Людмила Маргарита Марина Мария Надежда Наталья
  Нина Оксана Олеся Ольга Полина Раиса Регина Светлана София Софья
  Таисия Тамара Татьяна Ульяна Юлия Яна Ярослава Злата Милана Василиса
  Нинель Рашель Николь Габриэль Даниэль Адель Ассоль Эсфирь Юдифь Руфь
  Кармен Ирен Элен Айгуль Гульшат Гульназ Гульнур Дильназ Асель Бибигуль
  Рахиль Мирьям Мерседес Катрин Жаклин Ингрид Эдит Гертруда Суламифь Аделаида
  Маша Наташа Даша Саша Глаша Паша Ксюша Катюша Агаша Дуняша
  Катя Таня Аня Оля Валя Галя Ира Лена Света Люба
  Женя Тоня Соня Надя Зина Маня Шура Варя Лида Нюра
  Ия Лия Зия Ния Гия Дария Ариадна Аглая Пелагея Евдокия
  Марфа Фёкла Ефросинья Василиса Серафима Агафья Прасковья Авдотья Матрёна Акулина
  Эльвира Эмма Роза Лола Лейла Зарема Гюльчатай Динара Алсу Аиша
  Мэри Кэт Энн Джейн Сьюзен Мадлен Изабель Жизель Натали Мари
`);

const ANDROGYNOUS_FIRST = words(`
  Саша Женя Валя Шура Саня Слава Сева Тоша Ким Мишель
  Никита Илья Фома Кузьма Лука Савва Анна Мария Игорь Любовь
  Александр Иван Пётр Павел Лев Алексей Николай Ия Лия Евгения
`);

const MALE_PATRONYMICS = words(`
  Александрович Алексеевич Анатольевич Андреевич Антонович Аркадьевич Арсеньевич Артёмович Артурович Богданович
  Борисович Вадимович Валентинович Валерьевич Васильевич Викторович Витальевич Владимирович Владиславович Всеволодович
  Вячеславович Гавриилович Геннадьевич Георгиевич Германович Глебович Григорьевич Давидович Даниилович Денисович
  Дмитриевич Евгеньевич Егорович Елисеевич Ефимович Захарович Иванович Игнатович Игоревич Ильич
  Иннокентьевич Иосифович Кириллович Климентович Константинович Львович Леонидович Лукич Макарович Максимович
  Маркович Матвеевич Миронович Михайлович Назарович Никитич Николаевич Олегович Павлович Петрович
  Платонович Прохорович Родионович Романович Ростиславович Русланович Саввич Святославович Семёнович Сергеевич
  Станиславович Степанович Тарасович Тимофеевич Тимурович Трофимович Фёдорович Филиппович Фомич Эдуардович
  Юлианович Юрьевич Яковлевич Янович Ярославович Кузьмич Данилович Гаврилович Емельянович Ашотович
  Рустамович Ринатович Маратович Ильдарович Айдарович Азатович Булатович Фаридович Рашидович Ахмедович
  Тихонович Панкратович Евграфович Аристархович Вениаминович Модестович Харитонович Эрнестович Эльдарович Исмаилович
  Кузьмич Фомич Ильич Лукич Никитич Саввич Мамедович Гейдарович Нодарович Вахтангович
`);

const FEMALE_PATRONYMICS_IRREGULAR = {
  'Ильич': 'Ильинична', 'Лукич': 'Лукинична', 'Никитич': 'Никитична', 'Саввич': 'Саввична',
  'Фомич': 'Фоминична', 'Кузьмич': 'Кузьминична',
};

function femalePatronymic(male) {
  if (FEMALE_PATRONYMICS_IRREGULAR[male]) return FEMALE_PATRONYMICS_IRREGULAR[male];
  return male.slice(0, -2) + 'на';
}

// Patronymics that no -ич/-на rule fits, and hyphenated first names.
const OTHER_MIDDLE = [
  ['male', 'Мамед оглы'], ['male', 'Алирза оглы'], ['female', 'Гейдар кызы'],
  ['female', 'Ахмед кызы'], ['male', 'Ахмед-оглы'], ['female', 'Мамед-кызы'],
  ['male', 'Ибрагим улы'], ['androgynous', 'Иванович'], ['androgynous', 'Ивановна'],
  ['androgynous', 'Ильич'], ['androgynous', 'Ильинична'], ['male', 'Сергеевна'],
  ['female', 'Сергеевич'], ['male', 'Ильинична'], ['female', 'Петрович'],
];
const OTHER_FIRST = [
  ['female', 'Анна-Мария'], ['male', 'Жан-Поль'], ['male', 'Жан-Клод'],
  ['male', 'Жан-Жак'], ['female', 'Мария-Луиза'], ['male', 'Ага-Бала'],
];

function decline(kind, gender, name, firstSideKept) {
  const row = [kind, gender, name];
  for (const c of CASES) {
    if (firstSideKept) {
      const hyphen = name.indexOf('-');
      const rest = name.slice(hyphen + 1);
      row.push(name.slice(0, hyphen + 1) + petrovich[gender][KIND[kind]][c](rest));
    } else {
      row.push(petrovich[gender][KIND[kind]][c](name));
    }
  }
  return row;
}

// The first side of a hyphenated surname that a "first_word" rule keeps.
const firstWordParticles = new Set();
for (const rule of rules.lastname.exceptions) {
  if ((rule.tags || []).includes('first_word')) {
    for (const t of rule.test) firstWordParticles.add(t);
  }
}
let keptParticles = 0;
function keepsParticle(name) {
  const hyphen = name.indexOf('-');
  return hyphen > 0 && firstWordParticles.has(name.slice(0, hyphen).toLowerCase());
}

const rows = [];
const seen = new Set();
function add(kind, gender, name) {
  const key = `${kind}\t${gender}\t${name}`;
  if (seen.has(key)) return;
  seen.add(key);
  const kept = kind === 'lastname' && keepsParticle(name);
  if (kept) {
    const raw = decline(kind, gender, name, false);
    const ours = decline(kind, gender, name, true);
    if (raw.join('\t') !== ours.join('\t')) ++keptParticles;
    rows.push(ours);
  } else {
    rows.push(decline(kind, gender, name, false));
  }
}

for (const s of SURNAMES) {
  add('lastname', 'male', s);
  add('lastname', 'female', feminine(s));
  add('lastname', 'androgynous', s);
  add('lastname', 'androgynous', feminine(s));
}
for (const s of COMMON_SURNAMES) {
  for (const g of ['male', 'female', 'androgynous']) add('lastname', g, s);
}
for (const [g, s] of HYPHENATED_SURNAMES) add('lastname', g, s);
for (const n of MALE_FIRST) add('firstname', 'male', n);
for (const n of FEMALE_FIRST) add('firstname', 'female', n);
for (const n of ANDROGYNOUS_FIRST) add('firstname', 'androgynous', n);
for (const [g, n] of OTHER_FIRST) add('firstname', g, n);
for (const p of MALE_PATRONYMICS) {
  add('middlename', 'male', p);
  add('middlename', 'female', femalePatronymic(p));
}
for (const [g, p] of OTHER_MIDDLE) add('middlename', g, p);

const out = [
  '# part\tgender\tnominative\tgenitive\tdative\taccusative\tinstrumental\tprepositional',
  `# from the npm package petrovich ${require('petrovich/package.json').version}; ` +
    'regenerate with scripts/gen_name_cases_fixture.js (see it for the differences).',
  ...rows.map((r) => r.join('\t')),
];
fs.writeFileSync(path.join(root, 'tests/fixtures/name_cases.tsv'), out.join('\n') + '\n');
console.log(`${rows.length} rows; ${keptParticles} keep a surname particle the package declines`);
