<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
    <context>
        <name>AppController</name>
        <message>
            <source>Нет дисплея X11: монитор набора выключен. В окнах Wayland слова исправляет метод ввода Kavrin (IBus): добавьте «Kavrin» в источники ввода и выберите его.</source>
            <translation>No X11 display: the typing monitor is off. In Wayland windows, the Kavrin input method (IBus) fixes words: add “Kavrin” to your input sources and select it.</translation>
        </message>
        <message>
            <source>Не удалось запустить исправление: другая программа удерживает Пробел или Enter.</source>
            <translation>Correction could not start: another program is holding Space or Enter.</translation>
        </message>
        <message>
            <source>Сеанс Wayland: монитор набора видит только окна X11 (Xwayland). В окнах Wayland слова исправляет метод ввода Kavrin (IBus): добавьте «Kavrin» в источники ввода.</source>
            <translation>Wayland session: the typing monitor only sees X11 windows (Xwayland). In Wayland windows, the Kavrin input method (IBus) fixes words: add “Kavrin” to your input sources.</translation>
        </message>
    </context>
    <context>
        <name>ApplicationChooser</name>
        <message>
            <source>Поиск</source>
            <translation>Search</translation>
        </message>
        <message>
            <source>Приложения</source>
            <translation>Applications</translation>
        </message>
        <message>
            <source>Добавить</source>
            <translation>Add</translation>
        </message>
        <message>
            <source>Отменить</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>DashboardHome</name>
        <message>
            <source>Нет раскладки %1: исправляем между остальными языками. Добавьте её в настройках клавиатуры.</source>
            <translation>No %1 layout: correcting between the other languages. Add it in the keyboard settings.</translation>
        </message>
        <message>
            <source>Alt+Пробел сейчас занято другой программой: назначьте свою комбинацию на команду kavrin --quick-search в настройках клавиатуры.</source>
            <translation>Alt+Space is taken by another program: assign your own shortcut to the command kavrin --quick-search in the keyboard settings.</translation>
        </message>
        <message>
            <source>Главная</source>
            <translation>Home</translation>
        </message>
        <message>
            <source>Всё важное о работе Kavrin сейчас.</source>
            <translation>Everything that matters about Kavrin right now.</translation>
        </message>
        <message>
            <source>Проверить или перевести текст</source>
            <translation>Check or translate text</translation>
        </message>
        <message>
            <source>Нужно закончить настройку</source>
            <translation>Setup needs finishing</translation>
        </message>
        <message>
            <source>Разрешить доступ</source>
            <translation>Allow access</translation>
        </message>
        <message>
            <source>исправлено сегодня</source>
            <translation>fixed today</translation>
        </message>
        <message>
            <source>исправлено всего</source>
            <translation>fixed in total</translation>
        </message>
        <message>
            <source>ЧТО УМЕЕТ ПРИЛОЖЕНИЕ</source>
            <translation>WHAT IT CAN DO</translation>
        </message>
        <message>
            <source>Исправляет раскладку</source>
            <translation>Fixes the layout</translation>
        </message>
        <message>
            <source>Не трогает сомнительные слова</source>
            <translation>Leaves doubtful words alone</translation>
        </message>
        <message>
            <source>Замена только при уверенном совпадении</source>
            <translation>Replaces only on a sure match</translation>
        </message>
        <message>
            <source>Открывает быстрый поиск</source>
            <translation>Opens quick search</translation>
        </message>
        <message>
            <source>Нажмите Alt+Пробел в любом приложении</source>
            <translation>Press Alt+Space in any application</translation>
        </message>
        <message>
            <source>Звук после исправления</source>
            <translation>Sound after a correction</translation>
        </message>
        <message>
            <source>Быстрый поиск · Alt+Пробел</source>
            <translation>Quick search · Alt+Space</translation>
        </message>
        <message>
            <source>Настройки не сохраняются</source>
            <translation>Settings are not being saved</translation>
        </message>
        <message>
            <source>Включить расширение для GNOME Shell</source>
            <translation>Turn on the GNOME Shell extension</translation>
        </message>
        <message>
            <source>Добавить Kavrin в источники ввода</source>
            <translation>Add Kavrin to the input sources</translation>
        </message>
    </context>
    <context>
        <name>DashboardProfile</name>
        <message>
            <source>ПРОВЕРКА И ПЕРЕВОД</source>
            <translation>CHECK AND TRANSLATE</translation>
        </message>
        <message>
            <source>Программа запуска и модель в папке</source>
            <translation>The runner and model in a folder</translation>
        </message>
        <message>
            <source>Сервер модели на этом компьютере</source>
            <translation>A model server on this computer</translation>
        </message>
        <message>
            <source>Чем проверять и переводить</source>
            <translation>What checks and translates</translation>
        </message>
        <message>
            <source>Программа запуска runtime/llama-completion и модель Qwen3-4B-Instruct-2507-Q4_K_M.gguf — в папке %1.</source>
            <translation>The runner runtime/llama-completion and the model Qwen3-4B-Instruct-2507-Q4_K_M.gguf go in the folder %1.</translation>
        </message>
        <message>
            <source>Адрес сервера</source>
            <translation>Server address</translation>
        </message>
        <message>
            <source>Модель (для Ollama)</source>
            <translation>Model (for Ollama)</translation>
        </message>
        <message>
            <source>Подойдут llama-server и Ollama. Только на этом компьютере: localhost, 127.0.0.1 или ::1.</source>
            <translation>llama-server and Ollama both work. Only on this computer: localhost, 127.0.0.1 or ::1.</translation>
        </message>
        <message>
            <source>Управляйте работой через значок на панели задач.</source>
            <translation>Control Kavrin through its icon on the taskbar.</translation>
        </message>
        <message>
            <source>Значок всегда будет на панели задач</source>
            <translation>The icon will always be on the taskbar</translation>
        </message>
        <message>
            <source>Мой Kavrin</source>
            <translation>My Kavrin</translation>
        </message>
        <message>
            <source>Ваши итоги, состояние системы и подсказки.</source>
            <translation>Your totals, the state of the system and tips.</translation>
        </message>
        <message>
            <source>исправлений всего</source>
            <translation>fixes in total</translation>
        </message>
        <message>
            <source>СОСТОЯНИЕ СИСТЕМЫ</source>
            <translation>SYSTEM STATUS</translation>
        </message>
        <message>
            <source>Универсальный доступ</source>
            <translation>Accessibility</translation>
        </message>
        <message>
            <source>Фоновая работа</source>
            <translation>Running in the background</translation>
        </message>
        <message>
            <source>Запускать при входе в систему</source>
            <translation>Launch at login</translation>
        </message>
        <message>
            <source>Разрешить доступ</source>
            <translation>Allow access</translation>
        </message>
        <message>
            <source>Как пользоваться</source>
            <translation>How to use it</translation>
        </message>
        <message>
            <source>Печатайте как обычно в любом текстовом поле.</source>
            <translation>Type as usual in any text field.</translation>
        </message>
        <message>
            <source>Нажмите пробел или Enter — неверная раскладка исправится.</source>
            <translation>Press Space or Enter: a wrong layout gets fixed.</translation>
        </message>
        <message>
            <source>Показать инструкцию сначала</source>
            <translation>Show the introduction again</translation>
        </message>
        <message>
            <source>Kavrin живёт на панели рядом с часами. Закройте окна — исправление продолжит работать.</source>
            <translation>Kavrin lives in the panel next to the clock. Close the windows and correction keeps running.</translation>
        </message>
    </context>
    <context>
        <name>DashboardRules</name>
        <message>
            <source>Личные правила</source>
            <translation>Personal rules</translation>
        </message>
        <message>
            <source>Научите Kavrin вашим словам и исключениям.</source>
            <translation>Teach Kavrin your words and exceptions.</translation>
        </message>
        <message>
            <source>Мои слова</source>
            <translation>My words</translation>
        </message>
        <message>
            <source>Добавьте имена, рабочие термины и сленг. Одно слово на строку — Kavrin начнёт узнавать его при следующем вводе.</source>
            <translation>Add names, work terms and slang. One word per line: Kavrin recognises it the next time you type it.</translation>
        </message>
        <message>
            <source>Не исправлять в приложениях</source>
            <translation>Don’t correct in these applications</translation>
        </message>
        <message>
            <source>Выберите приложения, где Kavrin должен оставаться на паузе.</source>
            <translation>Choose the applications where Kavrin should stay paused.</translation>
        </message>
        <message>
            <source>Выбрать приложение…</source>
            <translation>Choose an application…</translation>
        </message>
        <message>
            <source>Добавить ID приложения вручную</source>
            <translation>Add an application ID by hand</translation>
        </message>
        <message>
            <source>Например org.gnome.TextEditor</source>
            <translation>For example org.gnome.TextEditor</translation>
        </message>
        <message>
            <source>ID приложения</source>
            <translation>Application ID</translation>
        </message>
        <message>
            <source>Добавить ID приложения</source>
            <translation>Add application ID</translation>
        </message>
        <message>
            <source>Убрать %1</source>
            <translation>Remove %1</translation>
        </message>
        <message>
            <source>Отклик после исправления</source>
            <translation>Feedback after a correction</translation>
        </message>
        <message>
            <source>Проигрывать звук</source>
            <translation>Play a sound</translation>
        </message>
        <message>
            <source>Звук</source>
            <translation>Sound</translation>
        </message>
        <message>
            <source>Горячие клавиши</source>
            <translation>Shortcuts</translation>
        </message>
        <message>
            <source>Отменяет последнее исправление и запоминает слово. Если отменять нечего — переводит слово перед курсором в другую раскладку.</source>
            <translation>Undoes the last correction and remembers the word. With nothing to undo, it converts the word before the cursor to the other layout.</translation>
        </message>
        <message>
            <source>Переводит выделенный текст в другую раскладку.</source>
            <translation>Converts the selected text to the other layout.</translation>
        </message>
        <message>
            <source>Сейчас Shift+Pause занято другой программой: назначьте свою комбинацию на команду kavrin --convert-selection в настройках клавиатуры.</source>
            <translation>Shift+Pause is taken by another program: assign your own shortcut to the command kavrin --convert-selection in the keyboard settings.</translation>
        </message>
        <message>
            <source>Запоминать слово при отмене</source>
            <translation>Remember the word when undoing</translation>
        </message>
    </context>
    <context>
        <name>DashboardView</name>
        <message>
            <source>Главная</source>
            <translation>Home</translation>
        </message>
        <message>
            <source>Правила</source>
            <translation>Rules</translation>
        </message>
        <message>
            <source>Профиль</source>
            <translation>Profile</translation>
        </message>
        <message>
            <source>Разрешите Универсальный доступ, чтобы приложение могло заменить ошибочное слово.</source>
            <translation>Allow accessibility so that the application can replace a mistyped word.</translation>
        </message>
        <message>
            <source>Добавьте выбранные раскладки (</source>
            <translation>Add the chosen layouts (</translation>
        </message>
        <message>
            <source>) в настройках клавиатуры системы.</source>
            <translation>) in the system’s keyboard settings.</translation>
        </message>
        <message>
            <source>Автоисправление включено</source>
            <translation>Autocorrection is on</translation>
        </message>
        <message>
            <source>Автоисправление не запущено</source>
            <translation>Autocorrection has not started</translation>
        </message>
        <message>
            <source>Автоисправление на паузе</source>
            <translation>Autocorrection is paused</translation>
        </message>
        <message>
            <source>Языки: </source>
            <translation>Languages: </translation>
        </message>
        <message>
            <source> · исправляем после пробела или Enter</source>
            <translation> · fixed after Space or Enter</translation>
        </message>
        <message>
            <source>Русские · например: маркетплейс</source>
            <translation>Russian · e.g. маркетплейс</translation>
        </message>
        <message>
            <source>English · например: Kubernetes</source>
            <translation>English · e.g. Kubernetes</translation>
        </message>
        <message>
            <source>Deutsch · Beispiel: Produktname</source>
            <translation>German · e.g. Produktname</translation>
        </message>
        <message>
            <source>Español · ejemplo: producto</source>
            <translation>Spanish · e.g. producto</translation>
        </message>
        <message>
            <source>Français · exemple : produit</source>
            <translation>French · e.g. produit</translation>
        </message>
        <message numerus="yes">
            <source>%n слово</source>
            <translation>
                <numerusform>%n word</numerusform>
                <numerusform>%n words</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>день с приложением</source>
            <translation>
                <numerusform>day with Kavrin</numerusform>
                <numerusform>days with Kavrin</numerusform>
            </translation>
        </message>
        <message>
            <source>Українська · наприклад: застосунок</source>
            <translation>Ukrainian · e.g. застосунок</translation>
        </message>
    </context>
    <context>
        <name>KavrinBusService</name>
        <message>
            <source>нет сеансовой шины D-Bus</source>
            <translation>no D-Bus session bus</translation>
        </message>
        <message>
            <source>Текст слишком длинный: можно преобразовать не больше %1 знаков за раз.</source>
            <translation>The text is too long: at most %1 characters can be converted at a time.</translation>
        </message>
    </context>
    <context>
        <name>KavrinMain</name>
        <message>
            <source>Использование: kavrin --quick-search</source>
            <translation>Usage: kavrin --quick-search</translation>
        </message>
        <message>
            <source>Не удалось прочитать стандартный ввод.</source>
            <translation>Could not read standard input.</translation>
        </message>
        <message>
            <source>Не удалось записать стандартный вывод.</source>
            <translation>Could not write standard output.</translation>
        </message>
        <message>
            <source>Использование:
  kavrin                          приложение на панели
  kavrin --headless [--enable]    исправление без окон
  kavrin --convert                перевод стандартного ввода между раскладками
  kavrin --fix-layout [--layout КОД] [--languages КОД,КОД...]
                                  исправление каждого слова стандартного ввода
  kavrin --proofread ДЕЙСТВИЕ     локальная проверка или перевод стандартного ввода
  kavrin --diagnose               состояние источников ввода и доступа
  kavrin --render-preview [ПАПКА] картинки превью (по умолчанию design-previews)
  kavrin --convert-selection      перевод выделенного текста запущенным приложением
  kavrin --quick-search           быстрый поиск запущенного приложения
  kavrin --ibus                   метод ввода IBus (его запускает ibus-daemon)
  kavrin --help | --version
