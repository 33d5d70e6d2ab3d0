/*
 * Tests the C++ file naming settings: how the value is stored and compared, how the options page
 * shows and applies it, and how a license template is created, opened and rewritten. init() gives
 * each test a new folder, settings file, plugin and page, and m_settings is the very object that
 * the plugin and the page share. A test changes m_settings before it first asks for the page's
 * widget, because the fields are filled when the widget is made. The MIME database, the
 * header/source cache and the file dialog function outlive a test, so init() and cleanup() put
 * them back.
 */
#include <cpptools/cppfilesettings.h>
#include <cpptools/cppfilesettingspage.h>
#include <cpptools/cppfilesettingswidget.h>
#include <cpptools/cpptoolsplugin.h>

#include <testlib/fakeeditorenvironment.h>
#include <testlib/hostilefiles.h>
#include <testlib/modalbox.h>
#include <testlib/rerunself.h>

#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/historycompleter.h>
#include <utils/macroexpander.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/pathchooser.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <ctime>

#include <limits>
#include <memory>

using namespace CppTools::Internal;
using Core::DocumentManager;
using Core::EditorManager;

// Lets a settings value travel through a test data column. The macro has to stand outside any
// namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(CppFileSettings)

namespace {

const char cppEditorId[] = "CppEditor.C++Editor";

// The exact contents expected in a newly created template; editCreatesTheDefaultTemplate()
// compares the whole file with it, line ends included.
const QString defaultTemplate = QString::fromLatin1(
    "/**************************************************************************\n"
    "** Vortane license header template\n"
    "**   Special keywords: %USER% %DATE% %YEAR%\n"
    "**   Environment variables: %$VARIABLE%\n"
    "**   To protect a percent sign, use '%%'.\n"
    "**************************************************************************/\n");

// Takes the head of the type's suffix list, which is where applying the settings puts the chosen
// suffix. An unknown type or an empty list gives an empty string.
QString preferredSuffix(const char *mimeType)
{
    return Utils::MimeDatabase().mimeTypeForName(QLatin1String(mimeType)).suffixes().value(0);
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    // True means that the whole contents were written. An empty contents writes 0 of 0 bytes,
    // which also succeeds and leaves an empty file.
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads like an empty one, so a test that needs the difference
    // has to check for the file itself.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each field differs from what a fresh installation shows, for example "hpp" against "h" and lower
// case off against on. A field lost in storing or reading would therefore come back as a different
// value.
CppFileSettings sampleSettings()
{
    CppFileSettings s;
    s.headerPrefixes = QStringList{"i_"};
    s.headerSuffix = "hpp";
    s.headerSearchPaths = QStringList{"inc", "../inc"};
    s.sourcePrefixes = QStringList{"s_", "t_"};
    s.sourceSuffix = "cxx";
    s.sourceSearchPaths = QStringList{"../src"};
    s.lowerCaseFiles = false;
    s.licenseTemplatePath = "/t/license.lic";
    return s;
}

} // namespace

// The file naming value, the page that edits the plugin's shared copy of it,
// and the license template that its "Edit..." button creates and opens.
class tst_FileSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void storedAndReadBack();
    void equality_data();
    void equality();
    void identity();
    void showsDefaults();
    void suffixChoice_data();
    void suffixChoice();
    void readsLists_data();
    void readsLists();
    void unchangedApplyWritesNothing();
    void changedApplyReachesTheSwitch();
    void finishDropsUnappliedEdits();
    void labelsMoveToTheirFields();
    void toolTips_data();
    void toolTips();
    void editCreatesTheDefaultTemplate_data();
    void editCreatesTheDefaultTemplate();
    void editOpensAnExistingTemplate();
    void editCancelled();
    void editWriteFails();
    void keywords_data();
    void keywords();
    void keywordRewriteIsLinear_data();
    void keywordRewriteIsLinear();
    void environmentKeywordExpands();
    void shortDateFormat_data();
    void shortDateFormat();
    void hostileLicenseTemplate_data();
    void hostileLicenseTemplate();

private:
    template <typename W>
    W *control(const char *name) const
    {
        // Asking the page for its widget creates it if need be, so the first control() call of a
        // test also fixes the settings that the fields show. Name and type both have to match;
        // otherwise the result is null and the warning tells which control was meant.
        W *w = m_page->widget()->findChild<W *>(QLatin1String(name));
        if (!w)
            qWarning("no control %s", name);
        return w;
    }
    CppFileSettingsWidget *widget() const
    {
        return qobject_cast<CppFileSettingsWidget *>(m_page->widget());
    }
    QSettings *userSettings() const { return Core::ICore::settings(); }
    // a.h finds its source in "first" of two folders, and the switch caches that.
    bool cacheHeaderThroughFirstFolder()
    {
        const QDir root(m_dir->path());
        if (!root.mkpath("first") || !root.mkpath("second") || !writeFile(root.filePath("a.h"), "")
                || !writeFile(root.filePath("first/a.cpp"), "")
                || !writeFile(root.filePath("second/a.cpp"), "")) {
            return false;
        }
        // Set on the shared value and not through the page, so nothing is written to the settings
        // file. The lookup that follows is what fills the cache.
        m_settings->sourceSearchPaths = QStringList{"first"};
        return CppToolsPlugin::correspondingHeaderOrSource(root.filePath("a.h"))
                == root.filePath("first/a.cpp");
    }
    // The path chooser's history has keys of its own.
    QStringList storedFileKeys() const
    {
        // Inside the group allKeys() gives names relative to it. The group has to be closed again,
        // since the settings object is shared and an open group would change the meaning of later
        // keys.
        userSettings()->beginGroup("CppTools");
        const QStringList keys = userSettings()->allKeys();
        userSettings()->endGroup();
        return keys;
    }
    // Answers the save-file dialogs with `answer` (empty: cancelled).
    void answerFileDialogs(const QString &answer)
    {
        DocumentManager::setFileDialogFunction(
                [this, answer](DocumentManager::FileDialogKind kind, QWidget *, const QString &title,
                               const QString &, const QString &, QString *) {
            // Notes kind and title of each dialog, so a test can check that the right one came up,
            // or that none did. The function refers to this object, and cleanup() takes it out
            // again.
            m_dialogs << QString("%1:%2").arg(kind == DocumentManager::SaveFileDialog
                                               ? "save" : "open", title);
            return answer.isEmpty() ? QStringList() : QStringList(answer);
        });
    }

