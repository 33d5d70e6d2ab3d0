#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>
#include <core/editormanager/ieditor.h>
#include <core/editormanager/ieditorfactory.h>
#include <core/editormanager/iexternaleditor.h>
#include <core/idocument.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/hostosinfo.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/mimetypes/mimetype.h>

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Core;
using ExtensionSystem::PluginManager;

static const char kTestTypes[] =
    "<?xml version=\"1.0\"?>\n"
    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <mime-type type=\"text/x-nb-base\">\n"
    "    <comment>Base</comment>\n"
    "    <glob pattern=\"*.nbbase\"/>\n"
    "  </mime-type>\n"
    "  <mime-type type=\"text/x-nb-derived\">\n"
    "    <comment>Derived</comment>\n"
    "    <sub-class-of type=\"text/x-nb-base\"/>\n"
    "    <alias type=\"text/x-nb-derived-alias\"/>\n"
    "    <glob pattern=\"*.nbd\"/>\n"
    "  </mime-type>\n"
    "  <mime-type type=\"text/x-nb-picky\">\n"
    "    <comment>Picky</comment>\n"
    "    <glob pattern=\"*.nbp\"/>\n"
    "  </mime-type>\n"
    "  <mime-type type=\"application/x-nb-unhandled\">\n"
    "    <comment>Unhandled</comment>\n"
    "    <glob pattern=\"*.nbu\"/>\n"
    "  </mime-type>\n"
    "</mime-info>\n";

class FakeDocument : public IDocument
{
public:
    FakeDocument() { setId("Fake.Editor"); }
    OpenResult open(QString *errorString, const QString &fileName,
                    const QString &realFileName) override
    {
        if (!QFile::exists(realFileName))
            return OpenResult::ReadFailed;
        setFilePath(Utils::FileName::fromString(fileName));
        return OpenResult::Opened;
    }
    bool save(QString *, const QString &, bool) override { return true; }
    QString defaultPath() const override { return QString(); }
    QString suggestedFileName() const override { return QString(); }
    bool isModified() const override { return false; }
    bool isSaveAsAllowed() const override { return true; }
    bool reload(QString *, ReloadFlag, ChangeType) override { return true; }
};

class FakeEditor : public IEditor
{
public:
    FakeEditor()
    {
        m_widget.reset(new QWidget);
        setWidget(m_widget.get());
    }
    IDocument *document() override { return &m_document; }
    QWidget *toolBar() override { return nullptr; }
    void gotoLine(int line, int column, bool) override
    {
        gotoLineArguments = {line, column};
    }

    QList<int> gotoLineArguments;

private:
    FakeDocument m_document;
    std::unique_ptr<QWidget> m_widget;
};

class FakeFactory : public IEditorFactory
{
public:
    FakeFactory(const QString &name, const QStringList &mimeTypes)
    {
        setId(Id::fromString(name));
        setDisplayName(name);
        setMimeTypes(mimeTypes);
    }
    IEditor *createEditor() override { return new FakeEditor; }
};

// Its documents cannot handle any file.
class PickyFactory : public IEditorFactory
{
public:
    class Document : public FakeDocument
    {
    public:
        OpenResult open(QString *errorString, const QString &, const QString &) override
        {
            *errorString = QLatin1String("Picky refuses.");
            return OpenResult::CannotHandle;
        }
    };
    class Editor : public FakeEditor
    {
    public:
        IDocument *document() override { return &m_document; }

    private:
        Document m_document;
    };

    PickyFactory()
    {
        setId("Picky");
        setDisplayName("Picky");
        setMimeTypes({"text/x-nb-picky"});
    }
    IEditor *createEditor() override { return new Editor; }
};

class FakeExternalEditor : public IExternalEditor
{
public:
    QStringList mimeTypes() const override { return {QLatin1String("text/x-nb-base")}; }
    Id id() const override { return "Fake.External"; }
    QString displayName() const override { return QLatin1String("External"); }
    bool startEditor(const QString &, QString *) override { return true; }
};

class tst_EditorManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void editorFactories_data();
    void editorFactories();
    void externalEditors();
    void openEditorThroughPooledFactory();
    void openEditorParsesLineAndColumn_data();
    void openEditorParsesLineAndColumn();
    void openEditorWithoutFactoryReportsError();
    void openEditorReadFailureReportsError();
    void openEditorOffersRemainingFactories();
    void userSettings_data();
    void userSettings();
    void splitLineAndColumnNumber_data();
    void splitLineAndColumnNumber();

