/*
 * Declares the list models behind the welcome screen's project page and the page that creates them
 * and hands them out. The page states its requests as signals, and addProjectWelcomePage connects
 * them to what fulfils them, so the class itself need not know how a session or project is loaded.
 */
#pragma once

#include <core/iwelcomepage.h>

#include <utils/hostosinfo.h>

#include <QAbstractListModel>
#include <QList>
#include <QPair>

#include <functional>

namespace ExtensionSystem { class IPlugin; }

namespace ProjectExplorer {
namespace Internal {

// The saved sessions, read afresh from the session manager on every call.
class SessionModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // Starts above Qt::UserRole to stay clear of Qt's own roles. A new entry needs a case in
    // data() and a name in roleNames().
    enum Roles {
        DefaultSessionRole = Qt::UserRole + 1,
        LastSessionRole,
        ActiveSessionRole,
        ProjectsPathRole,
        ProjectsDisplayRole
    };

    explicit SessionModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Every slash becomes a backslash on Windows-type systems.
    static QString nativePath(const QString &path, Utils::OsType osType);

public slots:
    // As slots, these can be called from QML on the model object.
    void resetSessions();
    void cloneSession(const QString &session);
    void deleteSession(const QString &session);
    void renameSession(const QString &session);
    bool isDefaultVirgin() const;

private:
    // Asks for a new name; empty when cancelled or already taken.
    QString askForName(const QString &proposal, bool *switchTo) const;
};

// The recent projects as (file path, display name).
class ProjectModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles { FilePathRole = Qt::UserRole + 1, PrettyFilePathRole };
    using RecentProjects = std::function<QList<QPair<QString, QString>>()>;

    explicit ProjectModel(const RecentProjects &recentProjects, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    void resetProjects();

private:
    // Called afresh for row counts and for data, so it should be cheap. Empty reads as no
    // projects.
    RecentProjects m_recentProjects;
};

// Creates its models in attachHost(), not in the constructor, which leaves time to set the source
// of the recent projects.
class ProjectWelcomePage : public Core::IWelcomePage
{
    Q_OBJECT

public:
    explicit ProjectWelcomePage(QObject *parent = nullptr);

    QUrl pageLocation() const override;
    QString title() const override;
    int priority() const override;
    void attachHost(QObject *host) override;
    Core::Id id() const override;

    void createModels();
    void resetModels();
    void setRecentProjects(const ProjectModel::RecentProjects &recentProjects);

    // Null until createModels() has run, as is projectModel().
    SessionModel *sessionModel() const { return m_sessionModel; }
    ProjectModel *projectModel() const { return m_projectModel; }

public slots:
    void newProject();
    void openProject();

signals:
    // The class does not act on these three signals itself; without addProjectWelcomePage() they
    // go unanswered.
    void requestProject(const QString &project);
    void requestSession(const QString &session);
    void manageSessions();

private:
    SessionModel *m_sessionModel = nullptr;
    ProjectModel *m_projectModel = nullptr;
    ProjectModel::RecentProjects m_recentProjects;
};

// Puts the page into the object pool and answers its requests.
ProjectWelcomePage *addProjectWelcomePage(ExtensionSystem::IPlugin *plugin);

} // namespace Internal
} // namespace ProjectExplorer
