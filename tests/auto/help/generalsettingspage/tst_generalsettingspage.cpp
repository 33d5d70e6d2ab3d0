/*
 * Drives a settings page for the help viewer through its widgets, then reads the process-wide
 * settings to see what apply() stored. Cases that need stored values call start() before they
 * build the page; it wipes the settings and overwrites three values in the help collection, so one
 * row can't see what another left. Widgets are fetched by object name after page.widget() and stay
 * valid until page.finish(), which destroys them. The help engine behind it all is set up once in
 * initTestCase() and shared by the whole run.
 */
#include <auto/help/helpfixture.h>
#include <core/icore.h>
#include <help/generalsettingspage.h>
#include <help/qhelpengine.h>
#include <help/textbrowserhelpviewer.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <testlib/modalbox.h>
#include <testlib/requiretool.h>

using Help::Internal::GeneralSettingsPage;
using Help::Internal::HelpViewer;
using Help::Internal::LocalHelpManager;
using Help::Internal::TextBrowserHelpViewer;

using Values = QMap<QString, QString>;

class tst_GeneralSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void showsSettings_data();
    void showsSettings();
    void applyStoresChangedKeysOnly_data();
    void applyStoresChangedKeysOnly();
    void fontFromBoxes();
    void closestSizeIndex_data();
    void closestSizeIndex();
    void currentPage();
    void bookmarks_data();
    void bookmarks();

private:
    void start(const QVariantMap &userValues = {}, const QVariantMap &olderValues = {});
    // Searches all descendants for a widget with this object name and this type. If either doesn't
    // match, the result is null, so the names passed here have to follow those used by the page.
    template <typename T>
    T *child(QWidget *widget, const char *name) const
    {
        return widget->findChild<T *>(QLatin1String(name));
    }
    Values userSettings() const;
    QFont storedFont() const;

    HelpFixture::Environment m_environment;
};

void tst_GeneralSettingsPage::initTestCase()
{
    // Comes before the environment is set up, so that locations taken from QStandardPaths are the
    // test ones and start() can clear settings freely.
    QStandardPaths::setTestModeEnabled(true);
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
    // The help engine is set up once per process, as in the program.
    QString error;
    QVERIFY2(m_environment.setUp({}, &error), qPrintable(error));
    QVERIFY(m_environment.startHelpManager());
}

void tst_GeneralSettingsPage::cleanupTestCase()
{
    // Counterpart of startHelpManager() in initTestCase(); it runs once, after the last case,
    // because the cases in between share the engine.
    m_environment.stopHelpManager();
}

// Values of today's user settings, and those an older version kept in the
// help collection.
void tst_GeneralSettingsPage::start(const QVariantMap &userValues, const QVariantMap &olderValues)
{
    QSettings *settings = Core::ICore::settings();
    // Removes the keys of all groups, since the settings object outlives the row and
    // userSettings() later compares its whole content.
    settings->clear();
    for (auto it = userValues.cbegin(); it != userValues.cend(); ++it)
        settings->setValue(it.key(), it.value());
    // An empty value reads as none.
    QHelpEngine &engine = LocalHelpManager::sharedHelpEngine();
    // The collection keeps its values between rows, so all three keys are written each time. A key
    // missing from olderValues gives an invalid QVariant, which overwrites what the previous row
    // stored. These keys have no "Help/" prefix, unlike those in the user settings. A failing
    // QVERIFY leaves start() but not its caller.
    for (const char *key : {"ContextHelpOption", "StartOption", "ReturnOnClose"})
        QVERIFY(engine.setCustomValue(QLatin1String(key), olderValues.value(QLatin1String(key))));
}

// A snapshot of all keys with their values as text, so that two states can be compared with one
// QCOMPARE. The number 0 becomes "0", a bool becomes "true" or "false", and a font becomes its
// description string.
Values tst_GeneralSettingsPage::userSettings() const
{
    Values values;
    QSettings *settings = Core::ICore::settings();
    for (const QString &key : settings->allKeys())
        values.insert(key, settings->value(key).toString());
    return values;
}

// Without a stored font this gives a default-constructed QFont, so the checks on family and size
// would then see the application's default.
QFont tst_GeneralSettingsPage::storedFont() const
{
    return Core::ICore::settings()->value(QStringLiteral("Help/Font")).value<QFont>();
}

