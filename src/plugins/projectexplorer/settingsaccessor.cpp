#include "settingsaccessor.h"

#include "project.h"
#include "projectexplorerplugin.h"
#include "projectexplorersettings.h"
#include "target.h"

#include <utils/filereader.h>
#include <utils/filesaver.h>
#include <utils/hostosinfo.h>
#include <utils/orbassert.h>
#include <utils/persistentsettings.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

namespace ProjectExplorer {

namespace {
const char VERSION_KEY[] = "Version";
const char ORIGINAL_VERSION_KEY[] = "OriginalVersion";
const char ENVIRONMENT_ID_KEY[] = "EnvironmentId";
const char USER_STICKY_KEYS_KEY[] = "UserStickyKeys";
const char SHARED_SETTINGS[] = "SharedSettings";
const char DOCUMENT_TYPE[] = "OrbelinProject";

SettingsAnswerer &answererHook()
{
    static SettingsAnswerer answerer;
    return answerer;
}

QMessageBox *newMessageBox(QWidget *parent, const SettingsQuestion &question)
{
    auto box = new QMessageBox(parent);
    box->setIcon(question.icon);
    box->setWindowTitle(question.title);
    box->setText(question.text);
    box->setStandardButtons(question.buttons);
    if (question.defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(question.defaultButton);
    if (question.escapeButton != QMessageBox::NoButton)
        box->setEscapeButton(question.escapeButton);
    return box;
}

QMessageBox::StandardButton showMessageBox(QWidget *parent, const SettingsQuestion &question)
{
    const std::unique_ptr<QMessageBox> box(newMessageBox(parent, question));
    return static_cast<QMessageBox::StandardButton>(box->exec());
}

// The two users of the walk over the shared map.
class Operation
{
public:
    virtual ~Operation() = default;
    virtual void apply(QVariantMap &userMap, const QString &key, const QVariant &sharedValue) const = 0;
};

class MergeSettingsOperation : public Operation
{
public:
    void apply(QVariantMap &userMap, const QString &key, const QVariant &sharedValue) const override
    {
        if (key == QLatin1String(ORIGINAL_VERSION_KEY) || key == QLatin1String(VERSION_KEY))
            return;
        if (userMap.value(QLatin1String(USER_STICKY_KEYS_KEY)).toStringList().contains(key))
            return;
        userMap.insert(key, sharedValue);
    }
};

class TrackStickyness : public Operation
{
public:
    void apply(QVariantMap &userMap, const QString &key, const QVariant &) const override
    {
        QVariantList sticky = userMap.value(QLatin1String(USER_STICKY_KEYS_KEY)).toList();
        sticky.append(key);
        userMap.insert(QLatin1String(USER_STICKY_KEYS_KEY), sticky);
    }
};

// Maps below the reader's nesting limit come only from memory and are left as
// they are: the walk must not exhaust the stack.
void walkSharedSettings(QVariantMap &userMap, const QVariantMap &sharedMap, const Operation &op,
                        int depth = 0)
{
    for (auto it = sharedMap.cbegin(); it != sharedMap.cend(); ++it) {
        const QString &key = it.key();
        if (key == QLatin1String(VERSION_KEY) || key == QLatin1String(ENVIRONMENT_ID_KEY))
            continue;
        const QVariant &sharedValue = it.value();
        if (sharedValue.type() == QVariant::Map) {
            const auto userIt = userMap.constFind(key);
            if (userIt == userMap.cend() || userIt->type() != QVariant::Map
                    || depth >= Utils::PersistentSettingsReader::maxNestingDepth) {
                continue;
            }
            QVariantMap nested = userIt->toMap();
            walkSharedSettings(nested, sharedValue.toMap(), op, depth + 1);
            userMap.insert(key, nested);
        } else {
            const auto userIt = userMap.constFind(key);
            if (userIt != userMap.cend() && *userIt != sharedValue)
                op.apply(userMap, key, sharedValue);
        }
    }
}

} // namespace

// --- VersionUpgrader

static QVariantMap renameKeysDeep(const Internal::VersionUpgrader::KeyChanges &changes,
                                  QVariantMap map, int depth)
{
    for (const Internal::VersionUpgrader::KeyChange &change : changes) {
        const auto it = map.find(change.oldKey);
        if (it == map.end())
            continue;
        const QVariant value = it.value();
        map.erase(it);
        map.insert(change.newKey, value);
    }
    // As deep as a read file goes; deeper maps come only from memory.
    if (depth >= Utils::PersistentSettingsReader::maxNestingDepth)
        return map;
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it->type() == QVariant::Map)
            *it = renameKeysDeep(changes, it->toMap(), depth + 1);
    }
    return map;
}

