<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="ru">
    <context>
        <name>AppController</name>
        <message>
            <source>Нет дисплея X11: монитор набора выключен. В окнах Wayland слова исправляет метод ввода Kavrin (IBus): добавьте «Kavrin» в источники ввода и выберите его.</source>
            <translation>No hay pantalla X11: el monitor de escritura está apagado. En las ventanas Wayland corrige las palabras el método de entrada de Kavrin (IBus): añada «Kavrin» a las fuentes de entrada y selecciónelo.</translation>
        </message>
        <message>
            <source>Не удалось запустить исправление: другая программа удерживает Пробел или Enter.</source>
            <translation>No se pudo iniciar la corrección: otro programa retiene Espacio o Intro.</translation>
        </message>
        <message>
            <source>Сеанс Wayland: монитор набора видит только окна X11 (Xwayland). В окнах Wayland слова исправляет метод ввода Kavrin (IBus): добавьте «Kavrin» в источники ввода.</source>
            <translation>Sesión Wayland: el monitor de escritura solo ve ventanas X11 (Xwayland). En las ventanas Wayland corrige las palabras el método de entrada Kavrin (IBus): añada «Kavrin» a las fuentes de entrada.</translation>
        </message>
    </context>
    <context>
        <name>ApplicationChooser</name>
        <message>
            <source>Поиск</source>
            <translation>Buscar</translation>
        </message>
        <message>
            <source>Приложения</source>
            <translation>Aplicaciones</translation>
        </message>
        <message>
            <source>Добавить</source>
            <translation>Añadir</translation>
        </message>
        <message>
            <source>Отменить</source>
            <translation>Cancelar</translation>
        </message>
    </context>
    <context>
        <name>DashboardHome</name>
        <message>
            <source>Нет раскладки %1: исправляем между остальными языками. Добавьте её в настройках клавиатуры.</source>
            <translation>No hay distribución %1: se corrige entre los demás idiomas. Añádala en la configuración del teclado.</translation>
        </message>
        <message>
            <source>Alt+Пробел сейчас занято другой программой: назначьте свою комбинацию на команду kavrin --quick-search в настройках клавиатуры.</source>
            <translation>Otro programa está usando Alt+Espacio: asigne su propio atajo al comando kavrin --quick-search en la configuración del teclado.</translation>
        </message>
        <message>
            <source>Главная</source>
            <translation>Inicio</translation>
        </message>
        <message>
            <source>Всё важное о работе Kavrin сейчас.</source>
            <translation>Todo lo importante sobre Kavrin ahora mismo.</translation>
        </message>
        <message>
            <source>Проверить или перевести текст</source>
            <translation>Revisar o traducir texto</translation>
        </message>
        <message>
            <source>Нужно закончить настройку</source>
            <translation>Falta terminar la configuración</translation>
        </message>
        <message>
            <source>Разрешить доступ</source>
            <translation>Permitir el acceso</translation>
        </message>
        <message>
            <source>исправлено сегодня</source>
            <translation>corregidas hoy</translation>
        </message>
        <message>
            <source>исправлено всего</source>
            <translation>corregidas en total</translation>
        </message>
        <message>
            <source>ЧТО УМЕЕТ ПРИЛОЖЕНИЕ</source>
            <translation>QUÉ HACE LA APLICACIÓN</translation>
        </message>
        <message>
            <source>Исправляет раскладку</source>
            <translation>Corrige la distribución</translation>
        </message>
        <message>
            <source>Не трогает сомнительные слова</source>
            <translation>No toca las palabras dudosas</translation>
        </message>
        <message>
            <source>Замена только при уверенном совпадении</source>
            <translation>Solo sustituye cuando está seguro</translation>
        </message>
        <message>
            <source>Открывает быстрый поиск</source>
            <translation>Abre la búsqueda rápida</translation>
        </message>
        <message>
            <source>Нажмите Alt+Пробел в любом приложении</source>
            <translation>Pulse Alt+Espacio en cualquier aplicación</translation>
        </message>
        <message>
            <source>Звук после исправления</source>
            <translation>Sonido tras una corrección</translation>
        </message>
        <message>
            <source>Быстрый поиск · Alt+Пробел</source>
            <translation>Búsqueda rápida · Alt+Espacio</translation>
        </message>
        <message>
            <source>Настройки не сохраняются</source>
            <translation>La configuración no se está guardando</translation>
        </message>
        <message>
            <source>Включить расширение для GNOME Shell</source>
            <translation>Activar la extensión de GNOME Shell</translation>
        </message>
        <message>
            <source>Добавить Kavrin в источники ввода</source>
            <translation>Añadir Kavrin a las fuentes de entrada</translation>
        </message>
    </context>
    <context>
        <name>DashboardProfile</name>
        <message>
            <source>ПРОВЕРКА И ПЕРЕВОД</source>
            <translation>REVISAR Y TRADUCIR</translation>
        </message>
        <message>
            <source>Программа запуска и модель в папке</source>
            <translation>Programa y modelo en una carpeta</translation>
        </message>
        <message>
            <source>Сервер модели на этом компьютере</source>
            <translation>Un servidor de modelos en este ordenador</translation>
        </message>
        <message>
            <source>Чем проверять и переводить</source>
            <translation>Con qué revisar y traducir</translation>
        </message>
        <message>
            <source>Программа запуска runtime/llama-completion и модель Qwen3-4B-Instruct-2507-Q4_K_M.gguf — в папке %1.</source>
            <translation>El programa de arranque runtime/llama-completion y el modelo Qwen3-4B-Instruct-2507-Q4_K_M.gguf van en la carpeta %1.</translation>
        </message>
        <message>
            <source>Адрес сервера</source>
            <translation>Dirección del servidor</translation>
        </message>
        <message>
            <source>Модель (для Ollama)</source>
            <translation>Modelo (para Ollama)</translation>
        </message>
        <message>
            <source>Подойдут llama-server и Ollama. Только на этом компьютере: localhost, 127.0.0.1 или ::1.</source>
            <translation>Sirven llama-server y Ollama. Solo en este ordenador: localhost, 127.0.0.1 o ::1.</translation>
        </message>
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
            <translation>Mi Kavrin</translation>
        </message>
        <message>
            <source>Ваши итоги, состояние системы и подсказки.</source>
            <translation>Sus cifras, el estado del sistema y consejos.</translation>
        </message>
        <message>
            <source>исправлений всего</source>
            <translation>correcciones en total</translation>
        </message>
        <message>
            <source>СОСТОЯНИЕ СИСТЕМЫ</source>
            <translation>ESTADO DEL SISTEMA</translation>
        </message>
        <message>
            <source>Универсальный доступ</source>
            <translation>Accesibilidad</translation>
        </message>
        <message>
            <source>Фоновая работа</source>
            <translation>Funcionamiento en segundo plano</translation>
        </message>
        <message>
            <source>Запускать при входе в систему</source>
            <translation>Iniciar al iniciar sesión</translation>
        </message>
        <message>
            <source>Разрешить доступ</source>
            <translation>Permitir el acceso</translation>
        </message>
        <message>
            <source>Как пользоваться</source>
            <translation>Cómo se usa</translation>
        </message>
        <message>
            <source>Печатайте как обычно в любом текстовом поле.</source>
            <translation>Escriba como siempre en cualquier campo de texto.</translation>
        </message>
        <message>
            <source>Нажмите пробел или Enter — неверная раскладка исправится.</source>
            <translation>Pulse Espacio o Intro: la distribución equivocada se corrige.</translation>
        </message>
        <message>
            <source>Показать инструкцию сначала</source>
            <translation>Ver de nuevo la introducción</translation>
        </message>
        <message>
            <source>Kavrin живёт на панели рядом с часами. Закройте окна — исправление продолжит работать.</source>
            <translation>Kavrin vive en el panel junto al reloj. Cierre las ventanas y la corrección seguirá funcionando.</translation>
        </message>
    </context>
    <context>
        <name>DashboardRules</name>
        <message>
            <source>Личные правила</source>
            <translation>Reglas personales</translation>
        </message>
        <message>
            <source>Научите Kavrin вашим словам и исключениям.</source>
            <translation>Enseñe a Kavrin sus palabras y excepciones.</translation>
        </message>
        <message>
            <source>Мои слова</source>
            <translation>Mis palabras</translation>
        </message>
        <message>
            <source>Добавьте имена, рабочие термины и сленг. Одно слово на строку — Kavrin начнёт узнавать его при следующем вводе.</source>
            <translation>Añada nombres, términos de trabajo y jerga. Una palabra por línea: Kavrin la reconocerá la próxima vez que la escriba.</translation>
        </message>
        <message>
            <source>Не исправлять в приложениях</source>
            <translation>No corregir en estas aplicaciones</translation>
        </message>
        <message>
            <source>Выберите приложения, где Kavrin должен оставаться на паузе.</source>
            <translation>Elija las aplicaciones en las que Kavrin debe quedarse en pausa.</translation>
        </message>
        <message>
            <source>Выбрать приложение…</source>
            <translation>Elegir una aplicación…</translation>
        </message>
        <message>
            <source>Добавить ID приложения вручную</source>
            <translation>Añadir un ID de aplicación a mano</translation>
        </message>
        <message>
            <source>Например org.gnome.TextEditor</source>
            <translation>Por ejemplo org.gnome.TextEditor</translation>
        </message>
        <message>
            <source>ID приложения</source>
            <translation>ID de la aplicación</translation>
        </message>
        <message>
            <source>Добавить ID приложения</source>
            <translation>Añadir ID de aplicación</translation>
        </message>
        <message>
            <source>Убрать %1</source>
            <translation>Quitar %1</translation>
        </message>
        <message>
            <source>Отклик после исправления</source>
            <translation>Aviso tras una corrección</translation>
        </message>
        <message>
            <source>Проигрывать звук</source>
            <translation>Reproducir un sonido</translation>
        </message>
        <message>
            <source>Звук</source>
            <translation>Sonido</translation>
        </message>
        <message>
            <source>Горячие клавиши</source>
            <translation>Atajos de teclado</translation>
        </message>
        <message>
            <source>Отменяет последнее исправление и запоминает слово. Если отменять нечего — переводит слово перед курсором в другую раскладку.</source>
            <translation>Deshace la última corrección y recuerda la palabra. Si no hay nada que deshacer, convierte la palabra anterior al cursor a la otra distribución.</translation>
        </message>
        <message>
            <source>Переводит выделенный текст в другую раскладку.</source>
            <translation>Convierte el texto seleccionado a la otra distribución.</translation>
        </message>
        <message>
            <source>Сейчас Shift+Pause занято другой программой: назначьте свою комбинацию на команду kavrin --convert-selection в настройках клавиатуры.</source>
            <translation>Otro programa está usando Mayús+Pausa: asigne su propio atajo al comando kavrin --convert-selection en la configuración del teclado.</translation>
        </message>
        <message>
            <source>Запоминать слово при отмене</source>
            <translation>Recordar la palabra al deshacer</translation>
        </message>
    </context>
    <context>
        <name>DashboardView</name>
        <message>
            <source>Главная</source>
            <translation>Inicio</translation>
        </message>
        <message>
            <source>Правила</source>
            <translation>Reglas</translation>
        </message>
        <message>
            <source>Профиль</source>
            <translation>Perfil</translation>
        </message>
        <message>
            <source>Разрешите Универсальный доступ, чтобы приложение могло заменить ошибочное слово.</source>
            <translation>Permita la accesibilidad para que la aplicación pueda sustituir una palabra mal escrita.</translation>
        </message>
        <message>
            <source>Добавьте выбранные раскладки (</source>
            <translation>Añada las distribuciones elegidas (</translation>
        </message>
        <message>
            <source>) в настройках клавиатуры системы.</source>
            <translation>) en la configuración de teclado del sistema.</translation>
        </message>
        <message>
            <source>Автоисправление включено</source>
            <translation>Autocorrección activada</translation>
        </message>
        <message>
            <source>Автоисправление не запущено</source>
            <translation>La autocorrección no se ha iniciado</translation>
        </message>
        <message>
            <source>Автоисправление на паузе</source>
            <translation>Autocorrección en pausa</translation>
        </message>
        <message>
            <source>Языки: </source>
            <translation>Idiomas: </translation>
        </message>
        <message>
            <source> · исправляем после пробела или Enter</source>
            <translation> · se corrige tras Espacio o Intro</translation>
        </message>
        <message>
            <source>Русские · например: маркетплейс</source>
            <translation>Ruso · p. ej., маркетплейс</translation>
        </message>
        <message>
            <source>English · например: Kubernetes</source>
            <translation>Inglés · p. ej., Kubernetes</translation>
        </message>
        <message>
            <source>Deutsch · Beispiel: Produktname</source>
            <translation>Alemán · p. ej., Produktname</translation>
        </message>
        <message>
            <source>Español · ejemplo: producto</source>
            <translation>Español · p. ej., producto</translation>
        </message>
        <message>
            <source>Français · exemple : produit</source>
            <translation>Francés · p. ej., produit</translation>
        </message>
        <message numerus="yes">
            <source>%n слово</source>
            <translation>
                <numerusform>%n palabra</numerusform>
                <numerusform>%n palabras</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>день с приложением</source>
            <translation>
                <numerusform>día con Kavrin</numerusform>
                <numerusform>días con Kavrin</numerusform>
            </translation>
        </message>
        <message>
            <source>Українська · наприклад: застосунок</source>
            <translation>Ucraniano · p. ej., застосунок</translation>
        </message>
    </context>
    <context>
        <name>KavrinBusService</name>
        <message>
            <source>нет сеансовой шины D-Bus</source>
            <translation>no hay bus de sesión de D-Bus</translation>
        </message>
        <message>
            <source>Текст слишком длинный: можно преобразовать не больше %1 знаков за раз.</source>
            <translation>El texto es demasiado largo: se pueden convertir como máximo %1 caracteres a la vez.</translation>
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
ДЕЙСТВИЕ: proofread, translateToRussian, translateToEnglish; КОД: en, ru, de, es, fr, uk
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
ACCIÓN: proofread, translateToRussian, translateToEnglish; CÓDIGO: en, ru, de, es, fr, uk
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
            <translation>IDIOMAS DE AUTOCORRECCIÓN</translation>
        </message>
        <message>
            <source>Выберите минимум два языка</source>
            <translation>Elija al menos dos idiomas</translation>
        </message>
        <message>
            <source>Работает с English, Русским, Deutsch, Español, Français и Українською. Языки можно менять в любой момент.</source>
            <translation>Funciona con English, Русский, Deutsch, Español, Français y Українська. Puede cambiar los idiomas en cualquier momento.</translation>
        </message>
    </context>
    <context>
        <name>LayoutConverterView</name>
        <message>
            <source>Конвертер раскладки</source>
            <translation>Conversor de distribución</translation>
        </message>
        <message>
            <source>Вставьте текст — обработка останется на компьютере.</source>
            <translation>Pegue un texto: se procesa en este ordenador.</translation>
        </message>
        <message>
            <source>Закрыть</source>
            <translation>Cerrar</translation>
        </message>
        <message>
            <source>Исходный текст</source>
            <translation>Texto original</translation>
        </message>
        <message>
            <source>Исправить РУ ↔ EN</source>
            <translation>Corregir RU ↔ EN</translation>
        </message>
        <message>
            <source>Результат появится здесь</source>
            <translation>El resultado aparecerá aquí</translation>
        </message>
        <message>
            <source>Скопировать результат</source>
            <translation>Copiar el resultado</translation>
        </message>
    </context>
    <context>
        <name>LayoutServiceProvider</name>
        <message>
            <source>Сначала выделите текст.</source>
            <translation>Primero seleccione un texto.</translation>
        </message>
        <message>
            <source>В выделении нет русских или английских букв.</source>
            <translation>La selección no contiene letras rusas ni inglesas.</translation>
        </message>
    </context>
    <context>
        <name>LocalTextAssistant</name>
        <message>
            <source>Укажите в настройках адрес сервера модели на этом компьютере, например %1.</source>
            <translation>Indique en los ajustes la dirección de un servidor de modelos en este ordenador, por ejemplo %1.</translation>
        </message>
        <message>
            <source>Не удалось подключиться к серверу модели %1. Запустите сервер или исправьте адрес в настройках.</source>
            <translation>No se pudo conectar con el servidor de modelos %1. Inicie el servidor o corrija la dirección en los ajustes.</translation>
        </message>
        <message>
            <source>Сервер модели %1 не ответил за %2 с.</source>
            <translation>El servidor de modelos %1 no respondió en %2 s.</translation>
        </message>
        <message>
            <source>Сервер модели %1 ответил ошибкой: %2</source>
            <translation>El servidor de modelos %1 respondió con un error: %2</translation>
        </message>
        <message>
            <source>Положите программу запуска (%2) и модель (%3) в папку %1 или укажите другую папку в переменной %4.</source>
            <translation>Coloque el programa de arranque (%2) y el modelo (%3) en la carpeta %1 o indique otra carpeta en la variable %4.</translation>
        </message>
        <message>
            <source>Текст слишком длинный: %1 из 1 500 символов.</source>
            <translation>El texto es demasiado largo: %1 de 1500 caracteres.</translation>
        </message>
        <message>
            <source>Программа запуска сообщила: %1</source>
            <translation>El programa de arranque indicó: %1</translation>
        </message>
        <message>
            <source>Локальная модель для проверки текста не установлена.</source>
            <translation>El modelo local para revisar textos no está instalado.</translation>
        </message>
        <message>
            <source>Введите от 1 до 1 500 символов.</source>
            <translation>Escriba entre 1 y 1500 caracteres.</translation>
        </message>
        <message>
            <source>Не удалось запустить локальную проверку.</source>
            <translation>No se pudo iniciar la revisión local.</translation>
        </message>
        <message>
            <source>Модель не вернула полный результат. Попробуйте более короткий фрагмент.</source>
            <translation>El modelo no devolvió un resultado completo. Pruebe con un fragmento más corto.</translation>
        </message>
    </context>
    <context>
        <name>MarketingLanguageView</name>
        <message>
            <source>Выберите языки</source>
            <translation>Elija los idiomas</translation>
        </message>
    </context>
    <context>
        <name>MarketingProblemView</name>
        <message>
            <source>НЕВЕРНАЯ РАСКЛАДКА</source>
            <translation>DISTRIBUCIÓN EQUIVOCADA</translation>
        </message>
        <message>
            <source>ПИСЬМО</source>
            <translation>CORREO</translation>
        </message>
        <message>
            <source>ПОИСК</source>
            <translation>BÚSQUEDA</translation>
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
            <translation>Activar la extensión</translation>
        </message>
        <message>
            <source>Не сейчас</source>
            <translation>Ahora no</translation>
        </message>
        <message>
            <source>GNOME сам выбирает раскладку и отменяет выбор других программ. Чтобы после исправления вы печатали уже на нужном языке, Kavrin ставит небольшое расширение для GNOME Shell. Включить его?</source>
            <translation>GNOME elige la distribución por su cuenta y deshace la elección de otros programas. Para que tras una corrección siga escribiendo en el idioma correcto, Kavrin instala una pequeña extensión de GNOME Shell. ¿Activarla?</translation>
        </message>
        <message>
            <source>Расширение Kavrin для GNOME Shell включено.</source>
            <translation>La extensión de Kavrin para GNOME Shell está activada.</translation>
        </message>
        <message>
            <source>Не удалось включить расширение. Его можно включить позже на главной странице настроек или в приложении «Расширения».</source>
            <translation>No se pudo activar la extensión. Puede activarla más tarde en la página principal de los ajustes o en la aplicación «Extensiones».</translation>
        </message>
        <message>
            <source>ПИСЬМО</source>
            <translation>CORREO</translation>
        </message>
        <message>
            <source>ПОИСК</source>
            <translation>BÚSQUEDA</translation>
        </message>
        <message>
            <source>ЧАТ</source>
            <translation>CHAT</translation>
        </message>
        <message>
            <source>ЗАМЕТКИ</source>
            <translation>NOTAS</translation>
        </message>
        <message>
            <source>← Назад</source>
            <translation>← Atrás</translation>
        </message>
        <message>
            <source>ИСТОРИЯ %1 ИЗ 5</source>
            <translation>HISTORIA %1 DE 5</translation>
        </message>
        <message>
            <source>«Опять стирать и печатать заново…»</source>
            <translation>«Otra vez a borrar y escribir de nuevo…»</translation>
        </message>
        <message>
            <source>Теперь Лиза просто пишет — и не думает о раскладке.</source>
            <translation>Ahora Lisa simplemente escribe, sin pensar en la distribución.</translation>
        </message>
        <message>
            <source>Теперь Лиза исправляет фразу и сразу возвращается к работе.</source>
            <translation>Ahora Lisa corrige la frase y vuelve enseguida al trabajo.</translation>
        </message>
        <message>
            <source>ОБЫЧНЫЙ РАБОЧИЙ ДЕНЬ</source>
            <translation>UN DÍA DE TRABAJO CUALQUIERA</translation>
        </message>
        <message>
            <source>Мысль готова.
