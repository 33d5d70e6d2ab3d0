/*
 * Searches the files below a directory that the user types, browses to or passes in from
 * elsewhere. Before the configuration widget exists, the directory lives in m_directorySetting;
 * afterwards path() reads the combo box, so unsaved typing counts at once. additionalParameters()
 * records that path when a search starts, and files() iterates over the recorded one. A request
 * from the editor manager sets the directory and opens the advanced find on this scope.
 */
#include "findinfiles.h"

#include <core/editormanager/editormanager.h>
#include <core/find/findplugin.h>

#include <utils/filesearch.h>
#include <utils/orbassert.h>
#include <utils/pathchooser.h>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

namespace TextEditor {

// The object that findOnFileSystem works on, set by the constructor and cleared by the destructor.
static FindInFiles *m_instance = nullptr;

FindInFiles::FindInFiles()
{
    m_instance = this;
    setPatternOffered();
    connect(Core::EditorManager::instance(), &Core::EditorManager::findOnFileSystemRequest,
            this, &FindInFiles::findOnFileSystem);
}

FindInFiles::~FindInFiles()
{
    // Clears the pointer only if it is still this object's, so destroying an older instance
    // doesn't cut off a newer one.
    if (m_instance == this)
        m_instance = nullptr;
}

QString FindInFiles::id() const
{
    return QLatin1String("Files on Disk");
}

QString FindInFiles::displayName() const
{
    return tr("Files in File System");
}

void FindInFiles::findAll(const QString &txt, Core::FindFlags findFlags)
{
    // The combo box exists only once the configuration widget has been created; a search started
    // before that has no entries to update.
    if (m_directory)
        updateComboEntries(m_directory, true);
    BaseFileFind::findAll(txt, findFlags);
}

// Uses the directory from the parameters, not the combo box, so repeating a search stays in its
// original directory after the user has picked another. Each call creates a new iterator.
Utils::FileIterator *FindInFiles::files(const QStringList &nameFilters,
                                        const QVariant &additionalParameters) const
{
    return new Utils::SubDirFileIterator(QStringList(additionalParameters.toString()),
                                         nameFilters,
                                         Core::EditorManager::defaultTextCodec());
}

QVariant FindInFiles::additionalParameters() const
{
    return QVariant(path().toString());
}

QString FindInFiles::label() const
{
    // The title is the last part of the absolute path: "/home/me/src" gives "src". Empty parts are
    // skipped, so a trailing slash doesn't yield an empty title, and the root, which has no parts,
    // is shown as "/".
    const QStringList parts = QFileInfo(path().toString())
                                  .absoluteFilePath()
                                  .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString title = parts.isEmpty() ? QString(QLatin1Char('/')) : parts.last();
    return tr("Directory \"%1\":").arg(title);
}

QString FindInFiles::toolTip() const
{
    // %3 is left for the find flags.
    return searchToolTip(QLatin1String("%3"));
}

QString FindInFiles::searchToolTip(const QString &findFlagsDescription) const
{
    // One arg() call fills all three places in a single pass, so a percent sign in the path or
    // filter isn't taken for a placeholder, and the "%3" from toolTip() is left standing.
    return tr("Path: %1\nFilter: %2\n%3")
        .arg(QDir::toNativeSeparators(path().toString()),
             fileNameFilters().join(QLatin1Char(',')), findFlagsDescription);
}

// Built on the first call and returned again afterwards. From then on m_directory is set, and
// path() takes the directory from it instead of the stored setting.
QWidget *FindInFiles::createConfigWidget()
{
    if (m_configWidget)
        return m_configWidget;
    m_configWidget = new QWidget;
    auto gridLayout = new QGridLayout(m_configWidget);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    auto dirLabel = new QLabel(tr("Director&y:"));
    gridLayout->addWidget(dirLabel, 0, 0, Qt::AlignRight);
    m_directory = new QComboBox;
    m_directory->setEditable(true);
    m_directory->setMaxCount(30);
    m_directory->setMinimumContentsLength(10);
    m_directory->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_directory->setInsertPolicy(QComboBox::InsertAtTop);
    m_directory->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The combo box works directly on the stored list, so entries added to it are what
    // writeSettings saves as "directories".
    m_directory->setModel(&m_directoryStrings);
    // Brings in a directory that was loaded or set before the combo box existed.
    syncComboWithSettings(m_directory, m_directorySetting.toUserOutput());
    dirLabel->setBuddy(m_directory);
    gridLayout->addWidget(m_directory, 0, 1);
    auto browseButton = new QPushButton(Utils::PathChooser::browseButtonText());
    gridLayout->addWidget(browseButton, 0, 2);
    connect(browseButton, &QAbstractButton::clicked, this, &FindInFiles::openFileBrowser);

    QWidget *patternWidget = createPatternWidget();
    gridLayout->addWidget(createPatternLabel(patternWidget), 1, 0);
    gridLayout->addWidget(patternWidget, 1, 1, 1, 2);
    m_configWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return m_configWidget;
}

// Uses the text in the edit field, even if it isn't in the list yet. The result is normalised from
// user input, so the text may be in the platform's own notation.
Utils::FileName FindInFiles::path() const
{
    return Utils::FileName::fromUserInput(
        Utils::FileUtils::normalizePathName(m_directory ? m_directory->currentText()
                                                        : m_directorySetting.toUserOutput()));
}

void FindInFiles::writeSettings(QSettings *settings)
{
    settings->beginGroup(QLatin1String("FindInFiles"));
    writeCommonSettings(settings);
    settings->setValue(QLatin1String("directories"), m_directoryStrings.stringList());
    // Saves the directory currently in effect, including text that was typed but never searched,
    // and not the possibly older m_directorySetting.
    settings->setValue(QLatin1String("currentDirectory"), path().toString());
    settings->endGroup();
}

// Can run before or after the widget is created: the values land in the members, where
// createConfigWidget picks them up, and an existing combo box is brought up to date at the end.
void FindInFiles::readSettings(QSettings *settings)
{
    settings->beginGroup(QLatin1String("FindInFiles"));
    readCommonSettings(settings, QLatin1String("*.cpp,*.h"));
    m_directoryStrings.setStringList(settings->value(QLatin1String("directories")).toStringList());
    m_directorySetting = Utils::FileName::fromString(
        settings->value(QLatin1String("currentDirectory")).toString());
    settings->endGroup();
    // Comes after both the list and the current directory have been read, as the combo box shows
    // the two together.
    syncComboWithSettings(m_directory, m_directorySetting.toUserOutput());
}

// Sets the member as well as the combo box, so the directory also holds while there is no
// configuration widget.
void FindInFiles::setDirectory(const Utils::FileName &directory)
{
    m_directorySetting = directory;
    syncComboWithSettings(m_directory, directory.toUserOutput());
}

void FindInFiles::findOnFileSystem(const QString &path)
{
    ORB_ASSERT(m_instance, return);
    const QFileInfo fileInfo(path);
    // A directory is searched itself, anything else through the folder it lies in: for a file
    // "/src/a.cpp" the folder is "/src". A path that doesn't exist also counts as a file here.
    const QString folder = fileInfo.isDir() ? fileInfo.absoluteFilePath()
                                            : fileInfo.absolutePath();
    m_instance->m_directorySetting = Utils::FileName::fromString(folder);
    m_instance->setDirectory(m_instance->m_directorySetting);
    if (Core::FindPlugin *findPlugin = Core::FindPlugin::instance())
        findPlugin->openAdvancedFind(m_instance);
}

void FindInFiles::openFileBrowser()
{
    if (!m_directory)
        return;
    QString directory = path().toString();
    // A directory that doesn't exist can't be the starting point, so the dialog gets an empty one
    // and opens at its default place.
    if (!QDir(directory).exists())
        directory.clear();
    const QString dir = QFileDialog::getExistingDirectory(m_configWidget, tr("Directory to search"),
                                                          directory);
    // Cancelling the dialog returns an empty string and leaves the current text alone. A chosen
    // directory goes only into the edit field, where path() finds it.
    if (!dir.isEmpty())
        m_directory->setEditText(QDir::toNativeSeparators(dir));
}

} // namespace TextEditor