QVariantMap Internal::VersionUpgrader::renameKeysDeep(const KeyChanges &changes, QVariantMap map) const
{
    return ProjectExplorer::renameKeysDeep(changes, map, 0);
}

// --- SettingsAccessor

SettingsAccessor::SettingsAccessor(Project *project)
    : m_project(project)
    , m_userSuffix(fileSuffixFromEnvironment(qgetenv("ORB_EXTENSION"), QLatin1String(".user")))
    , m_sharedSuffix(fileSuffixFromEnvironment(qgetenv("ORB_SHARED_EXTENSION"),
                                               QLatin1String(".shared")))
{
    ORB_CHECK(m_project);
}

SettingsAccessor::~SettingsAccessor()
{
    for (const QPointer<QMessageBox> &box : qAsConst(m_lateQuestions))
        delete box.data();
    for (auto &upgrader : m_upgraders)
        upgrader.reset();
    m_writer.reset();
}

bool SettingsAccessor::registerUpgrader(Internal::VersionUpgrader *upgrader)
{
    ORB_ASSERT(upgrader, return false);
    const int version = upgrader->version();
    ORB_ASSERT(version >= 0, return false);
    if (m_upgraders.empty() || version == currentVersion()) {
        m_upgraders.emplace_back(upgrader);
        return true;
    }
    if (firstVersion() == version + 1) {
        m_upgraders.emplace(m_upgraders.begin(), upgrader);
        return true;
    }
    ORB_ASSERT(false, return false);
}

int SettingsAccessor::firstVersion() const
{
    return m_upgraders.empty() ? -1 : m_upgraders.front()->version();
}

int SettingsAccessor::lastVersion() const
{
    return m_upgraders.empty() ? -1 : m_upgraders.back()->version();
}

int SettingsAccessor::currentVersion() const
{
    return lastVersion() + 1;
}

Internal::VersionUpgrader *SettingsAccessor::upgraderFor(int version) const
{
    const int pos = version - firstVersion();
    if (m_upgraders.empty() || pos < 0 || pos >= int(m_upgraders.size()))
        return nullptr;
    return m_upgraders.at(pos).get();
}

int SettingsAccessor::fileVersionOf(const QVariantMap &map)
{
    return map.value(QLatin1String(VERSION_KEY), -1).toInt();
}

QVariantMap SettingsAccessor::withFileVersion(const QVariantMap &map, int version)
{
    QVariantMap result = map;
    result.insert(QLatin1String(VERSION_KEY), version);
    return result;
}

QVariantMap SettingsAccessor::withOriginalVersion(const QVariantMap &map, int version)
{
    QVariantMap result = map;
    result.insert(QLatin1String(ORIGINAL_VERSION_KEY), version);
    return result;
}

QVariantMap SettingsAccessor::readSettingsFile(const Utils::FileName &path,
                                               QString *errorString) const
{
    Utils::PersistentSettingsReader reader;
    if (!reader.load(path)) {
        if (errorString)
            *errorString = reader.errorString();
        return {};
    }
    return adjustReadSettings(reader.restoreValues());
}

QVariantMap SettingsAccessor::adjustReadSettings(const QVariantMap &map) const
{
    return map;
}

