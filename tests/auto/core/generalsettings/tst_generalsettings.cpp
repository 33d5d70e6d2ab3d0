/*
 * Exercises the interface options page through its public calls and the child widgets found in it,
 * then reads the outcome from the settings, the message boxes and the style helper. initTestCase()
 * sets up the plugin manager, one settings file and the global theme for the whole run, while
 * init() empties the shared state before a test function or data row starts. A test puts its
 * starting values in place, lets the page create its widget, changes a control and applies. Since
 * apply() can block in a modal message box, a timer started beforehand plays the user who closes
 * it.
 */
#include <core/generalsettings.h>
#include <core/infobar.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/qtcolorbutton.h>
#include <utils/stylehelper.h>
#include <utils/theme.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;

// Holds a locale name, "C" for English. For the system language the key is absent rather than
// empty, which applyLanguage() checks with contains().
static const char languageKey[] = "General/OverrideLanguage";

class tst_GeneralSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void identity();
    void languageBox_data();
    void languageBox();
    void applyLanguage_data();
    void applyLanguage();
    void resetInterfaceColor();
    void resetWarnings_data();
    void resetWarnings();
    void widgetLifetime();
    void widgetDeletedByItsHolder();
    void finishedWhileRestartMessageShows();
    void applyInstallsTheChosenTheme();

private:
    void writeTranslations(const QStringList &fileNames);
    // Runs the page's apply and returns "title|text" of every box it showed.
    QStringList applyAndCloseBoxes(GeneralSettings *page);
    void storeLanguage(const QString &locale);
    QComboBox *languageBox(GeneralSettings *page) const;

    // Declared first and so destroyed last: the folder with user.ini outlives the plugin manager.
    QTemporaryDir m_dir;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    // Fetched once from PluginManager::settings() and never deleted here. A test that called
    // setSettings() again would have to fetch it anew.
    QSettings *m_settings = nullptr;
    // Folder of the current function and data row, so that files written for one row never appear
    // in the language list of another.
    QString m_translations;
};

void tst_GeneralSettings::initTestCase()
{
    // Has to precede whatever looks up standard paths, so that the run stays away from the user's
    // real configuration.
    QStandardPaths::setTestModeEnabled(true);
    // Qt does not register resources from a static library by itself, hence the explicit calls.
    // The theme file read below comes from such a ":/" path.
    Q_INIT_RESOURCE(themes);
    Q_INIT_RESOURCE(generalsettings);
    QVERIFY(m_dir.isValid());
    m_pluginManager = std::make_unique<ExtensionSystem::PluginManager>();
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_dir.filePath(QLatin1String("user.ini")), QSettings::IniFormat));
    m_settings = ExtensionSystem::PluginManager::settings();
    auto theme = new Utils::Theme(QLatin1String("default"));
    QSettings themeSettings(QLatin1String(":/themes/default.orbelintheme"), QSettings::IniFormat);
    theme->readSettings(themeSettings);
    Utils::setGlobalTheme(theme);
}

void tst_GeneralSettings::init()
{
    // The settings object and the suppressed info list live on between tests. Without both resets
    // a stored language or a suppressed warning would leak into the next row.
    m_settings->clear();
    InfoBar::clearGloballySuppressed();
    // Gives for example "languageBox-no-underscore". A test without data rows has no tag, so its
    // folder name ends in the dash, as in "identity-".
    m_translations = m_dir.filePath(QLatin1String(QTest::currentTestFunction()) + QLatin1Char('-')
                                    + QLatin1String(QTest::currentDataTag()));
    QDir(m_translations).removeRecursively();
    QVERIFY(QDir().mkpath(m_translations));
}

