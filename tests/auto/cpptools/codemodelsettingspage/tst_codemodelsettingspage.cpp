/*
 * Drives the code model options page through its real widgets and compares three places: the form,
 * the shared settings object and the INI file behind ICore::settings(). init() gives each test an
 * empty file, a settings object and a page, and store() replaces the last two with ones loaded
 * from chosen values. A session then runs from widget(), which builds the form, through edits to
 * apply(), which writes differences, or finish(), which discards the form. The Clang group comes
 * up disabled here, so tests that edit it enable it by hand first.
 */
#include <cpptools/cppcodemodelsettings.h>
#include <cpptools/cppcodemodelsettingspage.h>

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using CppTools::CppCodeModelSettings;
using CppTools::Internal::CppCodeModelSettingsPage;

namespace {

// The second option contains a space, so a form that split its text at blanks instead of line
// breaks would yield three entries, not two.
const QStringList stored{"-Wall", "-DNAME=a b"};

// The page's form, by the object names it is built with.
struct Form
{
    // The widget must not be null. findChild() returns null for a name it does not find, so check
    // complete() before using a member. The pointers belong to the page's widget and are invalid
    // once finish() has deleted it.
    explicit Form(QWidget *widget)
        : hint(widget->findChild<QLabel *>("activateClangCodeModelPluginHint"))
        , clang(widget->findChild<QGroupBox *>("clangSettingsGroupBox"))
        , options(widget->findChild<QPlainTextEdit *>("clangOptionsToAppendTextEdit"))
        , reset(widget->findChild<QPushButton *>("clangOptionsResetButton"))
        , ignorePch(widget->findChild<QCheckBox *>("ignorePCHCheckBox"))
    {}
    bool complete() const { return hint && clang && options && reset && ignorePch; }

    QLabel *hint;
    QGroupBox *clang;
    QPlainTextEdit *options;
    QPushButton *reset;
    QCheckBox *ignorePch;
};

} // namespace

class tst_CodeModelSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void identity();
    void withoutClang();
    void apply_data();
    void apply();
    void resetNotApplied();

private:
    // The stored values, loaded into a new settings object with its page.
    void store(bool useClang, const QStringList &options, int pchUsage);
    // Reads the file's settings and not m_settings, so a test can tell a written value from one
    // that only changed in memory. The key comes without its group: "PCHUsage" is looked up as
    // "CppTools/PCHUsage".
    QVariant storedValue(const char *key) const
    {
        return Core::ICore::settings()->value(QLatin1String("CppTools/") + key);
    }

    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared with the page, which changes this same object on apply(); the tests therefore read
    // results and spy on signals here.
    QSharedPointer<CppCodeModelSettings> m_settings;
    std::unique_ptr<CppCodeModelSettingsPage> m_page;
};

void tst_CodeModelSettingsPage::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    qputenv("ORB_NO_CODE_INDEXER", "1");
    // Created once for all tests, before init() first calls the static setSettings().
    m_pluginManager = std::make_unique<ExtensionSystem::PluginManager>();
}

void tst_CodeModelSettingsPage::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_dir->filePath("user.ini"), QSettings::IniFormat));
    m_settings.reset(new CppCodeModelSettings);
    // The file is new and empty, so this load yields the defaults, among them a PCH usage of 1.
    m_settings->fromSettings(Core::ICore::settings());
    m_page = std::make_unique<CppCodeModelSettingsPage>(m_settings);
}

void tst_CodeModelSettingsPage::cleanup()
{
    // Goes from user to used: the page holds the settings object, and the INI file has to be let
    // go before the temporary directory that contains it is removed.
    m_page.reset();
    m_settings.reset();
    ExtensionSystem::PluginManager::setSettings(nullptr);
    m_dir.reset();
}

void tst_CodeModelSettingsPage::store(bool useClang, const QStringList &options, int pchUsage)
{
    m_settings->setUseClangCodeModel(useClang);
    m_settings->setExtraClangOptions(options);
    m_settings->setPchUsage(pchUsage);
    m_settings->toSettings(Core::ICore::settings());
    // A new object proves that the values came back from the file. The page must be rebuilt with
    // it, since the old page still holds the previous object; take a Form only after calling
    // store().
    m_settings.reset(new CppCodeModelSettings);
    m_settings->fromSettings(Core::ICore::settings());
    m_page = std::make_unique<CppCodeModelSettingsPage>(m_settings);
}