QVariantMap SettingsAccessor::restoreSettings(QWidget *parent) const
{
    if (lastVersion() < 0)
        return {};
    if (!m_restoringAgain) {
        m_restoredUser = readBestUserFile(parent);
        m_restoredShared = readSharedFile(parent);
    }
    return combineWithShared(m_restoredUser, m_restoredShared);
}

QVariantMap SettingsAccessor::readBestUserFile(QWidget *parent) const
{
    const Utils::FileNameList candidates = candidateFiles(m_userSuffix);
    if (candidates.isEmpty())
        return {};

    QVariantMap bestMap;
    Utils::FileName bestPath;
    for (const Utils::FileName &path : candidates) {
        const QVariantMap map = readSettingsFile(path);
        const int version = fileVersionOf(map);
        if (version < firstVersion() || version > currentVersion())
            continue;
        if (isBetterCandidate(bestMap, map)) {
            bestMap = map;
            bestPath = path;
        }
    }
    if (bestPath.isEmpty())
        bestPath = m_project ? m_project->projectDirectory() : Utils::FileName();

    if (askAboutCandidate(bestMap, bestPath, parent) == DropCandidate)
        return {};
    return bestMap;
}

bool SettingsAccessor::isBetterCandidate(const QVariantMap &current, const QVariantMap &candidate) const
{
    if (current.isEmpty())
        return true;
    const QByteArray currentId = environmentIdOf(current);
    const QByteArray candidateId = environmentIdOf(candidate);
    if (currentId != candidateId) {
        const QByteArray ownId = thisEnvironmentId();
        if (currentId == ownId)
            return false;
        if (candidateId == ownId)
            return true;
    }
    return fileVersionOf(candidate) > fileVersionOf(current);
}

SettingsAccessor::CandidateIssue SettingsAccessor::checkCandidate(const QVariantMap &map,
                                                                  const Utils::FileName &path) const
{
    CandidateIssue issue;
    const Utils::FileName defaultPath = settingsFilePath(m_userSuffix);
    if (path.isEmpty() || !path.exists())
        return issue;

    const int version = fileVersionOf(map);
    if (map.isEmpty() || version < firstVersion() || version > currentVersion()) {
        issue.title = QApplication::translate("Utils::SettingsAccessor", "No Valid Settings Found");
        issue.text = QApplication::translate("Utils::SettingsAccessor",
                "<p>No valid settings file could be found.</p>"
                "<p>All settings files found in directory \"%1\" "
                "were either too new or too old to be read.</p>")
                .arg(path.toUserOutput().toHtmlEscaped());
        issue.outcomes.insert(QMessageBox::Ok, DropCandidate);
        return issue;
    }
    if (path != defaultPath && version < currentVersion()) {
        issue.title = QApplication::translate("Utils::SettingsAccessor", "Using Old Settings");
        issue.text = QApplication::translate("Utils::SettingsAccessor",
                "<p>The versioned backup \"%1\" of the settings file is used, because the "
                "non-versioned file was created by an incompatible version of Vortane.</p>"
                "<p>Settings changes made since the last time this version of Vortane was "
                "used are ignored, and changes made now will <b>not</b> be propagated to "
                "the newer version.</p>")
                .arg(path.toUserOutput().toHtmlEscaped());
        issue.outcomes.insert(QMessageBox::Ok, KeepCandidate);
        return issue;
    }

    const QByteArray id = environmentIdOf(map);
    if (id.isEmpty() || id == thisEnvironmentId())
        return issue;
    issue.title = QApplication::translate("ProjectExplorer::EnvironmentIdAccessor",
                                          "Settings File for \"%1\" from a different Environment?")
            .arg(m_project ? m_project->displayName() : QString());
    issue.text = QApplication::translate("ProjectExplorer::EnvironmentIdAccessor",
            "<p>No .user settings file created by this instance of Vortane was found.</p>"
            "<p>Did you work with this project on another machine or using a different "
            "settings path before?</p>"
            "<p>Do you still want to load the settings file \"%1\"?</p>")
            .arg(path.toUserOutput().toHtmlEscaped());
    issue.defaultButton = QMessageBox::No;
    issue.escapeButton = QMessageBox::No;
    issue.outcomes.insert(QMessageBox::Yes, KeepCandidate);
    issue.outcomes.insert(QMessageBox::No, DropCandidate);
    return issue;
}

