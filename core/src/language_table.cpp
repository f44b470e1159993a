// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the language table. The key codes are those of the key maps everywhere in
// the engine; the letters are what the layout named in the row types on them.
#include "kavrin/core/language_table.h"

#include <array>

namespace kavrin {
namespace {

// Each entry pairs a key code with the unshifted character on it. Characters must be lower case,
// because detection compares readings with lower-case words without lowering them first. Codes
// must stay below 64 and characters below U+0530 to fit the lookup tables built from these rows. A
// character belongs on one key only, or the inverse table keeps just one of its keys. Entry order
// has no meaning.
constexpr LanguageKey kEnglishKeys[] = {
    {30, u'a'},  {31, u's'}, {32, u'd'}, {33, u'f'}, {35, u'h'},  {34, u'g'}, {44, u'z'},
    {45, u'x'},  {46, u'c'}, {47, u'v'}, {48, u'b'}, {16, u'q'},  {17, u'w'}, {18, u'e'},
    {19, u'r'},  {21, u'y'}, {20, u't'}, {27, u']'}, {24, u'o'},  {22, u'u'}, {26, u'['},
    {23, u'i'},  {25, u'p'}, {38, u'l'}, {36, u'j'}, {40, u'\''}, {37, u'k'}, {39, u';'},
    {43, u'\\'}, {51, u','}, {53, u'/'}, {49, u'n'}, {50, u'm'},  {52, u'.'}, {41, u'`'}};

// Some letters sit where the US layout has punctuation: б on the comma key, 51, and ю on the full
// stop, 52. So "люблю", keys 37, 52, 51, 37, 52, reads "k.,k." in English. Codes 43 and 53 have no
// entry, so a word using either key has no Russian reading and Russian drops out as a candidate.
constexpr LanguageKey kRussianKeys[] = {
    {30, u'ф'}, {31, u'ы'}, {32, u'в'}, {33, u'а'}, {35, u'р'}, {34, u'п'}, {44, u'я'},
    {45, u'ч'}, {46, u'с'}, {47, u'м'}, {48, u'и'}, {16, u'й'}, {17, u'ц'}, {18, u'у'},
    {19, u'к'}, {21, u'н'}, {20, u'е'}, {27, u'ъ'}, {24, u'щ'}, {22, u'г'}, {26, u'х'},
    {23, u'ш'}, {25, u'з'}, {38, u'д'}, {36, u'о'}, {40, u'э'}, {37, u'л'}, {39, u'ж'},
    {51, u'б'}, {49, u'т'}, {50, u'ь'}, {52, u'ю'}, {41, u'ё'}};

// The US keys with y and z exchanged and the umlauts on [ ; '.
constexpr LanguageKey kGermanKeys[] = {
    {30, u'a'},  {31, u's'}, {32, u'd'}, {33, u'f'}, {35, u'h'}, {34, u'g'}, {44, u'y'},
    {45, u'x'},  {46, u'c'}, {47, u'v'}, {48, u'b'}, {16, u'q'}, {17, u'w'}, {18, u'e'},
    {19, u'r'},  {21, u'z'}, {20, u't'}, {27, u']'}, {24, u'o'}, {22, u'u'}, {26, u'ü'},
    {23, u'i'},  {25, u'p'}, {38, u'l'}, {36, u'j'}, {40, u'ä'}, {37, u'k'}, {39, u'ö'},
    {43, u'\\'}, {51, u','}, {53, u'/'}, {49, u'n'}, {50, u'm'}, {52, u'.'}, {41, u'`'}};

// The US keys with ñ on ;.
constexpr LanguageKey kSpanishKeys[] = {
    {30, u'a'},  {31, u's'}, {32, u'd'}, {33, u'f'}, {35, u'h'},  {34, u'g'}, {44, u'z'},
    {45, u'x'},  {46, u'c'}, {47, u'v'}, {48, u'b'}, {16, u'q'},  {17, u'w'}, {18, u'e'},
    {19, u'r'},  {21, u'y'}, {20, u't'}, {27, u']'}, {24, u'o'},  {22, u'u'}, {26, u'['},
    {23, u'i'},  {25, u'p'}, {38, u'l'}, {36, u'j'}, {40, u'\''}, {37, u'k'}, {39, u'ñ'},
    {43, u'\\'}, {51, u','}, {53, u'/'}, {49, u'n'}, {50, u'm'},  {52, u'.'}, {41, u'`'}};

// AZERTY letters only.
constexpr LanguageKey kFrenchKeys[] = {
    {30, u'q'}, {31, u's'}, {32, u'd'}, {33, u'f'}, {35, u'h'}, {34, u'g'}, {44, u'w'},
    {45, u'x'}, {46, u'c'}, {47, u'v'}, {48, u'b'}, {16, u'a'}, {17, u'z'}, {18, u'e'},
    {19, u'r'}, {21, u'y'}, {20, u't'}, {24, u'o'}, {22, u'u'}, {23, u'i'}, {25, u'p'},
    {38, u'l'}, {36, u'j'}, {37, u'k'}, {39, u'm'}, {49, u'n'}};

// XKB "ua": the Russian keys with і ї є ґ in place of ы ъ э, ґ on the backslash key and
// the apostrophe on the key left of 1.
constexpr LanguageKey kUkrainianKeys[] = {
    {30, u'ф'}, {31, u'і'}, {32, u'в'}, {33, u'а'}, {35, u'р'}, {34, u'п'}, {44, u'я'},
    {45, u'ч'}, {46, u'с'}, {47, u'м'}, {48, u'и'}, {16, u'й'}, {17, u'ц'}, {18, u'у'},
    {19, u'к'}, {21, u'н'}, {20, u'е'}, {27, u'ї'}, {24, u'щ'}, {22, u'г'}, {26, u'х'},
    {23, u'ш'}, {25, u'з'}, {38, u'д'}, {36, u'о'}, {40, u'є'}, {37, u'л'}, {39, u'ж'},
    {43, u'ґ'}, {51, u'б'}, {49, u'т'}, {50, u'ь'}, {52, u'ю'}, {41, u'\''}};

// Letters only, left to right and top row first, here for codes 16 to 25, 30 to 38 and 44 to 50.
// The rows repeat part of the key array, so a change to one has to be made in the other.
constexpr std::u32string_view kEnglishRows[] = {U"qwertyuiop", U"asdfghjkl", U"zxcvbnm"};
// These cover codes 16 to 27, 30 to 40 and 44 to 52. The letter ё, on code 41, is in none of them.
constexpr std::u32string_view kRussianRows[] = {U"йцукенгшщзхъ", U"фывапролджэ", U"ячсмитьбю"};
constexpr std::u32string_view kGermanRows[] = {U"qwertzuiopü", U"asdfghjklöä", U"yxcvbnm"};
constexpr std::u32string_view kSpanishRows[] = {U"qwertyuiop", U"asdfghjklñ", U"zxcvbnm"};
// The middle row is one letter longer than the English one and the bottom row one shorter, because
// m is on code 39 instead of 50.
constexpr std::u32string_view kFrenchRows[] = {U"azertyuiop", U"qsdfghjklm", U"wxcvbn"};
// ґ follows ї at the end of the top row although its key code is 43, not 28, so counting along a
// row doesn't always give the key code.
constexpr std::u32string_view kUkrainianRows[] = {U"йцукенгшщзхїґ", U"фівапролджє", U"ячсмитьбю"};

// Unstressed vowels are written by rule, not by ear: the classic Russian misspellings.
constexpr std::u32string_view kRussianConfusable[] = {U"оа", U"еия", U"её", U"ьъ"};

// The built-in lists, exactly as the product ships them.
constexpr std::string_view kEnglishWords =
    "about, again, all, also, and, any, app, are, back, because, before, best, book, but, "
    "can, change, check, code, come, computer, day, does, done, email, english, every, file, "
    "find, first, for, from, get, good, great, have, hello, help, here, home, how, input, "
    "just, keyboard, know, language, layout, like, look, make, message, more, need, new, "
    "not, now, one, open, our, please, quick, read, right, search, send, show, some, sound, "
    "switch, test, text, thank, thanks, that, the, there, they, this, time, today, type, "
    "use, very, want, well, what, when, where, which, will, with, word, work, world, write, "
    "yes, you, your";
// Detection strips spaces before an item but not after it, so a space ahead of a comma would
// become part of the word. Words must be lower case to equal a reading. Because "привет" is
// listed, its keys rate as built-in in Russian, while their English reading "ghbdtn" is not in the
// English list.
constexpr std::string_view kRussianWords =
    "автоматически, аккаунт, английский, без, браузер, быстро, была, были, быть, вам, вас, "
    "ваш, время, все, всё, где, давай, дальше, дела, делать, для, должен, дома, другой, "
    "если, есть, ещё, здесь, иногда, как, какой, клавиатура, клавиатуре, клавиши, когда, "
    "который, креативный, мак, меня, мне, много, люблю, может, можно, надо, нам, нет, "
    "новый, ну, нужно, оптимизировать, очень, пока, помочь, поиск, пожалуйста, почему, "
    "привет, приложение, работа, работать, раскладка, раскладку, релиз, русский, сайт, "
    "сейчас, сделать, сегодня, слово, спасибо, строка, также, тебя, тебе, текст, хорошо, "
    "хочу, что, чтобы, это, язык";
// "email" and "text" are in the English list too and use the same keys there, so both readings
// rate as built-in and the active layout stays, personal words aside. "zeit" differs: keys 21, 18,
// 23, 20 read "yeit" in English, which that list lacks.
constexpr std::string_view kGermanWords =
    "aber, alle, auch, auf, aus, automatisch, bitte, danke, das, dein, deutsch, die, eine, "
    "einen, einer, email, für, ganz, geht, gut, hallo, heute, hier, ich, immer, ist, kann, "
    "keine, mehr, mein, mit, nach, nicht, noch, oder, schreiben, sprache, tastatur, text, "
    "und, uns, von, warum, was, weiter, wenn, wie, wieder, wir, wird, wo, wort, zeit, zum";
// "español" can come from key presses because ñ has a key. Accented vowels have none, so entries
// such as "más" can match only text passed to confidence(), not a reading of key codes.
constexpr std::string_view kSpanishWords =
    "ahora, algo, aquí, automático, bien, buscar, cada, cambiar, como, con, cuando, del, "
    "día, donde, es, escribir, español, esta, gracias, hacer, hasta, hola, idioma, más, "
    "mensaje, muy, nada, nuevo, para, pero, por, porque, puede, que, quiero, sin, sobre, "
    "también, teclado, texto, todo, trabajo, una, usted, vamos, vez";
// "avec", keys 16, 47, 18, 46, reads "qvec" in the English layout, since a and q trade places.
constexpr std::string_view kFrenchWords =
    "alors, avec, automatique, avoir, bonjour, bonsoir, chercher, clavier, comme, comment, "
    "dans, encore, est, faire, français, ici, langue, mais, maintenant, merci, message, mon, "
    "nous, nouveau, pas, plus, pour, pourquoi, quand, que, qui, sans, sur, texte, toujours, "
    "tout, travail, très, une, vous, votre";
// Like the Russian list, words of three letters or more: two keys read as too many things.
constexpr std::string_view kUkrainianWords =
    "або, автоматично, але, англійська, без, браузер, будь, було, були, бути, вам, вас, ваш, "
    "вже, від, він, вона, вони, все, всі, дякую, для, добре, дуже, його, зараз, зробити, "
    "клавіатура, клавіатурі, клавіші, коли, ласка, мене, мені, мова, може, можна, нам, "
    "немає, новий, пошук, потрібно, працювати, привіт, програма, робота, розкладка, "
    "розкладку, сайт, сьогодні, слово, також, тебе, текст, тобі, треба, тут, українська, "
    "хочу, чому, щоб, якщо, який";

// Kept in upper case, the form commonAcronyms() documents. An entry protects a word whose keys
// also read as letters elsewhere: API, keys 30, 25, 23, would be ФЗШ in Russian.
constexpr std::string_view kEnglishAcronyms =
    "W, WW, WWW, API, UI, UX, QA, VS, PDF, URL, HTTP, HTTPS, SQL, RAM, CPU, GPU, USB, HTML, CSS";
// ООН and США are repeated in the Ukrainian list because each row of the table names its own list,
// even within one layout family.
constexpr std::string_view kRussianAcronyms = "РФ, СНГ, США, ЕС, ООН, ВУЗ, НДС, ИП, ООО";
constexpr std::string_view kUkrainianAcronyms = "ЄС, США, ООН, ПДВ, ФОП, ТОВ";

// The commonest words of everyday speech, which written documentation rarely uses.
constexpr std::string_view kEnglishEveryday =
    "i, you, he, she, it, we, they, me, him, her, us, them, my, your, his, its, our, their, a, "
    "an, the, and, but, or, so, if, then, yes, no, not, oh, ok, okay, hi, hey, do, did, does, "
    "be, am, is, are, was, were, been, have, has, had, will, would, can, could, should, must, "
    "may, might, go, went, come, came, get, got, say, said, tell, told, know, knew, think, "
    "thought, see, saw, look, want, like, love, need, feel, felt, make, made, take, took, "
    "give, gave, let, put, keep, call, ask, try, mean, leave, left, stay, wait, sorry, please, "
    "thanks, here, there, now, just, really, very, too, well, back, out, up, down, over, on, "
    "in, at, to, of, for, with, from, by, about, this, that, what, who, how, why, when, where, "
    "all, some, any, one, two, day, night, time, home, house, man, woman, kids, mum, mom, dad, "
    "friend, people, today, tomorrow, yesterday, tonight, morning, good, bad, nice, great, "
    "little, big, old, new, right, sure, hand, eyes, head, door, car, dog, cat, food, water, "
    "money, work, school, job, life, girl, boy, baby, bed, room, way, thing, something, "
    "nothing, never, always, again, still, maybe, much, many, more, lot, off, after, before, "
    "because, than, mother, father, sister, brother, dinner, lunch, breakfast";
constexpr std::string_view kRussianEveryday =
    "я, ты, он, она, оно, мы, вы, они, меня, тебя, его, её, ее, нас, вас, их, мне, тебе, ему, "
    "ей, нам, вам, им, мой, моя, моё, мои, твой, твоя, твои, наш, ваш, свой, себя, себе, и, а, "
    "но, или, да, нет, не, ни, же, бы, ли, вот, ну, так, как, что, кто, где, куда, когда, "
    "почему, зачем, тут, там, здесь, сейчас, потом, уже, ещё, еще, тоже, очень, только, "
    "просто, может, можно, нужно, надо, был, была, было, были, буду, будет, сказал, сказала, "
    "знаю, думаю, хочу, хочешь, могу, давай, спасибо, привет, пока, хорошо, ладно, день, дом, "
    "домой, дома, время, раз, рука, руку, руки, голова, глаза, мама, папа, друг, люди, "
    "сегодня, завтра, вчера, утром, вечером, ночью, всё, все, весь, вся, это, этот, эта, тот, "
    "та, то, сам, сама, один, два, три, в, на, с, к, у, о, по, за, из, от, до, для, про, без, "
    "под, при, через, после, чтобы, если, потому, тогда, вдруг, снова, опять, всегда, никогда, "
    "ничего, много, человек, жизнь, работа, деньги, машина, дверь, окно, вода, шею, ушёл, "
    "пришёл, две, ночь, брат, сестра, сын, дочь, муж, жена";

// Row i must describe the language whose enum value is i, since languageInfo() indexes by that
// value. Initialisers have to follow the member order of LanguageInfo, and a member left out takes
// its default. Russian and Ukrainian share a layoutFamily, which matters for ties in detection:
// keys 46, 37, 36, 32, 36 read "слово" in both, and both lists hold it, so the first of the two
// takes the word. With different families the tie would leave the word unswitched.
constexpr std::array<LanguageInfo, kKeyboardLanguageCount> kTable = {{
    {.language = KeyboardLanguage::english,
     .code = "en",
     .englishName = "English",
     .shortName = "EN",
     .nativeName = "English",
     .xkbLayout = "us",
     .otherXkbLayouts = "gb",
     .keys = kEnglishKeys,
     .rows = kEnglishRows,
     .alphabet = u"abcdefghijklmnopqrstuvwxyz",
     .script = Script::latin,
     .layoutFamily = "en",
     .punctuation = PunctuationKeys::us,
     .spellingRepair = true,
     .namesCapitalised = false,
     .nounsCapitalised = false,
     .builtInWords = kEnglishWords,
     .acronyms = kEnglishAcronyms,
     .dictionary = "en",
     .wordData = "en",
     .everydayWords = kEnglishEveryday,
     .oneLetterWords = u"aI"},
    {.language = KeyboardLanguage::russian,
     .code = "ru",
     .englishName = "Russian",
     .shortName = "RU",
     .nativeName = "Русский",
     .xkbLayout = "ru",
     .otherXkbLayouts = "",
     .keys = kRussianKeys,
     .rows = kRussianRows,
     .alphabet = u"абвгдежзийклмнопрстуфхцчшщъыьэюяё",
     .confusableLetters = kRussianConfusable,
     .script = Script::cyrillic,
     .layoutFamily = "ru",
     .punctuation = PunctuationKeys::russian,
     .spellingRepair = true,
     .namesCapitalised = true,
     .nounsCapitalised = false,
     .builtInWords = kRussianWords,
     .acronyms = kRussianAcronyms,
     .dictionary = "ru",
     .wordData = "ru",
     .everydayWords = kRussianEveryday,
     .oneLetterWords = u"авиксоуя"},
    {.language = KeyboardLanguage::german,
     .code = "de",
     .englishName = "German",
     .shortName = "DE",
     .nativeName = "Deutsch",
     .xkbLayout = "de",
     .otherXkbLayouts = "",
     .keys = kGermanKeys,
     .rows = kGermanRows,
     .alphabet = u"abcdefghijklmnopqrstuvwxyzäöüß",
     .script = Script::latin,
     .layoutFamily = "de",
     .punctuation = PunctuationKeys::own,
     .spellingRepair = true,
     .namesCapitalised = false,
     .nounsCapitalised = true,
     .builtInWords = kGermanWords,
     .acronyms = "",
     .dictionary = "de",
     .wordData = "de"},
    // Spelling repair stays off: on running Spanish text it changed too many words that
    // stood as they had been typed.
    {.language = KeyboardLanguage::spanish,
     .code = "es",
     .englishName = "Spanish",
     .shortName = "ES",
     .nativeName = "Español",
     .xkbLayout = "es",
     .otherXkbLayouts = "latam",
     .keys = kSpanishKeys,
     .rows = kSpanishRows,
     .alphabet = u"abcdefghijklmnopqrstuvwxyzñáéíóúü",
     .script = Script::latin,
     .layoutFamily = "es",
     .punctuation = PunctuationKeys::own,
     .spellingRepair = false,
     .namesCapitalised = false,
     .nounsCapitalised = false,
     .builtInWords = kSpanishWords,
     .acronyms = "",
     .dictionary = "es",
     .wordData = "es",
     .oneLetterWords = u"aeouy"},
    {.language = KeyboardLanguage::french,
     .code = "fr",
     .englishName = "French",
     .shortName = "FR",
     .nativeName = "Français",
     .xkbLayout = "fr",
     .otherXkbLayouts = "",
     .keys = kFrenchKeys,
     .rows = kFrenchRows,
     .alphabet = u"abcdefghijklmnopqrstuvwxyzàâæçéèêëîïôœùûüÿ",
     .script = Script::latin,
     .layoutFamily = "fr",
     .punctuation = PunctuationKeys::own,
     .spellingRepair = true,
     .namesCapitalised = false,
     .nounsCapitalised = false,
     .builtInWords = kFrenchWords,
     .acronyms = "",
     .dictionary = "fr",
     .wordData = "fr",
     .oneLetterWords = u"ay\u00E0"},
    // Spelling repair is off until it is measured on held-out Ukrainian text (Debian has
    // no Ukrainian translation of the documents the other languages are measured on).
    {.language = KeyboardLanguage::ukrainian,
     .code = "uk",
     .englishName = "Ukrainian",
     .shortName = "UK",
     .nativeName = "Українська",
     .xkbLayout = "ua",
     .otherXkbLayouts = "",
     .keys = kUkrainianKeys,
     .rows = kUkrainianRows,
     .alphabet = u"абвгґдеєжзиіїйклмнопрстуфхцчшщьюя",
     .script = Script::cyrillic,
     .layoutFamily = "ru",
     .punctuation = PunctuationKeys::russian,
     .spellingRepair = false,
     .namesCapitalised = true,
     .nounsCapitalised = false,
     .builtInWords = kUkrainianWords,
     .acronyms = kUkrainianAcronyms,
     .dictionary = "uk",
     .wordData = "uk",
     .oneLetterWords = u"авзйіоуя"},
}};

// Runs at compile time for the static_assert below. Exchanging the German and Spanish rows, for
// instance, fails at i = 2, where German is expected.
constexpr bool inDeclarationOrder() {
  for (std::size_t i = 0; i < kTable.size(); ++i)
    if (kTable[i].language != static_cast<KeyboardLanguage>(i)) return false;
  return true;
}
// Without this check a misplaced row would still build, and languageInfo() would hand out the keys
// and words of another language.
static_assert(inDeclarationOrder(), "one row per language, in the order of KeyboardLanguage");

// Folds A to Z only and leaves other bytes alone, including those of UTF-8 sequences. Unlike
// std::tolower, it doesn't depend on the C locale.
char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Comparing the lengths first keeps b[i] in range and stops a prefix such as "e" from equalling
// "en".
bool sameLowerAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

// Looks for the name as a whole item, case included, so "lat" does not match "latam". An empty
// list matches nothing, which covers the rows without other XKB layouts.
bool listed(std::string_view list, std::string_view name) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    if (item == name) return true;
    // This must come before the removal: npos + 1 wraps to 0, so nothing would be removed after
    // the last item and the loop would not end.
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

// The span views a constant with static storage, so pointers and references to its rows stay valid
// for the whole run.
std::span<const LanguageInfo> languageTable() {
  return kTable;
}

// A value beyond the last row gets the first one, English, as in LanguageDetector::map(). Callers
// need no check, but an invalid value is not reported to them.
const LanguageInfo& languageInfo(KeyboardLanguage language) {
  const auto index = static_cast<std::size_t>(language);
  return index < kTable.size() ? kTable[index] : kTable[0];
}

// Compares exactly, so "en" is found while "EN" and "en_US" are not. A miss gives null; a hit
// points into the static table, so the caller must not free it.
const LanguageInfo* languageInfoForCode(std::string_view code) {
  for (const LanguageInfo& row : kTable)
    if (row.code == code) return &row;
  return nullptr;
}

// A row answers to its main name and to its alternatives: "us" and "gb" both give English, "es"
// and "latam" both Spanish. The whole name is compared, so one with a variant attached gives null.
const LanguageInfo* languageInfoForXkbLayout(std::string_view layout) {
  if (layout.empty()) return nullptr;
  for (const LanguageInfo& row : kTable)
    if (row.xkbLayout == layout || listed(row.otherXkbLayouts, layout)) return &row;
  return nullptr;
}

// Only the part before the first underscore or hyphen counts: "de_DE" and "de-AT" both become
// "de". Case is ignored here, unlike in languageInfoForCode(), so "EN_us" finds English. A match
// on either dictionary or wordData is enough, and the first such row wins.
const LanguageInfo* languageInfoForDictionary(std::string_view identifier) {
  const std::string_view prefix = identifier.substr(0, identifier.find_first_of("_-"));
  // Reached with an empty identifier or one that starts with a separator, such as "_DE", which
  // names no language.
  if (prefix.empty()) return nullptr;
  for (const LanguageInfo& row : kTable)
    if (sameLowerAscii(row.dictionary, prefix) || sameLowerAscii(row.wordData, prefix)) return &row;
  return nullptr;
}

}  // namespace kavrin
