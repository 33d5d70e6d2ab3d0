#pragma once

#include <extensionsystem/iplugin.h>

#include <QSharedPointer>

#include <memory>

namespace Utils { class FileName; }

namespace CppTools {

class CppCodeModelSettings;
class CppLocatorData;
class CppToolsSettings;

namespace Internal {

class CppFileSettings;
class StringTable;

// Brings up the code model: its manager lives as the plugin's child, the
// settings are read once here and shared, and the Tools menu gets the
// header/source switch.
class CppToolsPlugin : public ExtensionSystem::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.skelbproject.Orbelin.OrbelinPlugin" FILE "CppTools.json")

public:
    CppToolsPlugin();
    ~CppToolsPlugin() override;

    static CppToolsPlugin *instance();
    static QSharedPointer<CppFileSettings> fileSettings();
    static QSharedPointer<CppCodeModelSettings> codeModelSettings();
    static StringTable &stringTable();

    static QString licenseTemplate();
    static Utils::FileName licenseTemplatePath();

    // The absolute path of the header for a source or of the source for a
    // header, empty when there is none; *wasHeader tells whether fileName
    // counts as a header (an unclassified file does).
    static QString correspondingHeaderOrSource(const QString &fileName,
                                               bool *wasHeader = nullptr);
    static void clearHeaderSourceCache();

    bool initialize(const QStringList &arguments, QString *errorString) override;
    void extensionsInitialized() override;

public slots:
    void switchHeaderSource();
    void switchHeaderSourceInNextSplit();

private:
    QSharedPointer<CppFileSettings> m_fileSettings;
    QSharedPointer<CppCodeModelSettings> m_codeModelSettings;
    CppToolsSettings *m_settings = nullptr;
    std::unique_ptr<StringTable> m_stringTable;
    CppLocatorData *m_locatorData = nullptr;
};

} // namespace Internal
} // namespace CppTools