void tst_GeneralSettings::writeTranslations(const QStringList &fileNames)
{
    // The files stay empty, because the rows of languageBox_data() depend on file names alone.
    for (const QString &name : fileNames) {
        QFile file(m_translations + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void tst_GeneralSettings::storeLanguage(const QString &locale)
{
    // An empty locale leaves the key out altogether, which is how the rows express "nothing
    // stored".
    if (!locale.isEmpty())
        m_settings->setValue(QLatin1String(languageKey), locale);
}

// The language box of a page that looks for translations in the test's folder.
QComboBox *tst_GeneralSettings::languageBox(GeneralSettings *page) const
{
    // Set ahead of widget(), so that the folder is known by the time the language list is built.
    // Tests also rely on this call to bring the widget into being.
    page->setTranslationsDirectory(m_translations);
    return page->widget()->findChild<QComboBox *>(QLatin1String("languageBox"));
}

QStringList tst_GeneralSettings::applyAndCloseBoxes(GeneralSettings *page)
{
    QStringList shown;
    QTimer closer;
    // apply() does not return while a box is open, but the box's own event loop keeps delivering
    // timeouts. The timer repeats, so several boxes in a row would be recorded and closed one
    // after the other. With no box the cast yields null or the timer never fires, and the list
    // stays empty.
    connect(&closer, &QTimer::timeout, [&shown] {
        if (auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown << box->windowTitle() + QLatin1Char('|') + box->text();
            box->accept();
        }
    });
    closer.start(10);
    page->apply();
    return shown;
}

void tst_GeneralSettings::identity()
{
    GeneralSettings page;
    QCOMPARE(page.id(), Id("A.Interface"));
    QCOMPARE(page.category(), Id("A.Core"));
    QCOMPARE(page.displayName(), QLatin1String("Interface"));
    QCOMPARE(page.displayCategory(), QLatin1String("Environment"));
    QVERIFY(QFile::exists(QLatin1String(":/core/images/category_core.png")));
    QVERIFY(!page.categoryIcon().pixmap(24).isNull());
    QVERIFY(page.matches(QLatin1String("reset warnings")));
    QVERIFY(page.matches(QLatin1String("user interface")));
    // An entry of the language box is no search word for the page.
    QVERIFY(!page.matches(QLatin1String("English")));
}

void tst_GeneralSettings::languageBox_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("expectedItems");
    QTest::addColumn<QString>("expectedCurrent");

    const QString system = QLatin1String("<System Language>");
    // These two entries lead the list in this order, so index 0 is the system language and index 1
    // is English. Later tests select by these numbers.
    const QStringList base = {system, QLatin1String("English")};
    QTest::newRow("no-translations") << QStringList() << QString() << base << system;
    QTest::newRow("stored-english") << QStringList() << "C" << base << "English";
    // The stored locale has no files any more, so the box falls back to the system entry.
    QTest::newRow("stored-language-removed") << QStringList() << "nb_NO" << base << system;
    // A translation is offered only with its Qt counterpart: nb_NO has qt_nb_NO.qm and is listed,
    // xx_YY has none and is left out.
    QTest::newRow("needs-qt-translation")
        << QStringList{"vortane_nb_NO.qm", "vortane_xx_YY.qm", "qt_nb_NO.qm"} << QString()
        << base + QStringList{"Norwegian Bokmal (Norway)"} << system;
    QTest::newRow("sorted-ignoring-case-and-selected")
        << QStringList{"vortane_sw.qm", "qt_sw.qm", "VORTANE_nb_NO.qm", "qt_nb_NO.qm"}
        << "sw" << base + QStringList{"Norwegian Bokmal (Norway)", "Swahili (Tanzania)"}
        << "Swahili (Tanzania)";
    // Ordered by character code, "VORTANE_sw.qm" would come before "vortane_nb_NO.qm", as capitals
    // sort first. Norwegian ahead of Swahili shows that case is ignored.
    QTest::newRow("sorted-ignoring-case")
        << QStringList{"VORTANE_sw.qm", "qt_sw.qm", "vortane_nb_NO.qm", "qt_nb_NO.qm"}
        << QString() << base + QStringList{"Norwegian Bokmal (Norway)", "Swahili (Tanzania)"}
        << system;
    // Cut at the last dot, the locale is "sw.old", for which no Qt file exists. Cut at the first
    // dot it would be "sw", and qt_sw.qm would wrongly let it in.
    QTest::newRow("locale-ends-at-last-dot")
        << QStringList{"vortane_sw.old.qm", "qt_sw.qm"} << QString() << base << system;
    // Without an underscore the whole base name "vortanesw" serves as the locale. QLocale does not
    // know it and falls back to the C locale, hence the label.
    QTest::newRow("no-underscore") << QStringList{"vortanesw.qm", "qt_vortanesw.qm"} << QString()
                                   << base + QStringList{"C (Default)"} << system;
}

void tst_GeneralSettings::languageBox()
{
    QFETCH(QStringList, files);
    QFETCH(QString, stored);
    QFETCH(QStringList, expectedItems);
    QFETCH(QString, expectedCurrent);
    writeTranslations(files);
    storeLanguage(stored);

    GeneralSettings page;
    const QComboBox *box = languageBox(&page);
    QVERIFY(box);
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    QCOMPARE(items, expectedItems);
    QCOMPARE(box->currentText(), expectedCurrent);
    page.finish();
}

void tst_GeneralSettings::applyLanguage_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("restartMessage");
    // An invalid variant means that the key must be gone after apply().
    QTest::addColumn<QVariant>("expectedStored");

    QTest::newRow("english-to-system") << "C" << "<System Language>" << true << QVariant();
    QTest::newRow("system-to-english") << QString() << "English" << true << QVariant("C");
    QTest::newRow("unchanged-english") << "C" << "English" << false << QVariant("C");
    QTest::newRow("unchanged-system") << QString() << "<System Language>" << false << QVariant();
    // The empty choice leaves the box alone. It already shows the system language because nb_NO
    // has no files, so applying removes the stale key and counts as a change.
    QTest::newRow("removed-translation") << "nb_NO" << QString() << true << QVariant();
}

void tst_GeneralSettings::applyLanguage()
{
    QFETCH(QString, stored);
    QFETCH(QString, chosen);
    QFETCH(bool, restartMessage);
    QFETCH(QVariant, expectedStored);
    storeLanguage(stored);

    GeneralSettings page;
    QComboBox *box = languageBox(&page);
    QVERIFY(box);
    if (!chosen.isEmpty())
        box->setCurrentIndex(box->findText(chosen));

    const QStringList shown = applyAndCloseBoxes(&page);

    const QStringList expectedShown = restartMessage
        ? QStringList{QLatin1String("Restart required|The language change will take effect "
                                    "after a restart of Vortane.")}
        : QStringList();
    QCOMPARE(shown, expectedShown);
    QCOMPARE(m_settings->value(QLatin1String(languageKey)), expectedStored);
    // A stored invalid variant would read back just like a missing key, so the key's presence is
    // checked separately.
    QCOMPARE(m_settings->contains(QLatin1String(languageKey)), expectedStored.isValid());
    page.finish();
}

void tst_GeneralSettings::resetInterfaceColor()
{
    const QColor before(0x123456);
    Utils::StyleHelper::setBaseColor(before);
    GeneralSettings page;
    const auto colorButton = page.widget()->findChild<Utils::QtColorButton *>();
    const auto reset = page.widget()->findChild<QPushButton *>(QLatin1String("resetColorButton"));
    QVERIFY(colorButton && reset);
    QCOMPARE(colorButton->color(), before);
    QVERIFY(!colorButton->isAlphaAllowed());

    // The click changes only the button on the page. The style helper keeps the old colour until
    // apply().
    reset->click();
    QCOMPARE(colorButton->color(), QColor(0x666666));
    QCOMPARE(Utils::StyleHelper::requestedBaseColor(), before);

    applyAndCloseBoxes(&page);
    QCOMPARE(Utils::StyleHelper::requestedBaseColor(), QColor(0x666666));
    page.finish();
}

void tst_GeneralSettings::resetWarnings_data()
{
    QTest::addColumn<bool>("infoSuppressed");
    // Three states: invalid writes no key, false is a stored answer that suppresses nothing, and
    // true is a suppressed question that can be reset.
    QTest::addColumn<QVariant>("question");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("nothing") << false << QVariant() << false;
    QTest::newRow("question-answered-no") << false << QVariant(false) << false;
    QTest::newRow("question-suppressed") << false << QVariant(true) << true;
    QTest::newRow("info-suppressed") << true << QVariant() << true;
}

void tst_GeneralSettings::resetWarnings()
{
    QFETCH(bool, infoSuppressed);
    QFETCH(QVariant, question);
    QFETCH(bool, enabled);
    if (infoSuppressed)
        InfoBar::globallySuppressInfo(Id("Some.Info"));
    if (question.isValid())
        m_settings->setValue(QLatin1String("DoNotAskAgain/SomeQuestion"), question);

    GeneralSettings page;
    const auto button = page.widget()->findChild<QPushButton *>(
        QLatin1String("resetWarningsButton"));
    QVERIFY(button);
    QCOMPARE(button->isEnabled(), enabled);
    // A disabled button ignores click(), so the steps below make sense only for rows with
    // something to reset.
    if (!enabled)
        return;

    button->click();
    QVERIFY(!button->isEnabled());
    QVERIFY(!InfoBar::anyGloballySuppressed());
    QCOMPARE(m_settings->value(QLatin1String("SuppressedWarnings")).toStringList(),
             QStringList());
    // The group must be closed again, since an open one would prefix the keys of later accesses to
    // the shared settings.
    m_settings->beginGroup(QLatin1String("DoNotAskAgain"));
    QCOMPARE(m_settings->childKeys(), QStringList());
    m_settings->endGroup();
    page.finish();
}

void tst_GeneralSettings::widgetLifetime()
{
    storeLanguage(QLatin1String("C"));
    GeneralSettings page;
    // Leaves a change to the system language pending, which finish() has to discard.
    languageBox(&page)->setCurrentIndex(0);
    // The guarded pointer turns null on deletion, which shows that finish() deletes the widget at
    // once and not in a later event loop pass.
    QPointer<QWidget> first = page.widget();
    QCOMPARE(page.widget(), first.data());

    page.finish();
    QVERIFY(first.isNull());
    // Outside the widget's life, apply touches nothing.
    QCOMPARE(applyAndCloseBoxes(&page), QStringList());
    QCOMPARE(m_settings->value(QLatin1String(languageKey)).toString(), QLatin1String("C"));

    // After finish() the page builds a new widget from the settings: it shows the stored English,
    // not the entry picked before.
    QVERIFY(page.widget());
    QCOMPARE(languageBox(&page)->currentText(), QLatin1String("English"));
    page.finish();
}

void tst_GeneralSettings::widgetDeletedByItsHolder()
{
    // A dialog that owns the page's scroll area may delete the widget before finish().
    storeLanguage(QLatin1String("C"));
    GeneralSettings page;
    languageBox(&page)->setCurrentIndex(0);
    // The page has to notice the deletion by itself. A stale pointer would make apply() below work
    // on a destroyed widget.
    delete page.widget();

    QCOMPARE(applyAndCloseBoxes(&page), QStringList());
    QCOMPARE(m_settings->value(QLatin1String(languageKey)).toString(), QLatin1String("C"));
    QCOMPARE(languageBox(&page)->currentText(), QLatin1String("English"));
    page.finish();
}

void tst_GeneralSettings::finishedWhileRestartMessageShows()
{
    // The restart message runs its own event loop; the page may be finished meanwhile.
    const QColor before(0x123456);
    Utils::StyleHelper::setBaseColor(before);
    GeneralSettings page;
    // English differs from the unset language, so apply() will show the restart message. The
    // colour reset on the next line is a second pending change.
    languageBox(&page)->setCurrentIndex(1);
    page.widget()->findChild<QPushButton *>(QLatin1String("resetColorButton"))->click();

    int shown = 0;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&shown, &page] {
        if (auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            ++shown;
            // Deletes the widget while apply() is still on the stack, waiting for the box.
            page.finish();
            box->accept();
        }
    });
    closer.start(10);
    page.apply();

    QCOMPARE(shown, 1);
    // The language was saved although the page went away, while the colour still pending at that
    // moment is dropped.
    QCOMPARE(m_settings->value(QLatin1String(languageKey)).toString(), QLatin1String("C"));
    QCOMPARE(Utils::StyleHelper::requestedBaseColor(), before);
}

void tst_GeneralSettings::applyInstallsTheChosenTheme()
{
    GeneralSettings page;
    // Needed because apply() does nothing for a page without a widget.
    page.widget();
    QVERIFY(!m_settings->contains(QLatin1String("Core/OrbelinTheme")));
    // Nothing was chosen, yet applying stores the id of the theme in use.
    applyAndCloseBoxes(&page);
    QCOMPARE(m_settings->value(QLatin1String("Core/OrbelinTheme")).toString(),
             QLatin1String("default"));
    page.finish();
}

// Widgets and message boxes need the full QApplication that this macro creates.
QTEST_MAIN(tst_GeneralSettings)

#include "tst_generalsettings.moc"
