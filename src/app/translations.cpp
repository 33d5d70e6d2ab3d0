/*
 * Tries the preferred languages in order and installs either a matching pair of translators or
 * none. The caller owns both and must keep them alive while their texts are wanted.
 */
#include "translations.h"

#include "startuprules.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

void installTranslators(QTranslator *appTranslator, QTranslator *qtTranslator,
                        const QSettings *userSettings)
{
    QStringList uiLanguages = QLocale::system().uiLanguages();
    const QString overrideLanguage
            = userSettings->value(QLatin1String("General/OverrideLanguage")).toString();
    // The override only goes in front, so the system's languages remain as a fallback.
    if (!overrideLanguage.isEmpty())
        uiLanguages.prepend(overrideLanguage);

    const QString translationsPath = installationDataPath() + QLatin1String("/translations");
    const QString qtTranslationsPath = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    for (const QString &language : qAsConst(uiLanguages)) {
        // The name includes a territory, so "de" becomes "de_DE"; load() shortens a name it cannot
        // find, and orbelin_de.qm still matches.
        const QString locale = QLocale(language).name();
        if (appTranslator->load(QLatin1String("orbelin_") + locale, translationsPath)) {
            const QString qtFile = QLatin1String("qt_") + locale;
            if (qtTranslator->load(qtFile, qtTranslationsPath)
                    || qtTranslator->load(qtFile, translationsPath)) {
                QCoreApplication::installTranslator(appTranslator);
                QCoreApplication::installTranslator(qtTranslator);
                qApp->setProperty("orb_locale", locale);
                return;
            }
            appTranslator->load(QString()); // unload
            continue;
        }
        // Reached only when the application's translation did not load. With de, en, fr and only
        // fr present, the search ends at en.
        if (locale == QLatin1String("C") || locale.startsWith(QLatin1String("en")))
            return;
    }
}