void tst_CodeModelSettingsPage::identity()
{
    QCOMPARE(m_page->id().toString(), QString("C.Cpp.Code Model"));
    QCOMPARE(m_page->category().toString(), QString("I.C++"));
    QCOMPARE(m_page->displayName(), QString("Code Model"));
    QCOMPARE(m_page->displayCategory(), QString("C++"));

    // QPointer turns null when its widget is deleted, which is how the test sees that finish()
    // destroys the form. Until then widget() hands out the same one.
    QPointer<QWidget> first = m_page->widget();
    QVERIFY(first);
    QCOMPARE(m_page->widget(), first.data());
    m_page->finish();
    QVERIFY(!first);
    // A new session shows what is stored then.
    m_settings->setPchUsage(CppCodeModelSettings::PchUseBuildSystem);
    const Form form(m_page->widget());
    QVERIFY(form.complete());
    // The usage was changed to 2 after the page was constructed, so an unchecked box shows that
    // the values are read when the widget is built.
    QVERIFY(!form.ignorePch->isChecked());
}

// Without a Clang back end the group shows the stored values, greyed out, and
// applying keeps them even when the stored flag is on.
void tst_CodeModelSettingsPage::withoutClang()
{
    store(true, stored, CppCodeModelSettings::PchUseNone);
    QWidget *widget = m_page->widget();
    const Form form(widget);
    QVERIFY(form.complete());
    // The form is never shown on screen, so isVisible() would be false for all its children.
    // isVisibleTo() asks whether the label would show along with its parent.
    QVERIFY(form.hint->isVisibleTo(widget));
    QVERIFY(!form.clang->isEnabled());
    QVERIFY(!form.clang->isChecked());
    QCOMPARE(form.options->toPlainText(), stored.join('\n'));
    QVERIFY(form.ignorePch->isChecked());

    QSignalSpy changed(m_settings.data(), &CppCodeModelSettings::changed);
    // Text typed into the disabled group does not count as a change, so the apply that follows
    // finds nothing to write.
    form.options->setPlainText("-Wextra");
    m_page->apply();
    QCOMPARE(changed.count(), 0);

    // Unchecking moves the usage from 1 to 2 and forces a write. That write must carry the old
    // flag and options along, not the unchecked group or the "-Wextra" still standing in the
    // editor.
    form.ignorePch->setChecked(false);
    m_page->apply();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(storedValue("UseClangCodeModel").toBool(), true);
    QCOMPARE(storedValue("ExtraClangOptions").toStringList(), stored);
    QCOMPARE(storedValue("PCHUsage").toInt(), int(CppCodeModelSettings::PchUseBuildSystem));
}

// What an apply stores with the Clang group usable, from the stored
// options and usage; nothing is written when the form matches them.
void tst_CodeModelSettingsPage::apply_data()
{
    // The first column is stored before the form opens and the second is what the box then shows.
    // The next three are the user's edits, and the last three are the expected outcome.
    QTest::addColumn<int>("pchUsage");
    QTest::addColumn<bool>("pchShown");
    QTest::addColumn<QString>("text");      // null: left as shown
    QTest::addColumn<int>("checkPch");      // -1: left as shown
    QTest::addColumn<bool>("checkClang");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("usage");

    // A null string, as opposed to the empty one in the "all removed" row, which really clears the
    // editor.
    const QString untouched;
    QTest::newRow("untouched") << 1 << true << untouched << -1 << false
                               << false << stored << 1;
    QTest::newRow("typed back") << 1 << true << "-Wall\n-DNAME=a b" << -1 << false
                                << false << stored << 1;
    // The text splits into four pieces, two of them empty. Without those it equals the stored
    // list, so nothing is written.
    QTest::newRow("empty line dropped") << 1 << true << "-Wall\n\n-DNAME=a b\n" << -1 << false
                                        << false << stored << 1;
    // A line of two spaces is not empty and is kept untrimmed as an option of its own.
    QTest::newRow("blank line kept") << 1 << true << "-Wall\n  \n-x" << -1 << false
                                     << true << QStringList{"-Wall", "  ", "-x"} << 1;
    QTest::newRow("all removed") << 1 << true << "" << -1 << false
                                 << true << QStringList() << 1;
    QTest::newRow("clang on") << 1 << true << untouched << -1 << true
                              << true << stored << 1;
    QTest::newRow("pch used") << 1 << true << untouched << 0 << false
                              << true << stored << 2;
    QTest::newRow("pch ignored") << 2 << false << untouched << 1 << false
                                 << true << stored << 1;
    // Usage 0 shows as an unchecked box, just like 2. Leaving the box alone must keep 0 and not
    // turn it into 2.
    QTest::newRow("unknown usage untouched") << 0 << false << untouched << -1 << false
                                             << false << stored << 0;
    QTest::newRow("unknown usage ignored") << 0 << false << untouched << 1 << false
                                           << true << stored << 1;
}