Раскладка — нет.</source>
            <translation>La idea está lista.
La distribución, no.</translation>
        </message>
        <message>
            <source>Лиза пишет важное письмо, но вместо «привет» получает ghbdtn. Знакомо?</source>
            <translation>Lisa escribe un correo importante, pero en lugar de «привет» le sale ghbdtn. ¿Le suena?</translation>
        </message>
        <message>
            <source>НЕЗАМЕТНАЯ РУТИНА</source>
            <translation>LA RUTINA QUE NO SE VE</translation>
        </message>
        <message>
            <source>Мелочь, которая
крадёт фокус.</source>
            <translation>Un detalle
que roba la concentración.</translation>
        </message>
        <message>
            <source>Письмо, поиск, заметка, чат — каждое перепечатывание сбивает мысль и растягивает работу.</source>
            <translation>Correo, búsqueda, notas, chat: cada vez que hay que reescribir se pierde el hilo y el trabajo se alarga.</translation>
        </message>
        <message>
            <source>ПОМОЩНИК РЯДОМ</source>
            <translation>AYUDA A MANO</translation>
        </message>
        <message>
            <source>Печатайте дальше —
мы всё исправим.</source>
            <translation>Siga escribiendo:
nosotros lo corregimos.</translation>
        </message>
        <message>
            <source>Одно действие —
