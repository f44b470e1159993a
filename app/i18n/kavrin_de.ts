<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="ru">
    <context>
        <name>AppController</name>
        <message>
            <source>Нет дисплея X11: монитор набора выключен. В окнах Wayland слова исправляет метод ввода Kavrin (IBus): добавьте «Kavrin» в источники ввода и выберите его.</source>
            <translation>Kein X11-Display: Der Tippmonitor ist aus. In Wayland-Fenstern korrigiert die Kavrin-Eingabemethode (IBus) die Wörter: Fügen Sie „Kavrin“ zu den Eingabequellen hinzu und wählen Sie es aus.</translation>
        </message>
        <message>
            <source>Не удалось запустить исправление: другая программа удерживает Пробел или Enter.</source>
            <translation>Die Korrektur konnte nicht starten: Ein anderes Programm belegt die Leertaste oder die Eingabetaste.</translation>
        </message>
        <message>
            <source>Сеанс Wayland: монитор набора видит только окна X11 (Xwayland). В окнах Wayland слова исправляет метод ввода Kavrin (IBus): добавьте «Kavrin» в источники ввода.</source>
            <translation>Wayland-Sitzung: Die Tippüberwachung sieht nur X11-Fenster (Xwayland). In Wayland-Fenstern korrigiert die Kavrin-Eingabemethode (IBus) die Wörter: Fügen Sie „Kavrin“ zu den Eingabequellen hinzu.</translation>
        </message>
    </context>
    <context>
        <name>ApplicationChooser</name>
        <message>
            <source>Поиск</source>
            <translation>Suche</translation>
        </message>
        <message>
            <source>Приложения</source>
            <translation>Anwendungen</translation>
        </message>
        <message>
            <source>Добавить</source>
            <translation>Hinzufügen</translation>
        </message>
        <message>
            <source>Отменить</source>
            <translation>Abbrechen</translation>
        </message>
    </context>
    <context>
        <name>DashboardHome</name>
        <message>
            <source>Нет раскладки %1: исправляем между остальными языками. Добавьте её в настройках клавиатуры.</source>
            <translation>Keine Tastaturbelegung für %1: Korrektur zwischen den übrigen Sprachen. Fügen Sie sie in den Tastatureinstellungen hinzu.</translation>
        </message>
        <message>
            <source>Alt+Пробел сейчас занято другой программой: назначьте свою комбинацию на команду kavrin --quick-search в настройках клавиатуры.</source>
            <translation>Alt+Leertaste ist von einem anderen Programm belegt: Legen Sie in den Tastatureinstellungen ein eigenes Kürzel für den Befehl kavrin --quick-search fest.</translation>
        </message>
        <message>
            <source>Главная</source>
            <translation>Start</translation>
        </message>
        <message>
            <source>Всё важное о работе Kavrin сейчас.</source>
            <translation>Alles Wichtige über Kavrin auf einen Blick.</translation>
        </message>
        <message>
            <source>Проверить или перевести текст</source>
            <translation>Text prüfen oder übersetzen</translation>
        </message>
        <message>
            <source>Нужно закончить настройку</source>
            <translation>Die Einrichtung ist noch nicht abgeschlossen</translation>
        </message>
        <message>
            <source>Разрешить доступ</source>
            <translation>Zugriff erlauben</translation>
        </message>
        <message>
            <source>исправлено сегодня</source>
            <translation>heute korrigiert</translation>
        </message>
        <message>
            <source>исправлено всего</source>
            <translation>insgesamt korrigiert</translation>
        </message>
        <message>
            <source>ЧТО УМЕЕТ ПРИЛОЖЕНИЕ</source>
            <translation>WAS DIE ANWENDUNG KANN</translation>
        </message>
        <message>
            <source>Исправляет раскладку</source>
            <translation>Korrigiert das Layout</translation>
        </message>
        <message>
            <source>Не трогает сомнительные слова</source>
            <translation>Lässt zweifelhafte Wörter in Ruhe</translation>
        </message>
        <message>
            <source>Замена только при уверенном совпадении</source>
            <translation>Ersetzt nur bei sicherer Übereinstimmung</translation>
        </message>
        <message>
            <source>Открывает быстрый поиск</source>
            <translation>Öffnet die Schnellsuche</translation>
        </message>
        <message>
            <source>Нажмите Alt+Пробел в любом приложении</source>
            <translation>Drücken Sie Alt+Leertaste in einer beliebigen Anwendung</translation>
        </message>
        <message>
            <source>Звук после исправления</source>
            <translation>Ton nach einer Korrektur</translation>
        </message>
        <message>
            <source>Быстрый поиск · Alt+Пробел</source>
            <translation>Schnellsuche · Alt+Leertaste</translation>
        </message>
        <message>
            <source>Настройки не сохраняются</source>
            <translation>Einstellungen werden nicht gespeichert</translation>
        </message>
        <message>
            <source>Включить расширение для GNOME Shell</source>
            <translation>Erweiterung für GNOME Shell einschalten</translation>
        </message>
        <message>
            <source>Добавить Kavrin в источники ввода</source>
            <translation>Kavrin zu den Eingabequellen hinzufügen</translation>
        </message>
    </context>
    <context>
        <name>DashboardProfile</name>
        <message>
            <source>ПРОВЕРКА И ПЕРЕВОД</source>
            <translation>PRÜFEN UND ÜBERSETZEN</translation>
        </message>
        <message>
            <source>Программа запуска и модель в папке</source>
            <translation>Startprogramm und Modell im Ordner</translation>
        </message>
        <message>
            <source>Сервер модели на этом компьютере</source>
            <translation>Ein Modellserver auf diesem Computer</translation>
        </message>
        <message>
            <source>Чем проверять и переводить</source>
            <translation>Womit geprüft und übersetzt wird</translation>
        </message>
        <message>
            <source>Программа запуска runtime/llama-completion и модель Qwen3-4B-Instruct-2507-Q4_K_M.gguf — в папке %1.</source>
            <translation>Das Startprogramm runtime/llama-completion und das Modell Qwen3-4B-Instruct-2507-Q4_K_M.gguf gehören in den Ordner %1.</translation>
        </message>
        <message>
            <source>Адрес сервера</source>
            <translation>Serveradresse</translation>
        </message>
        <message>
            <source>Модель (для Ollama)</source>
            <translation>Modell (für Ollama)</translation>
        </message>
        <message>
            <source>Подойдут llama-server и Ollama. Только на этом компьютере: localhost, 127.0.0.1 или ::1.</source>
            <translation>llama-server und Ollama funktionieren. Nur auf diesem Computer: localhost, 127.0.0.1 oder ::1.</translation>
        </message>
        <message>
            <source>Управляйте работой через значок на панели задач.</source>
            <translation>Steuern Sie Kavrin über sein Symbol in der Taskleiste.</translation>
        </message>
        <message>
            <source>Значок всегда будет на панели задач</source>
            <translation>Das Symbol ist immer in der Taskleiste</translation>
        </message>
        <message>
            <source>Мой Kavrin</source>
            <translation>Mein Kavrin</translation>
        </message>
        <message>
            <source>Ваши итоги, состояние системы и подсказки.</source>
            <translation>Ihre Bilanz, der Zustand des Systems und Tipps.</translation>
        </message>
        <message>
            <source>исправлений всего</source>
            <translation>Korrekturen insgesamt</translation>
        </message>
        <message>
            <source>СОСТОЯНИЕ СИСТЕМЫ</source>
            <translation>SYSTEMZUSTAND</translation>
        </message>
        <message>
            <source>Универсальный доступ</source>
            <translation>Barrierefreiheit</translation>
        </message>
        <message>
            <source>Фоновая работа</source>
            <translation>Hintergrundbetrieb</translation>
        </message>
        <message>
            <source>Запускать при входе в систему</source>
            <translation>Bei der Anmeldung starten</translation>
        </message>
        <message>
            <source>Разрешить доступ</source>
            <translation>Zugriff erlauben</translation>
        </message>
        <message>
            <source>Как пользоваться</source>
            <translation>So funktioniert es</translation>
        </message>
        <message>
            <source>Печатайте как обычно в любом текстовом поле.</source>
            <translation>Tippen Sie wie gewohnt in einem beliebigen Textfeld.</translation>
        </message>
        <message>
            <source>Нажмите пробел или Enter — неверная раскладка исправится.</source>
            <translation>Drücken Sie die Leertaste oder Eingabe – das falsche Layout wird korrigiert.</translation>
        </message>
        <message>
            <source>Показать инструкцию сначала</source>
            <translation>Einführung erneut zeigen</translation>
        </message>
        <message>
            <source>Kavrin живёт на панели рядом с часами. Закройте окна — исправление продолжит работать.</source>
            <translation>Kavrin wohnt im Systembereich neben der Uhr. Schließen Sie die Fenster – die Korrektur läuft weiter.</translation>
        </message>
    </context>
    <context>
        <name>DashboardRules</name>
        <message>
            <source>Личные правила</source>
            <translation>Eigene Regeln</translation>
        </message>
        <message>
            <source>Научите Kavrin вашим словам и исключениям.</source>
            <translation>Bringen Sie Kavrin Ihre Wörter und Ausnahmen bei.</translation>
        </message>
        <message>
            <source>Мои слова</source>
            <translation>Meine Wörter</translation>
        </message>
        <message>
            <source>Добавьте имена, рабочие термины и сленг. Одно слово на строку — Kavrin начнёт узнавать его при следующем вводе.</source>
            <translation>Fügen Sie Namen, Fachbegriffe und Slang hinzu. Ein Wort pro Zeile – Kavrin erkennt es beim nächsten Tippen.</translation>
        </message>
        <message>
            <source>Не исправлять в приложениях</source>
            <translation>In diesen Anwendungen nicht korrigieren</translation>
        </message>
        <message>
            <source>Выберите приложения, где Kavrin должен оставаться на паузе.</source>
            <translation>Wählen Sie die Anwendungen, in denen Kavrin pausieren soll.</translation>
        </message>
        <message>
            <source>Выбрать приложение…</source>
            <translation>Anwendung auswählen …</translation>
        </message>
        <message>
            <source>Добавить ID приложения вручную</source>
            <translation>Anwendungs-ID manuell hinzufügen</translation>
        </message>
        <message>
            <source>Например org.gnome.TextEditor</source>
            <translation>Zum Beispiel org.gnome.TextEditor</translation>
        </message>
        <message>
            <source>ID приложения</source>
            <translation>Anwendungs-ID</translation>
        </message>
        <message>
            <source>Добавить ID приложения</source>
            <translation>Anwendungs-ID hinzufügen</translation>
        </message>
        <message>
            <source>Убрать %1</source>
            <translation>%1 entfernen</translation>
        </message>
        <message>
            <source>Отклик после исправления</source>
            <translation>Rückmeldung nach einer Korrektur</translation>
        </message>
        <message>
            <source>Проигрывать звук</source>
            <translation>Ton abspielen</translation>
        </message>
        <message>
            <source>Звук</source>
            <translation>Ton</translation>
        </message>
        <message>
            <source>Горячие клавиши</source>
            <translation>Tastenkürzel</translation>
        </message>
        <message>
            <source>Отменяет последнее исправление и запоминает слово. Если отменять нечего — переводит слово перед курсором в другую раскладку.</source>
            <translation>Macht die letzte Korrektur rückgängig und merkt sich das Wort. Gibt es nichts rückgängig zu machen, wandelt es das Wort vor dem Cursor in das andere Layout um.</translation>
        </message>
        <message>
            <source>Переводит выделенный текст в другую раскладку.</source>
            <translation>Wandelt den markierten Text in das andere Layout um.</translation>
        </message>
        <message>
            <source>Сейчас Shift+Pause занято другой программой: назначьте свою комбинацию на команду kavrin --convert-selection в настройках клавиатуры.</source>
            <translation>Umschalt+Pause ist von einem anderen Programm belegt: Legen Sie in den Tastatureinstellungen ein eigenes Kürzel für den Befehl kavrin --convert-selection fest.</translation>
        </message>
        <message>
            <source>Запоминать слово при отмене</source>
            <translation>Wort beim Rückgängigmachen merken</translation>
        </message>
    </context>
    <context>
        <name>DashboardView</name>
        <message>
            <source>Главная</source>
            <translation>Start</translation>
        </message>
        <message>
            <source>Правила</source>
            <translation>Regeln</translation>
        </message>
        <message>
            <source>Профиль</source>
            <translation>Profil</translation>
        </message>
        <message>
            <source>Разрешите Универсальный доступ, чтобы приложение могло заменить ошибочное слово.</source>
            <translation>Erlauben Sie die Barrierefreiheit, damit die Anwendung ein falsch getipptes Wort ersetzen kann.</translation>
        </message>
        <message>
            <source>Добавьте выбранные раскладки (</source>
            <translation>Fügen Sie die gewählten Layouts (</translation>
        </message>
        <message>
            <source>) в настройках клавиатуры системы.</source>
            <translation>) in den Tastatureinstellungen des Systems hinzu.</translation>
        </message>
        <message>
            <source>Автоисправление включено</source>
            <translation>Autokorrektur ist an</translation>
        </message>
        <message>
            <source>Автоисправление не запущено</source>
            <translation>Autokorrektur ist nicht gestartet</translation>
        </message>
        <message>
            <source>Автоисправление на паузе</source>
            <translation>Autokorrektur ist pausiert</translation>
        </message>
        <message>
            <source>Языки: </source>
            <translation>Sprachen: </translation>
        </message>
        <message>
            <source> · исправляем после пробела или Enter</source>
            <translation> · Korrektur nach Leertaste oder Eingabe</translation>
        </message>
        <message>
            <source>Русские · например: маркетплейс</source>
            <translation>Russisch · z. B. маркетплейс</translation>
        </message>
        <message>
            <source>English · например: Kubernetes</source>
            <translation>Englisch · z. B. Kubernetes</translation>
        </message>
        <message>
            <source>Deutsch · Beispiel: Produktname</source>
            <translation>Deutsch · z. B. Produktname</translation>
        </message>
        <message>
            <source>Español · ejemplo: producto</source>
            <translation>Spanisch · z. B. producto</translation>
        </message>
        <message>
            <source>Français · exemple : produit</source>
            <translation>Französisch · z. B. produit</translation>
        </message>
        <message numerus="yes">
            <source>%n слово</source>
            <translation>
                <numerusform>%n Wort</numerusform>
                <numerusform>%n Wörter</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>день с приложением</source>
            <translation>
                <numerusform>Tag mit Kavrin</numerusform>
                <numerusform>Tage mit Kavrin</numerusform>
            </translation>
        </message>
        <message>
            <source>Українська · наприклад: застосунок</source>
            <translation>Ukrainisch · z. B. застосунок</translation>
        </message>
    </context>
    <context>
        <name>KavrinBusService</name>
        <message>
            <source>нет сеансовой шины D-Bus</source>
            <translation>kein D-Bus-Sitzungsbus</translation>
        </message>
        <message>
            <source>Текст слишком длинный: можно преобразовать не больше %1 знаков за раз.</source>
            <translation>Der Text ist zu lang: Es lassen sich höchstens %1 Zeichen auf einmal umwandeln.</translation>
        </message>
    </context>
    <context>
        <name>KavrinMain</name>
        <message>
            <source>Использование: kavrin --quick-search</source>
            <translation>Aufruf: kavrin --quick-search</translation>
        </message>
        <message>
            <source>Не удалось прочитать стандартный ввод.</source>
            <translation>Die Standardeingabe konnte nicht gelesen werden.</translation>
        </message>
        <message>
            <source>Не удалось записать стандартный вывод.</source>
            <translation>Die Standardausgabe konnte nicht geschrieben werden.</translation>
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
            <translation>Aufruf:
  kavrin                          die Anwendung im Systembereich
  kavrin --headless [--enable]    Korrektur ohne Fenster
  kavrin --convert                Standardeingabe zwischen den Layouts umwandeln
  kavrin --fix-layout [--layout CODE] [--languages CODE,CODE...]
                                  jedes Wort der Standardeingabe korrigieren
  kavrin --proofread AKTION       Standardeingabe lokal prüfen oder übersetzen
  kavrin --diagnose               Zustand der Eingabequellen und der Barrierefreiheit
  kavrin --render-preview [ORDNER] Vorschaubilder (standardmäßig design-previews)
  kavrin --convert-selection      die laufende Anwendung wandelt die Auswahl um
  kavrin --quick-search           die laufende Anwendung öffnet die Schnellsuche
  kavrin --ibus                   die IBus-Eingabemethode (von ibus-daemon gestartet)
  kavrin --help | --version