void tst_CodeModelSettingsPage::apply()
{
    QFETCH(int, pchUsage);
    QFETCH(bool, pchShown);
    QFETCH(QString, text);
    QFETCH(int, checkPch);
    QFETCH(bool, checkClang);
    QFETCH(bool, written);
    QFETCH(QStringList, options);
    QFETCH(int, usage);

    // The Clang flag is stored as off for each row, so it can end up on only through checkClang.
    store(false, stored, pchUsage);
    const Form form(m_page->widget());
    QVERIFY(form.complete());
    QCOMPARE(form.ignorePch->isChecked(), pchShown);
    // As with a Clang back end registered.
    form.clang->setEnabled(true);
    if (!text.isNull())
        form.options->setPlainText(text);
    if (checkPch >= 0)
        form.ignorePch->setChecked(checkPch == 1);
    if (checkClang)
        form.clang->setChecked(true);
    // Absent keys tell that nothing was written since the store.
    Core::ICore::settings()->remove(QLatin1String("CppTools"));
    // The spy starts after store() has replaced the object and saved it, so it counts only what
    // apply() causes.
    QSignalSpy changed(m_settings.data(), &CppCodeModelSettings::changed);

    m_page->apply();
    QCOMPARE(changed.count(), written ? 1 : 0);
    QCOMPARE(m_settings->extraClangOptions(), options);
    QCOMPARE(m_settings->pchUsage(), usage);
    QCOMPARE(m_settings->useClangCodeModel(), checkClang);
    if (!written) {
        QVERIFY(Core::ICore::settings()->childGroups().isEmpty());
        return;
    }
    // One difference writes the whole group: the keys were removed above, so even values that did
    // not change must be there again.
    QCOMPARE(storedValue("ExtraClangOptions").toStringList(), options);
    QCOMPARE(storedValue("PCHUsage").toInt(), usage);
    QCOMPARE(storedValue("UseClangCodeModel").toBool(), checkClang);
}

// Reset only fills the form: closing the dialog without applying keeps the
// stored options, and an apply stores the defaults.
void tst_CodeModelSettingsPage::resetNotApplied()
{
    store(false, stored, CppCodeModelSettings::PchUseNone);
    // Not const, because it is assigned anew once finish() has deleted the widgets it points to.
    Form form(m_page->widget());
    QVERIFY(form.complete());
    form.clang->setEnabled(true);
    // click() does nothing on a disabled button, and a checkable group box disables its children
    // while unchecked. The group must be both enabled and checked before the reset.
    form.clang->setChecked(true);
    form.reset->click();
    QCOMPARE(form.options->toPlainText(), CppCodeModelSettings::defaultExtraClangOptions().join('\n'));
    m_page->finish();
    QCOMPARE(m_settings->extraClangOptions(), stored);
    QCOMPARE(storedValue("ExtraClangOptions").toStringList(), stored);

    // The earlier pointers are invalid after finish(), so the new widget's children are looked up
    // again before use.
    form = Form(m_page->widget());
    QCOMPARE(form.options->toPlainText(), stored.join('\n'));
    form.clang->setEnabled(true);
    form.clang->setChecked(true);
    form.reset->click();
    m_page->apply();
    QCOMPARE(storedValue("ExtraClangOptions").toStringList(),
             CppCodeModelSettings::defaultExtraClangOptions());
}

// The page creates widgets, which need the QApplication that this macro sets up.
QTEST_MAIN(tst_CodeModelSettingsPage)

#include "tst_codemodelsettingspage.moc"
