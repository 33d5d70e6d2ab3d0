#include <texteditor/generichighlighter/highlightersettings.h>
#include <texteditor/texteditorsettings.h>

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>

#include <QtTest>

#include <memory>

using namespace TextEditor;
using ExtensionSystem::PluginManager;

static const char defaultPatterns[] = "*.txt,LICENSE*,README,INSTALL,COPYING,NEWS,qmldir";

class tst_HighlighterSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void hubReadsTextGroupOnce();
    void freshSettings();
    void storedKeys_data();
    void storedKeys();
    void toSettingsRoundTrip();
    void unwritableDefinitionsFolder();
    void ignoredPatternsSplit_data();
    void ignoredPatternsSplit();
    void isIgnoredFile_data();
    void isIgnoredFile();
    void fallbackLocation_data();
    void fallbackLocation();

private:
    QString group() const { return QStringLiteral("TextHighlighterSettings/"); }

    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<QSettings> m_store;
};

void tst_HighlighterSettings::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    // The user resource folder follows the user settings file into the temporary folder.
    PluginManager::setSettings(new QSettings(m_dir.filePath("config/user.ini"), QSettings::IniFormat));
}

void tst_HighlighterSettings::init()
{
    const QString file = m_dir.filePath(QString("%1-%2.ini").arg(QTest::currentTestFunction(),
                                                                 QTest::currentDataTag()));
    QFile::remove(file);
    m_store.reset(new QSettings(file, QSettings::IniFormat));
}

// Runs first: the hub reads its value once, from the group the page will own.
void tst_HighlighterSettings::hubReadsTextGroupOnce()
{
    QSettings *user = Core::ICore::settings();
    user->setValue("TextHighlighterSettings/UserDefinitionFilesPath", "/defs");
    user->setValue("TextHighlighterSettings/IgnoredFilesPatterns", "*.log");
    QCOMPARE(TextEditorSettings::highlighterSettings().definitionFilesPath(), QString("/defs"));
    QCOMPARE(TextEditorSettings::highlighterSettings().ignoredFilesPatterns(), QString("*.log"));

    user->setValue("TextHighlighterSettings/UserDefinitionFilesPath", "/other");
    QCOMPARE(TextEditorSettings::highlighterSettings().definitionFilesPath(), QString("/defs"));
    QCOMPARE(&TextEditorSettings::highlighterSettings(), &TextEditorSettings::highlighterSettings());
}

void tst_HighlighterSettings::freshSettings()
{
    HighlighterSettings settings;
    settings.fromSettings("Text", m_store.get());

    const QString userPath = Core::ICore::userResourcePath() + "/generic-highlighter";
    QVERIFY(userPath.startsWith(m_dir.path()));
    QCOMPARE(settings.definitionFilesPath(), userPath);
    QVERIFY(QFileInfo(userPath).isDir());

    // The build copies the real definitions beside the test executables.
    const QString fallback = Core::ICore::resourcePath() + "/generic-highlighter";
    QCOMPARE(Internal::detectFallbackDefinitionsLocation(), fallback);
    QCOMPARE(settings.fallbackDefinitionFilesPath(), fallback);
    QVERIFY(settings.useFallbackLocation());

    QCOMPARE(settings.ignoredFilesPatterns(), QString(defaultPatterns));
    QVERIFY(m_store->allKeys().isEmpty());
}

void tst_HighlighterSettings::storedKeys_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QString>("definitionsPath");
    QTest::addColumn<QString>("fallbackPath");
    QTest::addColumn<bool>("useFallback");
    QTest::addColumn<QString>("patterns");

    const QString fallback = Core::ICore::resourcePath() + "/generic-highlighter";
    QTest::newRow("fallback-without-use-flag")
        << QVariantMap{{"FallbackDefinitionFilesPath", "/fb"}}
        << Core::ICore::userResourcePath() + "/generic-highlighter" << "/fb" << true
        << defaultPatterns;
    QTest::newRow("fallback-not-used")
        << QVariantMap{{"FallbackDefinitionFilesPath", "/fb"}, {"UseFallbackLocation", false}}
        << Core::ICore::userResourcePath() + "/generic-highlighter" << "/fb" << false
        << defaultPatterns;
    // Without the fallback key the flag is not read but follows the detection.
    QTest::newRow("use-flag-without-fallback")
        << QVariantMap{{"UseFallbackLocation", false}}
        << Core::ICore::userResourcePath() + "/generic-highlighter" << fallback << true
        << defaultPatterns;
    QTest::newRow("empty-values-kept")
        << QVariantMap{{"UserDefinitionFilesPath", ""}, {"FallbackDefinitionFilesPath", ""},
                       {"IgnoredFilesPatterns", ""}}
        << "" << "" << true << "";
    QTest::newRow("all-keys")
        << QVariantMap{{"UserDefinitionFilesPath", "/u"}, {"FallbackDefinitionFilesPath", "/f"},
                       {"UseFallbackLocation", false}, {"IgnoredFilesPatterns", "*.c,a?"}}
        << "/u" << "/f" << false << "*.c,a?";
}

void tst_HighlighterSettings::storedKeys()
{
    QFETCH(QVariantMap, stored);
    QFETCH(QString, definitionsPath);
    QFETCH(QString, fallbackPath);
    QFETCH(bool, useFallback);
    QFETCH(QString, patterns);

    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        m_store->setValue(group() + it.key(), it.value());
    HighlighterSettings settings;
    settings.fromSettings("Text", m_store.get());

    QCOMPARE(settings.definitionFilesPath(), definitionsPath);
    QCOMPARE(settings.fallbackDefinitionFilesPath(), fallbackPath);
    QCOMPARE(settings.useFallbackLocation(), useFallback);
    QCOMPARE(settings.ignoredFilesPatterns(), patterns);
}

