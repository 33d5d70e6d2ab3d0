#include <core/documentmanager.h>
#include <core/idocument.h>

#include <extensionsystem/pluginmanager.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace Core;
using ExtensionSystem::PluginManager;
using RecentFiles = QList<DocumentManager::RecentFile>;

class SavingDocument : public IDocument
{
public:
    explicit SavingDocument(const QString &path, bool saveSucceeds = true)
        : m_saveSucceeds(saveSucceeds)
    {
        setId("Test.Document");
        setFilePath(Utils::FileName::fromString(path));
    }
    bool save(QString *errorString, const QString &fileName, bool autoSave) override
    {
        ++saveCount;
        if (!m_saveSucceeds) {
            *errorString = QLatin1String("disk full");
            return false;
        }
        m_modified = false;
        return true;
    }
    QString defaultPath() const override { return QString(); }
    QString suggestedFileName() const override { return QString(); }
    bool isModified() const override { return m_modified; }
    bool isSaveAsAllowed() const override { return true; }
    bool reload(QString *, ReloadFlag, ChangeType) override { return true; }

    void setModified(bool modified) { m_modified = modified; }
    int saveCount = 0;

private:
    bool m_modified = false;
    bool m_saveSucceeds;
};

class tst_DocumentManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void recentFilesKeepsOneEntryPerFile();
    void recentFilesDropsOldestBeyondEight();
    void clearRecentFiles();
    void settingsRoundTrip();
    void settingsPairExtraFilesWithInvalidIds();
    void saveWithNothingModified();
    void saveModifiedThroughDocument();
    void saveFailureReported();

private:
    QString touch(const QString &name);
    // The old manager goes first; it clears the instance.
    void reopen()
    {
        m_documentManager.reset();
        m_documentManager.reset(new DocumentManager(nullptr));
    }
    QSettings *settings() const { return PluginManager::settings(); }

    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<DocumentManager> m_documentManager;
};

QString tst_DocumentManager::touch(const QString &name)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    return path;
}

void tst_DocumentManager::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
}

void tst_DocumentManager::init()
{
    settings()->clear();
    reopen();
}

void tst_DocumentManager::cleanup()
{
    m_documentManager.reset();
}

void tst_DocumentManager::recentFilesKeepsOneEntryPerFile()
{
    const QString a = touch("a.cpp");
    const QString b = touch("b.cpp");
    DocumentManager::addToRecentFiles(a, "First.Editor");
    DocumentManager::addToRecentFiles(b);
    DocumentManager::addToRecentFiles(m_dir.path() + "/./a.cpp", "Second.Editor");
    DocumentManager::addToRecentFiles(QString());

    const RecentFiles expected{{m_dir.path() + "/./a.cpp", Id("Second.Editor")}, {b, Id()}};
    QCOMPARE(DocumentManager::recentFiles(), expected);
}

void tst_DocumentManager::recentFilesDropsOldestBeyondEight()
{
    for (int i = 0; i < 9; ++i)
        DocumentManager::addToRecentFiles(touch(QString("file%1.cpp").arg(i)));
    const RecentFiles files = DocumentManager::recentFiles();
    QCOMPARE(files.size(), 8);
    QCOMPARE(files.first().first, m_dir.filePath("file8.cpp"));
    QCOMPARE(files.last().first, m_dir.filePath("file1.cpp"));
}

void tst_DocumentManager::clearRecentFiles()
{
    DocumentManager::addToRecentFiles(touch("a.cpp"));
    DocumentManager::clearRecentFiles();
    QVERIFY(DocumentManager::recentFiles().isEmpty());
    DocumentManager::saveSettings();
    QCOMPARE(settings()->value("RecentFiles/Files").toStringList(), QStringList());
}

