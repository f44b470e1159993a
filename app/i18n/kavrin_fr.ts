<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="ru">
    <context>
        <name>AppController</name>
        <message>
            <source>Нет дисплея X11: монитор набора выключен. В окнах Wayland слова исправляет метод ввода Kavrin (IBus): добавьте «Kavrin» в источники ввода и выберите его.</source>
            <translation>Pas d’affichage X11 : le moniteur de frappe est désactivé. Dans les fenêtres Wayland, la méthode de saisie Kavrin (IBus) corrige les mots : ajoutez « Kavrin » aux sources de saisie et sélectionnez-la.</translation>
        </message>
        <message>
            <source>Не удалось запустить исправление: другая программа удерживает Пробел или Enter.</source>
            <translation>La correction n’a pas pu démarrer : un autre programme retient Espace ou Entrée.</translation>
        </message>
        <message>
            <source>Сеанс Wayland: монитор набора видит только окна X11 (Xwayland). В окнах Wayland слова исправляет метод ввода Kavrin (IBus): добавьте «Kavrin» в источники ввода.</source>
            <translation>Session Wayland : la surveillance de la frappe ne voit que les fenêtres X11 (Xwayland). Dans les fenêtres Wayland, c’est la méthode de saisie Kavrin (IBus) qui corrige les mots : ajoutez « Kavrin » aux sources de saisie.</translation>
        </message>
    </context>
    <context>
        <name>ApplicationChooser</name>
        <message>
            <source>Поиск</source>
            <translation>Rechercher</translation>
        </message>
        <message>
            <source>Приложения</source>
            <translation>Applications</translation>
        </message>
        <message>
            <source>Добавить</source>
            <translation>Ajouter</translation>
        </message>
        <message>
            <source>Отменить</source>
            <translation>Annuler</translation>
        </message>
    </context>
    <context>
        <name>DashboardHome</name>
        <message>
            <source>Нет раскладки %1: исправляем между остальными языками. Добавьте её в настройках клавиатуры.</source>
            <translation>Pas de disposition %1 : correction entre les autres langues. Ajoutez-la dans les réglages du clavier.</translation>
        </message>
        <message>
            <source>Alt+Пробел сейчас занято другой программой: назначьте свою комбинацию на команду kavrin --quick-search в настройках клавиатуры.</source>
            <translation>Alt+Espace est pris par un autre programme : attribuez votre propre raccourci à la commande kavrin --quick-search dans les réglages du clavier.</translation>
        </message>
        <message>
            <source>Главная</source>
            <translation>Accueil</translation>
        </message>
        <message>
            <source>Всё важное о работе Kavrin сейчас.</source>
            <translation>L’essentiel sur Kavrin en ce moment.</translation>
        </message>
        <message>
            <source>Проверить или перевести текст</source>
            <translation>Vérifier ou traduire un texte</translation>
        </message>
        <message>
            <source>Нужно закончить настройку</source>
            <translation>La configuration n’est pas terminée</translation>
        </message>
        <message>
            <source>Разрешить доступ</source>
            <translation>Autoriser l’accès</translation>
        </message>
        <message>
            <source>исправлено сегодня</source>
            <translation>corrigés aujourd’hui</translation>
        </message>
        <message>
            <source>исправлено всего</source>
            <translation>corrigés au total</translation>
        </message>
        <message>
            <source>ЧТО УМЕЕТ ПРИЛОЖЕНИЕ</source>
            <translation>CE QUE FAIT L’APPLICATION</translation>
        </message>
        <message>
            <source>Исправляет раскладку</source>
            <translation>Corrige la disposition</translation>
        </message>
        <message>
            <source>Не трогает сомнительные слова</source>
            <translation>Ne touche pas aux mots douteux</translation>
        </message>
        <message>
            <source>Замена только при уверенном совпадении</source>
            <translation>Ne remplace qu’en cas de correspondance sûre</translation>
        </message>
        <message>
            <source>Открывает быстрый поиск</source>
            <translation>Ouvre la recherche rapide</translation>
        </message>
        <message>
            <source>Нажмите Alt+Пробел в любом приложении</source>
            <translation>Appuyez sur Alt+Espace dans n’importe quelle application</translation>
        </message>
        <message>
            <source>Звук после исправления</source>
            <translation>Son après une correction</translation>
        </message>
        <message>
            <source>Быстрый поиск · Alt+Пробел</source>
            <translation>Recherche rapide · Alt+Espace</translation>
        </message>
        <message>
            <source>Настройки не сохраняются</source>
            <translation>Les réglages ne sont pas enregistrés</translation>
        </message>
        <message>
            <source>Включить расширение для GNOME Shell</source>
            <translation>Activer l’extension GNOME Shell</translation>
        </message>
        <message>
            <source>Добавить Kavrin в источники ввода</source>
            <translation>Ajouter Kavrin aux sources de saisie</translation>
        </message>
    </context>
    <context>
        <name>DashboardProfile</name>
        <message>
            <source>ПРОВЕРКА И ПЕРЕВОД</source>
            <translation>VÉRIFIER ET TRADUIRE</translation>
        </message>
        <message>
            <source>Программа запуска и модель в папке</source>
            <translation>Programme et modèle dans un dossier</translation>
        </message>
        <message>
            <source>Сервер модели на этом компьютере</source>
            <translation>Un serveur de modèle sur cet ordinateur</translation>
        </message>
        <message>
            <source>Чем проверять и переводить</source>
            <translation>Avec quoi vérifier et traduire</translation>
        </message>
        <message>
            <source>Программа запуска runtime/llama-completion и модель Qwen3-4B-Instruct-2507-Q4_K_M.gguf — в папке %1.</source>
            <translation>Le programme de lancement runtime/llama-completion et le modèle Qwen3-4B-Instruct-2507-Q4_K_M.gguf vont dans le dossier %1.</translation>
        </message>
        <message>
            <source>Адрес сервера</source>
            <translation>Adresse du serveur</translation>
        </message>
        <message>
            <source>Модель (для Ollama)</source>
            <translation>Modèle (pour Ollama)</translation>
        </message>
        <message>
            <source>Подойдут llama-server и Ollama. Только на этом компьютере: localhost, 127.0.0.1 или ::1.</source>
            <translation>llama-server et Ollama conviennent. Uniquement sur cet ordinateur : localhost, 127.0.0.1 ou ::1.</translation>
        </message>
        <message>
            <source>Управляйте работой через значок на панели задач.</source>
            <translation>Pilotez Kavrin avec son icône dans la barre des tâches.</translation>
        </message>
        <message>
            <source>Значок всегда будет на панели задач</source>
            <translation>L’icône sera toujours dans la barre des tâches</translation>
        </message>
        <message>
            <source>Мой Kavrin</source>
            <translation>Mon Kavrin</translation>
        </message>
        <message>
            <source>Ваши итоги, состояние системы и подсказки.</source>
            <translation>Votre bilan, l’état du système et des conseils.</translation>
        </message>
        <message>
            <source>исправлений всего</source>
            <translation>corrections au total</translation>
        </message>
        <message>
            <source>СОСТОЯНИЕ СИСТЕМЫ</source>
            <translation>ÉTAT DU SYSTÈME</translation>
        </message>
        <message>
            <source>Универсальный доступ</source>
            <translation>Accessibilité</translation>
        </message>
        <message>
            <source>Фоновая работа</source>
            <translation>Fonctionnement en arrière-plan</translation>
        </message>
        <message>
            <source>Запускать при входе в систему</source>
            <translation>Lancer à l’ouverture de session</translation>
        </message>
        <message>
            <source>Разрешить доступ</source>
            <translation>Autoriser l’accès</translation>
        </message>
        <message>
            <source>Как пользоваться</source>
            <translation>Mode d’emploi</translation>
        </message>
        <message>
            <source>Печатайте как обычно в любом текстовом поле.</source>
            <translation>Tapez comme d’habitude dans n’importe quel champ de texte.</translation>
        </message>
        <message>
            <source>Нажмите пробел или Enter — неверная раскладка исправится.</source>
            <translation>Appuyez sur Espace ou Entrée : la mauvaise disposition est corrigée.</translation>
        </message>
        <message>
            <source>Показать инструкцию сначала</source>
            <translation>Revoir la présentation</translation>
        </message>
        <message>
            <source>Kavrin живёт на панели рядом с часами. Закройте окна — исправление продолжит работать.</source>
            <translation>Kavrin se trouve dans le panneau, près de l’horloge. Fermez les fenêtres : la correction continue.</translation>
        </message>
    </context>
    <context>
        <name>DashboardRules</name>
        <message>
            <source>Личные правила</source>
            <translation>Règles personnelles</translation>
        </message>
        <message>
            <source>Научите Kavrin вашим словам и исключениям.</source>
            <translation>Apprenez à Kavrin vos mots et vos exceptions.</translation>
        </message>
        <message>
            <source>Мои слова</source>
            <translation>Mes mots</translation>
        </message>
        <message>
            <source>Добавьте имена, рабочие термины и сленг. Одно слово на строку — Kavrin начнёт узнавать его при следующем вводе.</source>
            <translation>Ajoutez des noms, des termes de métier et de l’argot. Un mot par ligne : Kavrin le reconnaîtra dès la prochaine saisie.</translation>
        </message>
        <message>
            <source>Не исправлять в приложениях</source>
            <translation>Ne pas corriger dans ces applications</translation>
        </message>
        <message>
            <source>Выберите приложения, где Kavrin должен оставаться на паузе.</source>
            <translation>Choisissez les applications où Kavrin doit rester en pause.</translation>
        </message>
        <message>
            <source>Выбрать приложение…</source>
            <translation>Choisir une application…</translation>
        </message>
        <message>
            <source>Добавить ID приложения вручную</source>
            <translation>Ajouter un ID d’application à la main</translation>
        </message>
        <message>
            <source>Например org.gnome.TextEditor</source>
            <translation>Par exemple org.gnome.TextEditor</translation>
        </message>
        <message>
            <source>ID приложения</source>
            <translation>ID de l’application</translation>
        </message>
        <message>
            <source>Добавить ID приложения</source>
            <translation>Ajouter l’ID d’application</translation>
        </message>
        <message>
            <source>Убрать %1</source>
            <translation>Retirer %1</translation>
        </message>
        <message>
            <source>Отклик после исправления</source>
            <translation>Retour après une correction</translation>
        </message>
        <message>
            <source>Проигрывать звук</source>
            <translation>Jouer un son</translation>
        </message>
        <message>
            <source>Звук</source>
            <translation>Son</translation>
        </message>
        <message>
            <source>Горячие клавиши</source>
            <translation>Raccourcis clavier</translation>
        </message>
        <message>
            <source>Отменяет последнее исправление и запоминает слово. Если отменять нечего — переводит слово перед курсором в другую раскладку.</source>
            <translation>Annule la dernière correction et retient le mot. S’il n’y a rien à annuler, convertit le mot avant le curseur dans l’autre disposition.</translation>
        </message>
        <message>
            <source>Переводит выделенный текст в другую раскладку.</source>
            <translation>Convertit le texte sélectionné dans l’autre disposition.</translation>
        </message>
        <message>
            <source>Сейчас Shift+Pause занято другой программой: назначьте свою комбинацию на команду kavrin --convert-selection в настройках клавиатуры.</source>
            <translation>Maj+Pause est pris par un autre programme : attribuez votre propre raccourci à la commande kavrin --convert-selection dans les réglages du clavier.</translation>
        </message>
        <message>
            <source>Запоминать слово при отмене</source>
            <translation>Retenir le mot lors de l’annulation</translation>
        </message>
    </context>
    <context>
        <name>DashboardView</name>
        <message>
            <source>Главная</source>
            <translation>Accueil</translation>
        </message>
        <message>
            <source>Правила</source>
            <translation>Règles</translation>
        </message>
        <message>
            <source>Профиль</source>
            <translation>Profil</translation>
        </message>
        <message>
            <source>Разрешите Универсальный доступ, чтобы приложение могло заменить ошибочное слово.</source>
            <translation>Autorisez l’accessibilité pour que l’application puisse remplacer un mot mal tapé.</translation>
        </message>
        <message>
            <source>Добавьте выбранные раскладки (</source>
            <translation>Ajoutez les dispositions choisies (</translation>
        </message>
        <message>
            <source>) в настройках клавиатуры системы.</source>
            <translation>) dans les réglages du clavier du système.</translation>
        </message>
        <message>
            <source>Автоисправление включено</source>
            <translation>Correction automatique activée</translation>
        </message>
        <message>
            <source>Автоисправление не запущено</source>
            <translation>La correction automatique n’a pas démarré</translation>
        </message>
        <message>
            <source>Автоисправление на паузе</source>
            <translation>Correction automatique en pause</translation>
        </message>
        <message>
            <source>Языки: </source>
            <translation>Langues : </translation>
        </message>
        <message>
            <source> · исправляем после пробела или Enter</source>
            <translation> · correction après Espace ou Entrée</translation>
        </message>
        <message>
            <source>Русские · например: маркетплейс</source>
            <translation>Russe · par ex. маркетплейс</translation>
        </message>
        <message>
            <source>English · например: Kubernetes</source>
            <translation>Anglais · par ex. Kubernetes</translation>
        </message>
        <message>
            <source>Deutsch · Beispiel: Produktname</source>
            <translation>Allemand · par ex. Produktname</translation>
        </message>
        <message>
            <source>Español · ejemplo: producto</source>
            <translation>Espagnol · par ex. producto</translation>
        </message>
        <message>
            <source>Français · exemple : produit</source>
            <translation>Français · par ex. produit</translation>
        </message>
        <message numerus="yes">
            <source>%n слово</source>
            <translation>
                <numerusform>%n mot</numerusform>
                <numerusform>%n mots</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>день с приложением</source>
            <translation>
                <numerusform>jour avec Kavrin</numerusform>
                <numerusform>jours avec Kavrin</numerusform>
            </translation>
        </message>
        <message>
            <source>Українська · наприклад: застосунок</source>
            <translation>Ukrainien · par ex. застосунок</translation>
        </message>
    </context>
    <context>
        <name>KavrinBusService</name>
        <message>
            <source>нет сеансовой шины D-Bus</source>
            <translation>pas de bus de session D-Bus</translation>
        </message>
        <message>
            <source>Текст слишком длинный: можно преобразовать не больше %1 знаков за раз.</source>
            <translation>Le texte est trop long : on ne peut convertir que %1 caractères à la fois.</translation>
        </message>
    </context>
    <context>
        <name>KavrinMain</name>
        <message>
            <source>Использование: kavrin --quick-search</source>
            <translation>Utilisation : kavrin --quick-search</translation>
        </message>
        <message>
            <source>Не удалось прочитать стандартный ввод.</source>
            <translation>Impossible de lire l’entrée standard.</translation>
        </message>
        <message>
            <source>Не удалось записать стандартный вывод.</source>
            <translation>Impossible d’écrire la sortie standard.</translation>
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
            <translation>Utilisation :
  kavrin                          l’application de la zone de notification
  kavrin --headless [--enable]    correction sans fenêtres
  kavrin --convert                convertir l’entrée standard entre les dispositions
  kavrin --fix-layout [--layout CODE] [--languages CODE,CODE...]
                                  corriger chaque mot de l’entrée standard
  kavrin --proofread ACTION       relire ou traduire l’entrée standard en local
  kavrin --diagnose               état des sources de saisie et de l’accessibilité
  kavrin --render-preview [DOSSIER] images d’aperçu (design-previews par défaut)
  kavrin --convert-selection      l’application en cours convertit le texte sélectionné
  kavrin --quick-search           l’application en cours ouvre la recherche rapide
  kavrin --ibus                   la méthode de saisie IBus (lancée par ibus-daemon)
  kavrin --help | --version