void tst_HighlighterSettings::toSettingsRoundTrip()
{
    HighlighterSettings written;
    written.setDefinitionFilesPath("/user/defs");
    written.setFallbackDefinitionFilesPath("/fallback");
    written.setUseFallbackLocation(false);
    written.setIgnoredFilesPatterns("*.md,NOTES");
    written.toSettings("Text", m_store.get());

    QCOMPARE(m_store->allKeys(),
             QStringList({"TextHighlighterSettings/FallbackDefinitionFilesPath",
                          "TextHighlighterSettings/IgnoredFilesPatterns",
                          "TextHighlighterSettings/UseFallbackLocation",
                          "TextHighlighterSettings/UserDefinitionFilesPath"}));
    QCOMPARE(m_store->value(group() + "IgnoredFilesPatterns").toString(), QString("*.md,NOTES"));
    QCOMPARE(m_store->group(), QString());

    HighlighterSettings read;
    QVERIFY(read != written);
    read.fromSettings("Text", m_store.get());
    QVERIFY(read == written);

    // An empty category is the post-fix alone.
    m_store->clear();
    written.toSettings(QString(), m_store.get());
    QVERIFY(m_store->contains("HighlighterSettings/UserDefinitionFilesPath"));
}

void tst_HighlighterSettings::unwritableDefinitionsFolder()
{
    // A file where the folder should be: it can be neither found nor created.
    const QString path = Core::ICore::userResourcePath() + "/generic-highlighter";
    QDir(path).removeRecursively();
    QFile blocker(path);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    HighlighterSettings settings;
    settings.fromSettings("Text", m_store.get());
    QCOMPARE(settings.definitionFilesPath(), QString());

    QVERIFY(QFile::remove(path));
}

void tst_HighlighterSettings::ignoredPatternsSplit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("joined");
    QTest::addColumn<QString>("ignored");
    QTest::addColumn<QString>("kept");

    QTest::newRow("blank-kept") << "a, b" << "a, b" << "x b" << "xb";
    QTest::newRow("empty") << "" << "" << "" << "anything";
    QTest::newRow("only-commas") << ",,," << "" << "" << "anything";
    QTest::newRow("empty-parts-dropped") << ",*.c,,*.h," << "*.c,*.h" << "/src/a.h" << "/src/a.java";
}

void tst_HighlighterSettings::ignoredPatternsSplit()
{
    QFETCH(QString, text);
    QFETCH(QString, joined);
    QFETCH(QString, ignored);
    QFETCH(QString, kept);

    HighlighterSettings settings;
    settings.setIgnoredFilesPatterns(text);
    QCOMPARE(settings.ignoredFilesPatterns(), joined);
    if (!ignored.isEmpty())
        QVERIFY(settings.isIgnoredFile(ignored));
    QVERIFY(!settings.isIgnoredFile(kept));
}

void tst_HighlighterSettings::isIgnoredFile_data()
{
    QTest::addColumn<QString>("patterns");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ignored");

    QTest::newRow("readme-any-case") << "README" << "/p/ReadMe" << true;
    QTest::newRow("readme-in-folder") << "README" << "/readme.d/main.c" << true;
    QTest::newRow("readme-with-suffix") << "README" << "/p/README.md" << true;
    QTest::newRow("txt-before-suffix") << "*.txt" << "/p/notes.txt.orig" << true;
    QTest::newRow("txt-missing") << "*.txt" << "/p/notes.tx" << false;
    QTest::newRow("question-one-char") << "a?c" << "/p/abc" << true;
    QTest::newRow("question-not-empty") << "a?c" << "/p/ac" << false;
    QTest::newRow("set") << "x[0-9]" << "/p/x7" << true;
    QTest::newRow("set-miss") << "x[0-9]" << "/p/xy" << false;
    QTest::newRow("defaults-cmake") << QString(defaultPatterns) << "/p/CMakeLists.txt" << true;
    QTest::newRow("defaults-source") << QString(defaultPatterns) << "/p/main.cpp" << false;
}

void tst_HighlighterSettings::isIgnoredFile()
{
    QFETCH(QString, patterns);
    QFETCH(QString, path);
    QFETCH(bool, ignored);

    HighlighterSettings settings;
    settings.setIgnoredFilesPatterns(patterns);
    QCOMPARE(settings.isIgnoredFile(path), ignored);
}

void tst_HighlighterSettings::fallbackLocation_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<bool>("found");

    QTest::newRow("missing-folder") << QStringList() << QStringList() << false;
    QTest::newRow("empty-folder") << QStringList() << QStringList{"."} << false;
    QTest::newRow("no-xml") << QStringList{"a.txt", "xml"} << QStringList() << false;
    QTest::newRow("hidden-only") << QStringList{".a.xml"} << QStringList() << false;
    QTest::newRow("upper-case") << QStringList{"A.XML"} << QStringList() << true;
    QTest::newRow("subfolder-counts") << QStringList() << QStringList{"defs.xml"} << true;
}

void tst_HighlighterSettings::fallbackLocation()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(bool, found);

    QTemporaryDir dir;
    const QString folder = dir.filePath("generic-highlighter");
    for (const QString &sub : folders)
        QVERIFY(QDir(folder).mkpath(sub));
    for (const QString &name : files) {
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + '/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    QCOMPARE(Internal::definitionsLocationIfFilled(folder + '/'), found ? folder : QString());
}

QTEST_GUILESS_MAIN(tst_HighlighterSettings)

#include "tst_highlightersettings.moc"