SettingsAccessor::CandidateDecision SettingsAccessor::askAboutCandidate(
        const QVariantMap &map, const Utils::FileName &path, QWidget *parent) const
{
    const CandidateIssue issue = checkCandidate(map, path);
    QMessageBox::StandardButtons buttons;
    for (auto it = issue.outcomes.cbegin(); it != issue.outcomes.cend(); ++it)
        buttons |= it.key();
    if (buttons == QMessageBox::NoButton)
        return KeepCandidate;

    SettingsQuestion question;
    question.icon = issue.outcomes.size() < 2 ? QMessageBox::Information : QMessageBox::Question;
    question.title = issue.title;
    question.text = issue.text;
    question.buttons = buttons;
    question.defaultButton = issue.defaultButton;
    question.escapeButton = issue.escapeButton;
    const QMessageBox::StandardButton answer = askWithoutBlocking(
            parent, question, [this, issue, map](QMessageBox::StandardButton lateAnswer) {
                const bool keep = issue.outcomes.value(lateAnswer, KeepCandidate) == KeepCandidate;
                restoreAgain(keep ? map : QVariantMap(), m_restoredShared);
            });
    return issue.outcomes.value(answer, KeepCandidate);
}

QMessageBox::StandardButton SettingsAccessor::askWithoutBlocking(
        QWidget *parent, const SettingsQuestion &question,
        const std::function<void(QMessageBox::StandardButton)> &changedAnswer) const
{
    if (!parent || answererHook())
        return ask(parent, question);
    QMessageBox::StandardButton assumed = question.escapeButton;
    if (assumed == QMessageBox::NoButton)
        assumed = question.defaultButton;
    for (int bit = 1; assumed == QMessageBox::NoButton && bit; bit <<= 1) {
        if (question.buttons & bit)
            assumed = QMessageBox::StandardButton(bit);
    }
    QPointer<QWidget> guardedParent(parent);
    QTimer::singleShot(0, m_project, [this, question, assumed, changedAnswer, guardedParent] {
        if (!guardedParent)
            return;
        QMessageBox *box = newMessageBox(guardedParent, question);
        box->setAttribute(Qt::WA_DeleteOnClose);
        m_lateQuestions.append(box);
        QObject::connect(box, &QMessageBox::finished, m_project,
                         [box, assumed, changedAnswer] {
                             const QMessageBox::StandardButton pressed
                                     = box->standardButton(box->clickedButton());
                             if (pressed != assumed && changedAnswer)
                                 changedAnswer(pressed);
                         });
        box->open();
    });
    return assumed;
}

void SettingsAccessor::restoreAgain(const QVariantMap &user, const QVariantMap &shared) const
{
    if (!m_project)
        return;
    const QList<Target *> targets = m_project->targets();
    for (Target *target : targets)
        m_project->removeTarget(target);
    m_restoringAgain = true;
    m_restoredUser = user;
    m_restoredShared = shared;
    QString errorMessage;
    m_project->restoreSettings(&errorMessage);
    m_restoringAgain = false;
}

QVariantMap SettingsAccessor::upgradeToCurrent(const QVariantMap &map) const
{
    if (map.isEmpty())
        return map;
    const int version = fileVersionOf(map);
    QVariantMap result = map;
    if (!result.contains(QLatin1String(ORIGINAL_VERSION_KEY)))
        result = withOriginalVersion(result, version);
    if (version > lastVersion() || version < firstVersion())
        return result;
    for (int i = version; i <= lastVersion(); ++i) {
        Internal::VersionUpgrader *upgrader = upgraderFor(i);
        ORB_ASSERT(upgrader && upgrader->version() == i, return result);
        result = withFileVersion(upgrader->upgrade(result), i + 1);
    }
    return result;
}