void tst_GeneralSettingsPage::showsSettings_data()
{
    QTest::addColumn<QVariantMap>("userValues");
    QTest::addColumn<QVariantMap>("olderValues");
    QTest::addColumn<QString>("contextHelp");
    QTest::addColumn<QString>("helpStart");
    QTest::addColumn<QString>("homePage");
    QTest::addColumn<bool>("returnOnClose");

    QTest::newRow("nothing-stored") << QVariantMap() << QVariantMap()
        << "Show Side-by-Side if Possible" << "Show My Tabs from Last Session" << "" << false;
    QTest::newRow("stored")
        << QVariantMap{{"Help/ContextHelpOption", 3}, {"Help/StartOption", 0},
                       {"Help/HomePage", "https://example.org/"}, {"Help/ReturnOnClose", true}}
        << QVariantMap()
        << "Always Show in External Window" << "Show My Home Page" << "https://example.org/"
        << true;
    // 9 and 7 name no entry of their boxes; the expected texts are the same as with nothing
    // stored.
    QTest::newRow("out-of-range")
        << QVariantMap{{"Help/ContextHelpOption", 9}, {"Help/StartOption", 7}} << QVariantMap()
        << "Show Side-by-Side if Possible" << "Show My Tabs from Last Session" << "" << false;
    // The user settings hold nothing here, so the three values must come from the collection.
    QTest::newRow("older-version")
        << QVariantMap()
        << QVariantMap{{"ContextHelpOption", 2}, {"StartOption", 1}, {"ReturnOnClose", true}}
        << "Always Show in Help Mode" << "Show a Blank Page" << "" << true;
    // The user settings win key by key: 1 beats 2, and a stored false beats true, so false has to
    // count as a value and not as "nothing stored". StartOption is in neither place and gets its
    // default.
    QTest::newRow("today-over-older")
        << QVariantMap{{"Help/ContextHelpOption", 1}, {"Help/ReturnOnClose", false}}
        << QVariantMap{{"ContextHelpOption", 2}, {"ReturnOnClose", true}}
        << "Always Show Side-by-Side" << "Show My Tabs from Last Session" << "" << false;
}

void tst_GeneralSettingsPage::showsSettings()
{
    QFETCH(QVariantMap, userValues);
    QFETCH(QVariantMap, olderValues);
    QFETCH(QString, contextHelp);
    QFETCH(QString, helpStart);
    QFETCH(QString, homePage);
    QFETCH(bool, returnOnClose);

    start(userValues, olderValues);
    GeneralSettingsPage page;
    QWidget *widget = page.widget();
    // A second call must return the same widget, not build another one, as long as finish() has
    // not been called.
    QCOMPARE(page.widget(), widget);
    QCOMPARE(child<QComboBox>(widget, "contextHelpComboBox")->currentText(), contextHelp);
    QCOMPARE(child<QComboBox>(widget, "helpStartComboBox")->currentText(), helpStart);
    QCOMPARE(child<QLineEdit>(widget, "homePageLineEdit")->text(), homePage);
    QCOMPARE(child<QCheckBox>(widget, "m_returnOnClose")->isChecked(), returnOnClose);
    // The page is never shown, so isVisible() would be false for all of its widgets. isHidden()
    // tells whether this label itself is hidden.
    QVERIFY(child<QLabel>(widget, "errorLabel")->isHidden());
    QVERIFY(child<QPushButton>(widget, "importButton")->isHidden());
    QVERIFY(child<QPushButton>(widget, "exportButton")->isHidden());

    // QPointer becomes null when its widget is destroyed. No event loop runs between finish() and
    // the check, so a deferred deletion would fail here.
    QPointer<QWidget> guard(widget);
    page.finish();
    QVERIFY(!guard);
}