    std::unique_ptr<TestLib::FakeEditorEnvironment> m_env;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Set in one data row of a single test and otherwise null; cleanup() removes it from the
    // object pool before deleting it.
    std::unique_ptr<TestLib::FakeEditorFactory> m_cppEditorFactory;
    std::unique_ptr<CppToolsPlugin> m_plugin;
    // Shared with the plugin and the page, so a test sees here at once what Apply has changed.
    QSharedPointer<CppFileSettings> m_settings;
    std::unique_ptr<CppFileSettingsPage> m_page;
    QStringList m_dialogs;
};

// The program registers its bundles at start; Q_INIT_RESOURCE must not
// stand in a namespace.
static void registerCppToolsResources()
{
    Q_INIT_RESOURCE(cpptools);
}

void tst_FileSettingsPage::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    registerCppToolsResources();
    // The short date format is taken once per process; a rerun picks another.
    QLocale::setDefault(QLocale(qEnvironmentVariable("FILESETTINGS_LOCALE", "de_DE")));
    // One set of managers: the MIME database keeps the fake type's file.
    m_env.reset(new TestLib::FakeEditorEnvironment);
    QVERIFY(m_env->setUp("text/x-license-fake", "*.lic"));
}

void tst_FileSettingsPage::cleanupTestCase()
{
    // The environment is taken down while its object still exists, and after the last cleanup()
    // has closed the editors.
    m_env->tearDown();
    m_env.reset();
}

// A plugin that was never initialised owns the shared value the page edits
// and the header/source switch reads, on settings as a fresh start reads them.
void tst_FileSettingsPage::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    ExtensionSystem::PluginManager::setSettings(
            new QSettings(m_dir->filePath("user.ini"), QSettings::IniFormat));
    // The path chooser keeps its history through this class, so it is pointed at the test's own
    // file as well.
    Utils::HistoryCompleter::setSettings(userSettings());
    m_plugin.reset(new CppToolsPlugin);
    m_settings = CppToolsPlugin::fileSettings();
    QVERIFY(m_settings);
    // The settings file is new and empty, so this fills the value with the defaults.
    m_settings->fromSettings(userSettings());
    // Puts the default suffixes back at the head of the MIME database's lists, where an earlier
    // test may have left others, such as "hpp" and "cxx".
    QVERIFY(m_settings->applySuffixesToMimeDatabase());
    m_page.reset(new CppFileSettingsPage(m_settings));
    m_dialogs.clear();
}