private:
    QString writeFile(const QString &name);

    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<DocumentManager> m_documentManager;
    std::unique_ptr<EditorManager> m_editorManager;
    std::unique_ptr<FakeFactory> m_baseFactory;
    std::unique_ptr<FakeFactory> m_derivedFactory;
    std::unique_ptr<FakeExternalEditor> m_externalEditor;
    std::unique_ptr<PickyFactory> m_pickyFactory;
};

// Runs the check on the message box that the next call shows, then closes it.
static void onNextMessageBox(const std::function<void(QMessageBox *)> &check)
{
    QTimer::singleShot(0, [check] {
        if (auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            check(box);
    });
}

QString tst_EditorManager::writeFile(const QString &name)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("contents\n");
    return path;
}

void tst_EditorManager::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qRegisterMetaType<IEditor *>();
    const QString types = m_dir.filePath("types.xml");
    QFile file(types);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kTestTypes);
    file.close();
    Utils::MimeDatabase::addMimeTypes(types);

    m_pluginManager.reset(new PluginManager);
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_documentManager.reset(new DocumentManager(nullptr));
    m_editorManager.reset(new EditorManager(nullptr));

    // Pool order: the base factory first.
    m_baseFactory.reset(new FakeFactory("Base", {"text/x-nb-base"}));
    m_derivedFactory.reset(new FakeFactory("Derived", {"text/x-nb-derived",
                                                       "text/x-nb-derived-alias", "text/plain"}));
    m_externalEditor.reset(new FakeExternalEditor);
    m_pickyFactory.reset(new PickyFactory);
    PluginManager::addObject(m_pickyFactory.get());
    PluginManager::addObject(m_baseFactory.get());
    PluginManager::addObject(m_derivedFactory.get());
    PluginManager::addObject(m_externalEditor.get());
}

void tst_EditorManager::cleanupTestCase()
{
    PluginManager::removeObject(m_externalEditor.get());
    PluginManager::removeObject(m_derivedFactory.get());
    PluginManager::removeObject(m_baseFactory.get());
    PluginManager::removeObject(m_pickyFactory.get());
    m_editorManager.reset();
    m_documentManager.reset();
}

void tst_EditorManager::editorFactories_data()
{
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<bool>("bestMatchOnly");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("derived-first-then-parent") << "text/x-nb-derived" << false
                                               << QStringList{"Derived", "Base"};
    QTest::newRow("derived-best-match") << "text/x-nb-derived" << true << QStringList{"Derived"};
    QTest::newRow("alias-name") << "text/x-nb-derived-alias" << false
                                << QStringList{"Derived", "Base"};
    QTest::newRow("base-then-implicit-text-plain") << "text/x-nb-base" << false
                                                   << QStringList{"Base", "Derived"};
    QTest::newRow("text-plain") << "text/plain" << false << QStringList{"Derived"};
    QTest::newRow("no-factory") << "application/x-nb-unhandled" << false << QStringList();
    QTest::newRow("no-factory-best-match") << "application/x-nb-unhandled" << true
                                           << QStringList();
}

void tst_EditorManager::editorFactories()
{
    QFETCH(QString, mimeType);
    QFETCH(bool, bestMatchOnly);
    QFETCH(QStringList, expected);

    const Utils::MimeType type = Utils::MimeDatabase().mimeTypeForName(mimeType);
    QVERIFY(type.isValid());
    QStringList names;
    for (IEditorFactory *factory : EditorManager::editorFactories(type, bestMatchOnly))
        names << factory->displayName();
    QCOMPARE(names, expected);
}

void tst_EditorManager::externalEditors()
{
    const Utils::MimeDatabase mdb;
    const QList<IExternalEditor *> editors
        = EditorManager::externalEditors(mdb.mimeTypeForName("text/x-nb-derived"), false);
    QCOMPARE(editors, QList<IExternalEditor *>{m_externalEditor.get()});
    QVERIFY(EditorManager::externalEditors(mdb.mimeTypeForName("text/plain"), false).isEmpty());
}

