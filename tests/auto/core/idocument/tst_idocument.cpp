#include <core/idocument.h>
#include <core/idocumentfactory.h>
#include <core/infobar.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;
using Utils::FileName;

class TestDocument : public IDocument
{
public:
    bool save(QString *errorString, const QString &fileName, bool autoSave) override
    {
        if (failSave) {
            *errorString = QLatin1String("no space");
            return false;
        }
        QFile file(fileName);
        return file.open(QIODevice::WriteOnly) && file.write("copy") == 4;
    }
    QString defaultPath() const override { return QString(); }
    QString suggestedFileName() const override { return QString(); }
    bool isModified() const override { return modified; }
    bool isSaveAsAllowed() const override { return true; }
    bool reload(QString *, ReloadFlag, ChangeType) override { return true; }

    bool modified = false;
    bool failSave = false;
};

class tst_IDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void displayNames();
    void settersWithCurrentValueEmitNothing();
    void reloadBehavior_data();
    void reloadBehavior();
    void failedAutoSaveKeepsPreviousCopy();
    void removeAutoSaveFileOfRestoredDocument();
    void destructorDeletesAutoSaveCopy();
    void documentFactoryWithoutOpener();

private:
    QTemporaryDir m_dir;
};

void tst_IDocument::displayNames()
{
    TestDocument document;
    QCOMPARE(document.displayName(), QString());
    QVERIFY(!document.isFileReadOnly());
    document.setFilePath(FileName::fromString(m_dir.filePath("folder/name.cpp")));
    QCOMPARE(document.displayName(), QString("name.cpp"));
    QVERIFY(document.isFileReadOnly()); // a missing file is not writable
    document.setPreferredDisplayName("Preferred");
    QCOMPARE(document.baseDisplayName(), QString("Preferred"));
    document.setDisambiguatedName("Preferred (2)");
    QCOMPARE(document.displayName(), QString("Preferred (2)"));
    QCOMPARE(document.baseDisplayName(), QString("Preferred"));
}

void tst_IDocument::settersWithCurrentValueEmitNothing()
{
    TestDocument document;
    QSignalSpy changed(&document, &IDocument::changed);
    QSignalSpy mimeChanged(&document, &IDocument::mimeTypeChanged);
    QSignalSpy pathChanged(&document, &IDocument::filePathChanged);

    document.setMimeType("text/plain");
    document.setMimeType("text/plain");
    document.setPreferredDisplayName("Name");
    document.setPreferredDisplayName("Name");
    document.setFilePath(FileName::fromString("/tmp/a.cpp"));
    document.setFilePath(FileName::fromString("/tmp/a.cpp"));

    QCOMPARE(mimeChanged.count(), 1);
    QCOMPARE(pathChanged.count(), 1);
    QCOMPARE(changed.count(), 2);
}

void tst_IDocument::reloadBehavior_data()
{
    QTest::addColumn<int>("trigger");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("expected");

    QTest::newRow("outside-change-asks") << int(IDocument::ExternalTrigger)
        << int(IDocument::ContentsChanged) << false << int(IDocument::AskBeforeReload);
    QTest::newRow("internal-change-unmodified-silent") << int(IDocument::InternalTrigger)
        << int(IDocument::ContentsChanged) << false << int(IDocument::ReloadSilently);
    QTest::newRow("internal-change-modified-asks") << int(IDocument::InternalTrigger)
        << int(IDocument::ContentsChanged) << true << int(IDocument::AskBeforeReload);
    QTest::newRow("internal-removal-asks") << int(IDocument::InternalTrigger)
        << int(IDocument::FileRemoved) << false << int(IDocument::AskBeforeReload);
    QTest::newRow("permissions-silent") << int(IDocument::ExternalTrigger)
        << int(IDocument::PermissionsChanged) << true << int(IDocument::ReloadSilently);
}

void tst_IDocument::reloadBehavior()
{
    QFETCH(int, trigger);
    QFETCH(int, type);
    QFETCH(bool, modified);
    QFETCH(int, expected);

    TestDocument document;
    document.modified = modified;
    QCOMPARE(int(document.reloadBehavior(IDocument::ChangeTrigger(trigger),
                                         IDocument::ChangeType(type))), expected);
}

void tst_IDocument::failedAutoSaveKeepsPreviousCopy()
{
    const QString first = m_dir.filePath("first.autosave");
    TestDocument document;
    QString error;
    QVERIFY(document.autoSave(&error, first));
    QVERIFY(QFile::exists(first));

    document.failSave = true;
    QVERIFY(!document.autoSave(&error, m_dir.filePath("second.autosave")));
    QCOMPARE(error, QString("no space"));
    document.removeAutoSaveFile();
    QVERIFY(!QFile::exists(first));
}

void tst_IDocument::removeAutoSaveFileOfRestoredDocument()
{
    const QString copy = m_dir.filePath("restored.autosave");
    QFile file(copy);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    TestDocument document;
    document.infoBar()->addInfo(InfoBarEntry("Other.Notice", "text"));
    document.setRestoredFrom(copy);
    QVERIFY(document.infoBar()->containsInfo("RestoredAutoSave"));

    document.removeAutoSaveFile();
    QVERIFY(!QFile::exists(copy));
    QVERIFY(!document.infoBar()->containsInfo("RestoredAutoSave"));
    QVERIFY(document.infoBar()->containsInfo("Other.Notice"));
}

void tst_IDocument::destructorDeletesAutoSaveCopy()
{
    const QString copy = m_dir.filePath("closing.autosave");
    {
        TestDocument document;
        QString error;
        QVERIFY(document.autoSave(&error, copy));
        QVERIFY(QFile::exists(copy));
    }
    QVERIFY(!QFile::exists(copy));
}

void tst_IDocument::documentFactoryWithoutOpener()
{
    IDocumentFactory factory;
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"m_opener\""));
    QVERIFY(!factory.open("file.txt"));

    TestDocument document;
    factory.setOpener([&document](const QString &) { return &document; });
    factory.addMimeTypes({"text/plain"});
    QCOMPARE(factory.open("file.txt"), &document);
    QCOMPARE(factory.mimeTypes(), QStringList("text/plain"));
}

QTEST_GUILESS_MAIN(tst_IDocument)

#include "tst_idocument.moc"