void tst_FileSettingsPage::cleanup()
{
    DocumentManager::setFileDialogFunction({});
    // Editors go first, without a question about changes, while the factories that made them are
    // still registered.
    EditorManager::closeAllEditors(false);
    if (m_page)
        m_page->finish();
    m_page.reset();
    if (m_cppEditorFactory)
        ExtensionSystem::PluginManager::removeObject(m_cppEditorFactory.get());
    m_cppEditorFactory.reset();
    m_settings.reset();
    m_plugin.reset();
    // The cache belongs to the plugin's class and not to an instance, so deleting the plugin does
    // not empty it. Left alone, it would keep answers about files in a folder that is about to go.
    CppToolsPlugin::clearHeaderSourceCache();
    Utils::HistoryCompleter::setSettings(nullptr);
    m_dir.reset();
}

void tst_FileSettingsPage::storedAndReadBack()
{
    const CppFileSettings written = sampleSettings();
    written.toSettings(userSettings());
    // toSettings() has to close the group it opens, or whoever uses the shared settings next would
    // write below it.
    QCOMPARE(userSettings()->group(), QString());
    userSettings()->sync();

    // A second object on the same file, opened after the sync, reads the values as they were
    // stored.
    QSettings reread(userSettings()->fileName(), QSettings::IniFormat);
    QCOMPARE(reread.childGroups(), QStringList{"CppTools"});
    reread.beginGroup("CppTools");
    QStringList keys = reread.childKeys();
    keys.sort();
    // The key names are the storage format: with a renamed key, settings that users have already
    // stored would no longer be found.
    QCOMPARE(keys, (QStringList{"HeaderPrefixes", "HeaderSearchPaths", "HeaderSuffix",
                                "LicenseTemplate", "LowerCaseFiles", "SourcePrefixes",
                                "SourceSearchPaths", "SourceSuffix"}));
    reread.endGroup();
    CppFileSettings read;
    read.fromSettings(&reread);
    QVERIFY(read.equals(written));

    // Stored empty lists stay empty instead of falling back to the defaults.
    CppFileSettings empty = written;
    empty.headerSearchPaths.clear();
    empty.sourceSearchPaths.clear();
    empty.toSettings(userSettings());
    // `read` still holds the sample's search paths here, so empty lists afterwards show that they
    // were really replaced by the stored ones.
    read.fromSettings(userSettings());
    QCOMPARE(read.headerSearchPaths, QStringList());
    QCOMPARE(read.sourceSearchPaths, QStringList());
}

void tst_FileSettingsPage::equality_data()
{
    QTest::addColumn<CppFileSettings>("other");
    const CppFileSettings base = sampleSettings();
    QTest::newRow("same") << base;
    CppFileSettings s = base;
    s.headerPrefixes = QStringList{"I_"};
    QTest::newRow("header prefix case") << s;
    // Each row starts again from the base, so it differs in exactly one field, and together the
    // rows cover all eight. A field that equals() forgot would make its row fail.
    s = base;
    s.headerSuffix = "HPP";
    QTest::newRow("header suffix case") << s;
    s = base;
    // The same two paths in another order count as a change, since the order is the order of the
    // search.
    s.headerSearchPaths = QStringList{"../inc", "inc"};
    QTest::newRow("header search path order") << s;
    s = base;
    s.sourcePrefixes = QStringList{"s_"};
    QTest::newRow("source prefix dropped") << s;
    s = base;
    s.sourceSuffix = "cpp";
    QTest::newRow("source suffix") << s;
    s = base;
    s.sourceSearchPaths = QStringList{"../src", ""};
    QTest::newRow("empty source search path") << s;
    s = base;
    s.lowerCaseFiles = true;
    QTest::newRow("lower case") << s;
    s = base;
    s.licenseTemplatePath = "/t/License.lic";
    QTest::newRow("template path case") << s;
}

void tst_FileSettingsPage::equality()
{
    QFETCH(CppFileSettings, other);
    // The expected result comes from the row's name, so just the row called "same" may hold an
    // equal value. The comparison is made both ways round.
    const bool same = QByteArray(QTest::currentDataTag()) == "same";
    QCOMPARE(sampleSettings().equals(other), same);
    QCOMPARE(other.equals(sampleSettings()), same);
}

void tst_FileSettingsPage::identity()
{
    QCOMPARE(m_page->id().toString(), QString("B.Cpp.File Naming"));
    QCOMPARE(m_page->category().toString(), QString("I.C++"));
    QCOMPARE(m_page->displayName(), QString("File Naming"));
    QCOMPARE(m_page->displayCategory(), QString("C++"));
    // The drawn icon is a resource of the plugin, there from program start.
    QCOMPARE(QImage(":/cpptools/images/category_cpp.png").size(), QSize(24, 24));
    // An icon made from a missing file is not an error by itself; it shows up as a null pixmap.
    QVERIFY(!m_page->categoryIcon().pixmap(24, 24).isNull());
}