void tst_EditorManager::openEditorThroughPooledFactory()
{
    const QString path = writeFile("first.nbd");
    QVERIFY(!path.isEmpty());
    QSignalSpy changed(EditorManager::instance(), &EditorManager::currentEditorChanged);
    QSignalSpy opened(EditorManager::instance(), &EditorManager::editorOpened);

    bool newEditor = false;
    IEditor *editor = EditorManager::openEditor(path, Id(), EditorManager::NoFlags, &newEditor);
    QVERIFY(editor);
    QVERIFY(newEditor);
    QCOMPARE(editor->document()->filePath().toString(), path);
    QCOMPARE(EditorManager::currentEditor(), editor);
    QCOMPARE(EditorManager::currentDocument(), editor->document());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().value<IEditor *>(), editor);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(DocumentManager::recentFiles().first(),
             DocumentManager::RecentFile(path, Id("Fake.Editor")));

    // A second open of the same file reuses the editor.
    IEditor *again = EditorManager::openEditor(path, Id(), EditorManager::NoFlags, &newEditor);
    QCOMPARE(again, editor);
    QVERIFY(!newEditor);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(opened.count(), 1);

    // An editor id puts its factory first even against the MIME type.
    const QString other = writeFile("second.nbbase");
    IEditor *byId = EditorManager::openEditor(other, Id("Derived"), EditorManager::NoFlags,
                                              &newEditor);
    QVERIFY(byId);
    QVERIFY(newEditor);
    QCOMPARE(EditorManager::currentEditor(), byId);
    QCOMPARE(changed.count(), 2);
}

void tst_EditorManager::openEditorParsesLineAndColumn_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QList<int>>("position");

    QTest::newRow("line-and-column") << ":10:3" << QList<int>{10, 2};
    QTest::newRow("plus-line") << "+12" << QList<int>{12, -1};
    QTest::newRow("bare-colon") << ":" << QList<int>{0, -1};
}

void tst_EditorManager::openEditorParsesLineAndColumn()
{
    QFETCH(QString, suffix);
    QFETCH(QList<int>, position);

    const QString path = writeFile(QString::fromLatin1(QTest::currentDataTag()) + ".nbd");
    auto editor = static_cast<FakeEditor *>(
        EditorManager::openEditor(path + suffix, Id(), EditorManager::ParseLineAndColumn));
    QVERIFY(editor);
    QCOMPARE(editor->document()->filePath().toString(), path);
    QCOMPARE(editor->gotoLineArguments, position);
}

void tst_EditorManager::openEditorWithoutFactoryReportsError()
{
    const QString path = writeFile("data.nbu");
    QString shownText;
    onNextMessageBox([&shownText](QMessageBox *box) {
        shownText = box->windowTitle() + '|' + box->text();
        box->accept();
    });
    QVERIFY(!EditorManager::openEditor(path));
    QCOMPARE(shownText, QString("File Error|Could not open \"%1\": Cannot open files of type "
                                "\"application/x-nb-unhandled\".").arg(QDir::toNativeSeparators(path)));
}

void tst_EditorManager::openEditorReadFailureReportsError()
{
    const QString path = m_dir.filePath("missing.nbd");
    QString shownText;
    onNextMessageBox([&shownText](QMessageBox *box) {
        shownText = box->text();
        box->accept();
    });
    QVERIFY(!EditorManager::openEditor(path));
    QCOMPARE(shownText, QString("Could not open \"%1\" for reading. Either the file does not exist "
                                "or you do not have the permissions to open it.")
                            .arg(QDir::toNativeSeparators(path)));
}

void tst_EditorManager::openEditorOffersRemainingFactories()
{
    const QString path = writeFile("choosy.nbp");
    QString shownText;
    QStringList offered;
    onNextMessageBox([&shownText, &offered](QMessageBox *box) {
        shownText = box->text();
        QAbstractButton *open = box->button(QMessageBox::Open);
        auto button = qobject_cast<QPushButton *>(open);
        if (!button || !button->menu())
            return box->reject();
        const QList<QAction *> actions = button->menu()->actions();
        for (QAction *action : actions)
            offered << action->text();
        actions.first()->trigger();
    });
    bool newEditor = false;
    IEditor *editor = EditorManager::openEditor(path, Id(), EditorManager::NoFlags, &newEditor);
    QCOMPARE(shownText, QString("Picky refuses."));
    // The type has no parent but text/plain, which only the derived factory takes.
    QCOMPARE(offered, QStringList("Derived"));
    QVERIFY(editor);
    QVERIFY(newEditor);
    QCOMPARE(editor->document()->filePath().toString(), path);
}