AKTION: proofread, translateToRussian, translateToEnglish; CODE: en, ru, de, es, fr, uk
</translation>
        </message>
        <message>
            <source>Использование: kavrin --proofread proofread|translateToRussian|translateToEnglish</source>
            <translation>Aufruf: kavrin --proofread proofread|translateToRussian|translateToEnglish</translation>
        </message>
        <message>
            <source>Использование: kavrin --headless [--enable]</source>
            <translation>Aufruf: kavrin --headless [--enable]</translation>
        </message>
        <message>
            <source>Использование: kavrin --convert-selection</source>
            <translation>Aufruf: kavrin --convert-selection</translation>
        </message>
        <message>
            <source>Режимы %1 и %2 нельзя использовать вместе. Справка: kavrin --help</source>
            <translation>Die Modi %1 und %2 können nicht zusammen verwendet werden. Hilfe: kavrin --help</translation>
        </message>
        <message>
            <source>kavrin: неизвестный параметр «%1»</source>
            <translation>kavrin: unbekannte Option „%1“</translation>
        </message>
        <message>
            <source>kavrin: лишний аргумент «%1»</source>
            <translation>kavrin: unerwartetes Argument „%1“</translation>
        </message>
        <message>
            <source>kavrin %1</source>
            <translation>kavrin %1</translation>
        </message>
        <message>
            <source>в этой сборке нет рендера превью</source>
            <translation>dieser Build enthält keinen Vorschau-Renderer</translation>
        </message>
        <message>
            <source>Превью сохранены: %1</source>
            <translation>Vorschaubilder gespeichert: %1</translation>
        </message>
        <message>
            <source>Ошибка рендера: %1</source>
            <translation>Fehler beim Rendern: %1</translation>
        </message>
    </context>
    <context>
        <name>LanguageSelectionCard</name>
        <message>
            <source>ЯЗЫКИ АВТОИСПРАВЛЕНИЯ</source>
            <translation>SPRACHEN DER AUTOKORREKTUR</translation>
        </message>
        <message>
            <source>Выберите минимум два языка</source>
            <translation>Wählen Sie mindestens zwei Sprachen</translation>
        </message>
        <message>
            <source>Работает с English, Русским, Deutsch, Español, Français и Українською. Языки можно менять в любой момент.</source>
            <translation>Funktioniert mit English, Русский, Deutsch, Español, Français und Українська. Die Sprachen lassen sich jederzeit ändern.</translation>
        </message>
    </context>
    <context>
        <name>LayoutConverterView</name>
        <message>
            <source>Конвертер раскладки</source>
            <translation>Layout-Konverter</translation>
        </message>
        <message>
            <source>Вставьте текст — обработка останется на компьютере.</source>
            <translation>Fügen Sie Text ein – die Verarbeitung bleibt auf dem Computer.</translation>
        </message>
        <message>
            <source>Закрыть</source>
            <translation>Schließen</translation>
        </message>
        <message>
            <source>Исходный текст</source>
            <translation>Ausgangstext</translation>
        </message>
        <message>
            <source>Исправить РУ ↔ EN</source>
            <translation>RU ↔ EN korrigieren</translation>
        </message>
        <message>
            <source>Результат появится здесь</source>
            <translation>Das Ergebnis erscheint hier</translation>
        </message>
        <message>
            <source>Скопировать результат</source>
            <translation>Ergebnis kopieren</translation>
        </message>
    </context>
    <context>
        <name>LayoutServiceProvider</name>
        <message>
            <source>Сначала выделите текст.</source>
            <translation>Markieren Sie zuerst einen Text.</translation>
        </message>
        <message>
            <source>В выделении нет русских или английских букв.</source>
            <translation>Die Auswahl enthält keine russischen oder englischen Buchstaben.</translation>
        </message>
    </context>
    <context>
        <name>LocalTextAssistant</name>
        <message>
            <source>Укажите в настройках адрес сервера модели на этом компьютере, например %1.</source>
            <translation>Geben Sie in den Einstellungen die Adresse eines Modellservers auf diesem Computer an, zum Beispiel %1.</translation>
        </message>
        <message>
            <source>Не удалось подключиться к серверу модели %1. Запустите сервер или исправьте адрес в настройках.</source>
            <translation>Keine Verbindung zum Modellserver %1. Starten Sie den Server oder korrigieren Sie die Adresse in den Einstellungen.</translation>
        </message>
        <message>
            <source>Сервер модели %1 не ответил за %2 с.</source>
            <translation>Der Modellserver %1 hat nicht innerhalb von %2 s geantwortet.</translation>
        </message>
        <message>
            <source>Сервер модели %1 ответил ошибкой: %2</source>
            <translation>Der Modellserver %1 antwortete mit einem Fehler: %2</translation>
        </message>
        <message>
            <source>Положите программу запуска (%2) и модель (%3) в папку %1 или укажите другую папку в переменной %4.</source>
            <translation>Legen Sie das Startprogramm (%2) und das Modell (%3) in den Ordner %1 oder geben Sie in der Variablen %4 einen anderen Ordner an.</translation>
        </message>
        <message>
            <source>Текст слишком длинный: %1 из 1 500 символов.</source>
            <translation>Der Text ist zu lang: %1 von 1.500 Zeichen.</translation>
        </message>
        <message>
            <source>Программа запуска сообщила: %1</source>
            <translation>Das Startprogramm meldete: %1</translation>
        </message>
        <message>
            <source>Локальная модель для проверки текста не установлена.</source>
            <translation>Das lokale Modell zur Textprüfung ist nicht installiert.</translation>
        </message>
        <message>
            <source>Введите от 1 до 1 500 символов.</source>
            <translation>Geben Sie 1 bis 1.500 Zeichen ein.</translation>
        </message>
        <message>
            <source>Не удалось запустить локальную проверку.</source>
            <translation>Die lokale Prüfung konnte nicht gestartet werden.</translation>
        </message>
        <message>
            <source>Модель не вернула полный результат. Попробуйте более короткий фрагмент.</source>
            <translation>Das Modell hat kein vollständiges Ergebnis geliefert. Versuchen Sie einen kürzeren Abschnitt.</translation>
        </message>
    </context>
    <context>
        <name>MarketingLanguageView</name>
        <message>
            <source>Выберите языки</source>
            <translation>Sprachen wählen</translation>
        </message>
    </context>
    <context>
        <name>MarketingProblemView</name>
        <message>
            <source>НЕВЕРНАЯ РАСКЛАДКА</source>
            <translation>FALSCHES LAYOUT</translation>
        </message>
        <message>
            <source>ПИСЬМО</source>
            <translation>E-MAIL</translation>
        </message>
        <message>
            <source>ПОИСК</source>
            <translation>SUCHE</translation>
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
            <translation>Erweiterung aktivieren</translation>
        </message>
        <message>
            <source>Не сейчас</source>
            <translation>Nicht jetzt</translation>
        </message>
        <message>
            <source>GNOME сам выбирает раскладку и отменяет выбор других программ. Чтобы после исправления вы печатали уже на нужном языке, Kavrin ставит небольшое расширение для GNOME Shell. Включить его?</source>
            <translation>GNOME wählt die Tastaturbelegung selbst und macht die Wahl anderer Programme rückgängig. Damit Sie nach einer Korrektur gleich in der richtigen Sprache weiterschreiben, bringt Kavrin eine kleine Erweiterung für die GNOME Shell mit. Aktivieren?</translation>
        </message>
        <message>
            <source>Расширение Kavrin для GNOME Shell включено.</source>
            <translation>Die Kavrin-Erweiterung für die GNOME Shell ist aktiviert.</translation>
        </message>
        <message>
            <source>Не удалось включить расширение. Его можно включить позже на главной странице настроек или в приложении «Расширения».</source>
            <translation>Die Erweiterung konnte nicht aktiviert werden. Sie können sie später auf der Startseite der Einstellungen oder in der App „Erweiterungen“ aktivieren.</translation>
        </message>
        <message>
            <source>ПИСЬМО</source>
            <translation>E-MAIL</translation>
        </message>
        <message>
            <source>ПОИСК</source>
            <translation>SUCHE</translation>
        </message>
        <message>
            <source>ЧАТ</source>
            <translation>CHAT</translation>
        </message>
        <message>
            <source>ЗАМЕТКИ</source>
            <translation>NOTIZEN</translation>
        </message>
        <message>
            <source>← Назад</source>
            <translation>← Zurück</translation>
        </message>
        <message>
            <source>ИСТОРИЯ %1 ИЗ 5</source>
            <translation>GESCHICHTE %1 VON 5</translation>
        </message>
        <message>
            <source>«Опять стирать и печатать заново…»</source>
            <translation>„Schon wieder löschen und neu tippen …“</translation>
        </message>
        <message>
            <source>Теперь Лиза просто пишет — и не думает о раскладке.</source>
            <translation>Jetzt schreibt Lisa einfach – und denkt nicht an das Layout.</translation>
        </message>
        <message>
            <source>Теперь Лиза исправляет фразу и сразу возвращается к работе.</source>
            <translation>Jetzt korrigiert Lisa den Satz und ist sofort wieder bei der Arbeit.</translation>
        </message>
        <message>
            <source>ОБЫЧНЫЙ РАБОЧИЙ ДЕНЬ</source>
            <translation>EIN GANZ NORMALER ARBEITSTAG</translation>
        </message>
        <message>
            <source>Мысль готова.