и текст читается.</source>
            <translation>Un gesto
y el texto se lee bien.</translation>
        </message>
        <message>
            <source>Kavrin распознаёт язык после пробела, исправляет слово и включает нужную раскладку автоматически.</source>
            <translation>Kavrin reconoce el idioma tras el espacio, corrige la palabra y activa automáticamente la distribución correcta.</translation>
        </message>
        <message>
            <source>Выделите фразу и нажмите Shift+Pause или откройте конвертер — обработка останется на вашем компьютере.</source>
            <translation>Seleccione una frase y pulse Mayús+Pausa o abra el conversor: todo se queda en su ordenador.</translation>
        </message>
        <message>
            <source>ФОКУС ВОЗВРАЩАЕТСЯ</source>
            <translation>VUELVE LA CONCENTRACIÓN</translation>
        </message>
        <message>
            <source>Меньше правок.
Больше общения.</source>
            <translation>Menos correcciones.
Más conversación.</translation>
        </message>
        <message>
            <source>Письма уходят вовремя, поиск находит нужное, а разговор продолжается без неловких пауз.</source>
            <translation>Los correos salen a tiempo, la búsqueda encuentra lo que busca y la conversación sigue sin pausas incómodas.</translation>
        </message>
        <message>
            <source>Лиза исправляет фразу за одно действие и возвращается к письму, поиску или разговору.</source>
            <translation>Lisa corrige la frase con un solo gesto y vuelve a su correo, su búsqueda o su conversación.</translation>
        </message>
        <message>
            <source>ТЕПЕРЬ ВАШ ХОД</source>
            <translation>AHORA LE TOCA A USTED</translation>
        </message>
        <message>
            <source>Пусть раскладка