void tst_EditorManager::userSettings_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<bool>("warn");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("sensitivity");

    const int host = Utils::HostOsInfo::isWindowsHost() || Utils::HostOsInfo::isMacHost()
                         ? Qt::CaseInsensitive
                         : Qt::CaseSensitive;
    const int other = host == Qt::CaseSensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QTest::newRow("defaults") << QVariantMap() << true << 5 << host;
    QTest::newRow("limit-needs-warn-key")
        << QVariantMap{{"EditorManager/BigTextFileSizeLimitInMB", 7}} << true << 5 << host;
    QTest::newRow("warn-key-and-limit")
        << QVariantMap{{"EditorManager/WarnBeforeOpeningBigTextFiles", false},
                       {"EditorManager/BigTextFileSizeLimitInMB", 7}}
        << false << 7 << host;
    QTest::newRow("case-override-from-host")
        << QVariantMap{{"Core/FileSystemCaseSensitivity", other}} << true << 5 << other;
    QTest::newRow("case-same-as-host")
        << QVariantMap{{"Core/FileSystemCaseSensitivity", host}} << true << 5 << host;
    QTest::newRow("case-garbage") << QVariantMap{{"Core/FileSystemCaseSensitivity", "x"}}
                                  << true << 5 << host;
}

void tst_EditorManager::userSettings()
{
    QFETCH(QVariantMap, stored);
    QFETCH(bool, warn);
    QFETCH(int, limit);
    QFETCH(int, sensitivity);

    QSettings *settings = PluginManager::settings();
    settings->clear();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        settings->setValue(it.key(), it.value());
    Internal::EditorManagerPrivate::readSettings();
    QCOMPARE(Internal::EditorManagerPrivate::warnBeforeOpeningBigFilesEnabled(), warn);
    QCOMPARE(Internal::EditorManagerPrivate::bigFileSizeLimit(), limit);
    QCOMPARE(int(Utils::HostOsInfo::fileNameCaseSensitivity()), sensitivity);

    // Written back, a second start reads the same values.
    Internal::EditorManagerPrivate::saveSettings();
    settings->sync();
    Internal::EditorManagerPrivate::setWarnBeforeOpeningBigFilesEnabled(true);
    Internal::EditorManagerPrivate::setBigFileSizeLimit(5);
    Utils::HostOsInfo::unsetOverrideFileNameCaseSensitivity();
    Internal::EditorManagerPrivate::readSettings();
    QCOMPARE(Internal::EditorManagerPrivate::warnBeforeOpeningBigFilesEnabled(), warn);
    QCOMPARE(Internal::EditorManagerPrivate::bigFileSizeLimit(), limit);
    QCOMPARE(int(Utils::HostOsInfo::fileNameCaseSensitivity()), sensitivity);

    Internal::EditorManagerPrivate::setWarnBeforeOpeningBigFilesEnabled(true);
    Internal::EditorManagerPrivate::setBigFileSizeLimit(5);
    Utils::HostOsInfo::unsetOverrideFileNameCaseSensitivity();
    settings->clear();
}

void tst_EditorManager::splitLineAndColumnNumber_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("removed");

    QTest::newRow("line-and-column") << "main.cpp:12:5" << "main.cpp" << ":12:5";
    QTest::newRow("plus-line") << "main.cpp+12" << "main.cpp" << "+12";
    QTest::newRow("zero-counts") << "main.cpp:0" << "main.cpp" << ":0";
    QTest::newRow("nothing") << "main.cpp" << "main.cpp" << "";
    QTest::newRow("all-digits") << "1234" << "1234" << "";
}

void tst_EditorManager::splitLineAndColumnNumber()
{
    QFETCH(QString, input);
    QFETCH(QString, fileName);
    QFETCH(QString, removed);

    QString name = input;
    QCOMPARE(EditorManager::splitLineAndColumnNumber(&name), removed);
    QCOMPARE(name, fileName);
}

QTEST_MAIN(tst_EditorManager)

#include "tst_editormanager.moc"
