/*
 * Declares the search scope over all open projects as a set of overrides of the base file search,
 * with the file collection itself split off into filesForProjects().
 */
#pragma once

#include <texteditor/basefilefind.h>

#include <QPointer>

namespace ProjectExplorer {

class Project;

namespace Internal {

// "All Projects": the files of every open project, each searched once.
class AllProjectsFind : public TextEditor::BaseFileFind
{
    Q_OBJECT

public:
    AllProjectsFind();

    QString id() const override;
    QString displayName() const override;

    bool isEnabled() const override;

    QWidget *createConfigWidget() override;
    void writeSettings(QSettings *settings) override;
    void readSettings(QSettings *settings) override;

    Utils::FileIterator *files(const QStringList &nameFilters,
                               const QVariant &additionalParameters) const override;
    QVariant additionalParameters() const override;
    QString label() const override;
    QString toolTip() const override;
    QString searchToolTip(const QString &findFlagsDescription) const override;

protected:
    // Takes the projects from the caller, so a derived class can search a smaller set with the
    // same filter, codec and duplicate rules.
    Utils::FileIterator *filesForProjects(const QStringList &nameFilters,
                                          const QList<Project *> &projects) const;

private slots:
    void handleFileListChanged();

private:
    // Becomes null by itself when the widget is deleted elsewhere, which createConfigWidget()
    // relies on.
    QPointer<QWidget> m_configWidget;
};

} // namespace Internal
} // namespace ProjectExplorer