bool SettingsAccessor::saveSettings(const QVariantMap &map, QWidget *parent)
{
    if (map.isEmpty())
        return false;
    backUpUserFile(parent);
    const QVariantMap data = settingsForWriting(map);
    const Utils::FileName target = settingsFilePath(m_userSuffix);
    if (!m_writer || m_writerPath != target) {
        m_writer.reset(new Utils::PersistentSettingsWriter(target, QLatin1String(DOCUMENT_TYPE),
                                                           Utils::SymLinks::Refuse));
        m_writerPath = target;
    }
    return m_writer->save(data, parent);
}

QVariantMap SettingsAccessor::settingsForWriting(const QVariantMap &map) const
{
    QVariantMap data = map;
    const QVariantMap shared = m_project
            ? m_project->property(SHARED_SETTINGS).toMap() : QVariantMap();
    if (!shared.isEmpty())
        data = withStickyKeys(data, shared);
    data.insert(QLatin1String(VERSION_KEY), currentVersion());
    data.insert(QLatin1String(ENVIRONMENT_ID_KEY), thisEnvironmentId());
    return data;
}

// An existing backup is kept; a link in its place is refused, not followed.
void SettingsAccessor::backUpUserFile(QWidget *parent) const
{
    const Utils::FileName target = settingsFilePath(m_userSuffix);
    const QVariantMap oldMap = readSettingsFile(target);
    if (oldMap.isEmpty())
        return;
    const QString name = backupFileName(oldMap);
    const QFileInfo backup(name);
    if (name == target.toString() || (backup.exists() && !backup.isSymLink()))
        return;
    Utils::FileReader reader;
    if (!reader.fetch(target.toString(), QIODevice::NotOpen,
                       Utils::PersistentSettingsReader::maxFileSize, nullptr))
        return;
    Utils::FileSaver saver(name, QIODevice::NotOpen, Utils::SymLinks::Refuse);
    saver.write(reader.data());
    saver.finalize(parent);
}

QString SettingsAccessor::backupFileName(const QVariantMap &map) const
{
    QString name = settingsFilePath(m_userSuffix).toString();
    const QByteArray id = environmentIdOf(map);
    if (!id.isEmpty() && id != thisEnvironmentId()) {
        // The id is read from the file: its tag must not lead elsewhere.
        QString tag = QString::fromLatin1(id.mid(1, 7));
        for (QChar &c : tag) {
            if (c.unicode() > 127 || !c.isLetterOrNumber())
                c = QLatin1Char('_');
        }
        name += QLatin1Char('.') + tag;
    }
    const int version = fileVersionOf(map);
    if (version != currentVersion()) {
        const Internal::VersionUpgrader *upgrader = upgraderFor(version);
        name += QLatin1Char('.')
                + (upgrader ? upgrader->versionName() : QString::number(version));
    }
    return name;
}

// --- Shared file

QVariantMap SettingsAccessor::readSharedFile(QWidget *parent) const
{
    QString error;
    QVariantMap map = readSettingsFile(sharedFilePath(), &error);
    if (!error.isEmpty() && sharedFilePath().exists()) {
        // Refused (too deep, malformed): the project opens with the user's settings alone.
        askWithoutBlocking(parent, {QMessageBox::Warning,
                     QApplication::translate("ProjectExplorer::SettingsAccessor",
                                             "Cannot Read Shared Settings File"),
                     QApplication::translate("ProjectExplorer::SettingsAccessor",
                             "<p>The shared settings file cannot be read:</p><p>%1</p>"
                             "<p>The project is opened without its shared settings.</p>")
                             .arg(error.toHtmlEscaped()),
                     QMessageBox::Ok}, {});
        return {};
    }
    if (fileVersionOf(map) > currentVersion()) {
        SettingsQuestion question;
        question.icon = QMessageBox::Question;
        question.title = QApplication::translate("ProjectExplorer::SettingsAccessor",
                                                 "Unsupported Shared Settings File");
        question.text = QApplication::translate("ProjectExplorer::SettingsAccessor",
                "The version of your .shared file is not supported by Vortane. "
                "Do you want to try loading it anyway?");
        question.buttons = QMessageBox::Yes | QMessageBox::No;
        question.defaultButton = QMessageBox::No;
        question.escapeButton = QMessageBox::No;
        const QVariantMap newer = withFileVersion(map, currentVersion());
        const auto answered = [this, newer](QMessageBox::StandardButton lateAnswer) {
            if (lateAnswer == QMessageBox::Yes)
                restoreAgain(m_restoredUser, newer);
        };
        if (askWithoutBlocking(parent, question, answered) == QMessageBox::Yes)
            map = newer;
        else
            map.clear();
    }
    return map;
}