void tst_GeneralSettingsPage::applyStoresChangedKeysOnly_data()
{
    // Either "start=", "context=" or "home=" with a value, "return" for a click on the check box,
    // or the object name of a button to click. Empty means no edit.
    QTest::addColumn<QString>("edit");
    // The keys whose text differs after apply, with their new text. An edit must not cause other
    // keys to be written.
    QTest::addColumn<Values>("written");
    QTest::addColumn<QString>("homePage");  // the line edit after apply

    const QString home = "https://example.org/";
    QTest::newRow("untouched") << "" << Values() << home;
    // The older values are 1 for this option and 3 for the next one, so 0 is a real change in both
    // rows.
    QTest::newRow("start-option") << "start=0" << Values{{"Help/StartOption", "0"}} << home;
    QTest::newRow("context-help") << "context=0" << Values{{"Help/ContextHelpOption", "0"}}
                                  << home;
    // The collection holds true, so one click turns the box off and false has to be stored.
    QTest::newRow("return-on-close") << "return" << Values{{"Help/ReturnOnClose", "false"}}
                                     << home;
    // The scheme is added on apply, and the line edit shows the completed address as well.
    QTest::newRow("host-name") << "home=example.com"
        << Values{{"Help/HomePage", "http://example.com"}} << "http://example.com";
    QTest::newRow("empty") << "home=" << Values{{"Help/HomePage", "about:blank"}}
                           << "about:blank";
    QTest::newRow("reset") << "defaultPageButton" << Values{{"Help/HomePage", "about:blank"}}
                           << "about:blank";
    QTest::newRow("blank") << "blankPageButton" << Values{{"Help/HomePage", "about:blank"}}
                           << "about:blank";
    // Typing the stored address again is no change, so nothing is expected in the settings.
    QTest::newRow("same-page-typed-again") << "home=https://example.org/" << Values() << home;
}

void tst_GeneralSettingsPage::applyStoresChangedKeysOnly()
{
    QFETCH(QString, edit);
    QFETCH(Values, written);
    QFETCH(QString, homePage);

    // The options come from the collection: an apply that stores them
    // writes keys that were not there.
    start({{"Help/HomePage", "https://example.org/"}, {"Help/Font", QFont("DejaVu Sans", 12)}},
          {{"StartOption", 1}, {"ContextHelpOption", 3}, {"ReturnOnClose", true}});
    // A failed QVERIFY inside start() returns from start() alone; without this check the row would
    // go on with half-prepared settings.
    if (QTest::currentTestFailed())
        return;
    {
        // The first apply stores the font as the boxes make it.
        GeneralSettingsPage first;
        // widget() comes first because it creates the boxes that apply() reads. Without this extra
        // round, a font that comes back from the boxes slightly different from the seeded one
        // would appear as a change in all rows.
        first.widget();
        first.apply();
        first.finish();
    }
    const Values before = userSettings();

    GeneralSettingsPage page;
    QSignalSpy fontChanged(&page, &GeneralSettingsPage::fontChanged);
    QWidget *widget = page.widget();
    // Takes all that follows the first "=": "start=0" gives "0", and both "home=" and "return"
    // give an empty string.
    const QString value = edit.section('=', 1);
    if (edit.startsWith("start="))
        child<QComboBox>(widget, "helpStartComboBox")->setCurrentIndex(value.toInt());
    else if (edit.startsWith("context="))
        child<QComboBox>(widget, "contextHelpComboBox")->setCurrentIndex(value.toInt());
    else if (edit == "return")
        child<QCheckBox>(widget, "m_returnOnClose")->click();
    else if (edit.startsWith("home="))
        child<QLineEdit>(widget, "homePageLineEdit")->setText(value);
    else if (!edit.isEmpty())
        child<QPushButton>(widget, edit.toLatin1().constData())->click();
    page.apply();

    Values changed;
    const Values after = userSettings();
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key(), "<none>") != it.value())
            changed.insert(it.key(), it.value());
    }
    QCOMPARE(changed, written);
    QCOMPARE(fontChanged.count(), 0);
    QCOMPARE(child<QLineEdit>(widget, "homePageLineEdit")->text(), homePage);

    // What was stored is what the next apply compares with.
    page.apply();
    // The complete snapshots are compared, so a second apply without an edit may neither add,
    // change nor remove a key.
    QCOMPARE(userSettings(), after);
}