ДЕЙСТВИЕ: proofread, translateToRussian, translateToEnglish; КОД: en, ru, de, es, fr, uk
</source>
            <translation>Usage:
  kavrin                          the tray application
  kavrin --headless [--enable]    correction without windows
  kavrin --convert                convert standard input between the layouts
  kavrin --fix-layout [--layout CODE] [--languages CODE,CODE...]
                                  repair every word of standard input
  kavrin --proofread ACTION       proofread or translate standard input locally
  kavrin --diagnose               the state of the input sources and of accessibility
  kavrin --render-preview [FOLDER] preview pictures (design-previews by default)
  kavrin --convert-selection      the running application converts the selected text
  kavrin --quick-search           the running application opens quick search
  kavrin --ibus                   the IBus input method (started by ibus-daemon)
  kavrin --help | --version
ACTION: proofread, translateToRussian, translateToEnglish; CODE: en, ru, de, es, fr, uk
</translation>
        </message>
        <message>
            <source>Использование: kavrin --proofread proofread|translateToRussian|translateToEnglish</source>
            <translation>Usage: kavrin --proofread proofread|translateToRussian|translateToEnglish</translation>
        </message>
        <message>
            <source>Использование: kavrin --headless [--enable]</source>
            <translation>Usage: kavrin --headless [--enable]</translation>
        </message>
        <message>
            <source>Использование: kavrin --convert-selection</source>
            <translation>Usage: kavrin --convert-selection</translation>
        </message>
        <message>
            <source>Режимы %1 и %2 нельзя использовать вместе. Справка: kavrin --help</source>
            <translation>The modes %1 and %2 cannot be used together. Help: kavrin --help</translation>
        </message>
        <message>
            <source>kavrin: неизвестный параметр «%1»</source>
            <translation>kavrin: unknown option “%1”</translation>
        </message>
        <message>
            <source>kavrin: лишний аргумент «%1»</source>
            <translation>kavrin: unexpected argument “%1”</translation>
        </message>
        <message>
            <source>kavrin %1</source>
            <translation>kavrin %1</translation>
        </message>
        <message>
            <source>в этой сборке нет рендера превью</source>
            <translation>this build has no preview renderer</translation>
        </message>
        <message>
            <source>Превью сохранены: %1</source>
            <translation>Previews saved: %1</translation>
        </message>
        <message>
            <source>Ошибка рендера: %1</source>
            <translation>Rendering failed: %1</translation>
        </message>
    </context>
    <context>
        <name>LanguageSelectionCard</name>
        <message>
            <source>ЯЗЫКИ АВТОИСПРАВЛЕНИЯ</source>
            <translation>AUTOCORRECTION LANGUAGES</translation>
        </message>
        <message>
            <source>Выберите минимум два языка</source>
            <translation>Choose at least two languages</translation>
        </message>
        <message>
            <source>Работает с English, Русским, Deutsch, Español, Français и Українською. Языки можно менять в любой момент.</source>
            <translation>Works with English, Русский, Deutsch, Español, Français and Українська. You can change the languages at any time.</translation>
        </message>
    </context>
    <context>
        <name>LayoutConverterView</name>
        <message>
            <source>Конвертер раскладки</source>
            <translation>Layout converter</translation>
        </message>
        <message>
            <source>Вставьте текст — обработка останется на компьютере.</source>
            <translation>Paste text: it is processed on this computer.</translation>
        </message>
        <message>
            <source>Закрыть</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>Исходный текст</source>
            <translation>Original text</translation>
        </message>
        <message>
            <source>Исправить РУ ↔ EN</source>
            <translation>Fix RU ↔ EN</translation>
        </message>
        <message>
            <source>Результат появится здесь</source>
            <translation>The result appears here</translation>
        </message>
        <message>
            <source>Скопировать результат</source>
            <translation>Copy the result</translation>
        </message>
    </context>
    <context>
        <name>LayoutServiceProvider</name>
        <message>
            <source>Сначала выделите текст.</source>
            <translation>Select some text first.</translation>
        </message>
        <message>
            <source>В выделении нет русских или английских букв.</source>
            <translation>The selection has no Russian or English letters.</translation>
        </message>
    </context>
    <context>
        <name>LocalTextAssistant</name>
        <message>
            <source>Укажите в настройках адрес сервера модели на этом компьютере, например %1.</source>
            <translation>Set the address of a model server on this computer in the settings, for example %1.</translation>
        </message>
        <message>
            <source>Не удалось подключиться к серверу модели %1. Запустите сервер или исправьте адрес в настройках.</source>
            <translation>Could not connect to the model server %1. Start the server or correct the address in the settings.</translation>
        </message>
        <message>
            <source>Сервер модели %1 не ответил за %2 с.</source>
            <translation>The model server %1 did not answer within %2 s.</translation>
        </message>
        <message>
            <source>Сервер модели %1 ответил ошибкой: %2</source>
            <translation>The model server %1 answered with an error: %2</translation>
        </message>
        <message>
            <source>Положите программу запуска (%2) и модель (%3) в папку %1 или укажите другую папку в переменной %4.</source>
            <translation>Put the runner (%2) and the model (%3) in the folder %1, or name another folder in the variable %4.</translation>
        </message>
        <message>
            <source>Текст слишком длинный: %1 из 1 500 символов.</source>
            <translation>The text is too long: %1 of 1,500 characters.</translation>
        </message>
        <message>
            <source>Программа запуска сообщила: %1</source>
            <translation>The runner said: %1</translation>
        </message>
        <message>
            <source>Локальная модель для проверки текста не установлена.</source>
            <translation>The local model for checking text is not installed.</translation>
        </message>
        <message>
            <source>Введите от 1 до 1 500 символов.</source>
            <translation>Enter between 1 and 1,500 characters.</translation>
        </message>
        <message>
            <source>Не удалось запустить локальную проверку.</source>
            <translation>The local check could not be started.</translation>
        </message>
        <message>
            <source>Модель не вернула полный результат. Попробуйте более короткий фрагмент.</source>
            <translation>The model did not return a complete result. Try a shorter passage.</translation>
        </message>
    </context>
    <context>
        <name>MarketingLanguageView</name>
        <message>
            <source>Выберите языки</source>
            <translation>Choose your languages</translation>
        </message>
    </context>
    <context>
        <name>MarketingProblemView</name>
        <message>
            <source>НЕВЕРНАЯ РАСКЛАДКА</source>
            <translation>WRONG LAYOUT</translation>
        </message>
        <message>
            <source>ПИСЬМО</source>
            <translation>EMAIL</translation>
        </message>
        <message>
            <source>ПОИСК</source>
            <translation>SEARCH</translation>
        </message>
        <message>
            <source>ЧАТ</source>
            <translation>CHAT</translation>
        </message>
    </context>
    <context>
        <name>OnboardingView</name>
        <message>
            <source>Включить расширение</source>
            <translation>Enable the extension</translation>
        </message>
        <message>
            <source>Не сейчас</source>
            <translation>Not now</translation>
        </message>
        <message>
            <source>GNOME сам выбирает раскладку и отменяет выбор других программ. Чтобы после исправления вы печатали уже на нужном языке, Kavrin ставит небольшое расширение для GNOME Shell. Включить его?</source>
            <translation>GNOME picks the layout itself and undoes other programs’ choice. So that you keep typing in the right language after a correction, Kavrin installs a small GNOME Shell extension. Enable it?</translation>
        </message>
        <message>
            <source>Расширение Kavrin для GNOME Shell включено.</source>
            <translation>The Kavrin GNOME Shell extension is enabled.</translation>
        </message>
        <message>
            <source>Не удалось включить расширение. Его можно включить позже на главной странице настроек или в приложении «Расширения».</source>
            <translation>The extension could not be enabled. You can enable it later on the settings’ home page or in the Extensions app.</translation>
        </message>
        <message>
            <source>ПИСЬМО</source>
            <translation>EMAIL</translation>
        </message>
        <message>
            <source>ПОИСК</source>
            <translation>SEARCH</translation>
        </message>
        <message>
            <source>ЧАТ</source>
            <translation>CHAT</translation>
        </message>
        <message>
            <source>ЗАМЕТКИ</source>
            <translation>NOTES</translation>
        </message>
        <message>
            <source>← Назад</source>
            <translation>← Back</translation>
        </message>
        <message>
            <source>ИСТОРИЯ %1 ИЗ 5</source>
            <translation>STORY %1 OF 5</translation>
        </message>
        <message>
            <source>«Опять стирать и печатать заново…»</source>
            <translation>“Delete it all and type it again… again”</translation>
        </message>
        <message>
            <source>Теперь Лиза просто пишет — и не думает о раскладке.</source>
            <translation>Now Lisa just writes, without a thought for the layout.</translation>
        </message>
        <message>
            <source>Теперь Лиза исправляет фразу и сразу возвращается к работе.</source>
            <translation>Now Lisa fixes the sentence and gets straight back to work.</translation>
        </message>
        <message>
            <source>ОБЫЧНЫЙ РАБОЧИЙ ДЕНЬ</source>
            <translation>AN ORDINARY WORKING DAY</translation>
        </message>
        <message>
            <source>Мысль готова.