ACTION : proofread, translateToRussian, translateToEnglish ; CODE : en, ru, de, es, fr, uk
</translation>
        </message>
        <message>
            <source>Использование: kavrin --proofread proofread|translateToRussian|translateToEnglish</source>
            <translation>Utilisation : kavrin --proofread proofread|translateToRussian|translateToEnglish</translation>
        </message>
        <message>
            <source>Использование: kavrin --headless [--enable]</source>
            <translation>Utilisation : kavrin --headless [--enable]</translation>
        </message>
        <message>
            <source>Использование: kavrin --convert-selection</source>
            <translation>Utilisation : kavrin --convert-selection</translation>
        </message>
        <message>
            <source>Режимы %1 и %2 нельзя использовать вместе. Справка: kavrin --help</source>
            <translation>Les modes %1 et %2 ne peuvent pas être utilisés ensemble. Aide : kavrin --help</translation>
        </message>
        <message>
            <source>kavrin: неизвестный параметр «%1»</source>
            <translation>kavrin : option inconnue « %1 »</translation>
        </message>
        <message>
            <source>kavrin: лишний аргумент «%1»</source>
            <translation>kavrin : argument inattendu « %1 »</translation>
        </message>
        <message>
            <source>kavrin %1</source>
            <translation>kavrin %1</translation>
        </message>
        <message>
            <source>в этой сборке нет рендера превью</source>
            <translation>cette version ne contient pas le moteur d’aperçu</translation>
        </message>
        <message>
            <source>Превью сохранены: %1</source>
            <translation>Aperçus enregistrés : %1</translation>
        </message>
        <message>
            <source>Ошибка рендера: %1</source>
            <translation>Échec du rendu : %1</translation>
        </message>
    </context>
    <context>
        <name>LanguageSelectionCard</name>
        <message>
            <source>ЯЗЫКИ АВТОИСПРАВЛЕНИЯ</source>
            <translation>LANGUES DE LA CORRECTION</translation>
        </message>
        <message>
            <source>Выберите минимум два языка</source>
            <translation>Choisissez au moins deux langues</translation>
        </message>
        <message>
            <source>Работает с English, Русским, Deutsch, Español, Français и Українською. Языки можно менять в любой момент.</source>
            <translation>Fonctionne avec English, Русский, Deutsch, Español, Français et Українська. Vous pouvez changer de langues à tout moment.</translation>
        </message>
    </context>
    <context>
        <name>LayoutConverterView</name>
        <message>
            <source>Конвертер раскладки</source>
            <translation>Convertisseur de disposition</translation>
        </message>
        <message>
            <source>Вставьте текст — обработка останется на компьютере.</source>
            <translation>Collez du texte : le traitement reste sur l’ordinateur.</translation>
        </message>
        <message>
            <source>Закрыть</source>
            <translation>Fermer</translation>
        </message>
        <message>
            <source>Исходный текст</source>
            <translation>Texte d’origine</translation>
        </message>
        <message>
            <source>Исправить РУ ↔ EN</source>
            <translation>Corriger RU ↔ EN</translation>
        </message>
        <message>
            <source>Результат появится здесь</source>
            <translation>Le résultat s’affichera ici</translation>
        </message>
        <message>
            <source>Скопировать результат</source>
            <translation>Copier le résultat</translation>
        </message>
    </context>
    <context>
        <name>LayoutServiceProvider</name>
        <message>
            <source>Сначала выделите текст.</source>
            <translation>Sélectionnez d’abord du texte.</translation>
        </message>
        <message>
            <source>В выделении нет русских или английских букв.</source>
            <translation>La sélection ne contient aucune lettre russe ou anglaise.</translation>
        </message>
    </context>
    <context>
        <name>LocalTextAssistant</name>
        <message>
            <source>Укажите в настройках адрес сервера модели на этом компьютере, например %1.</source>
            <translation>Indiquez dans les réglages l’adresse d’un serveur de modèle sur cet ordinateur, par exemple %1.</translation>
        </message>
        <message>
            <source>Не удалось подключиться к серверу модели %1. Запустите сервер или исправьте адрес в настройках.</source>
            <translation>Impossible de se connecter au serveur de modèle %1. Démarrez le serveur ou corrigez l’adresse dans les réglages.</translation>
        </message>
        <message>
            <source>Сервер модели %1 не ответил за %2 с.</source>
            <translation>Le serveur de modèle %1 n’a pas répondu en %2 s.</translation>
        </message>
        <message>
            <source>Сервер модели %1 ответил ошибкой: %2</source>
            <translation>Le serveur de modèle %1 a répondu par une erreur : %2</translation>
        </message>
        <message>
            <source>Положите программу запуска (%2) и модель (%3) в папку %1 или укажите другую папку в переменной %4.</source>
            <translation>Placez le programme de lancement (%2) et le modèle (%3) dans le dossier %1, ou indiquez un autre dossier dans la variable %4.</translation>
        </message>
        <message>
            <source>Текст слишком длинный: %1 из 1 500 символов.</source>
            <translation>Le texte est trop long : %1 sur 1 500 caractères.</translation>
        </message>
        <message>
            <source>Программа запуска сообщила: %1</source>
            <translation>Le programme de lancement a signalé : %1</translation>
        </message>
        <message>
            <source>Локальная модель для проверки текста не установлена.</source>
            <translation>Le modèle local de vérification du texte n’est pas installé.</translation>
        </message>
        <message>
            <source>Введите от 1 до 1 500 символов.</source>
            <translation>Saisissez entre 1 et 1 500 caractères.</translation>
        </message>
        <message>
            <source>Не удалось запустить локальную проверку.</source>
            <translation>Impossible de lancer la vérification locale.</translation>
        </message>
        <message>
            <source>Модель не вернула полный результат. Попробуйте более короткий фрагмент.</source>
            <translation>Le modèle n’a pas renvoyé de résultat complet. Essayez un passage plus court.</translation>
        </message>
    </context>
    <context>
        <name>MarketingLanguageView</name>
        <message>
            <source>Выберите языки</source>
            <translation>Choisissez les langues</translation>
        </message>
    </context>
    <context>
        <name>MarketingProblemView</name>
        <message>
            <source>НЕВЕРНАЯ РАСКЛАДКА</source>
            <translation>MAUVAISE DISPOSITION</translation>
        </message>
        <message>
            <source>ПИСЬМО</source>
            <translation>E-MAIL</translation>
        </message>
        <message>
            <source>ПОИСК</source>
            <translation>RECHERCHE</translation>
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
            <translation>Activer l’extension</translation>
        </message>
        <message>
            <source>Не сейчас</source>
            <translation>Pas maintenant</translation>
        </message>
        <message>
            <source>GNOME сам выбирает раскладку и отменяет выбор других программ. Чтобы после исправления вы печатали уже на нужном языке, Kavrin ставит небольшое расширение для GNOME Shell. Включить его?</source>
            <translation>GNOME choisit lui-même la disposition et annule le choix des autres programmes. Pour que vous continuiez à taper dans la bonne langue après une correction, Kavrin installe une petite extension pour GNOME Shell. L’activer ?</translation>
        </message>
        <message>
            <source>Расширение Kavrin для GNOME Shell включено.</source>
            <translation>L’extension Kavrin pour GNOME Shell est activée.</translation>
        </message>
        <message>
            <source>Не удалось включить расширение. Его можно включить позже на главной странице настроек или в приложении «Расширения».</source>
            <translation>Impossible d’activer l’extension. Vous pourrez l’activer plus tard sur la page d’accueil des réglages ou dans l’application « Extensions ».</translation>
        </message>
        <message>
            <source>ПИСЬМО</source>
            <translation>E-MAIL</translation>
        </message>
        <message>
            <source>ПОИСК</source>
            <translation>RECHERCHE</translation>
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
            <translation>← Retour</translation>
        </message>
        <message>
            <source>ИСТОРИЯ %1 ИЗ 5</source>
            <translation>HISTOIRE %1 SUR 5</translation>
        </message>
        <message>
            <source>«Опять стирать и печатать заново…»</source>
            <translation>« Encore tout effacer et retaper… »</translation>
        </message>
        <message>
            <source>Теперь Лиза просто пишет — и не думает о раскладке.</source>
            <translation>Maintenant, Lisa écrit, tout simplement, sans penser à la disposition.</translation>
        </message>
        <message>
            <source>Теперь Лиза исправляет фразу и сразу возвращается к работе.</source>
            <translation>Maintenant, Lisa corrige la phrase et se remet aussitôt au travail.</translation>
        </message>
        <message>
            <source>ОБЫЧНЫЙ РАБОЧИЙ ДЕНЬ</source>
            <translation>UNE JOURNÉE DE TRAVAIL ORDINAIRE</translation>
        </message>
        <message>
            <source>Мысль готова.
