<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="ru">
    <context>
        <name>DashboardView</name>
        <message numerus="yes">
            <source>%n слово</source>
            <translation>
                <numerusform>%n слово</numerusform>
                <numerusform>%n слова</numerusform>
                <numerusform>%n слов</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>день с приложением</source>
            <translation>
                <numerusform>день с приложением</numerusform>
                <numerusform>дня с приложением</numerusform>
                <numerusform>дней с приложением</numerusform>
            </translation>
        </message>
    </context>
</TS>