void tst_GeneralSettingsPage::fontFromBoxes()
{
    // A size that the family does not offer: the nearer smaller one is chosen.
    start({{"Help/Font", QFont("DejaVu Sans", 13)}});
    // One page lives through the whole test, so the signal count runs on: 1 after the first apply,
    // 2 after Bold 16, 3 after the cleared boxes. Where the count stays the same, apply must have
    // found the font equal to the stored one.
    GeneralSettingsPage page;
    QSignalSpy fontChanged(&page, &GeneralSettingsPage::fontChanged);
    QWidget *widget = page.widget();
    QCOMPARE(child<QFontComboBox>(widget, "familyComboBox")->currentFont().family(),
             QString("DejaVu Sans"));
    auto sizes = child<QComboBox>(widget, "sizeComboBox");
    auto styles = child<QComboBox>(widget, "styleComboBox");
    QVERIFY(!sizes->isEditable() && !styles->isEditable());
    QCOMPARE(sizes->currentText(), QString("12"));
    QVERIFY(styles->findText("Bold") >= 0);

    // The stored size is 13 but the box shows 12, so this apply changes the font without any edit
    // by the user. The second apply finds 12 already stored and stays silent.
    page.apply();
    QCOMPARE(fontChanged.count(), 1);
    QCOMPARE(storedFont().family(), QString("DejaVu Sans"));
    QCOMPARE(storedFont().pointSize(), 12);
    page.apply();
    QCOMPARE(fontChanged.count(), 1);

    styles->setCurrentIndex(styles->findText("Bold"));
    sizes->setCurrentIndex(sizes->findText("16"));
    page.apply();
    QCOMPARE(fontChanged.count(), 2);
    QCOMPARE(storedFont().pointSize(), 16);
    QCOMPARE(storedFont().styleName(), QString("Bold"));
    // The cast gives both sides of QCOMPARE the same type, which the macro requires.
    QCOMPARE(storedFont().weight(), int(QFont::Bold));

    // The stored font reads back into the same boxes.
    page.finish();
    // finish() destroyed the old boxes, so they must be looked up again. The spy watches the page
    // itself and keeps counting.
    widget = page.widget();
    styles = child<QComboBox>(widget, "styleComboBox");
    sizes = child<QComboBox>(widget, "sizeComboBox");
    QCOMPARE(styles->currentText(), QString("Bold"));
    QCOMPARE(sizes->currentText(), QString("16"));
    page.apply();
    QCOMPARE(fontChanged.count(), 2);

    // Index -1 leaves both boxes without a selection; apply then has to fall back to size 14 and
    // style "Normal".
    styles->setCurrentIndex(-1);
    sizes->setCurrentIndex(-1);
    page.apply();
    QCOMPARE(fontChanged.count(), 3);
    QCOMPARE(storedFont().pointSize(), 14);
    QCOMPARE(storedFont().styleName(), QString("Normal"));
}

void tst_GeneralSettingsPage::closestSizeIndex_data()
{
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<int>("desired");
    QTest::addColumn<int>("index");

    // 11 is one away from both 10 and 12; on a tie the earlier entry wins.
    QTest::newRow("between-two") << QList<int>{10, 12} << 11 << 0;
    QTest::newRow("exact") << QList<int>{10, 12} << 12 << 1;
    QTest::newRow("below-all") << QList<int>{10, 12} << 3 << 0;
    QTest::newRow("above-all") << QList<int>{10, 12} << 40 << 1;
    // The distances from 12 are 4, 2 and 1, so the search may not stop at the first size that is
    // near.
    QTest::newRow("nearer-later") << QList<int>{8, 10, 13} << 12 << 2;
    QTest::newRow("no-sizes") << QList<int>() << 12 << -1;
}

void tst_GeneralSettingsPage::closestSizeIndex()
{
    QFETCH(QList<int>, sizes);
    QFETCH(int, desired);
    QFETCH(int, index);

    start();
    GeneralSettingsPage page;
    auto box = child<QComboBox>(page.widget(), "sizeComboBox");
    // Replaces the page's own entries, so that the result depends on the row alone. The number
    // goes in twice, as text and as item data.
    box->clear();
    for (int size : sizes)
        box->addItem(QString::number(size), size);
    QCOMPARE(page.closestSizeIndex(desired), index);
}