Раскладка — нет.</source>
            <translation>L’idée est prête.
La disposition, non.</translation>
        </message>
        <message>
            <source>Лиза пишет важное письмо, но вместо «привет» получает ghbdtn. Знакомо?</source>
            <translation>Lisa écrit un e-mail important, mais au lieu de « привет » elle obtient ghbdtn. Ça vous dit quelque chose ?</translation>
        </message>
        <message>
            <source>НЕЗАМЕТНАЯ РУТИНА</source>
            <translation>LA CORVÉE INVISIBLE</translation>
        </message>
        <message>
            <source>Мелочь, которая
крадёт фокус.</source>
            <translation>Un détail
qui vole la concentration.</translation>
        </message>
        <message>
            <source>Письмо, поиск, заметка, чат — каждое перепечатывание сбивает мысль и растягивает работу.</source>
            <translation>E-mail, recherche, note, chat : chaque nouvelle frappe coupe le fil de la pensée et allonge le travail.</translation>
        </message>
        <message>
            <source>ПОМОЩНИК РЯДОМ</source>
            <translation>UNE AIDE À PORTÉE</translation>
        </message>
        <message>
            <source>Печатайте дальше —
мы всё исправим.</source>
            <translation>Continuez à taper :
on corrige tout.</translation>
        </message>
        <message>
            <source>Одно действие —
