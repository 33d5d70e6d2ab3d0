#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QSettings;
class QTranslator;
QT_END_NAMESPACE

// Installs the translators of the first language, from the user's override
// and the system's list, for which both the application's and Qt's
// translation load; English and "C" stop the search untranslated.
void installTranslators(QTranslator *appTranslator, QTranslator *qtTranslator,
                        const QSettings *userSettings);
