<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="ru">
    <context>
        <name>AppController</name>
        <message>
            <source>Не удалось запустить исправление: другая программа удерживает Пробел или Enter.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>AppSettings</name>
        <message>
            <source>Не удалось изменить автозапуск: %1</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>StoreDashboardView</name>
        <message>
            <source>Мой Kavrin</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Открыть конвертер</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Служба готова</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Служба на паузе</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Для исправления по запросу Kavrin читает только выделенный текст, когда вы нажимаете Shift+Pause, через специальные возможности (AT-SPI) или буфер обмена; набор с клавиатуры при этом не отслеживается.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>НАСТРОЙКИ</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Звук после исправления</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Сигнал подтверждает успешную замену текста</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Запускать при входе в систему</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Kavrin будет доступен на панели после входа</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>КАК ИСПРАВИТЬ ТЕКСТ</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Выделите текст в любом приложении</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Нажмите Shift+Pause</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Текст заменится на месте, в нужной раскладке</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Показать инструкцию сначала</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>StoreTrayPanelView</name>
        <message>
            <source>Готов</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>На паузе</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Исправление по Shift+Pause</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Выделите текст и нажмите Shift+Pause — он заменится на месте.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>сегодня</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>за всё время</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Открыть конвертер</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Инструкции и настройки</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Показать онбординг</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Завершить</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>OnboardingView</name>
        <message>
            <source>ПИСЬМО</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>ПОИСК</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>ЧАТ</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>ЗАМЕТКИ</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>← Назад</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>ИСТОРИЯ %1 ИЗ 5</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>«Опять стирать и печатать заново…»</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Теперь Лиза просто пишет — и не думает о раскладке.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Теперь Лиза исправляет фразу и сразу возвращается к работе.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>XdgAutostart</name>
        <message>
            <source>папка автозапуска недоступна (%1)</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>DashboardHome</name>
        <message>
            <source>Alt+Пробел сейчас занято другой программой: назначьте свою комбинацию на команду kavrin --quick-search в настройках клавиатуры.</source>
            <translation>Otro programa está usando Alt+Espacio: asigne su propia combinación al comando kavrin --quick-search en la configuración del teclado.</translation>
        </message>
        <message>
            <source>Главная</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Всё важное о работе Kavrin сейчас.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Проверить или перевести текст</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Нужно закончить настройку</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Разрешить доступ</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>исправлено сегодня</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>исправлено всего</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>ЧТО УМЕЕТ ПРИЛОЖЕНИЕ</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Исправляет раскладку</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Не трогает сомнительные слова</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Замена только при уверенном совпадении</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Открывает быстрый поиск</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Нажмите Alt+Пробел в любом приложении</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Звук после исправления</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Быстрый поиск · Alt+Пробел</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>DashboardProfile</name>
        <message>
            <source>Управляйте работой через значок на панели задач.</source>
            <translation>Controle Kavrin con su icono en la barra de tareas.</translation>
        </message>
        <message>
            <source>Значок всегда будет на панели задач</source>
            <translation>El icono estará siempre en la barra de tareas</translation>
        </message>
        <message>
            <source>Мой Kavrin</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ваши итоги, состояние системы и подсказки.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>исправлений всего</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>СОСТОЯНИЕ СИСТЕМЫ</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Универсальный доступ</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Фоновая работа</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Запускать при входе в систему</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Разрешить доступ</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Как пользоваться</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Печатайте как обычно в любом текстовом поле.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Нажмите пробел или Enter — неверная раскладка исправится.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Показать инструкцию сначала</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Kavrin живёт на панели рядом с часами. Закройте окна — исправление продолжит работать.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>DashboardRules</name>
        <message>
            <source>Личные правила</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Научите Kavrin вашим словам и исключениям.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Мои слова</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Добавьте имена, рабочие термины и сленг. Одно слово на строку — Kavrin начнёт узнавать его при следующем вводе.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Не исправлять в приложениях</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Выберите приложения, где Kavrin должен оставаться на паузе.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Выбрать приложение…</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Добавить ID приложения вручную</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Например org.gnome.TextEditor</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>ID приложения</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Добавить ID приложения</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Убрать %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Отклик после исправления</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Проигрывать звук</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Звук</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Горячие клавиши</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Отменяет последнее исправление и запоминает слово. Если отменять нечего — переводит слово перед курсором в другую раскладку.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Переводит выделенный текст в другую раскладку.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Сейчас Shift+Pause занято другой программой: назначьте свою комбинацию на команду kavrin --convert-selection в настройках клавиатуры.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Запоминать слово при отмене</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>DashboardView</name>
        <message>
            <source>Главная</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Правила</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Профиль</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Разрешите Универсальный доступ, чтобы приложение могло заменить ошибочное слово.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Добавьте выбранные раскладки (</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>) в настройках клавиатуры системы.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Автоисправление включено</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Автоисправление не запущено</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Автоисправление на паузе</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Языки: </source>
            <translation type="unfinished" />
        </message>
        <message>
            <source> · исправляем после пробела или Enter</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>день с приложением</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>дней с приложением</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Русские · например: маркетплейс</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>English · например: Kubernetes</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Deutsch · Beispiel: Produktname</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Español · ejemplo: producto</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Français · exemple : produit</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source> слов</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>KavrinMain</name>
        <message>
            <source>Использование: kavrin --quick-search</source>
            <translation>Uso: kavrin --quick-search</translation>
        </message>
        <message>
            <source>Не удалось прочитать стандартный ввод.</source>
            <translation>No se pudo leer la entrada estándar.</translation>
        </message>
        <message>
            <source>Не удалось записать стандартный вывод.</source>
            <translation>No se pudo escribir la salida estándar.</translation>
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
ДЕЙСТВИЕ: proofread, translateToRussian, translateToEnglish; КОД: en, ru, de, es, fr
</source>
            <translation>Uso:
  kavrin                          la aplicación de la bandeja
  kavrin --headless [--enable]    corrección sin ventanas
  kavrin --convert                convertir la entrada estándar entre distribuciones
  kavrin --fix-layout [--layout CÓDIGO] [--languages CÓDIGO,CÓDIGO...]
                                  corregir cada palabra de la entrada estándar
  kavrin --proofread ACCIÓN       revisar o traducir la entrada estándar en local
  kavrin --diagnose               estado de las fuentes de entrada y de la accesibilidad
  kavrin --render-preview [CARPETA] imágenes de vista previa (design-previews por omisión)
  kavrin --convert-selection      la aplicación en marcha convierte el texto seleccionado
  kavrin --quick-search           la aplicación en marcha abre la búsqueda rápida
  kavrin --ibus                   el método de entrada IBus (lo inicia ibus-daemon)
  kavrin --help | --version