и текст читается.</source>
            <translation>Un geste,
et le texte se lit.</translation>
        </message>
        <message>
            <source>Kavrin распознаёт язык после пробела, исправляет слово и включает нужную раскладку автоматически.</source>
            <translation>Kavrin reconnaît la langue après l’espace, corrige le mot et active automatiquement la bonne disposition.</translation>
        </message>
        <message>
            <source>Выделите фразу и нажмите Shift+Pause или откройте конвертер — обработка останется на вашем компьютере.</source>
            <translation>Sélectionnez une phrase et appuyez sur Maj+Pause ou ouvrez le convertisseur : tout reste sur votre ordinateur.</translation>
        </message>
        <message>
            <source>ФОКУС ВОЗВРАЩАЕТСЯ</source>
            <translation>LA CONCENTRATION REVIENT</translation>
        </message>
        <message>
            <source>Меньше правок.
Больше общения.</source>
            <translation>Moins de corrections.
Plus d’échanges.</translation>
        </message>
        <message>
            <source>Письма уходят вовремя, поиск находит нужное, а разговор продолжается без неловких пауз.</source>
            <translation>Les e-mails partent à temps, la recherche trouve ce qu’il faut, et la conversation continue sans pauses gênantes.</translation>
        </message>
        <message>
            <source>Лиза исправляет фразу за одно действие и возвращается к письму, поиску или разговору.</source>
            <translation>Lisa corrige la phrase d’un seul geste et retourne à son e-mail, sa recherche ou sa conversation.</translation>
        </message>
        <message>
            <source>ТЕПЕРЬ ВАШ ХОД</source>
            <translation>À VOUS DE JOUER</translation>
        </message>
        <message>
            <source>Пусть раскладка
