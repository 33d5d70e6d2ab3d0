#pragma once

#include "basefilefind.h"

#include <utils/fileutils.h>

#include <QPointer>
#include <QStringListModel>

QT_BEGIN_NAMESPACE
class QComboBox;
QT_END_NAMESPACE

namespace TextEditor {

// The "Files on Disk" scope: every file below one directory whose name
// matches the patterns.
class FindInFiles : public BaseFileFind
{
    Q_OBJECT

public:
    FindInFiles();
    ~FindInFiles() override;

    QString id() const override;
    QString displayName() const override;
    void findAll(const QString &txt, Core::FindFlags findFlags) override;
    QWidget *createConfigWidget() override;
    void writeSettings(QSettings *settings) override;
    void readSettings(QSettings *settings) override;

    Utils::FileIterator *files(const QStringList &nameFilters,
                               const QVariant &additionalParameters) const override;
    QVariant additionalParameters() const override;
    QString label() const override;
    QString toolTip() const override;
    QString searchToolTip(const QString &findFlagsDescription) const override;

    void setDirectory(const Utils::FileName &directory);

public slots:
    // Opens the find dialog on the path's directory, or the path itself
    // when it is one.
    static void findOnFileSystem(const QString &path);

private slots:
    void openFileBrowser();

private:
    Utils::FileName path() const;

    QStringListModel m_directoryStrings;
    Utils::FileName m_directorySetting;
    QPointer<QWidget> m_configWidget;
    QPointer<QComboBox> m_directory;
};

} // namespace TextEditor