Раскладка — нет.</source>
            <translation>The thought is ready.
The layout isn’t.</translation>
        </message>
        <message>
            <source>Лиза пишет важное письмо, но вместо «привет» получает ghbdtn. Знакомо?</source>
            <translation>Lisa is writing an important email, but instead of “привет” she gets ghbdtn. Sound familiar?</translation>
        </message>
        <message>
            <source>НЕЗАМЕТНАЯ РУТИНА</source>
            <translation>THE UNNOTICED CHORE</translation>
        </message>
        <message>
            <source>Мелочь, которая
крадёт фокус.</source>
            <translation>A small thing
that steals your focus.</translation>
        </message>
        <message>
            <source>Письмо, поиск, заметка, чат — каждое перепечатывание сбивает мысль и растягивает работу.</source>
            <translation>Email, search, notes, chat: every retyping breaks your train of thought and drags the work out.</translation>
        </message>
        <message>
            <source>ПОМОЩНИК РЯДОМ</source>
            <translation>HELP AT HAND</translation>
        </message>
        <message>
            <source>Печатайте дальше —
мы всё исправим.</source>
            <translation>Keep typing:
we fix it for you.</translation>
        </message>
        <message>
            <source>Одно действие —
и текст читается.</source>
            <translation>One action,
and the text reads right.</translation>
        </message>
        <message>
            <source>Kavrin распознаёт язык после пробела, исправляет слово и включает нужную раскладку автоматически.</source>
            <translation>Kavrin recognises the language after a space, fixes the word and switches to the right layout automatically.</translation>
        </message>
        <message>
            <source>Выделите фразу и нажмите Shift+Pause или откройте конвертер — обработка останется на вашем компьютере.</source>
            <translation>Select a sentence and press Shift+Pause, or open the converter: everything stays on your computer.</translation>
        </message>
        <message>
            <source>ФОКУС ВОЗВРАЩАЕТСЯ</source>
            <translation>FOCUS IS BACK</translation>
        </message>
        <message>
            <source>Меньше правок.