// A fresh installation: the suffixes the MIME database was given lead their
// lists and are selected; lower case names are on.
void tst_FileSettingsPage::showsDefaults()
{
    QCOMPARE(control<QComboBox>("headerSuffixComboBox")->itemText(0), QString("h"));
    QCOMPARE(control<QComboBox>("headerSuffixComboBox")->currentText(), QString("h"));
    QCOMPARE(control<QComboBox>("sourceSuffixComboBox")->itemText(0), QString("cpp"));
    QCOMPARE(control<QComboBox>("sourceSuffixComboBox")->currentText(), QString("cpp"));
    // The page shows paths with the separators of the platform, so the expected text is converted
    // in the same way.
    QCOMPARE(control<QLineEdit>("headerSearchPathsEdit")->text(),
             QDir::toNativeSeparators("include,Include,../include,../Include"));
    QCOMPARE(control<QLineEdit>("sourceSearchPathsEdit")->text(),
             QDir::toNativeSeparators("../src,../Src,.."));
    QCOMPARE(control<QLineEdit>("headerPrefixesEdit")->text(), QString());
    QCOMPARE(control<QLineEdit>("sourcePrefixesEdit")->text(), QString());
    QVERIFY(control<QCheckBox>("lowerCaseFileNamesCheckBox")->isChecked());
    QCOMPARE(widget()->licenseTemplatePath(), QString());
    // Reading the untouched fields back gives the stored value again. Apply depends on that to
    // tell that nothing was changed.
    QVERIFY(widget()->settings().equals(*m_settings));
}

void tst_FileSettingsPage::suffixChoice_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("listed");
    QTest::newRow("listed") << "hpp" << true;
    QTest::newRow("case differs") << "HPP" << false;
    QTest::newRow("not listed") << "inl" << false;
}

// A suffix the MIME type does not list (applying it failed at start-up)
// shows the first one, which Apply then stores.
void tst_FileSettingsPage::suffixChoice()
{
    QFETCH(QString, stored);
    QFETCH(bool, listed);
    // Has to come before the first control() call, which makes the widget and picks the entry to
    // show.
    m_settings->headerSuffix = stored;
    auto headerSuffix = control<QComboBox>("headerSuffixComboBox");
    // "hpp" must be listed but not first; in first place, the "listed" row could not tell a real
    // match from the fallback.
    QVERIFY(headerSuffix->findText("hpp") > 0);
    const QString first = headerSuffix->itemText(0);
    QCOMPARE(headerSuffix->currentText(), listed ? stored : first);
    m_page->apply();
    QCOMPARE(m_settings->headerSuffix, listed ? stored : first);
    // With a listed suffix the page shows what is stored, so Apply finds no change and writes no
    // key. For "inl" the page shows "h", which differs, so Apply stores "h".
    QCOMPARE(userSettings()->value("CppTools/HeaderSuffix").toString(),
             listed ? QString() : first);
}

void tst_FileSettingsPage::readsLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");
    // Parts with nothing between the commas are dropped before the rest is trimmed. So ",," adds
    // no entry, while the blank in ", ," survives the first step and is then trimmed to an empty
    // entry.
    QTest::newRow("blank part kept empty") << "a, ,b,,c" << QStringList{"a", "", "b", "c"};
    QTest::newRow("trimmed") << " x ,\ty " << QStringList{"x", "y"};
    QTest::newRow("trailing commas") << "a,," << QStringList{"a"};
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("spaces inside stay") << "my dir,../other dir"
                                        << QStringList{"my dir", "../other dir"};
}

void tst_FileSettingsPage::readsLists()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    // The four fields get the same text, so one data row checks that they are all split by the
    // same rules.
    for (const char *name : {"headerPrefixesEdit", "sourcePrefixesEdit", "headerSearchPathsEdit",
                             "sourceSearchPathsEdit"}) {
        control<QLineEdit>(name)->setText(text);
    }
    m_page->apply();
    QCOMPARE(m_settings->headerPrefixes, entries);
    QCOMPARE(m_settings->sourcePrefixes, entries);
    QCOMPARE(m_settings->headerSearchPaths, entries);
    QCOMPARE(m_settings->sourceSearchPaths, entries);
    CppFileSettings stored;
    stored.fromSettings(userSettings());
    QVERIFY(stored.equals(*m_settings));
}