ACCIÓN: proofread, translateToRussian, translateToEnglish; CÓDIGO: en, ru, de, es, fr
</translation>
        </message>
        <message>
            <source>Использование: kavrin --proofread proofread|translateToRussian|translateToEnglish</source>
            <translation>Uso: kavrin --proofread proofread|translateToRussian|translateToEnglish</translation>
        </message>
        <message>
            <source>Использование: kavrin --headless [--enable]</source>
            <translation>Uso: kavrin --headless [--enable]</translation>
        </message>
        <message>
            <source>Использование: kavrin --convert-selection</source>
            <translation>Uso: kavrin --convert-selection</translation>
        </message>
        <message>
            <source>Режимы %1 и %2 нельзя использовать вместе. Справка: kavrin --help</source>
            <translation>Los modos %1 y %2 no se pueden usar juntos. Ayuda: kavrin --help</translation>
        </message>
        <message>
            <source>kavrin: неизвестный параметр «%1»</source>
            <translation>kavrin: opción desconocida «%1»</translation>
        </message>
        <message>
            <source>kavrin: лишний аргумент «%1»</source>
            <translation>kavrin: argumento inesperado «%1»</translation>
        </message>
        <message>
            <source>kavrin %1</source>
            <translation>kavrin %1</translation>
        </message>
        <message>
            <source>в этой сборке нет рендера превью</source>
            <translation>esta compilación no incluye el renderizador de vistas previas</translation>
        </message>
        <message>
            <source>Превью сохранены: %1</source>
            <translation>Vistas previas guardadas: %1</translation>
        </message>
        <message>
            <source>Ошибка рендера: %1</source>
            <translation>Error de renderizado: %1</translation>
        </message>
    </context>
    <context>
        <name>LanguageSelectionCard</name>
        <message>
            <source>ЯЗЫКИ АВТОИСПРАВЛЕНИЯ</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Выберите минимум два языка</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Работает с English, Русским, Deutsch, Español и Français. Языки можно менять в любой момент.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>LayoutConverterView</name>
        <message>
            <source>Конвертер раскладки</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Вставьте текст — обработка останется на компьютере.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Закрыть</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Исходный текст</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Исправить РУ ↔ EN</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Результат появится здесь</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Скопировать результат</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>MarketingLanguageView</name>
        <message>
            <source>Выберите языки</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>MarketingProblemView</name>
        <message>
            <source>НЕВЕРНАЯ РАСКЛАДКА</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>ПИСЬМО</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>ПОИСК</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>ЧАТ</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TrayPanelView</name>
        <message>
            <source>Kavrin</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>АКТИВНЫЕ ЯЗЫКИ</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>ТЕКУЩИЙ РЕЖИМ</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Режим: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>сегодня</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>за всё время</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Включить универсальный доступ</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Поиск</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Настройки</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Проверить или перевести текст</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Настроить заново</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Завершить</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Завершите настройку</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Нужен универсальный доступ</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Добавьте выбранные раскладки</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Работает</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Запускается</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>На паузе</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Исправление включено</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Исправление выключено</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>локально на компьютере</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>QuickSearchView</name>
        <message>
            <source>Закрыть</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Быстрый поиск</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Что найти?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Найти</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Enter — открыть запрос в Google</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>StatusRow</name>
        <message>
            <source>ГОТОВО</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>НУЖНО</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TextAssistantView</name>
        <message>
            <source>Идёт проверка…</source>
            <translation>Procesando…</translation>
        </message>
        <message>
            <source>Проверка и перевод</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Введите фразу или абзац. Проверка выполняется на компьютере.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Исходный текст</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Действие</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Идёт проверка</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Выполнить</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Проверить русский текст</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Перевести на русский</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Перевести на английский</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Текст без правок</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Результат</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Скопировано</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Скопировать</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Не удалось получить ответ.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TextModes</name>
        <message>
            <source>Сначала выделите текст.</source>
            <translation>Primero seleccione un texto.</translation>
        </message>
        <message>
            <source>В выделении нет русских или английских букв.</source>
            <translation>La selección no contiene letras rusas ni inglesas.</translation>
        </message>
        <message>
            <source>Не удалось прочитать стандартный ввод.</source>
            <translation>No se pudo leer la entrada estándar.</translation>
        </message>
        <message>
            <source>Не удалось записать стандартный вывод.</source>
            <translation>No se pudo escribir la salida estándar.</translation>
        </message>
        <message>
            <source>Недостаточно памяти.</source>
            <translation>Memoria insuficiente.</translation>
        </message>
        <message>
            <source>Использование: kavrin --convert | kavrin --fix-layout [--layout КОД] [--languages КОД,КОД...] (коды: en, ru, de, es, fr)</source>
            <translation>Uso: kavrin --convert | kavrin --fix-layout [--layout CÓDIGO] [--languages CÓDIGO,CÓDIGO...] (códigos: en, ru, de, es, fr)</translation>
        </message>
    </context>
    <context>
        <name>KavrinDelegate</name>
        <message>
            <source>Завершить</source>
            <translation>Salir</translation>
        </message>
        <message>
            <source>Перевести выделение в другую раскладку</source>
            <translation>Convertir la selección a la otra distribución</translation>
        </message>
        <message>
            <source>Проверить или перевести текст</source>
            <translation>Revisar o traducir texto</translation>
        </message>
        <message>
            <source>Быстрый поиск</source>
            <translation>Búsqueda rápida</translation>
        </message>
        <message>
            <source>Настройки</source>
            <translation>Ajustes</translation>
        </message>
        <message>
            <source>Исправление включено</source>
            <translation>Corrección activada</translation>
        </message>
    </context>
</TS>