не прерывает день.</source>
            <translation>Ne laissez plus la disposition
interrompre votre journée.</translation>
        </message>
        <message>
            <source>Включите Kavrin и печатайте как обычно — остальное он возьмёт на себя.</source>
            <translation>Activez Kavrin et tapez comme d’habitude : il s’occupe du reste.</translation>
        </message>
        <message>
            <source>Да, это знакомо</source>
            <translation>Oui, je connais</translation>
        </message>
        <message>
            <source>Вернуть фокус</source>
            <translation>Retrouver la concentration</translation>
        </message>
        <message>
            <source>Показать результат</source>
            <translation>Voir le résultat</translation>
        </message>
        <message>
            <source>Хочу так же</source>
            <translation>Je veux la même chose</translation>
        </message>
        <message>
            <source>Начать печатать</source>
            <translation>Commencer à taper</translation>
        </message>
    </context>
    <context>
        <name>PreviewRenderer</name>
        <message>
            <source>не удалось закодировать %1 в PNG (KavrinPreview, код 2)</source>
            <translation>impossible d’encoder %1 en PNG (KavrinPreview, code 2)</translation>
        </message>
        <message>
            <source>не удалось записать %1: %2</source>
            <translation>impossible d’écrire %1 : %2</translation>
        </message>
        <message>
            <source>не удалось построить %1: %2</source>
            <translation>impossible de construire %1 : %2</translation>
        </message>
        <message>
            <source>не удалось нарисовать %1 размером %2 × %3 (KavrinPreview, код 1)</source>
            <translation>impossible de dessiner %1 en %2 × %3 (KavrinPreview, code 1)</translation>
        </message>
        <message>
            <source>не удалось создать папку %1</source>
            <translation>impossible de créer le dossier %1</translation>
        </message>
        <message>
            <source>не удалось прочитать %1</source>
            <translation>impossible de lire %1</translation>
        </message>
        <message>
            <source>не удалось создать временную папку: %1</source>
            <translation>impossible de créer un dossier temporaire : %1</translation>
        </message>
    </context>
    <context>
        <name>QuickSearchView</name>
        <message>
            <source>Закрыть</source>
            <translation>Fermer</translation>
        </message>
        <message>
            <source>Быстрый поиск</source>
            <translation>Recherche rapide</translation>
        </message>
        <message>
            <source>Что найти?</source>
            <translation>Que cherchez-vous ?</translation>
        </message>
        <message>
            <source>Найти</source>
            <translation>Chercher</translation>
        </message>
        <message>
            <source>Enter — открыть запрос в Google</source>
            <translation>Entrée : ouvrir la recherche dans Google</translation>
        </message>
    </context>
    <context>
        <name>SelectionConversion</name>
        <message>
            <source>Не удалось преобразовать выделение.</source>
            <translation>Impossible de convertir la sélection.</translation>
        </message>
        <message>
            <source>Выделение уже преобразуется.</source>
            <translation>La sélection est déjà en cours de conversion.</translation>
        </message>
    </context>
    <context>
        <name>StatusRow</name>
        <message>
            <source>ГОТОВО</source>
            <translation>FAIT</translation>
        </message>
        <message>
            <source>НУЖНО</source>
            <translation>À FAIRE</translation>
        </message>
    </context>
    <context>
        <name>StoreDashboardView</name>
        <message>
            <source>Мой Kavrin</source>
            <translation>Mon Kavrin</translation>
        </message>
        <message>
            <source>Открыть конвертер</source>
            <translation>Ouvrir le convertisseur</translation>
        </message>
        <message>
            <source>Служба готова</source>
            <translation>Service prêt</translation>
        </message>
        <message>
            <source>Служба на паузе</source>
            <translation>Service en pause</translation>
        </message>
        <message>
            <source>Для исправления по запросу Kavrin читает только выделенный текст, когда вы нажимаете Shift+Pause, через специальные возможности (AT-SPI) или буфер обмена; набор с клавиатуры при этом не отслеживается.</source>
            <translation>Pour corriger à la demande, Kavrin ne lit que le texte sélectionné, quand vous appuyez sur Maj+Pause, via l’accessibilité (AT-SPI) ou le presse-papiers ; votre frappe n’est pas surveillée.</translation>
        </message>
        <message>
            <source>НАСТРОЙКИ</source>
            <translation>RÉGLAGES</translation>
        </message>
        <message>
            <source>Звук после исправления</source>
            <translation>Son après une correction</translation>
        </message>
        <message>
            <source>Сигнал подтверждает успешную замену текста</source>
            <translation>Un son confirme que le texte a été remplacé</translation>
        </message>
        <message>
            <source>Запускать при входе в систему</source>
            <translation>Lancer à l’ouverture de session</translation>
        </message>
        <message>
            <source>Kavrin будет доступен на панели после входа</source>
            <translation>Kavrin sera dans le panneau après la connexion</translation>
        </message>
        <message>
            <source>КАК ИСПРАВИТЬ ТЕКСТ</source>
            <translation>COMMENT CORRIGER UN TEXTE</translation>
        </message>
        <message>
            <source>Выделите текст в любом приложении</source>
            <translation>Sélectionnez du texte dans n’importe quelle application</translation>
        </message>
        <message>
            <source>Нажмите Shift+Pause</source>
            <translation>Appuyez sur Maj+Pause</translation>
        </message>
        <message>
            <source>Текст заменится на месте, в нужной раскладке</source>
            <translation>Le texte est remplacé sur place, dans la bonne disposition</translation>
        </message>
        <message>
            <source>Показать инструкцию сначала</source>
            <translation>Revoir la présentation</translation>
        </message>
    </context>
    <context>
        <name>StoreTrayPanelView</name>
        <message>
            <source>Готов</source>
            <translation>Prêt</translation>
        </message>
        <message>
            <source>На паузе</source>
            <translation>En pause</translation>
        </message>
        <message>
            <source>Исправление по Shift+Pause</source>
            <translation>Correction avec Maj+Pause</translation>
        </message>
        <message>
            <source>Выделите текст и нажмите Shift+Pause — он заменится на месте.</source>
            <translation>Sélectionnez du texte et appuyez sur Maj+Pause : il est remplacé sur place.</translation>
        </message>
        <message>
            <source>сегодня</source>
            <translation>aujourd’hui</translation>
        </message>
        <message>
            <source>за всё время</source>
            <translation>au total</translation>
        </message>
        <message>
            <source>Открыть конвертер</source>
            <translation>Ouvrir le convertisseur</translation>
        </message>
        <message>
            <source>Инструкции и настройки</source>
            <translation>Guide et réglages</translation>
        </message>
        <message>
            <source>Показать онбординг</source>
            <translation>Voir la présentation</translation>
        </message>
        <message>
            <source>Завершить</source>
            <translation>Quitter</translation>
        </message>
    </context>
    <context>
        <name>TextAssistantView</name>
        <message>
            <source>Отменить</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Идёт проверка…</source>
            <translation>Vérification en cours…</translation>
        </message>
        <message>
            <source>Проверка и перевод</source>
            <translation>Vérifier et traduire</translation>
        </message>
        <message>
            <source>Введите фразу или абзац. Проверка выполняется на компьютере.</source>
            <translation>Saisissez une phrase ou un paragraphe. La vérification se fait sur l’ordinateur.</translation>
        </message>
        <message>
            <source>Исходный текст</source>
            <translation>Texte d’origine</translation>
        </message>
        <message>
            <source>Действие</source>
            <translation>Action</translation>
        </message>
        <message>
            <source>Идёт проверка</source>
            <translation>Vérification en cours</translation>
        </message>
        <message>
            <source>Выполнить</source>
            <translation>Lancer</translation>
        </message>
        <message>
            <source>Проверить русский текст</source>
            <translation>Vérifier un texte russe</translation>
        </message>
        <message>
            <source>Перевести на русский</source>
            <translation>Traduire en russe</translation>
        </message>
        <message>
            <source>Перевести на английский</source>
            <translation>Traduire en anglais</translation>
        </message>
        <message>
            <source>Текст без правок</source>
            <translation>Aucune correction nécessaire</translation>
        </message>
        <message>
            <source>Результат</source>
            <translation>Résultat</translation>
        </message>
        <message>
            <source>Скопировано</source>
            <translation>Copié</translation>
        </message>
        <message>
            <source>Скопировать</source>
            <translation>Copier</translation>
        </message>
        <message>
            <source>Не удалось получить ответ.</source>
            <translation>Impossible d’obtenir une réponse.</translation>
        </message>
    </context>
    <context>
        <name>TextModes</name>
        <message>
            <source>Сначала выделите текст.</source>
            <translation>Sélectionnez d’abord du texte.</translation>
        </message>
        <message>
            <source>В выделении нет русских или английских букв.</source>
            <translation>La sélection ne contient aucune lettre russe ou anglaise.</translation>
        </message>
        <message>
            <source>Не удалось прочитать стандартный ввод.</source>
            <translation>Impossible de lire l’entrée standard.</translation>
        </message>
        <message>
            <source>Не удалось записать стандартный вывод.</source>
            <translation>Impossible d’écrire la sortie standard.</translation>
        </message>
        <message>
            <source>Недостаточно памяти.</source>
            <translation>Mémoire insuffisante.</translation>
        </message>
        <message>
            <source>Использование: kavrin --convert | kavrin --fix-layout [--layout КОД] [--languages КОД,КОД...] (коды: en, ru, de, es, fr, uk)</source>
            <translation>Utilisation : kavrin --convert | kavrin --fix-layout [--layout CODE] [--languages CODE,CODE...] (codes : en, ru, de, es, fr, uk)</translation>
        </message>
    </context>
    <context>
        <name>TrayApplication</name>
        <message>
            <source>Kavrin · нет дисплея X11: исправляет метод ввода</source>
            <translation>Kavrin · pas d’affichage X11 : la méthode de saisie corrige</translation>
        </message>
        <message>
            <source>Kavrin · работает · %1 · добавьте %2</source>
            <translation>Kavrin · actif · %1 · ajoutez %2</translation>
        </message>
        <message>
            <source>kavrin: Kavrin не запущен (%1)</source>
            <translation>kavrin : Kavrin n’est pas lancé (%1)</translation>
        </message>
        <message>
            <source>Kavrin · завершите настройку</source>
            <translation>Kavrin · terminez la configuration</translation>
        </message>
        <message>
            <source>Kavrin · на паузе</source>
            <translation>Kavrin · en pause</translation>
        </message>
        <message>
            <source>Kavrin · нужен универсальный доступ</source>
            <translation>Kavrin · accessibilité requise</translation>
        </message>
        <message>
            <source>Kavrin · добавьте %1</source>
            <translation>Kavrin · ajoutez %1</translation>
        </message>
        <message>
            <source>Kavrin · нужно перезапустить доступ</source>
            <translation>Kavrin · l’accessibilité doit être relancée</translation>
        </message>
        <message>
            <source>Kavrin · работает · %1</source>
            <translation>Kavrin · actif · %1</translation>
        </message>
        <message>
            <source>Kavrin · запускается</source>
            <translation>Kavrin · démarrage</translation>
        </message>
        <message>
            <source>Настройка Kavrin</source>
            <translation>Configuration de Kavrin</translation>
        </message>
        <message>
            <source>Проверка и перевод · Kavrin</source>
            <translation>Vérifier et traduire · Kavrin</translation>
        </message>
        <message>
            <source>Быстрый поиск</source>
            <translation>Recherche rapide</translation>
        </message>
        <message>
            <source>Выберите приложение без автоисправления</source>
            <translation>Choisissez une application sans correction automatique</translation>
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
            <translation>LANGUES ACTIVES</translation>
        </message>
        <message>
            <source>ТЕКУЩИЙ РЕЖИМ</source>
            <translation>MODE ACTUEL</translation>
        </message>
        <message>
            <source>Режим: %1</source>
            <translation>Mode : %1</translation>
        </message>
        <message>
            <source>сегодня</source>
            <translation>aujourd’hui</translation>
        </message>
        <message>
            <source>за всё время</source>
            <translation>au total</translation>
        </message>
        <message>
            <source>Включить универсальный доступ</source>
            <translation>Activer l’accessibilité</translation>
        </message>
        <message>
            <source>Поиск</source>
            <translation>Rechercher</translation>
        </message>
        <message>
            <source>Настройки</source>
            <translation>Réglages</translation>
        </message>
        <message>
            <source>Проверить или перевести текст</source>
            <translation>Vérifier ou traduire un texte</translation>
        </message>
        <message>
            <source>Настроить заново</source>
            <translation>Reconfigurer</translation>
        </message>
        <message>
            <source>Завершить</source>
            <translation>Quitter</translation>
        </message>
        <message>
            <source>Завершите настройку</source>
            <translation>Terminez la configuration</translation>
        </message>
        <message>
            <source>Нужен универсальный доступ</source>
            <translation>Accessibilité requise</translation>
        </message>
        <message>
            <source>Добавьте выбранные раскладки</source>
            <translation>Ajoutez les dispositions choisies</translation>
        </message>
        <message>
            <source>Работает</source>
            <translation>Actif</translation>
        </message>
        <message>
            <source>Запускается</source>
            <translation>Démarrage</translation>
        </message>
        <message>
            <source>На паузе</source>
            <translation>En pause</translation>
        </message>
        <message>
            <source>Исправление включено</source>
            <translation>Correction activée</translation>
        </message>
        <message>
            <source>Исправление выключено</source>
            <translation>Correction désactivée</translation>
        </message>
        <message>
            <source>локально на компьютере</source>
            <translation>en local sur l’ordinateur</translation>
        </message>
    </context>
    <context>
        <name>XdgAutostart</name>
        <message>
            <source>папка автозапуска недоступна (%1)</source>
            <translation>le dossier de démarrage automatique est indisponible (%1)</translation>
        </message>
    </context>
    <context>
        <name>kavrin::AppSettings</name>
        <message>
            <source>Настройки не сохраняются: %1 (%2). Изменения не потеряны: они будут записаны, когда запись снова станет возможна.</source>
            <translation>Les réglages ne sont pas enregistrés : %1 (%2). Aucune modification n’est perdue : elles seront écrites dès que ce sera de nouveau possible.</translation>
        </message>
        <message>
            <source>Не удалось изменить автозапуск: %1</source>
            <translation>Impossible de modifier le lancement à l’ouverture de session : %1</translation>
        </message>
    </context>
    <context>
        <name>kavrin::KavrinDelegate</name>
        <message>
            <source>Исправление включено</source>
            <translation>Correction activée</translation>
        </message>
        <message>
            <source>Настройки</source>
            <translation>Réglages</translation>
        </message>
        <message>
            <source>Быстрый поиск</source>
            <translation>Recherche rapide</translation>
        </message>
        <message>
            <source>Проверить или перевести текст</source>
            <translation>Vérifier ou traduire un texte</translation>
        </message>
        <message>
            <source>Перевести выделение в другую раскладку</source>
            <translation>Convertir la sélection dans l’autre disposition</translation>
        </message>
        <message>
            <source>Завершить</source>
            <translation>Quitter</translation>
        </message>
    </context>
    <context>
        <name>kavrin::ui::DashboardModel</name>
        <message>
            <source>Раскладку после исправления выбирает расширение Kavrin для GNOME Shell.</source>
            <translation>Après une correction, l’extension Kavrin pour GNOME Shell choisit la disposition.</translation>
        </message>
        <message>
            <source>Раскладку после исправления выбирает сочетание клавиш GNOME (Super+Пробел). Надёжнее включить расширение Kavrin для GNOME Shell.</source>
            <translation>Après une correction, le raccourci de GNOME (Super+Espace) choisit la disposition. Il est plus sûr d’activer l’extension Kavrin pour GNOME Shell.</translation>
        </message>
        <message>
            <source>Раскладку после исправления выбирает служба раскладок KDE.</source>
            <translation>Après une correction, le service de dispositions de KDE choisit la disposition.</translation>
        </message>
        <message>
            <source>Раскладку после исправления выбирает Kavrin сам (XKB).</source>
            <translation>Après une correction, Kavrin choisit lui-même la disposition (XKB).</translation>
        </message>
        <message>
            <source>Сеанс Wayland: монитор набора видит только окна X11 (Xwayland). В окнах Wayland слова исправляет метод ввода Kavrin (IBus).</source>
            <translation>Session Wayland : la surveillance de la frappe ne voit que les fenêtres X11 (Xwayland). Dans les fenêtres Wayland, c’est la méthode de saisie Kavrin (IBus) qui corrige les mots.</translation>
        </message>
        <message>
            <source>Метод ввода Kavrin сейчас выбран.</source>
            <translation>La méthode de saisie Kavrin est sélectionnée.</translation>
        </message>
        <message>
            <source>Kavrin есть в источниках ввода: выберите его (Super+Пробел).</source>
            <translation>Kavrin fait partie des sources de saisie : sélectionnez-le (Super+Espace).</translation>
        </message>
        <message>
            <source>Добавьте Kavrin в источники ввода.</source>
            <translation>Ajoutez Kavrin aux sources de saisie.</translation>
        </message>
        <message>
            <source>KDE: Параметры системы → Устройства ввода → Виртуальная клавиатура → IBus Wayland, затем добавьте Kavrin в ibus-setup → Методы ввода.</source>
            <translation>KDE : Configuration du système → Périphériques d’entrée → Clavier virtuel → IBus Wayland, puis ajoutez Kavrin dans ibus-setup → Méthode de saisie.</translation>
        </message>
        <message>
            <source>Выберите движок «Kavrin» в настройках IBus (ibus-setup).</source>
            <translation>Sélectionnez le moteur « Kavrin » dans les réglages d’IBus (ibus-setup).</translation>
        </message>
    </context>
</TS>