void tst_DocumentManager::settingsRoundTrip()
{
    const QString a = touch("a.cpp");
    const QString b = touch("b.cpp");
    DocumentManager::addToRecentFiles(a, "Some.Editor");
    DocumentManager::addToRecentFiles(b);
    DocumentManager::setUseProjectsDirectory(false);
    DocumentManager::setProjectsDirectory(m_dir.path());
    DocumentManager::saveSettings();

    QCOMPARE(settings()->value("RecentFiles/Files").toStringList(), QStringList({b, a}));
    QCOMPARE(settings()->value("RecentFiles/EditorIds").toStringList(),
             QStringList({QString(), "Some.Editor"}));
    QCOMPARE(settings()->value("Directories/BuildDirectory.Template").toString(),
             QString("../build-%{CurrentProject:Name}-%{CurrentKit:FileSystemName}"
                     "-%{CurrentBuild:Name}"));

    // A file that vanished is dropped when the list is read again.
    QVERIFY(QFile::remove(b));
    reopen();
    QCOMPARE(DocumentManager::recentFiles(), RecentFiles({{a, Id("Some.Editor")}}));
    QCOMPARE(DocumentManager::projectsDirectory(), m_dir.path());
    QVERIFY(!DocumentManager::useProjectsDirectory());
}

void tst_DocumentManager::settingsPairExtraFilesWithInvalidIds()
{
    const QString a = touch("a.cpp");
    const QString b = touch("b.cpp");
    settings()->setValue("RecentFiles/Files", QStringList({a, b}));
    settings()->setValue("RecentFiles/EditorIds", QStringList({"Some.Editor"}));
    reopen();
    QCOMPARE(DocumentManager::recentFiles(), RecentFiles({{a, Id("Some.Editor")}, {b, Id()}}));
}

void tst_DocumentManager::saveWithNothingModified()
{
    SavingDocument document(touch("clean.cpp"));
    DocumentManager::addDocument(&document);
    bool canceled = true;
    QList<IDocument *> failed{&document};
    QVERIFY(DocumentManager::saveAllModifiedDocuments(QString(), &canceled, QString(), nullptr,
                                                      &failed));
    QVERIFY(!canceled);
    QVERIFY(failed.isEmpty());
    QVERIFY(DocumentManager::saveAllModifiedDocumentsSilently());
    QCOMPARE(document.saveCount, 0);
}

void tst_DocumentManager::saveModifiedThroughDocument()
{
    SavingDocument modified(touch("modified.cpp"));
    SavingDocument clean(touch("clean.cpp"));
    modified.setModified(true);
    DocumentManager::addDocument(&modified);
    DocumentManager::addDocument(&clean, false);
    QCOMPARE(DocumentManager::modifiedDocuments(), QList<IDocument *>{&modified});

    bool canceled = true;
    QVERIFY(DocumentManager::saveAllModifiedDocumentsSilently(&canceled));
    QVERIFY(!canceled);
    QCOMPARE(modified.saveCount, 1);
    QCOMPARE(clean.saveCount, 0);
    QVERIFY(DocumentManager::modifiedDocuments().isEmpty());
    // Saving re-registers the document in its previous mode.
    QVERIFY(DocumentManager::removeDocument(&modified));
    QVERIFY(!DocumentManager::removeDocument(&clean));
}

void tst_DocumentManager::saveFailureReported()
{
    SavingDocument document(m_dir.filePath("missing/file.cpp"), false);
    document.setModified(true);
    DocumentManager::addDocument(&document);

    QString shownText;
    QTimer::singleShot(0, [&shownText] {
        if (auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shownText = box->windowTitle() + '|' + box->text();
            box->accept();
        }
    });
    bool isReadOnly = true;
    QVERIFY(!DocumentManager::saveDocument(&document, QString(), &isReadOnly));
    QVERIFY(!isReadOnly);
    QCOMPARE(shownText, QString("File Error|Error while saving file: disk full"));

    bool canceled = false;
    QList<IDocument *> failed;
    QTimer::singleShot(0, [] {
        if (auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->accept();
    });
    QVERIFY(!DocumentManager::saveAllModifiedDocumentsSilently(&canceled, &failed));
    QVERIFY(canceled);
    QCOMPARE(failed, QList<IDocument *>{&document});
    QVERIFY(DocumentManager::removeDocument(&document));
}

QTEST_MAIN(tst_DocumentManager)

#include "tst_documentmanager.moc"