Больше общения.</source>
            <translation>Fewer fixes.
More conversation.</translation>
        </message>
        <message>
            <source>Письма уходят вовремя, поиск находит нужное, а разговор продолжается без неловких пауз.</source>
            <translation>Emails go out on time, searches find what you need, and conversations flow without awkward pauses.</translation>
        </message>
        <message>
            <source>Лиза исправляет фразу за одно действие и возвращается к письму, поиску или разговору.</source>
            <translation>Lisa fixes the sentence in one action and gets back to her email, search or conversation.</translation>
        </message>
        <message>
            <source>ТЕПЕРЬ ВАШ ХОД</source>
            <translation>NOW IT’S YOUR TURN</translation>
        </message>
        <message>
            <source>Пусть раскладка
не прерывает день.</source>
            <translation>Don’t let the layout
interrupt your day.</translation>
        </message>
        <message>
            <source>Включите Kavrin и печатайте как обычно — остальное он возьмёт на себя.</source>
            <translation>Switch Kavrin on and type as usual: it takes care of the rest.</translation>
        </message>
        <message>
            <source>Да, это знакомо</source>
            <translation>Yes, sounds familiar</translation>
        </message>
        <message>
            <source>Вернуть фокус</source>
            <translation>Get my focus back</translation>
        </message>
        <message>
            <source>Показать результат</source>
            <translation>Show the result</translation>
        </message>
        <message>
            <source>Хочу так же</source>
            <translation>I want that too</translation>
        </message>
        <message>
            <source>Начать печатать</source>
            <translation>Start typing</translation>
        </message>
    </context>
    <context>
        <name>PreviewRenderer</name>
        <message>
            <source>не удалось закодировать %1 в PNG (KavrinPreview, код 2)</source>
            <translation>could not encode %1 as PNG (KavrinPreview, code 2)</translation>
        </message>
        <message>
            <source>не удалось записать %1: %2</source>
            <translation>could not write %1: %2</translation>
        </message>
        <message>
            <source>не удалось построить %1: %2</source>
            <translation>could not build %1: %2</translation>
        </message>
        <message>
            <source>не удалось нарисовать %1 размером %2 × %3 (KavrinPreview, код 1)</source>
            <translation>could not draw %1 at %2 × %3 (KavrinPreview, code 1)</translation>
        </message>
        <message>
            <source>не удалось создать папку %1</source>
            <translation>could not create the folder %1</translation>
        </message>
        <message>
            <source>не удалось прочитать %1</source>
            <translation>could not read %1</translation>
        </message>
        <message>
            <source>не удалось создать временную папку: %1</source>
            <translation>could not create a temporary folder: %1</translation>
        </message>
    </context>
    <context>
        <name>QuickSearchView</name>
        <message>
            <source>Закрыть</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>Быстрый поиск</source>
            <translation>Quick search</translation>
        </message>
        <message>
            <source>Что найти?</source>
            <translation>What are you looking for?</translation>
        </message>
        <message>
            <source>Найти</source>
            <translation>Search</translation>
        </message>
        <message>
            <source>Enter — открыть запрос в Google</source>
            <translation>Enter: open the search in Google</translation>
        </message>
    </context>
    <context>
        <name>SelectionConversion</name>
        <message>
            <source>Не удалось преобразовать выделение.</source>
            <translation>The selection could not be converted.</translation>
        </message>
        <message>
            <source>Выделение уже преобразуется.</source>
            <translation>The selection is already being converted.</translation>
        </message>
    </context>
    <context>
        <name>StatusRow</name>
        <message>
            <source>ГОТОВО</source>
            <translation>DONE</translation>
        </message>
        <message>
            <source>НУЖНО</source>
            <translation>NEEDED</translation>
        </message>
    </context>
    <context>
        <name>StoreDashboardView</name>
        <message>
            <source>Мой Kavrin</source>
            <translation>My Kavrin</translation>
        </message>
        <message>
            <source>Открыть конвертер</source>
            <translation>Open the converter</translation>
        </message>
        <message>
            <source>Служба готова</source>
            <translation>Service ready</translation>
        </message>
        <message>
            <source>Служба на паузе</source>
            <translation>Service paused</translation>
        </message>
        <message>
            <source>Для исправления по запросу Kavrin читает только выделенный текст, когда вы нажимаете Shift+Pause, через специальные возможности (AT-SPI) или буфер обмена; набор с клавиатуры при этом не отслеживается.</source>
            <translation>To correct on request, Kavrin reads only the selected text, when you press Shift+Pause, through accessibility (AT-SPI) or the clipboard; your typing is not watched.</translation>
        </message>
        <message>
            <source>НАСТРОЙКИ</source>
            <translation>SETTINGS</translation>
        </message>
        <message>
            <source>Звук после исправления</source>
            <translation>Sound after a correction</translation>
        </message>
        <message>
            <source>Сигнал подтверждает успешную замену текста</source>
            <translation>A sound confirms that the text was replaced</translation>
        </message>
        <message>
            <source>Запускать при входе в систему</source>
            <translation>Launch at login</translation>
        </message>
        <message>
            <source>Kavrin будет доступен на панели после входа</source>
            <translation>Kavrin will be in the panel after you log in</translation>
        </message>
        <message>
            <source>КАК ИСПРАВИТЬ ТЕКСТ</source>
            <translation>HOW TO FIX TEXT</translation>
        </message>
        <message>
            <source>Выделите текст в любом приложении</source>
            <translation>Select text in any application</translation>
        </message>
        <message>
            <source>Нажмите Shift+Pause</source>
            <translation>Press Shift+Pause</translation>
        </message>
        <message>
            <source>Текст заменится на месте, в нужной раскладке</source>
            <translation>The text is replaced in place, in the right layout</translation>
        </message>
        <message>
            <source>Показать инструкцию сначала</source>
            <translation>Show the introduction again</translation>
        </message>
    </context>
    <context>
        <name>StoreTrayPanelView</name>
        <message>
            <source>Готов</source>
            <translation>Ready</translation>
        </message>
        <message>
            <source>На паузе</source>
            <translation>Paused</translation>
        </message>
        <message>
            <source>Исправление по Shift+Pause</source>
            <translation>Correction with Shift+Pause</translation>
        </message>
        <message>
            <source>Выделите текст и нажмите Shift+Pause — он заменится на месте.</source>
            <translation>Select text and press Shift+Pause: it is replaced in place.</translation>
        </message>
        <message>
            <source>сегодня</source>
            <translation>today</translation>
        </message>
        <message>
            <source>за всё время</source>
            <translation>all time</translation>
        </message>
        <message>
            <source>Открыть конвертер</source>
            <translation>Open the converter</translation>
        </message>
        <message>
            <source>Инструкции и настройки</source>
            <translation>Guide and settings</translation>
        </message>
        <message>
            <source>Показать онбординг</source>
            <translation>Show the introduction</translation>
        </message>
        <message>
            <source>Завершить</source>
            <translation>Quit</translation>
        </message>
    </context>
    <context>
        <name>TextAssistantView</name>
        <message>
            <source>Отменить</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Идёт проверка…</source>
            <translation>Checking…</translation>
        </message>
        <message>
            <source>Проверка и перевод</source>
            <translation>Check and translate</translation>
        </message>
        <message>
            <source>Введите фразу или абзац. Проверка выполняется на компьютере.</source>
            <translation>Enter a sentence or a paragraph. The check runs on this computer.</translation>
        </message>
        <message>
            <source>Исходный текст</source>
            <translation>Original text</translation>
        </message>
        <message>
            <source>Действие</source>
            <translation>Action</translation>
        </message>
        <message>
            <source>Идёт проверка</source>
            <translation>Checking</translation>
        </message>
        <message>
            <source>Выполнить</source>
            <translation>Run</translation>
        </message>
        <message>
            <source>Проверить русский текст</source>
            <translation>Check Russian text</translation>
        </message>
        <message>
            <source>Перевести на русский</source>
            <translation>Translate into Russian</translation>
        </message>
        <message>
            <source>Перевести на английский</source>
            <translation>Translate into English</translation>
        </message>
        <message>
            <source>Текст без правок</source>
            <translation>No changes needed</translation>
        </message>
        <message>
            <source>Результат</source>
            <translation>Result</translation>
        </message>
        <message>
            <source>Скопировано</source>
            <translation>Copied</translation>
        </message>
        <message>
            <source>Скопировать</source>
            <translation>Copy</translation>
        </message>
        <message>
            <source>Не удалось получить ответ.</source>
            <translation>No answer could be obtained.</translation>
        </message>
    </context>
    <context>
        <name>TextModes</name>
        <message>
            <source>Сначала выделите текст.</source>
            <translation>Select some text first.</translation>
        </message>
        <message>
            <source>В выделении нет русских или английских букв.</source>
            <translation>The selection has no Russian or English letters.</translation>
        </message>
        <message>
            <source>Не удалось прочитать стандартный ввод.</source>
            <translation>Could not read standard input.</translation>
        </message>
        <message>
            <source>Не удалось записать стандартный вывод.</source>
            <translation>Could not write standard output.</translation>
        </message>
        <message>
            <source>Недостаточно памяти.</source>
            <translation>Out of memory.</translation>
        </message>
        <message>
            <source>Использование: kavrin --convert | kavrin --fix-layout [--layout КОД] [--languages КОД,КОД...] (коды: en, ru, de, es, fr, uk)</source>
            <translation>Usage: kavrin --convert | kavrin --fix-layout [--layout CODE] [--languages CODE,CODE...] (codes: en, ru, de, es, fr, uk)</translation>
        </message>
    </context>
    <context>
        <name>TrayApplication</name>
        <message>
            <source>Kavrin · нет дисплея X11: исправляет метод ввода</source>
            <translation>Kavrin · no X11 display: the input method corrects</translation>
        </message>
        <message>
            <source>Kavrin · работает · %1 · добавьте %2</source>
            <translation>Kavrin · running · %1 · add %2</translation>
        </message>
        <message>
            <source>kavrin: Kavrin не запущен (%1)</source>
            <translation>kavrin: Kavrin is not running (%1)</translation>
        </message>
        <message>
            <source>Kavrin · завершите настройку</source>
            <translation>Kavrin · finish the setup</translation>
        </message>
        <message>
            <source>Kavrin · на паузе</source>
            <translation>Kavrin · paused</translation>
        </message>
        <message>
            <source>Kavrin · нужен универсальный доступ</source>
            <translation>Kavrin · accessibility needed</translation>
        </message>
        <message>
            <source>Kavrin · добавьте %1</source>
            <translation>Kavrin · add %1</translation>
        </message>
        <message>
            <source>Kavrin · нужно перезапустить доступ</source>
            <translation>Kavrin · accessibility needs a restart</translation>
        </message>
        <message>
            <source>Kavrin · работает · %1</source>
            <translation>Kavrin · running · %1</translation>
        </message>
        <message>
            <source>Kavrin · запускается</source>
            <translation>Kavrin · starting</translation>
        </message>
        <message>
            <source>Настройка Kavrin</source>
            <translation>Kavrin setup</translation>
        </message>
        <message>
            <source>Проверка и перевод · Kavrin</source>
            <translation>Check and translate · Kavrin</translation>
        </message>
        <message>
            <source>Быстрый поиск</source>
            <translation>Quick search</translation>
        </message>
        <message>
            <source>Выберите приложение без автоисправления</source>
            <translation>Choose an application without autocorrection</translation>
        </message>
    </context>
    <context>
        <name>TrayPanelView</name>
        <message>
            <source>Kavrin</source>
            <translation>Kavrin</translation>
        </message>
        <message>
            <source>АКТИВНЫЕ ЯЗЫКИ</source>
            <translation>ACTIVE LANGUAGES</translation>
        </message>
        <message>
            <source>ТЕКУЩИЙ РЕЖИМ</source>
            <translation>CURRENT MODE</translation>
        </message>
        <message>
            <source>Режим: %1</source>
            <translation>Mode: %1</translation>
        </message>
        <message>
            <source>сегодня</source>
            <translation>today</translation>
        </message>
        <message>
            <source>за всё время</source>
            <translation>all time</translation>
        </message>
        <message>
            <source>Включить универсальный доступ</source>
            <translation>Turn on accessibility</translation>
        </message>
        <message>
            <source>Поиск</source>
            <translation>Search</translation>
        </message>
        <message>
            <source>Настройки</source>
            <translation>Settings</translation>
        </message>
        <message>
            <source>Проверить или перевести текст</source>
            <translation>Check or translate text</translation>
        </message>
        <message>
            <source>Настроить заново</source>
            <translation>Set up again</translation>
        </message>
        <message>
            <source>Завершить</source>
            <translation>Quit</translation>
        </message>
        <message>
            <source>Завершите настройку</source>
            <translation>Finish the setup</translation>
        </message>
        <message>
            <source>Нужен универсальный доступ</source>
            <translation>Accessibility needed</translation>
        </message>
        <message>
            <source>Добавьте выбранные раскладки</source>
            <translation>Add the chosen layouts</translation>
        </message>
        <message>
            <source>Работает</source>
            <translation>Running</translation>
        </message>
        <message>
            <source>Запускается</source>
            <translation>Starting</translation>
        </message>
        <message>
            <source>На паузе</source>
            <translation>Paused</translation>
        </message>
        <message>
            <source>Исправление включено</source>
            <translation>Correction on</translation>
        </message>
        <message>
            <source>Исправление выключено</source>
            <translation>Correction off</translation>
        </message>
        <message>
            <source>локально на компьютере</source>
            <translation>locally on this computer</translation>
        </message>
    </context>
    <context>
        <name>XdgAutostart</name>
        <message>
            <source>папка автозапуска недоступна (%1)</source>
            <translation>the autostart folder is not available (%1)</translation>
        </message>
    </context>
    <context>
        <name>kavrin::AppSettings</name>
        <message>
            <source>Настройки не сохраняются: %1 (%2). Изменения не потеряны: они будут записаны, когда запись снова станет возможна.</source>
            <translation>Settings are not being saved: %1 (%2). No change is lost: they will be written as soon as writing is possible again.</translation>
        </message>
        <message>
            <source>Не удалось изменить автозапуск: %1</source>
            <translation>Could not change launch at login: %1</translation>
        </message>
    </context>
    <context>
        <name>kavrin::KavrinDelegate</name>
        <message>
            <source>Исправление включено</source>
            <translation>Correction on</translation>
        </message>
        <message>
            <source>Настройки</source>
            <translation>Settings</translation>
        </message>
        <message>
            <source>Быстрый поиск</source>
            <translation>Quick search</translation>
        </message>
        <message>
            <source>Проверить или перевести текст</source>
            <translation>Check or translate text</translation>
        </message>
        <message>
            <source>Перевести выделение в другую раскладку</source>
            <translation>Convert the selection to the other layout</translation>
        </message>
        <message>
            <source>Завершить</source>
            <translation>Quit</translation>
        </message>
    </context>
    <context>
        <name>kavrin::ui::DashboardModel</name>
        <message>
            <source>Раскладку после исправления выбирает расширение Kavrin для GNOME Shell.</source>
            <translation>After a correction the Kavrin extension for GNOME Shell selects the layout.</translation>
        </message>
        <message>
            <source>Раскладку после исправления выбирает сочетание клавиш GNOME (Super+Пробел). Надёжнее включить расширение Kavrin для GNOME Shell.</source>
            <translation>After a correction GNOME’s shortcut (Super+Space) selects the layout. Turning on the Kavrin extension for GNOME Shell is more reliable.</translation>
        </message>
        <message>
            <source>Раскладку после исправления выбирает служба раскладок KDE.</source>
            <translation>After a correction KDE’s layout service selects the layout.</translation>
        </message>
        <message>
            <source>Раскладку после исправления выбирает Kavrin сам (XKB).</source>
            <translation>After a correction Kavrin selects the layout itself (XKB).</translation>
        </message>
        <message>
            <source>Сеанс Wayland: монитор набора видит только окна X11 (Xwayland). В окнах Wayland слова исправляет метод ввода Kavrin (IBus).</source>
            <translation>Wayland session: the typing monitor only sees X11 windows (Xwayland). In Wayland windows, the Kavrin input method (IBus) fixes words.</translation>
        </message>
        <message>
            <source>Метод ввода Kavrin сейчас выбран.</source>
            <translation>The Kavrin input method is selected.</translation>
        </message>
        <message>
            <source>Kavrin есть в источниках ввода: выберите его (Super+Пробел).</source>
            <translation>Kavrin is among the input sources: select it (Super+Space).</translation>
        </message>
        <message>
            <source>Добавьте Kavrin в источники ввода.</source>
            <translation>Add Kavrin to the input sources.</translation>
        </message>
        <message>
            <source>KDE: Параметры системы → Устройства ввода → Виртуальная клавиатура → IBus Wayland, затем добавьте Kavrin в ibus-setup → Методы ввода.</source>
            <translation>KDE: System Settings → Input Devices → Virtual Keyboard → IBus Wayland, then add Kavrin in ibus-setup → Input Method.</translation>
        </message>
        <message>
            <source>Выберите движок «Kavrin» в настройках IBus (ibus-setup).</source>
            <translation>Select the “Kavrin” engine in the IBus settings (ibus-setup).</translation>
        </message>
    </context>
</TS>