QVariantMap SettingsAccessor::combineWithShared(const QVariantMap &user, const QVariantMap &shared) const
{
    const auto upgradedShared = [this](const QVariantMap &map) {
        m_upgradingShared = true;
        const QVariantMap result = upgradeToCurrent(map);
        m_upgradingShared = false;
        return result;
    };
    QVariantMap result;
    QVariantMap recordedShared = shared;
    if (!user.isEmpty() && !shared.isEmpty()) {
        const QVariantMap upgradedUser = upgradeToCurrent(user);
        recordedShared = upgradedShared(shared);
        result = overlaySharedSettings(upgradedUser, recordedShared);
    } else if (!shared.isEmpty()) {
        result = upgradedShared(shared);
    } else {
        result = user;
    }
    if (m_project)
        m_project->setProperty(SHARED_SETTINGS, recordedShared);
    return upgradeToCurrent(result);
}

QVariantMap SettingsAccessor::overlaySharedSettings(const QVariantMap &user, const QVariantMap &shared)
{
    if (shared.isEmpty())
        return user;
    if (user.isEmpty())
        return shared;
    QVariantMap result = user;
    walkSharedSettings(result, shared, MergeSettingsOperation());
    return result;
}

QVariantMap SettingsAccessor::withStickyKeys(const QVariantMap &user, const QVariantMap &shared)
{
    QVariantMap result = user;
    walkSharedSettings(result, shared, TrackStickyness());
    return result;
}

// --- File names

QString SettingsAccessor::fileSuffixFromEnvironment(const QByteArray &value,
                                                    const QString &defaultSuffix)
{
    QString suffix = QString::fromLocal8Bit(value);
    if (suffix.isEmpty())
        return defaultSuffix;
    suffix.replace(QRegularExpression(QLatin1String("[^a-zA-Z0-9_.-]")), QLatin1String("_"));
    if (!suffix.startsWith(QLatin1Char('.')))
        suffix.prepend(QLatin1Char('.'));
    return suffix;
}

QString SettingsAccessor::pathBelowSharedDir(const QString &path)
{
    if (path.startsWith(QLatin1String("//"))) {
        QString result = path.mid(2);
        const int slash = result.indexOf(QLatin1Char('/'));
        const int end = slash < 0 ? result.size() : slash + 1;
        QString head;
        for (int i = 0; i < end; ++i) {
            // Non-ASCII letters and digits stay as well.
            if (result.at(i).isLetterOrNumber())
                head.append(result.at(i));
        }
        return head + result.mid(end);
    }
    if (path.size() > 3 && path.at(1) == QLatin1Char(':'))
        return path.at(0).toUpper() + path.mid(2);
    if (path.startsWith(QLatin1Char('/')))
        return path.mid(1);
    return path;
}