Раскладка — нет.</source>
            <translation>Der Gedanke steht.
Das Layout nicht.</translation>
        </message>
        <message>
            <source>Лиза пишет важное письмо, но вместо «привет» получает ghbdtn. Знакомо?</source>
            <translation>Lisa schreibt eine wichtige E-Mail, doch statt „привет“ steht da ghbdtn. Kommt Ihnen das bekannt vor?</translation>
        </message>
        <message>
            <source>НЕЗАМЕТНАЯ РУТИНА</source>
            <translation>DIE UNAUFFÄLLIGE ROUTINE</translation>
        </message>
        <message>
            <source>Мелочь, которая
крадёт фокус.</source>
            <translation>Eine Kleinigkeit,
die die Konzentration raubt.</translation>
        </message>
        <message>
            <source>Письмо, поиск, заметка, чат — каждое перепечатывание сбивает мысль и растягивает работу.</source>
            <translation>E-Mail, Suche, Notiz, Chat – jedes erneute Tippen unterbricht den Gedanken und zieht die Arbeit in die Länge.</translation>
        </message>
        <message>
            <source>ПОМОЩНИК РЯДОМ</source>
            <translation>HILFE GANZ NAH</translation>
        </message>
        <message>
            <source>Печатайте дальше —
мы всё исправим.</source>
            <translation>Tippen Sie weiter –