// The header is found through the source search path; the answer stays
// cached until an apply changes something.
void tst_FileSettingsPage::unchangedApplyWritesNothing()
{
    const QDir root(m_dir->path());
    QVERIFY(cacheHeaderThroughFirstFolder());
    // Changed after the answer was cached: if Apply emptied the cache, the switch would now find
    // second/a.cpp.
    m_settings->sourceSearchPaths = QStringList{"second"};
    // The MIME database was told other preferred suffixes behind the page's back.
    CppFileSettings other = *m_settings;
    other.headerSuffix = "hpp";
    other.sourceSuffix = "cxx";
    QVERIFY(other.applySuffixesToMimeDatabase());

    // Makes the fields exist. Without them Apply has nothing to compare, and the checks below
    // would pass for a trivial reason.
    m_page->widget();
    m_page->apply();
    QCOMPARE(storedFileKeys(), QStringList());
    // Had Apply handed the settings to the MIME database again, "h" and "cpp" would lead the lists
    // here.
    QCOMPARE(preferredSuffix("text/x-c++hdr"), QString("hpp"));
    QCOMPARE(preferredSuffix("text/x-c++src"), QString("cxx"));
    QCOMPARE(CppToolsPlugin::correspondingHeaderOrSource(root.filePath("a.h")),
             root.filePath("first/a.cpp"));
}

void tst_FileSettingsPage::changedApplyReachesTheSwitch()
{
    const QDir root(m_dir->path());
    QVERIFY(cacheHeaderThroughFirstFolder());

    m_page->widget();
    control<QLineEdit>("sourceSearchPathsEdit")->setText("second");
    auto headerSuffix = control<QComboBox>("headerSuffixComboBox");
    headerSuffix->setCurrentIndex(headerSuffix->findText("hpp"));
    m_page->apply();

    QCOMPARE(m_settings->sourceSearchPaths, QStringList{"second"});
    QCOMPARE(m_settings->headerSuffix, QString("hpp"));
    CppFileSettings stored;
    stored.fromSettings(userSettings());
    QVERIFY(stored.equals(*m_settings));
    QCOMPARE(preferredSuffix("text/x-c++hdr"), QString("hpp"));
    // The source suffix was not touched, so applying the new header suffix has to leave it at
    // "cpp".
    QCOMPARE(preferredSuffix("text/x-c++src"), QString("cpp"));
    // The cached answer was first/a.cpp. The new one needs both the changed search path and an
    // emptied cache.
    QCOMPARE(CppToolsPlugin::correspondingHeaderOrSource(root.filePath("a.h")),
             root.filePath("second/a.cpp"));
}

void tst_FileSettingsPage::finishDropsUnappliedEdits()
{
    // The guarded pointer turns null when the widget is deleted, which shows that finish()
    // destroys it and does not merely hide it.
    QPointer<QWidget> first = m_page->widget();
    QCOMPARE(m_page->widget(), first.data());
    control<QLineEdit>("headerPrefixesEdit")->setText("x_");
    control<QCheckBox>("lowerCaseFileNamesCheckBox")->setChecked(false);
    m_page->finish();
    QVERIFY(first.isNull());
    // With the widget gone there are no fields to read, so Apply leaves the settings file alone.
    // The widget made next is filled from the settings and shows none of the dropped edits.
    m_page->apply();
    QCOMPARE(storedFileKeys(), QStringList());

    QVERIFY(m_page->widget());
    QCOMPARE(control<QLineEdit>("headerPrefixesEdit")->text(), QString());
    QVERIFY(control<QCheckBox>("lowerCaseFileNamesCheckBox")->isChecked());
}

void tst_FileSettingsPage::labelsMoveToTheirFields()
{
    const QList<QPair<const char *, const char *>> rows{
        {"headerSuffixLabel", "headerSuffixComboBox"},
        {"headerSearchPathsLabel", "headerSearchPathsEdit"},
        {"headerPrefixesLabel", "headerPrefixesEdit"},
        {"sourceSuffixLabel", "sourceSuffixComboBox"},
        {"sourceSearchPathsLabel", "sourceSearchPathsEdit"},
        {"sourcePrefixesLabel", "sourcePrefixesEdit"},
        {"licenseTemplateLabel", "licenseTemplatePathChooser"}};
    QStringList mnemonics;
    for (const auto &row : rows) {
        auto label = control<QLabel>(row.first);
        QVERIFY(label);
        // Asking for a plain QWidget finds the field by name whatever its class is, so one loop
        // serves combo boxes, line edits and the path chooser.
        QCOMPARE(label->buddy(), control<QWidget>(row.second));
        // The letter after '&' is the shortcut. It is put in lower case because the keyboard does
        // not tell the two cases apart there. The set made below swallows duplicates, so it ends
        // up smaller than the list if two labels share a letter.
        mnemonics << label->text().mid(label->text().indexOf('&') + 1, 1).toLower();
    }
    mnemonics << "l"; // the check box's own
    // Every mnemonic leads to one field only.
    QCOMPARE(QSet<QString>(mnemonics.cbegin(), mnemonics.cend()).size(), mnemonics.size());
}

