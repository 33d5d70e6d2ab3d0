#pragma once

#include "versionupgrader.h"

#include <utils/fileutils.h>

#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

namespace Utils { class PersistentSettingsWriter; }

namespace ProjectExplorer {

class Project;

// One modal question of the settings files; the answerer returns the pressed
// button (the escape button when the box is dismissed).
class SettingsQuestion
{
public:
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
};

using SettingsAnswerer
    = std::function<QMessageBox::StandardButton(QWidget *parent, const SettingsQuestion &)>;

// Reads and writes a project's per-user settings file and its versioned
// backups, upgrading old contents and merging the project's shared file.
class SettingsAccessor
{
    Q_DISABLE_COPY(SettingsAccessor)

public:
    explicit SettingsAccessor(Project *project);
    virtual ~SettingsAccessor();

    Project *project() const { return m_project; }
    QString userSuffix() const { return m_userSuffix; }
    QString sharedSuffix() const { return m_sharedSuffix; }

    QVariantMap restoreSettings(QWidget *parent) const;
    // False for an empty map or a failed write.
    bool saveSettings(const QVariantMap &map, QWidget *parent);

    // Takes the upgrader over unless it is refused (it must extend the chain
    // at either end).
    bool registerUpgrader(Internal::VersionUpgrader *upgrader);
    int firstVersion() const;
    int lastVersion() const;
    int currentVersion() const;
    Internal::VersionUpgrader *upgraderFor(int version) const;

    static int fileVersionOf(const QVariantMap &map);
    static QVariantMap withFileVersion(const QVariantMap &map, int version);
    static QVariantMap withOriginalVersion(const QVariantMap &map, int version);

    // An empty map when the file cannot be read, with the reader's reason.
    QVariantMap readSettingsFile(const Utils::FileName &path,
                                 QString *errorString = nullptr) const;
    QVariantMap upgradeToCurrent(const QVariantMap &map) const;
    // True while the shared file's map goes through the upgraders.
    bool isUpgradingSharedSettings() const { return m_upgradingShared; }

    enum CandidateDecision { KeepCandidate = 0, DropCandidate = 1 };
    class CandidateIssue
    {
    public:
        QString title;
        QString text;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
        QMap<QMessageBox::StandardButton, CandidateDecision> outcomes;
    };

    CandidateDecision askAboutCandidate(const QVariantMap &map, const Utils::FileName &path,
                                        QWidget *parent) const;
    QVariantMap readBestUserFile(QWidget *parent) const;
    void backUpUserFile(QWidget *parent) const;

    // Shared file.
    QVariantMap readSharedFile(QWidget *parent) const;
    QVariantMap combineWithShared(const QVariantMap &user, const QVariantMap &shared) const;
    static QVariantMap overlaySharedSettings(const QVariantMap &user, const QVariantMap &shared);
    // Records in "UserStickyKeys" the keys whose values differ from the shared ones.
    static QVariantMap withStickyKeys(const QVariantMap &user, const QVariantMap &shared);

    // File names and the installation's id.
    static QString fileSuffixFromEnvironment(const QByteArray &value, const QString &defaultSuffix);
    static QString pathBelowSharedDir(const QString &path);
    static QString sharedUserFileDir();
    Utils::FileName settingsFilePath(const QString &suffix) const;
    Utils::FileName sharedFilePath() const;
    Utils::FileNameList candidateFiles(const QString &suffix) const;
    static QByteArray thisEnvironmentId();
    static QByteArray environmentIdOf(const QVariantMap &map);

    // Every question of the settings files goes through this; an empty
    // answerer shows a message box. Returns the previous one.
    static SettingsAnswerer setAnswerer(const SettingsAnswerer &answerer);
    static QMessageBox::StandardButton ask(QWidget *parent, const SettingsQuestion &question);

protected:
    virtual QVariantMap adjustReadSettings(const QVariantMap &map) const;
    virtual QVariantMap settingsForWriting(const QVariantMap &map) const;
    virtual bool isBetterCandidate(const QVariantMap &current, const QVariantMap &candidate) const;
    virtual QString backupFileName(const QVariantMap &map) const;
    virtual CandidateIssue checkCandidate(const QVariantMap &map, const Utils::FileName &path) const;

private:
    // A question on the main window would hold up the opening, and with it
    // the start-up: the answer is taken as the escape button (else the
    // default or the only button) gives it, and the box shows without
    // blocking once the event loop runs. Another answer there is handed to
    // changedAnswer. Without a parent, or with an answerer, this is ask().
    QMessageBox::StandardButton askWithoutBlocking(
            QWidget *parent, const SettingsQuestion &question,
            const std::function<void(QMessageBox::StandardButton)> &changedAnswer) const;
    // Restores the project anew from these user and shared maps, as read.
    void restoreAgain(const QVariantMap &user, const QVariantMap &shared) const;

    Project *m_project;
    QString m_userSuffix;
    QString m_sharedSuffix;
    std::vector<std::unique_ptr<Internal::VersionUpgrader>> m_upgraders;
    std::unique_ptr<Utils::PersistentSettingsWriter> m_writer;
    Utils::FileName m_writerPath;
    mutable bool m_upgradingShared = false;
    // What the last restore read, after its questions.
    mutable QVariantMap m_restoredUser;
    mutable QVariantMap m_restoredShared;
    mutable bool m_restoringAgain = false;
    mutable QList<QPointer<QMessageBox>> m_lateQuestions;
};

// The one computation behind SettingsAccessor::sharedUserFileDir().
QString determineSharedUserFileDir();

} // namespace ProjectExplorer