QString determineSharedUserFileDir()
{
    const QByteArray value = qgetenv("ORB_USER_FILE_PATH");
    if (value.isEmpty())
        return QString();
    const QFileInfo fi(QDir::current().absoluteFilePath(QFile::decodeName(value)));
    const QString path = fi.absoluteFilePath();
    if (fi.isDir() || fi.isSymLink())
        return path;
    if (fi.exists()) {
        qWarning("%s", qPrintable(QLatin1String("ORB_USER_FILE_PATH=")
                                  + QDir::toNativeSeparators(path)
                                  + QLatin1String(" points to an existing file")));
        return QString();
    }
    if (!QDir().mkpath(path)) {
        qWarning("%s", qPrintable(QLatin1String("Cannot create: ")
                                  + QDir::toNativeSeparators(path)));
        return QString();
    }
    return path;
}

QString SettingsAccessor::sharedUserFileDir()
{
    // Thread-safe one-time initialisation.
    static const QString dir = determineSharedUserFileDir();
    return dir;
}

Utils::FileName SettingsAccessor::settingsFilePath(const QString &suffix) const
{
    if (!m_project || m_project->projectFilePath().isEmpty())
        return Utils::FileName();
    const QString projectFile = m_project->projectFilePath().toString();
    const QString sharedDir = sharedUserFileDir();
    if (sharedDir.isEmpty())
        return Utils::FileName::fromString(projectFile + suffix);
    return Utils::FileName::fromString(sharedDir + QLatin1Char('/')
                                       + pathBelowSharedDir(projectFile) + suffix);
}

Utils::FileName SettingsAccessor::sharedFilePath() const
{
    if (!m_project || m_project->projectFilePath().isEmpty())
        return Utils::FileName();
    return Utils::FileName::fromString(m_project->projectFilePath().toString() + m_sharedSuffix);
}

Utils::FileNameList SettingsAccessor::candidateFiles(const QString &suffix) const
{
    Utils::FileNameList result;
    if (!m_project || m_project->projectFilePath().isEmpty())
        return result;
    const QFileInfo projectFile = m_project->projectFilePath().toFileInfo();
    // Compared as text: a name filter would read "[", "*" or "?" of the
    // project's name as wildcards and miss its own user file.
    const QString prefix = projectFile.fileName() + suffix;

    QList<QDir> dirs;
    const QString sharedDir = sharedUserFileDir();
    if (!sharedDir.isEmpty())
        dirs << QDir(sharedDir + QLatin1Char('/') + pathBelowSharedDir(projectFile.absolutePath()));
    dirs << projectFile.absoluteDir();

    const Qt::CaseSensitivity cs = Utils::HostOsInfo::fileNameCaseSensitivity();
    QSet<QString> seen;
    for (const QDir &dir : qAsConst(dirs)) {
        const QFileInfoList entries
                = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
        for (const QFileInfo &entry : entries) {
            if (!entry.fileName().startsWith(prefix, cs))
                continue;
            const QString path = entry.absoluteFilePath();
            const QString key = cs == Qt::CaseSensitive ? path : path.toLower();
            if (seen.contains(key))
                continue;
            seen.insert(key);
            const Utils::FileName file = Utils::FileName::fromString(path);
            if (path.endsWith(suffix, cs))
                result.prepend(file);
            else
                result.append(file);
        }
    }
    return result;
}

QByteArray SettingsAccessor::thisEnvironmentId()
{
    return ProjectExplorerPlugin::projectExplorerSettings().environmentId.toByteArray();
}

QByteArray SettingsAccessor::environmentIdOf(const QVariantMap &map)
{
    return map.value(QLatin1String(ENVIRONMENT_ID_KEY)).toByteArray();
}

// --- Questions

SettingsAnswerer SettingsAccessor::setAnswerer(const SettingsAnswerer &answerer)
{
    const SettingsAnswerer previous = answererHook();
    answererHook() = answerer;
    return previous;
}

QMessageBox::StandardButton SettingsAccessor::ask(QWidget *parent, const SettingsQuestion &question)
{
    const SettingsAnswerer &answerer = answererHook();
    return answerer ? answerer(parent, question) : showMessageBox(parent, question);
}

} // namespace ProjectExplorer