void tst_FileSettingsPage::toolTips_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("toolTip");
    const QString paths = "Comma-separated list of %1 paths.\n\nPaths can be absolute or relative "
                          "to the directory of the current open document.\n\nThese paths are "
                          "used in addition to current directory on Switch Header/Source.";
    const QString prefixes = "Comma-separated list of %1 prefixes.\n\nThese prefixes are used in "
                             "addition to current file name on Switch Header/Source.";
    QTest::newRow("header paths") << "headerSearchPathsEdit" << paths.arg("header");
    QTest::newRow("header prefixes") << "headerPrefixesEdit" << prefixes.arg("header");
    QTest::newRow("source paths") << "sourceSearchPathsEdit" << paths.arg("source");
    QTest::newRow("source prefixes") << "sourcePrefixesEdit" << prefixes.arg("source");
}

void tst_FileSettingsPage::toolTips()
{
    QFETCH(QString, field);
    // The temporary byte array lives until the end of the statement, long enough for control() to
    // use the pointer into it.
    auto edit = control<QLineEdit>(field.toLatin1().constData());
    QVERIFY(edit);
    QTEST(edit->toolTip(), "toolTip");
}

void tst_FileSettingsPage::editCreatesTheDefaultTemplate_data()
{
    QTest::addColumn<bool>("cppEditorExists");
    QTest::newRow("C++ editor") << true;
    QTest::newRow("default editor") << false;
}

// The new file opens at once; the path reaches the settings on Apply only.
void tst_FileSettingsPage::editCreatesTheDefaultTemplate()
{
    QFETCH(bool, cppEditorExists);
    if (cppEditorExists) {
        // Registered for the MIME type that the environment gives to *.lic files, so this editor
        // is able to open the new template. In the other row it is absent, and the environment's
        // own editor has to step in.
        m_cppEditorFactory.reset(new TestLib::FakeEditorFactory(cppEditorId,
                                                                {"text/x-license-fake"}));
        ExtensionSystem::PluginManager::addObject(m_cppEditorFactory.get());
    }
    const QString path = m_dir->filePath("new.lic");
    answerFileDialogs(path);
    auto chooser = control<Utils::PathChooser>("licenseTemplatePathChooser");
    // The editing button is the chooser's second one; the text is checked before the click, so a
    // change in the order of the buttons is noticed.
    QAbstractButton *edit = chooser->buttonAtIndex(1);
    QVERIFY(edit);
    QCOMPARE(edit->text(), QString("Edit..."));
    edit->click();

    QCOMPARE(m_dialogs, QStringList{"save:Choose Location for New License Template File"});
    QCOMPARE(QString::fromUtf8(readFile(path)), defaultTemplate);
    // Measures the expected text itself: the top and bottom lines are 75 characters long, a slash
    // and 74 asterisks.
    QCOMPARE(defaultTemplate.section('\n', 0, 0), '/' + QString(74, '*'));
    QCOMPARE(defaultTemplate.section('\n', 5, 5), QString(74, '*') + '/');
    QCOMPARE(widget()->licenseTemplatePath(), path);
    Core::IEditor *editor = EditorManager::currentEditor();
    QVERIFY(editor);
    QCOMPARE(editor->document()->filePath().toString(), path);
    QCOMPARE(editor->document()->id().toString(),
             QString(cppEditorExists ? cppEditorId : "Fake.Editor"));
    // The widget already shows the new path, but the shared value and the settings file do not
    // have it yet.
    QCOMPARE(m_settings->licenseTemplatePath, QString());
    QCOMPARE(storedFileKeys(), QStringList());

    m_page->apply();
    QCOMPARE(m_settings->licenseTemplatePath, path);
    QCOMPARE(userSettings()->value("CppTools/LicenseTemplate").toString(), path);
}

void tst_FileSettingsPage::editOpensAnExistingTemplate()
{
    const QString path = m_dir->filePath("mine.lic");
    QVERIFY(writeFile(path, "%YEAR% mine\n"));
    m_settings->licenseTemplatePath = path;
    // The answer is a decoy: should a dialog come up after all, it would be logged in m_dialogs
    // instead of blocking the test.
    answerFileDialogs(m_dir->filePath("unused.lic"));
    widget()->editLicenseTemplate();
    QCOMPARE(m_dialogs, QStringList());
    QCOMPARE(readFile(path), QByteArray("%YEAR% mine\n"));
    QVERIFY(EditorManager::currentEditor());
    QCOMPARE(EditorManager::currentEditor()->document()->filePath().toString(), path);
}