void tst_GeneralSettingsPage::currentPage()
{
    start();
    TextBrowserHelpViewer viewer;
    HelpViewer *current = nullptr;
    // The lambda holds a reference, so assigning to current later changes what the page is told.
    // The page is declared after viewer and current and is therefore destroyed before them.
    GeneralSettingsPage page([&current] { return current; });
    QWidget *widget = page.widget();
    auto button = child<QPushButton>(widget, "currentPageButton");
    QVERIFY(!button->isEnabled());
    // click() does nothing on a disabled button, so the line edit must stay empty.
    button->click();
    QCOMPARE(child<QLineEdit>(widget, "homePageLineEdit")->text(), QString());
    page.finish();

    current = &viewer;
    viewer.setSource(QUrl(HelpFixture::url("a.html")));
    // Waits with a running event loop, so the viewer may finish loading later than setSource()
    // returns.
    QTRY_COMPARE(viewer.source(), QUrl(HelpFixture::url("a.html")));
    // The button was disabled in the earlier widget; after finish() a new widget is built while a
    // viewer is there, and its button must be enabled.
    widget = page.widget();
    button = child<QPushButton>(widget, "currentPageButton");
    QVERIFY(button->isEnabled());
    button->click();
    QCOMPARE(child<QLineEdit>(widget, "homePageLineEdit")->text(), HelpFixture::url("a.html"));
}

void tst_GeneralSettingsPage::bookmarks_data()
{
    // A method name for QMetaObject::invokeMethod(), which takes it as a C string.
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("chosen");  // empty: cancelled
    QTest::addColumn<QString>("error");   // empty: no error shown

    QTest::newRow("import") << QByteArray("importBookmarks") << "Import Bookmarks"
                            << "marks.xbel" << "Cannot import bookmarks.";
    QTest::newRow("import-cancelled") << QByteArray("importBookmarks") << "Import Bookmarks"
                                      << "" << "";
    QTest::newRow("export") << QByteArray("exportBookmarks") << "Save File" << "marks.xbel"
                            << "Cannot export bookmarks.";
    // Together with the last check of bookmarks(), which looks for "new*", this covers a file
    // called "new" as well as one with a suffix added.
    QTest::newRow("export-without-suffix") << QByteArray("exportBookmarks") << "Save File"
                                           << "new" << "Cannot export bookmarks.";
    QTest::newRow("export-cancelled") << QByteArray("exportBookmarks") << "Save File" << ""
                                      << "";
}

void tst_GeneralSettingsPage::bookmarks()
{
    QFETCH(QByteArray, slot);
    QFETCH(QString, title);
    QFETCH(QString, chosen);
    QFETCH(QString, error);

    start();
    const QString marks = m_environment.filePath("marks.xbel");
    {
        QFile file(marks);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<xbel/>");
    }
    GeneralSettingsPage page;
    QWidget *widget = page.widget();
    auto label = child<QLabel>(widget, "errorLabel");
    // A message of an earlier try goes when the next one starts.
    label->setText("old");
    // Makes the label count as shown, so that a hidden label at the end can only come from the
    // slot. This matters for the cancelled rows too, where the old message has to go.
    label->show();

    QString seenTitle;
    QStringList seenFilters;
    // Must be set before the slot is invoked, because the slot blocks in its modal dialog until
    // this function has answered it. The captured locals are still alive then.
    TestLib::onNextModalDialog([&](QDialog *dialog) {
        seenTitle = dialog->windowTitle();
        auto fileDialog = qobject_cast<QFileDialog *>(dialog);
        QVERIFY(fileDialog);
        // Read before the cancel branch, so that title and filters are checked in the cancelled
        // rows as well.
        seenFilters = fileDialog->nameFilters();
        if (chosen.isEmpty()) {
            fileDialog->reject();
            return;
        }
        // Export asks before replacing the existing file; the answer is yes.
        if (chosen == "marks.xbel" && slot == "exportBookmarks")
            TestLib::pressOnNextModalBox({"Yes"});
        fileDialog->setDirectory(m_environment.filePath(QString()));
        TestLib::chooseFile(fileDialog, m_environment.filePath(chosen));
        // accept() is protected in QFileDialog; as a slot it can still be called by name. The
        // answer to the replace question had to be prepared earlier, since that box opens during
        // this call.
        QMetaObject::invokeMethod(fileDialog, "accept");
    });
    QVERIFY(QMetaObject::invokeMethod(&page, slot.constData()));

    QCOMPARE(seenTitle, title);
    QCOMPARE(seenFilters, QStringList("Files (*.xbel)"));
    QCOMPARE(label->isHidden(), error.isEmpty());
    if (!error.isEmpty())
        QCOMPARE(label->text(), error);
    // No file is written or replaced.
    QFile file(marks);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("<xbel/>"));
    QCOMPARE(QDir(m_environment.filePath(QString())).entryList({"new*"}), QStringList());
}

QTEST_MAIN(tst_GeneralSettingsPage)

#include "tst_generalsettingspage.moc"
