#pragma once

#include <auto/help/qchbuilder.h>
#include <core/helpmanager.h>
#include <extensionsystem/pluginmanager.h>
#include <help/localhelpmanager.h>
#include <help/qhelpenginecore.h>
#include <utils/sqlitedatabase.h>
#include <utils/sqlitestatement.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// The bundles of static libraries that the help reads from; a test has no
// application start-up to register them.
inline void initHelpResources()
{
    Q_INIT_RESOURCE(help);
    Q_INIT_RESOURCE(utils_mimetypes);
}

// Help viewer tests: user settings in a temporary folder and, at the path the
// help manager derives from them, a collection with one help file "doc" in
// the namespace "org.example.help" (virtual folder "doc").
namespace HelpFixture {

inline QString nameSpace() { return QStringLiteral("org.example.help"); }
inline QString url(const QString &path)
{
    return QStringLiteral("qthelp://org.example.help/doc/") + path;
}

inline QByteArray pngImage()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The pages link each other (index, then a, then b), index shows the image.
inline QchBuilder::SourceFiles sourceFiles()
{
    const QByteArray project =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<QtHelpProject version=\"1.0\">\n"
        "  <namespace>org.example.help</namespace>\n"
        "  <virtualFolder>doc</virtualFolder>\n"
        "  <filterSection>\n"
        "    <toc><section title=\"Index\" ref=\"index.html\"/></toc>\n"
        "    <keywords><keyword name=\"index\" ref=\"index.html\"/></keywords>\n"
        "    <files><file>index.html</file><file>a.html</file><file>b.html</file>"
        "<file>style/offline.css</file><file>img.png</file><file>archive.zip</file>"
        "<file>archive.tar.gz</file><file>run.sh</file></files>\n"
        "  </filterSection>\n"
        "</QtHelpProject>\n";
    return {
        {QStringLiteral("doc.qhp"), project},
        {QStringLiteral("index.html"),
         "<html><head><title>Index Page</title>"
         "<link rel=\"stylesheet\" href=\"style/offline.css\"/></head>"
         "<body><p>index text</p><img src=\"img.png\"/><p><a href=\"a.html\">to a</a></p>"
         "<p><a href=\"#part\">to part</a></p></body></html>"},
        {QStringLiteral("a.html"),
         "<html><head><title>Page A</title></head>"
         "<body><p>a text</p><p><a href=\"b.html\">to b</a></p></body></html>"},
        {QStringLiteral("b.html"),
         "<html><head><title>Page B</title></head><body><p>b text</p></body></html>"},
        {QStringLiteral("style/offline.css"), "body { color: #123456; }"},
        {QStringLiteral("img.png"), pngImage()},
        {QStringLiteral("archive.zip"), "PK\x05\x06 not much of a zip"},
        {QStringLiteral("archive.tar.gz"), "tarball bytes"},
        {QStringLiteral("run.sh"), "#!/bin/sh\necho hi\n"},
    };
}

// Adds a file to the help file that some 4 KB of it unpack to 4 MB: more
// than the reader's limits allow for that size.
inline bool addRefusedFile(const QString &qch, const QString &name)
{
    Utils::SqliteDatabase db;
    if (!db.open(qch, false))
        return false;
    Utils::SqliteStatement data(db, "INSERT INTO FileDataTable (Data) VALUES (?)");
    data.bindBlob(0, qCompress(QByteArray(4 << 20, 'x')));
    if (!data.stepDone())
        return false;
    Utils::SqliteStatement file(db, "INSERT INTO FileNameTable (FolderId, Name, FileId, Title) "
                                    "SELECT Id, ?, ?, 'Refused' FROM FolderTable");
    file.bindText(0, name);
    file.bindInt(1, int(db.lastInsertRowId()));
    return file.stepDone();
}

inline QString refusedFileError()
{
    return QStringLiteral("The file unpacks to more than 100 times its stored size.");
}

class Environment
{
public:
    // Creates the plugin manager and the settings; the collection holds the
    // help file and the custom values an older version left there.
    bool setUp(const QVariantMap &customValues = {}, QString *error = nullptr)
    {
        auto fail = [error](const QString &text) {
            if (error)
                *error = text;
            return false;
        };
        if (!m_dir.isValid())
            return fail(QStringLiteral("no temporary folder"));
        initHelpResources();
        m_pluginManager.reset(new ExtensionSystem::PluginManager);
        ExtensionSystem::PluginManager::setSettings(
            new QSettings(m_dir.filePath(QStringLiteral("user.ini")), QSettings::IniFormat));

        // The generator is given the sources' sub-folders ready made.
        QDir().mkpath(m_dir.filePath(QStringLiteral("src-doc/style")));
        m_qch = QchBuilder::generate(m_dir.path(), QStringLiteral("doc"), sourceFiles());
        if (m_qch.isEmpty())
            return fail(QStringLiteral("generating the help file failed"));

        const QString collection = Core::HelpManager::collectionFilePath();
        QDir().mkpath(QFileInfo(collection).path());
        QHelpEngineCore engine(collection);
        if (!engine.setupData() || !engine.registerDocumentation(m_qch))
            return fail(engine.error());
        for (auto it = customValues.cbegin(); it != customValues.cend(); ++it)
            engine.setCustomValue(it.key(), it.value());
        return true;
    }

    // The help manager on that collection, with its engine set up.
    Help::Internal::LocalHelpManager *startHelpManager()
    {
        m_manager.reset(new Help::Internal::LocalHelpManager);
        Help::Internal::LocalHelpManager::prepareHelpEngine();
        return m_manager.get();
    }
    void stopHelpManager() { m_manager.reset(); }

    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    QString helpFile() const { return m_qch; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<Help::Internal::LocalHelpManager> m_manager;
    QString m_qch;
};

} // namespace HelpFixture