void tst_FileSettingsPage::editCancelled()
{
    answerFileDialogs(QString());
    widget()->editLicenseTemplate();
    // The user was asked once, which sets a cancelled dialog apart from one that was never opened.
    QCOMPARE(m_dialogs.size(), 1);
    QCOMPARE(widget()->licenseTemplatePath(), QString());
    QVERIFY(!EditorManager::currentEditor());
    QCOMPARE(QDir(m_dir->path()).entryList({"*.lic"}, QDir::Files), QStringList());
}

// The saver tells the user; the chooser stays empty and nothing opens.
void tst_FileSettingsPage::editWriteFails()
{
    // The folder "missing" does not exist and is not created on the way, so opening the file for
    // writing fails.
    answerFileDialogs(m_dir->filePath("missing/new.lic"));
    // Prepared before the call that fails, because a modal box does not return control until it is
    // closed.
    const QSharedPointer<TestLib::ModalBoxSeen> box = TestLib::pressOnNextModalBox({"OK"}, 20000);
    widget()->editLicenseTemplate();
    QVERIFY(box->shown);
    QCOMPARE(box->windowTitle, QString("File Error"));
    QCOMPARE(widget()->licenseTemplatePath(), QString());
    QVERIFY(!EditorManager::currentEditor());
    QVERIFY(!QFileInfo::exists(m_dir->filePath("missing/new.lic")));
}

void tst_FileSettingsPage::keywords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rewritten");
    QTest::newRow("year and user") << "Written %YEAR% by %USER%"
                                   << "Written %{CurrentDate:yyyy} by %{Env:USER}";
    QTest::newRow("class and file") << "%CLASS% in %FILENAME%"
                                    << "%{Cpp:License:ClassName} in %{Cpp:License:FileName}";
    // What stands between "%$" and the next '%' is the variable's name, and it may be empty: "%$%"
    // becomes "%{Env:}". NAME is no keyword here, it is passed on as it is.
    QTest::newRow("environment stays an environment variable")
            << "%$NAME% %$%" << "%{Env:NAME} %{Env:}";
    // Read from the left, the first two percent signs enclose " of ", which is no keyword, and
    // YEAR is left without an opening sign. The text therefore stays as it is.
    QTest::newRow("percent of") << "50% of %YEAR%" << "50% of %YEAR%";
    QTest::newRow("protected percent") << "100%% C:\\dir %" << "100% C:\\dir %";
    // The double sign is taken first and becomes a plain '%'. The rest, "YEAR%", no longer has an
    // opening sign, so the result looks like a keyword but is not replaced.
    QTest::newRow("protected percent before keyword") << "%%YEAR%"
                                                      << "%YEAR%";
    // Once a keyword was rewritten, the text is meant for the macro expander, where a backslash is
    // an escape, so backslashes are doubled. In the "protected percent" row above nothing is left
    // to expand, and they stay single.
    QTest::newRow("backslashes after a rewrite") << "%DAY% C:\\dir\\"
                                                 << "%{CurrentDate:d} C:\\\\dir\\\\";
    QTest::newRow("date") << "%DATE%" << "%{CurrentDate:dd.MM.yyyy}";
}

void tst_FileSettingsPage::keywords()
{
    QFETCH(QString, text);
    // The "date" row rests on this format, with its two-digit year widened to four. Under another
    // locale the test stops here with a clear reason.
    QCOMPARE(QLocale().dateFormat(QLocale::ShortFormat), QString("dd.MM.yy"));
    CppFileSettings::rewriteLicenseKeywords(&text);
    QTEST(text, "rewritten");
}

void tst_FileSettingsPage::keywordRewriteIsLinear_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("rewritten");
    QTest::newRow("protected percents") << "%%" << "%";
    QTest::newRow("keywords") << "%DAY%" << "%{CurrentDate:d}";
    // Repeated, the units touch: in "%FOO%%FOO%" a closing and an opening sign stand side by side.
    // They must not be read as a protected percent sign, or the text would come out shorter.
    QTest::newRow("unknown keywords") << "%FOO%" << "%FOO%";
}

static qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005. It is computed in
    // 64 bits, as 32 would overflow after about two seconds.
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Eight times the template may take about eight times the work, not sixty-four.
void tst_FileSettingsPage::keywordRewriteIsLinear()
{
    QFETCH(QString, unit);
    QFETCH(QString, rewritten);
    const auto cost = [&](int count) {
        // The smallest of five runs is kept, since a disturbance can make a run longer but not
        // shorter.
        qint64 best = std::numeric_limits<qint64>::max();
        for (int run = 0; run < 5; ++run) {
            QString text = unit.repeated(count);
            // The thread's own CPU time: a busy machine's waits do not count.
            const qint64 before = threadCpuNs();
            CppFileSettings::rewriteLicenseKeywords(&text);
            // The time is taken before the result is compared, so the comparison is not measured.
            // At least 1 ns is counted, which keeps the smallest valid cost apart from the -1 that
            // reports a wrong result.
            best = qMin(best, qMax<qint64>(threadCpuNs() - before, 1));
            if (text != rewritten.repeated(count))
                return qint64(-1);
        }
        return best;
    };
    const qint64 small = cost(25000);
    const qint64 large = cost(200000);
    // Catches the -1 for a wrong rewrite, which would otherwise enter the ratio below as a cost.
    QVERIFY(small > 0 && large > 0);
    // Linear work gives a factor of about 8 and quadratic work about 64. The limit of 24 leaves
    // three times the linear factor for noise and still rejects the quadratic case.
    QVERIFY2(large < 24 * small, qPrintable(QString("%1 against %2").arg(large).arg(small)));
}

// Only the expander's own variable comes out of a template's "%$NAME%":
// nothing in the name is evaluated.
void tst_FileSettingsPage::environmentKeywordExpands()
{
    // Quotes and a shell substitution in the value have to come out as plain characters, so the
    // expected text repeats them unchanged.
    qputenv("FILESETTINGS_NAME", "Jane \"Doe\" $(id)");
    QString text = "by %$FILESETTINGS_NAME%";
    CppFileSettings::rewriteLicenseKeywords(&text);
    QCOMPARE(Utils::globalMacroExpander()->expand(text), QString("by Jane \"Doe\" $(id)"));
    qunsetenv("FILESETTINGS_NAME");
}

void tst_FileSettingsPage::shortDateFormat_data()
{
    QTest::addColumn<QString>("expected");
    QTest::newRow("de_DE") << "%{CurrentDate:dd.MM.yyyy}";
    QTest::newRow("en_US") << "%{CurrentDate:M/d/yyyy}";
    QTest::newRow("ko_KR") << "%{CurrentDate:yyyy. M. d.}";
    // The year already has four digits here, so the format passes through unchanged; in the other
    // rows "yy" becomes "yyyy" and the order and separators stay.
    QTest::newRow("sv_SE") << "%{CurrentDate:yyyy-MM-dd}";
}

// Only a two-digit year is widened.
void tst_FileSettingsPage::shortDateFormat()
{
    const QString locale = QString::fromLatin1(QTest::currentDataTag());
    // The locale was fixed when the process started, so for another one the test runs this single
    // row again in a child process. There the variable makes the names equal, so the child goes on
    // to the real check and does not start a further process.
    if (QLocale().name() != locale) {
        const TestLib::SelfRun run = TestLib::rerunSelf({"shortDateFormat:" + locale},
                                                        "FILESETTINGS_LOCALE", locale);
        // The child's output becomes the failure message, or else its reason would be lost.
        QVERIFY2(run.finished && run.exitCode == 0, run.output.constData());
        return;
    }
    QString text = "%DATE%";
    CppFileSettings::rewriteLicenseKeywords(&text);
    QTEST(text, "expected");
}

void tst_FileSettingsPage::hostileLicenseTemplate_data()
{
    TestLib::addHostileFileRows();
}

// The path may name a file of a repository: the template is then empty, with
// a warning that says why.
void tst_FileSettingsPage::hostileLicenseTemplate()
{
    QFETCH(TestLib::HostileFile, kind);

    const QString path = QDir(m_dir->path()).filePath(QTest::currentDataTag());
    const qint64 limit = CppFileSettings::maxLicenseTemplateSize;
    // Made with one byte more than the limit, the smallest size that is too large.
    TestLib::HostileFileMaker maker(kind, path, limit + 1);
    QVERIFY(maker.ok());
    m_settings->licenseTemplatePath = path;
    // licenseTemplate() is static and knows nothing of m_settings; it takes the path from the
    // stored settings, so the value has to be written first.
    m_settings->toSettings(userSettings());
    const QString unable = QString("Unable to open the license template %1: ").arg(path);
    if (kind != TestLib::HostileFile::Growing) {
        // Announced before the call, because an expected message that does not arrive fails the
        // test. A growing file is left out, as it may be accepted.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(
            unable + TestLib::hostileFileRefusal(kind, path, limit)));
    }
    const QString text = CppFileSettings::licenseTemplate();
    // A file that grows while it is read can pass a check of its size, so what counts is that
    // reading stops: the text may hold at most one character more than the limit.
    if (kind == TestLib::HostileFile::Growing)
        QVERIFY(text.size() <= limit + 1);
    else
        QCOMPARE(text, QString());
}

QTEST_MAIN(tst_FileSettingsPage)

#include "tst_filesettingspage.moc"
