#pragma once

#include <utils/environment.h>

#include <QObject>
#include <QSharedPointer>
#include <QStringList>

namespace Core::Internal {

// One program of Tools > External as its XML file describes it.
class ExternalTool : public QObject
{
    Q_OBJECT

public:
    enum OutputHandling {
        Ignore = 0,
        ShowInPane = 1,
        ReplaceSelection = 2
    };

    ExternalTool();
    explicit ExternalTool(const ExternalTool *other);
    ExternalTool &operator=(const ExternalTool &other);
    ~ExternalTool() override;

    QString id() const { return m_id; }
    QString description() const { return m_description; }
    QString displayName() const { return m_displayName; }
    QString category() const { return m_category; }
    int order() const { return m_order; }
    OutputHandling outputHandling() const { return m_outputHandling; }
    OutputHandling errorHandling() const { return m_errorHandling; }
    bool modifiesDocument() const { return m_modifiesDocument; }
    QStringList executables() const { return m_executables; }
    QString arguments() const { return m_arguments; }
    QString input() const { return m_input; }
    QString workingDirectory() const { return m_workingDirectory; }
    QList<Utils::EnvironmentItem> environment() const { return m_environment; }
    QString fileName() const { return m_fileName; }
    // The shipped values of this tool; null when nothing was shipped under its id.
    QSharedPointer<ExternalTool> preset() const { return m_presetTool; }

    void setFileName(const QString &fileName) { m_fileName = fileName; }
    void setPreset(QSharedPointer<ExternalTool> preset) { m_presetTool = preset; }

    // Tool files hold a few hundred bytes.
    static constexpr qint64 maxFileSize = 1024 * 1024;

    static ExternalTool *fromXml(const QByteArray &xml, QString *errorMessage = nullptr,
                                 const QString &locale = QString());
    static ExternalTool *fromFile(const QString &fileName, QString *errorMessage = nullptr,
                                  const QString &locale = QString());

    bool save(QString *errorMessage = nullptr) const;

    bool operator==(const ExternalTool &other) const;
    bool operator!=(const ExternalTool &other) const { return !((*this) == other); }

    void setId(const QString &id) { m_id = id; }
    void setDisplayName(const QString &name) { m_displayName = name; }
    void setDescription(const QString &description) { m_description = description; }
    void setCategory(const QString &category) { m_category = category; }
    void setOutputHandling(OutputHandling handling) { m_outputHandling = handling; }
    void setErrorHandling(OutputHandling handling) { m_errorHandling = handling; }
    void setModifiesDocument(bool modifies) { m_modifiesDocument = modifies; }
    void setExecutables(const QStringList &executables) { m_executables = executables; }
    void setArguments(const QString &arguments) { m_arguments = arguments; }
    void setInput(const QString &input) { m_input = input; }
    void setWorkingDirectory(const QString &workingDirectory)
    { m_workingDirectory = workingDirectory; }
    void setEnvironment(const QList<Utils::EnvironmentItem> &items) { m_environment = items; }

private:
    QString m_id;
    QString m_description;
    QString m_displayName;
    QString m_category;
    int m_order = -1;
    QStringList m_executables;
    QString m_arguments;
    QString m_input;
    QString m_workingDirectory;
    QList<Utils::EnvironmentItem> m_environment;
    OutputHandling m_outputHandling = ShowInPane;
    OutputHandling m_errorHandling = ShowInPane;
    bool m_modifiesDocument = false;

    QString m_fileName;
    QSharedPointer<ExternalTool> m_presetTool;
};

} // namespace Core::Internal