wir korrigieren alles.</translation>
        </message>
        <message>
            <source>Одно действие —
и текст читается.</source>
            <translation>Ein Handgriff –
und der Text ist lesbar.</translation>
        </message>
        <message>
            <source>Kavrin распознаёт язык после пробела, исправляет слово и включает нужную раскладку автоматически.</source>
            <translation>Kavrin erkennt die Sprache nach dem Leerzeichen, korrigiert das Wort und wählt automatisch das richtige Layout.</translation>
        </message>
        <message>
            <source>Выделите фразу и нажмите Shift+Pause или откройте конвертер — обработка останется на вашем компьютере.</source>
            <translation>Markieren Sie einen Satz und drücken Sie Umschalt+Pause oder öffnen Sie den Konverter – alles bleibt auf Ihrem Computer.</translation>
        </message>
        <message>
            <source>ФОКУС ВОЗВРАЩАЕТСЯ</source>
            <translation>DIE KONZENTRATION KEHRT ZURÜCK</translation>
        </message>
        <message>
            <source>Меньше правок.
Больше общения.</source>
            <translation>Weniger Korrekturen.
Mehr Austausch.</translation>
        </message>
        <message>
            <source>Письма уходят вовремя, поиск находит нужное, а разговор продолжается без неловких пауз.</source>
            <translation>E-Mails gehen pünktlich raus, die Suche findet das Richtige, und das Gespräch läuft ohne peinliche Pausen weiter.</translation>
        </message>
        <message>
            <source>Лиза исправляет фразу за одно действие и возвращается к письму, поиску или разговору.</source>
            <translation>Lisa korrigiert den Satz mit einem Handgriff und kehrt zu ihrer E-Mail, Suche oder Unterhaltung zurück.</translation>
        </message>
        <message>
            <source>ТЕПЕРЬ ВАШ ХОД</source>
            <translation>JETZT SIND SIE DRAN</translation>
        </message>
        <message>
            <source>Пусть раскладка