не прерывает день.</source>
            <translation>Que la distribución
no interrumpa su día.</translation>
        </message>
        <message>
            <source>Включите Kavrin и печатайте как обычно — остальное он возьмёт на себя.</source>
            <translation>Active Kavrin y escriba como siempre: él se encarga del resto.</translation>
        </message>
        <message>
            <source>Да, это знакомо</source>
            <translation>Sí, me suena</translation>
        </message>
        <message>
            <source>Вернуть фокус</source>
            <translation>Recuperar la concentración</translation>
        </message>
        <message>
            <source>Показать результат</source>
            <translation>Ver el resultado</translation>
        </message>
        <message>
            <source>Хочу так же</source>
            <translation>Yo también quiero</translation>
        </message>
        <message>
            <source>Начать печатать</source>
            <translation>Empezar a escribir</translation>
        </message>
    </context>
    <context>
        <name>PreviewRenderer</name>
        <message>
            <source>не удалось закодировать %1 в PNG (KavrinPreview, код 2)</source>
            <translation>no se pudo codificar %1 como PNG (KavrinPreview, código 2)</translation>
        </message>
        <message>
            <source>не удалось записать %1: %2</source>
            <translation>no se pudo escribir %1: %2</translation>
        </message>
        <message>
            <source>не удалось построить %1: %2</source>
            <translation>no se pudo construir %1: %2</translation>
        </message>
        <message>
            <source>не удалось нарисовать %1 размером %2 × %3 (KavrinPreview, код 1)</source>
            <translation>no se pudo dibujar %1 a %2 × %3 (KavrinPreview, código 1)</translation>
        </message>
        <message>
            <source>не удалось создать папку %1</source>
            <translation>no se pudo crear la carpeta %1</translation>
        </message>
        <message>
            <source>не удалось прочитать %1</source>
            <translation>no se pudo leer %1</translation>
        </message>
        <message>
            <source>не удалось создать временную папку: %1</source>
            <translation>no se pudo crear una carpeta temporal: %1</translation>
        </message>
    </context>
    <context>
        <name>QuickSearchView</name>
        <message>
            <source>Закрыть</source>
            <translation>Cerrar</translation>
        </message>
        <message>
            <source>Быстрый поиск</source>
            <translation>Búsqueda rápida</translation>
        </message>
        <message>
            <source>Что найти?</source>
            <translation>¿Qué quiere buscar?</translation>
        </message>
        <message>
            <source>Найти</source>
            <translation>Buscar</translation>
        </message>
        <message>
            <source>Enter — открыть запрос в Google</source>
            <translation>Intro: abrir la búsqueda en Google</translation>
        </message>
    </context>
    <context>
        <name>SelectionConversion</name>
        <message>
            <source>Не удалось преобразовать выделение.</source>
            <translation>No se pudo convertir la selección.</translation>
        </message>
        <message>
            <source>Выделение уже преобразуется.</source>
            <translation>La selección ya se está convirtiendo.</translation>
        </message>
    </context>
    <context>
        <name>StatusRow</name>
        <message>
            <source>ГОТОВО</source>
            <translation>LISTO</translation>
        </message>
        <message>
            <source>НУЖНО</source>
            <translation>PENDIENTE</translation>
        </message>
    </context>
    <context>
        <name>StoreDashboardView</name>
        <message>
            <source>Мой Kavrin</source>
            <translation>Mi Kavrin</translation>
        </message>
        <message>
            <source>Открыть конвертер</source>
            <translation>Abrir el conversor</translation>
        </message>
        <message>
            <source>Служба готова</source>
            <translation>Servicio listo</translation>
        </message>
        <message>
            <source>Служба на паузе</source>
            <translation>Servicio en pausa</translation>
        </message>
        <message>
            <source>Для исправления по запросу Kavrin читает только выделенный текст, когда вы нажимаете Shift+Pause, через специальные возможности (AT-SPI) или буфер обмена; набор с клавиатуры при этом не отслеживается.</source>
            <translation>Para corregir a petición, Kavrin solo lee el texto seleccionado cuando pulsa Mayús+Pausa, mediante la accesibilidad (AT-SPI) o el portapapeles; no se vigila lo que escribe.</translation>
        </message>
        <message>
            <source>НАСТРОЙКИ</source>
            <translation>AJUSTES</translation>
        </message>
        <message>
            <source>Звук после исправления</source>
            <translation>Sonido tras una corrección</translation>
        </message>
        <message>
            <source>Сигнал подтверждает успешную замену текста</source>
            <translation>Un sonido confirma que el texto se ha sustituido</translation>
        </message>
        <message>
            <source>Запускать при входе в систему</source>
            <translation>Iniciar al iniciar sesión</translation>
        </message>
        <message>
            <source>Kavrin будет доступен на панели после входа</source>
            <translation>Kavrin estará en el panel al iniciar sesión</translation>
        </message>
        <message>
            <source>КАК ИСПРАВИТЬ ТЕКСТ</source>
            <translation>CÓMO CORREGIR UN TEXTO</translation>
        </message>
        <message>
            <source>Выделите текст в любом приложении</source>
            <translation>Seleccione texto en cualquier aplicación</translation>
        </message>
        <message>
            <source>Нажмите Shift+Pause</source>
            <translation>Pulse Mayús+Pausa</translation>
        </message>
        <message>
            <source>Текст заменится на месте, в нужной раскладке</source>
            <translation>El texto se sustituye en su sitio, con la distribución correcta</translation>
        </message>
        <message>
            <source>Показать инструкцию сначала</source>
            <translation>Ver de nuevo la introducción</translation>
        </message>
    </context>
    <context>
        <name>StoreTrayPanelView</name>
        <message>
            <source>Готов</source>
            <translation>Listo</translation>
        </message>
        <message>
            <source>На паузе</source>
            <translation>En pausa</translation>
        </message>
        <message>
            <source>Исправление по Shift+Pause</source>
            <translation>Corrección con Mayús+Pausa</translation>
        </message>
        <message>
            <source>Выделите текст и нажмите Shift+Pause — он заменится на месте.</source>
            <translation>Seleccione un texto y pulse Mayús+Pausa: se sustituye en su sitio.</translation>
        </message>
        <message>
            <source>сегодня</source>
            <translation>hoy</translation>
        </message>
        <message>
            <source>за всё время</source>
            <translation>en total</translation>
        </message>
        <message>
            <source>Открыть конвертер</source>
            <translation>Abrir el conversor</translation>
        </message>
        <message>
            <source>Инструкции и настройки</source>
            <translation>Guía y ajustes</translation>
        </message>
        <message>
            <source>Показать онбординг</source>
            <translation>Ver la introducción</translation>
        </message>
        <message>
            <source>Завершить</source>
            <translation>Salir</translation>
        </message>
    </context>
    <context>
        <name>TextAssistantView</name>
        <message>
            <source>Отменить</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>Идёт проверка…</source>
            <translation>Revisando…</translation>
        </message>
        <message>
            <source>Проверка и перевод</source>
            <translation>Revisar y traducir</translation>
        </message>
        <message>
            <source>Введите фразу или абзац. Проверка выполняется на компьютере.</source>
            <translation>Escriba una frase o un párrafo. La revisión se hace en este ordenador.</translation>
        </message>
        <message>
            <source>Исходный текст</source>
            <translation>Texto original</translation>
        </message>
        <message>
            <source>Действие</source>
            <translation>Acción</translation>
        </message>
        <message>
            <source>Идёт проверка</source>
            <translation>Revisando</translation>
        </message>
        <message>
            <source>Выполнить</source>
            <translation>Ejecutar</translation>
        </message>
        <message>
            <source>Проверить русский текст</source>
            <translation>Revisar un texto ruso</translation>
        </message>
        <message>
            <source>Перевести на русский</source>
            <translation>Traducir al ruso</translation>
        </message>
        <message>
            <source>Перевести на английский</source>
            <translation>Traducir al inglés</translation>
        </message>
        <message>
            <source>Текст без правок</source>
            <translation>El texto no necesita cambios</translation>
        </message>
        <message>
            <source>Результат</source>
            <translation>Resultado</translation>
        </message>
        <message>
            <source>Скопировано</source>
            <translation>Copiado</translation>
        </message>
        <message>
            <source>Скопировать</source>
            <translation>Copiar</translation>
        </message>
        <message>
            <source>Не удалось получить ответ.</source>
            <translation>No se pudo obtener una respuesta.</translation>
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
            <source>Использование: kavrin --convert | kavrin --fix-layout [--layout КОД] [--languages КОД,КОД...] (коды: en, ru, de, es, fr, uk)</source>
            <translation>Uso: kavrin --convert | kavrin --fix-layout [--layout CÓDIGO] [--languages CÓDIGO,CÓDIGO...] (códigos: en, ru, de, es, fr, uk)</translation>
        </message>
    </context>
    <context>
        <name>TrayApplication</name>
        <message>
            <source>Kavrin · нет дисплея X11: исправляет метод ввода</source>
            <translation>Kavrin · sin pantalla X11: corrige el método de entrada</translation>
        </message>
        <message>
            <source>Kavrin · работает · %1 · добавьте %2</source>
            <translation>Kavrin · en marcha · %1 · añada %2</translation>
        </message>
        <message>
            <source>kavrin: Kavrin не запущен (%1)</source>
            <translation>kavrin: Kavrin no está en marcha (%1)</translation>
        </message>
        <message>
            <source>Kavrin · завершите настройку</source>
            <translation>Kavrin · termine la configuración</translation>
        </message>
        <message>
            <source>Kavrin · на паузе</source>
            <translation>Kavrin · en pausa</translation>
        </message>
        <message>
            <source>Kavrin · нужен универсальный доступ</source>
            <translation>Kavrin · se necesita la accesibilidad</translation>
        </message>
        <message>
            <source>Kavrin · добавьте %1</source>
            <translation>Kavrin · añada %1</translation>
        </message>
        <message>
            <source>Kavrin · нужно перезапустить доступ</source>
            <translation>Kavrin · hay que reiniciar la accesibilidad</translation>
        </message>
        <message>
            <source>Kavrin · работает · %1</source>
            <translation>Kavrin · en marcha · %1</translation>
        </message>
        <message>
            <source>Kavrin · запускается</source>
            <translation>Kavrin · iniciando</translation>
        </message>
        <message>
            <source>Настройка Kavrin</source>
            <translation>Configuración de Kavrin</translation>
        </message>
        <message>
            <source>Проверка и перевод · Kavrin</source>
            <translation>Revisar y traducir · Kavrin</translation>
        </message>
        <message>
            <source>Быстрый поиск</source>
            <translation>Búsqueda rápida</translation>
        </message>
        <message>
            <source>Выберите приложение без автоисправления</source>
            <translation>Elija una aplicación sin autocorrección</translation>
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
            <translation>IDIOMAS ACTIVOS</translation>
        </message>
        <message>
            <source>ТЕКУЩИЙ РЕЖИМ</source>
            <translation>MODO ACTUAL</translation>
        </message>
        <message>
            <source>Режим: %1</source>
            <translation>Modo: %1</translation>
        </message>
        <message>
            <source>сегодня</source>
            <translation>hoy</translation>
        </message>
        <message>
            <source>за всё время</source>
            <translation>en total</translation>
        </message>
        <message>
            <source>Включить универсальный доступ</source>
            <translation>Activar la accesibilidad</translation>
        </message>
        <message>
            <source>Поиск</source>
            <translation>Buscar</translation>
        </message>
        <message>
            <source>Настройки</source>
            <translation>Ajustes</translation>
        </message>
        <message>
            <source>Проверить или перевести текст</source>
            <translation>Revisar o traducir texto</translation>
        </message>
        <message>
            <source>Настроить заново</source>
            <translation>Volver a configurar</translation>
        </message>
        <message>
            <source>Завершить</source>
            <translation>Salir</translation>
        </message>
        <message>
            <source>Завершите настройку</source>
            <translation>Termine la configuración</translation>
        </message>
        <message>
            <source>Нужен универсальный доступ</source>
            <translation>Se necesita la accesibilidad</translation>
        </message>
        <message>
            <source>Добавьте выбранные раскладки</source>
            <translation>Añada las distribuciones elegidas</translation>
        </message>
        <message>
            <source>Работает</source>
            <translation>En marcha</translation>
        </message>
        <message>
            <source>Запускается</source>
            <translation>Iniciando</translation>
        </message>
        <message>
            <source>На паузе</source>
            <translation>En pausa</translation>
        </message>
        <message>
            <source>Исправление включено</source>
            <translation>Corrección activada</translation>
        </message>
        <message>
            <source>Исправление выключено</source>
            <translation>Corrección desactivada</translation>
        </message>
        <message>
            <source>локально на компьютере</source>
            <translation>en local, en este ordenador</translation>
        </message>
    </context>
    <context>
        <name>XdgAutostart</name>
        <message>
            <source>папка автозапуска недоступна (%1)</source>
            <translation>la carpeta de inicio automático no está disponible (%1)</translation>
        </message>
    </context>
    <context>
        <name>kavrin::AppSettings</name>
        <message>
            <source>Настройки не сохраняются: %1 (%2). Изменения не потеряны: они будут записаны, когда запись снова станет возможна.</source>
            <translation>La configuración no se está guardando: %1 (%2). No se pierde ningún cambio: se escribirán en cuanto vuelva a ser posible.</translation>
        </message>
        <message>
            <source>Не удалось изменить автозапуск: %1</source>
            <translation>No se pudo cambiar el inicio al iniciar sesión: %1</translation>
        </message>
    </context>
    <context>
        <name>kavrin::KavrinDelegate</name>
        <message>
            <source>Исправление включено</source>
            <translation>Corrección activada</translation>
        </message>
        <message>
            <source>Настройки</source>
            <translation>Ajustes</translation>
        </message>
        <message>
            <source>Быстрый поиск</source>
            <translation>Búsqueda rápida</translation>
        </message>
        <message>
            <source>Проверить или перевести текст</source>
            <translation>Revisar o traducir texto</translation>
        </message>
        <message>
            <source>Перевести выделение в другую раскладку</source>
            <translation>Convertir la selección a la otra distribución</translation>
        </message>
        <message>
            <source>Завершить</source>
            <translation>Salir</translation>
        </message>
    </context>
    <context>
        <name>kavrin::ui::DashboardModel</name>
        <message>
            <source>Раскладку после исправления выбирает расширение Kavrin для GNOME Shell.</source>
            <translation>Tras una corrección, la extensión de Kavrin para GNOME Shell elige la distribución.</translation>
        </message>
        <message>
            <source>Раскладку после исправления выбирает сочетание клавиш GNOME (Super+Пробел). Надёжнее включить расширение Kavrin для GNOME Shell.</source>
            <translation>Tras una corrección, el atajo de GNOME (Super+Espacio) elige la distribución. Es más fiable activar la extensión de Kavrin para GNOME Shell.</translation>
        </message>
        <message>
            <source>Раскладку после исправления выбирает служба раскладок KDE.</source>
            <translation>Tras una corrección, el servicio de distribuciones de KDE elige la distribución.</translation>
        </message>
        <message>
            <source>Раскладку после исправления выбирает Kavrin сам (XKB).</source>
            <translation>Tras una corrección, Kavrin elige la distribución por sí mismo (XKB).</translation>
        </message>
        <message>
            <source>Сеанс Wayland: монитор набора видит только окна X11 (Xwayland). В окнах Wayland слова исправляет метод ввода Kavrin (IBus).</source>
            <translation>Sesión Wayland: el monitor de escritura solo ve ventanas X11 (Xwayland). En las ventanas Wayland corrige las palabras el método de entrada Kavrin (IBus).</translation>
        </message>
        <message>
            <source>Метод ввода Kavrin сейчас выбран.</source>
            <translation>El método de entrada Kavrin está seleccionado.</translation>
        </message>
        <message>
            <source>Kavrin есть в источниках ввода: выберите его (Super+Пробел).</source>
            <translation>Kavrin está en las fuentes de entrada: selecciónelo (Super+Espacio).</translation>
        </message>
        <message>
            <source>Добавьте Kavrin в источники ввода.</source>
            <translation>Añada Kavrin a las fuentes de entrada.</translation>
        </message>
        <message>
            <source>KDE: Параметры системы → Устройства ввода → Виртуальная клавиатура → IBus Wayland, затем добавьте Kavrin в ibus-setup → Методы ввода.</source>
            <translation>KDE: Preferencias del sistema → Dispositivos de entrada → Teclado virtual → IBus Wayland; después añada Kavrin en ibus-setup → Método de entrada.</translation>
        </message>
        <message>
            <source>Выберите движок «Kavrin» в настройках IBus (ibus-setup).</source>
            <translation>Seleccione el motor «Kavrin» en la configuración de IBus (ibus-setup).</translation>
        </message>
    </context>
</TS>