не прерывает день.</source>
            <translation>Lassen Sie sich den Tag
nicht vom Layout unterbrechen.</translation>
        </message>
        <message>
            <source>Включите Kavrin и печатайте как обычно — остальное он возьмёт на себя.</source>
            <translation>Schalten Sie Kavrin ein und tippen Sie wie gewohnt – um den Rest kümmert es sich.</translation>
        </message>
        <message>
            <source>Да, это знакомо</source>
            <translation>Ja, kenne ich</translation>
        </message>
        <message>
            <source>Вернуть фокус</source>
            <translation>Konzentration zurückholen</translation>
        </message>
        <message>
            <source>Показать результат</source>
            <translation>Ergebnis zeigen</translation>
        </message>
        <message>
            <source>Хочу так же</source>
            <translation>Das will ich auch</translation>
        </message>
        <message>
            <source>Начать печатать</source>
            <translation>Loslegen</translation>
        </message>
    </context>
    <context>
        <name>PreviewRenderer</name>
        <message>
            <source>не удалось закодировать %1 в PNG (KavrinPreview, код 2)</source>
            <translation>%1 konnte nicht als PNG kodiert werden (KavrinPreview, Code 2)</translation>
        </message>
        <message>
            <source>не удалось записать %1: %2</source>
            <translation>%1 konnte nicht geschrieben werden: %2</translation>
        </message>
        <message>
            <source>не удалось построить %1: %2</source>
            <translation>%1 konnte nicht aufgebaut werden: %2</translation>
        </message>
        <message>
            <source>не удалось нарисовать %1 размером %2 × %3 (KavrinPreview, код 1)</source>
            <translation>%1 konnte nicht in %2 × %3 gezeichnet werden (KavrinPreview, Code 1)</translation>
        </message>
        <message>
            <source>не удалось создать папку %1</source>
            <translation>der Ordner %1 konnte nicht angelegt werden</translation>
        </message>
        <message>
            <source>не удалось прочитать %1</source>
            <translation>%1 konnte nicht gelesen werden</translation>
        </message>
        <message>
            <source>не удалось создать временную папку: %1</source>
            <translation>es konnte kein temporärer Ordner angelegt werden: %1</translation>
        </message>
    </context>
    <context>
        <name>QuickSearchView</name>
        <message>
            <source>Закрыть</source>
            <translation>Schließen</translation>
        </message>
        <message>
            <source>Быстрый поиск</source>
            <translation>Schnellsuche</translation>
        </message>
        <message>
            <source>Что найти?</source>
            <translation>Wonach suchen Sie?</translation>
        </message>
        <message>
            <source>Найти</source>
            <translation>Suchen</translation>
        </message>
        <message>
            <source>Enter — открыть запрос в Google</source>
            <translation>Eingabe – Suche in Google öffnen</translation>
        </message>
    </context>
    <context>
        <name>SelectionConversion</name>
        <message>
            <source>Не удалось преобразовать выделение.</source>
            <translation>Die Auswahl konnte nicht umgewandelt werden.</translation>
        </message>
        <message>
            <source>Выделение уже преобразуется.</source>
            <translation>Die Auswahl wird bereits umgewandelt.</translation>
        </message>
    </context>
    <context>
        <name>StatusRow</name>
        <message>
            <source>ГОТОВО</source>
            <translation>ERLEDIGT</translation>
        </message>
        <message>
            <source>НУЖНО</source>
            <translation>NÖTIG</translation>
        </message>
    </context>
    <context>
        <name>StoreDashboardView</name>
        <message>
            <source>Мой Kavrin</source>
            <translation>Mein Kavrin</translation>
        </message>
        <message>
            <source>Открыть конвертер</source>
            <translation>Konverter öffnen</translation>
        </message>
        <message>
            <source>Служба готова</source>
            <translation>Dienst bereit</translation>
        </message>
        <message>
            <source>Служба на паузе</source>
            <translation>Dienst pausiert</translation>
        </message>
        <message>
            <source>Для исправления по запросу Kavrin читает только выделенный текст, когда вы нажимаете Shift+Pause, через специальные возможности (AT-SPI) или буфер обмена; набор с клавиатуры при этом не отслеживается.</source>
            <translation>Für die Korrektur auf Wunsch liest Kavrin nur den markierten Text, wenn Sie Umschalt+Pause drücken, über die Barrierefreiheit (AT-SPI) oder die Zwischenablage; Ihre Eingaben werden dabei nicht verfolgt.</translation>
        </message>
        <message>
            <source>НАСТРОЙКИ</source>
            <translation>EINSTELLUNGEN</translation>
        </message>
        <message>
            <source>Звук после исправления</source>
            <translation>Ton nach einer Korrektur</translation>
        </message>
        <message>
            <source>Сигнал подтверждает успешную замену текста</source>
            <translation>Ein Ton bestätigt, dass der Text ersetzt wurde</translation>
        </message>
        <message>
            <source>Запускать при входе в систему</source>
            <translation>Bei der Anmeldung starten</translation>
        </message>
        <message>
            <source>Kavrin будет доступен на панели после входа</source>
            <translation>Kavrin ist nach der Anmeldung im Systembereich verfügbar</translation>
        </message>
        <message>
            <source>КАК ИСПРАВИТЬ ТЕКСТ</source>
            <translation>SO KORRIGIEREN SIE TEXT</translation>
        </message>
        <message>
            <source>Выделите текст в любом приложении</source>
            <translation>Markieren Sie Text in einer beliebigen Anwendung</translation>
        </message>
        <message>
            <source>Нажмите Shift+Pause</source>
            <translation>Drücken Sie Umschalt+Pause</translation>
        </message>
        <message>
            <source>Текст заменится на месте, в нужной раскладке</source>
            <translation>Der Text wird an Ort und Stelle im richtigen Layout ersetzt</translation>
        </message>
        <message>
            <source>Показать инструкцию сначала</source>
            <translation>Einführung erneut zeigen</translation>
        </message>
    </context>
    <context>
        <name>StoreTrayPanelView</name>
        <message>
            <source>Готов</source>
            <translation>Bereit</translation>
        </message>
        <message>
            <source>На паузе</source>
            <translation>Pausiert</translation>
        </message>
        <message>
            <source>Исправление по Shift+Pause</source>
            <translation>Korrektur mit Umschalt+Pause</translation>
        </message>
        <message>
            <source>Выделите текст и нажмите Shift+Pause — он заменится на месте.</source>
            <translation>Markieren Sie Text und drücken Sie Umschalt+Pause: Er wird an Ort und Stelle ersetzt.</translation>
        </message>
        <message>
            <source>сегодня</source>
            <translation>heute</translation>
        </message>
        <message>
            <source>за всё время</source>
            <translation>insgesamt</translation>
        </message>
        <message>
            <source>Открыть конвертер</source>
            <translation>Konverter öffnen</translation>
        </message>
        <message>
            <source>Инструкции и настройки</source>
            <translation>Anleitung und Einstellungen</translation>
        </message>
        <message>
            <source>Показать онбординг</source>
            <translation>Einführung zeigen</translation>
        </message>
        <message>
            <source>Завершить</source>
            <translation>Beenden</translation>
        </message>
    </context>
    <context>
        <name>TextAssistantView</name>
        <message>
            <source>Отменить</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Идёт проверка…</source>
            <translation>Wird geprüft…</translation>
        </message>
        <message>
            <source>Проверка и перевод</source>
            <translation>Prüfen und übersetzen</translation>
        </message>
        <message>
            <source>Введите фразу или абзац. Проверка выполняется на компьютере.</source>
            <translation>Geben Sie einen Satz oder Absatz ein. Die Prüfung läuft auf dem Computer.</translation>
        </message>
        <message>
            <source>Исходный текст</source>
            <translation>Ausgangstext</translation>
        </message>
        <message>
            <source>Действие</source>
            <translation>Aktion</translation>
        </message>
        <message>
            <source>Идёт проверка</source>
            <translation>Wird geprüft</translation>
        </message>
        <message>
            <source>Выполнить</source>
            <translation>Ausführen</translation>
        </message>
        <message>
            <source>Проверить русский текст</source>
            <translation>Russischen Text prüfen</translation>
        </message>
        <message>
            <source>Перевести на русский</source>
            <translation>Ins Russische übersetzen</translation>
        </message>
        <message>
            <source>Перевести на английский</source>
            <translation>Ins Englische übersetzen</translation>
        </message>
        <message>
            <source>Текст без правок</source>
            <translation>Keine Änderungen nötig</translation>
        </message>
        <message>
            <source>Результат</source>
            <translation>Ergebnis</translation>
        </message>
        <message>
            <source>Скопировано</source>
            <translation>Kopiert</translation>
        </message>
        <message>
            <source>Скопировать</source>
            <translation>Kopieren</translation>
        </message>
        <message>
            <source>Не удалось получить ответ.</source>
            <translation>Es kam keine Antwort.</translation>
        </message>
    </context>
    <context>
        <name>TextModes</name>
        <message>
            <source>Сначала выделите текст.</source>
            <translation>Markieren Sie zuerst einen Text.</translation>
        </message>
        <message>
            <source>В выделении нет русских или английских букв.</source>
            <translation>Die Auswahl enthält keine russischen oder englischen Buchstaben.</translation>
        </message>
        <message>
            <source>Не удалось прочитать стандартный ввод.</source>
            <translation>Die Standardeingabe konnte nicht gelesen werden.</translation>
        </message>
        <message>
            <source>Не удалось записать стандартный вывод.</source>
            <translation>Die Standardausgabe konnte nicht geschrieben werden.</translation>
        </message>
        <message>
            <source>Недостаточно памяти.</source>
            <translation>Nicht genügend Arbeitsspeicher.</translation>
        </message>
        <message>
            <source>Использование: kavrin --convert | kavrin --fix-layout [--layout КОД] [--languages КОД,КОД...] (коды: en, ru, de, es, fr, uk)</source>
            <translation>Aufruf: kavrin --convert | kavrin --fix-layout [--layout CODE] [--languages CODE,CODE...] (Codes: en, ru, de, es, fr, uk)</translation>
        </message>
    </context>
    <context>
        <name>TrayApplication</name>
        <message>
            <source>Kavrin · нет дисплея X11: исправляет метод ввода</source>
            <translation>Kavrin · kein X11-Display: Die Eingabemethode korrigiert</translation>
        </message>
        <message>
            <source>Kavrin · работает · %1 · добавьте %2</source>
            <translation>Kavrin · aktiv · %1 · %2 hinzufügen</translation>
        </message>
        <message>
            <source>kavrin: Kavrin не запущен (%1)</source>
            <translation>kavrin: Kavrin läuft nicht (%1)</translation>
        </message>
        <message>
            <source>Kavrin · завершите настройку</source>
            <translation>Kavrin · Einrichtung abschließen</translation>
        </message>
        <message>
            <source>Kavrin · на паузе</source>
            <translation>Kavrin · pausiert</translation>
        </message>
        <message>
            <source>Kavrin · нужен универсальный доступ</source>
            <translation>Kavrin · Barrierefreiheit nötig</translation>
        </message>
        <message>
            <source>Kavrin · добавьте %1</source>
            <translation>Kavrin · %1 hinzufügen</translation>
        </message>
        <message>
            <source>Kavrin · нужно перезапустить доступ</source>
            <translation>Kavrin · Barrierefreiheit muss neu gestartet werden</translation>
        </message>
        <message>
            <source>Kavrin · работает · %1</source>
            <translation>Kavrin · aktiv · %1</translation>
        </message>
        <message>
            <source>Kavrin · запускается</source>
            <translation>Kavrin · startet</translation>
        </message>
        <message>
            <source>Настройка Kavrin</source>
            <translation>Kavrin einrichten</translation>
        </message>
        <message>
            <source>Проверка и перевод · Kavrin</source>
            <translation>Prüfen und übersetzen · Kavrin</translation>
        </message>
        <message>
            <source>Быстрый поиск</source>
            <translation>Schnellsuche</translation>
        </message>
        <message>
            <source>Выберите приложение без автоисправления</source>
            <translation>Anwendung ohne Autokorrektur auswählen</translation>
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
            <translation>AKTIVE SPRACHEN</translation>
        </message>
        <message>
            <source>ТЕКУЩИЙ РЕЖИМ</source>
            <translation>AKTUELLER MODUS</translation>
        </message>
        <message>
            <source>Режим: %1</source>
            <translation>Modus: %1</translation>
        </message>
        <message>
            <source>сегодня</source>
            <translation>heute</translation>
        </message>
        <message>
            <source>за всё время</source>
            <translation>insgesamt</translation>
        </message>
        <message>
            <source>Включить универсальный доступ</source>
            <translation>Barrierefreiheit einschalten</translation>
        </message>
        <message>
            <source>Поиск</source>
            <translation>Suche</translation>
        </message>
        <message>
            <source>Настройки</source>
            <translation>Einstellungen</translation>
        </message>
        <message>
            <source>Проверить или перевести текст</source>
            <translation>Text prüfen oder übersetzen</translation>
        </message>
        <message>
            <source>Настроить заново</source>
            <translation>Neu einrichten</translation>
        </message>
        <message>
            <source>Завершить</source>
            <translation>Beenden</translation>
        </message>
        <message>
            <source>Завершите настройку</source>
            <translation>Einrichtung abschließen</translation>
        </message>
        <message>
            <source>Нужен универсальный доступ</source>
            <translation>Barrierefreiheit nötig</translation>
        </message>
        <message>
            <source>Добавьте выбранные раскладки</source>
            <translation>Gewählte Layouts hinzufügen</translation>
        </message>
        <message>
            <source>Работает</source>
            <translation>Aktiv</translation>
        </message>
        <message>
            <source>Запускается</source>
            <translation>Startet</translation>
        </message>
        <message>
            <source>На паузе</source>
            <translation>Pausiert</translation>
        </message>
        <message>
            <source>Исправление включено</source>
            <translation>Korrektur an</translation>
        </message>
        <message>
            <source>Исправление выключено</source>
            <translation>Korrektur aus</translation>
        </message>
        <message>
            <source>локально на компьютере</source>
            <translation>lokal auf dem Computer</translation>
        </message>
    </context>
    <context>
        <name>XdgAutostart</name>
        <message>
            <source>папка автозапуска недоступна (%1)</source>
            <translation>der Autostart-Ordner ist nicht verfügbar (%1)</translation>
        </message>
    </context>
    <context>
        <name>kavrin::AppSettings</name>
        <message>
            <source>Настройки не сохраняются: %1 (%2). Изменения не потеряны: они будут записаны, когда запись снова станет возможна.</source>
            <translation>Die Einstellungen werden nicht gespeichert: %1 (%2). Keine Änderung geht verloren: Sie werden geschrieben, sobald das wieder möglich ist.</translation>
        </message>
        <message>
            <source>Не удалось изменить автозапуск: %1</source>
            <translation>Der Start bei der Anmeldung konnte nicht geändert werden: %1</translation>
        </message>
    </context>
    <context>
        <name>kavrin::KavrinDelegate</name>
        <message>
            <source>Исправление включено</source>
            <translation>Korrektur an</translation>
        </message>
        <message>
            <source>Настройки</source>
            <translation>Einstellungen</translation>
        </message>
        <message>
            <source>Быстрый поиск</source>
            <translation>Schnellsuche</translation>
        </message>
        <message>
            <source>Проверить или перевести текст</source>
            <translation>Text prüfen oder übersetzen</translation>
        </message>
        <message>
            <source>Перевести выделение в другую раскладку</source>
            <translation>Auswahl in das andere Layout umwandeln</translation>
        </message>
        <message>
            <source>Завершить</source>
            <translation>Beenden</translation>
        </message>
    </context>
    <context>
        <name>kavrin::ui::DashboardModel</name>
        <message>
            <source>Раскладку после исправления выбирает расширение Kavrin для GNOME Shell.</source>
            <translation>Nach einer Korrektur wählt die Kavrin-Erweiterung für GNOME Shell das Layout.</translation>
        </message>
        <message>
            <source>Раскладку после исправления выбирает сочетание клавиш GNOME (Super+Пробел). Надёжнее включить расширение Kavrin для GNOME Shell.</source>
            <translation>Nach einer Korrektur wählt das GNOME-Tastenkürzel (Super+Leertaste) das Layout. Zuverlässiger ist die Kavrin-Erweiterung für GNOME Shell.</translation>
        </message>
        <message>
            <source>Раскладку после исправления выбирает служба раскладок KDE.</source>
            <translation>Nach einer Korrektur wählt der Layout-Dienst von KDE das Layout.</translation>
        </message>
        <message>
            <source>Раскладку после исправления выбирает Kavrin сам (XKB).</source>
            <translation>Nach einer Korrektur wählt Kavrin das Layout selbst (XKB).</translation>
        </message>
        <message>
            <source>Сеанс Wayland: монитор набора видит только окна X11 (Xwayland). В окнах Wayland слова исправляет метод ввода Kavrin (IBus).</source>
            <translation>Wayland-Sitzung: Die Tippüberwachung sieht nur X11-Fenster (Xwayland). In Wayland-Fenstern korrigiert die Kavrin-Eingabemethode (IBus) die Wörter.</translation>
        </message>
        <message>
            <source>Метод ввода Kavrin сейчас выбран.</source>
            <translation>Die Kavrin-Eingabemethode ist ausgewählt.</translation>
        </message>
        <message>
            <source>Kavrin есть в источниках ввода: выберите его (Super+Пробел).</source>
            <translation>Kavrin ist in den Eingabequellen: Wählen Sie es aus (Super+Leertaste).</translation>
        </message>
        <message>
            <source>Добавьте Kavrin в источники ввода.</source>
            <translation>Fügen Sie Kavrin zu den Eingabequellen hinzu.</translation>
        </message>
        <message>
            <source>KDE: Параметры системы → Устройства ввода → Виртуальная клавиатура → IBus Wayland, затем добавьте Kavrin в ibus-setup → Методы ввода.</source>
            <translation>KDE: Systemeinstellungen → Eingabegeräte → Virtuelle Tastatur → IBus Wayland, dann Kavrin in ibus-setup → Eingabemethode hinzufügen.</translation>
        </message>
        <message>
            <source>Выберите движок «Kavrin» в настройках IBus (ibus-setup).</source>
            <translation>Wählen Sie die Eingabemethode „Kavrin“ in den IBus-Einstellungen (ibus-setup).</translation>
        </message>
    </context>
</TS>
