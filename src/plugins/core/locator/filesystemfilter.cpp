#include "filesystemfilter.h"

#include "locatorwidget.h"

#include <core/editormanager/editormanager.h>
#include <core/idocument.h>

#include <utils/fileutils.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDataStream>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>

namespace Core {
namespace Internal {

namespace {

QString optionsText(const char *text)
{
    return QCoreApplication::translate("Core::Internal::FileSystemFilterOptions", text);
}

// Better when it starts with the name, good when it contains it.
enum class Hit { None, Good, Better };

Hit hitFor(const QString &candidate, const QString &name, Qt::CaseSensitivity cs)
{
    if (name.isEmpty() || candidate.startsWith(name, cs))
        return Hit::Better;
    if (candidate.contains(name, cs))
        return Hit::Good;
    return Hit::None;
}

} // namespace

FileSystemFilter::FileSystemFilter(LocatorWidget *locatorWidget)
    : m_locatorWidget(locatorWidget)
{
    setId("Files in file system");
    setDisplayName(tr("Files in File System"));
    setShortcutString(QLatin1String("f"));
    setIncludedByDefault(false);
}

void FileSystemFilter::prepareSearch(const QString &entry)
{
    Q_UNUSED(entry)
    IDocument *document = EditorManager::currentDocument();
    if (document && !document->filePath().isEmpty())
        m_documentFolder = document->filePath().toFileInfo().absolutePath() + QLatin1Char('/');
    else
        m_documentFolder.clear();
}

QList<LocatorFilterEntry> FileSystemFilter::matchesFor(QFutureInterface<LocatorFilterEntry> &future,
                                                       const QString &entry)
{
    const QFileInfo entryInfo(entry);
    const QString name = entryInfo.fileName();
    QString folder = entryInfo.path();
    if (entryInfo.isRelative()) {
        if (entry.startsWith(QLatin1String("~/")))
            folder.replace(0, 1, QDir::homePath());
        else if (!m_documentFolder.isEmpty())
            folder.prepend(m_documentFolder);
    }
    const Qt::CaseSensitivity cs = caseSensitivity(name);
    const QDir dir(folder);
    QDir::Filters dirFilter = QDir::Dirs | QDir::Drives | QDir::NoDot;
    QDir::Filters fileFilter = QDir::Files;
    if (m_includeHiddenFiles) {
        dirFilter |= QDir::Hidden;
        fileFilter |= QDir::Hidden;
    }
    const QDir::SortFlags sort = QDir::Name | QDir::IgnoreCase | QDir::LocaleAware;
    const QStringList dirs = dir.entryList(dirFilter, sort);
    const QStringList files = dir.entryList(fileFilter, sort);

    QList<LocatorFilterEntry> betterEntries;
    QList<LocatorFilterEntry> goodEntries;
    for (const QString &subDir : dirs) {
        if (future.isCanceled())
            break;
        const Hit hit = hitFor(subDir, name, cs);
        if (hit == Hit::None)
            continue;
        LocatorFilterEntry filterEntry(this, subDir, QVariant());
        filterEntry.fileName = dir.filePath(subDir);
        (hit == Hit::Better ? betterEntries : goodEntries).append(filterEntry);
    }

    // The line and column only matter for files.
    QString fullPath = entry;
    const QString suffix = EditorManager::splitLineAndColumnNumber(&fullPath);
    const QString fileName = QFileInfo(fullPath).fileName();
    for (const QString &file : files) {
        if (future.isCanceled())
            break;
        const Hit hit = hitFor(file, fileName, cs);
        if (hit == Hit::None)
            continue;
        const QString fullFilePath = dir.filePath(file);
        LocatorFilterEntry filterEntry(this, file, QString(fullFilePath + suffix));
        filterEntry.fileName = fullFilePath;
        (hit == Hit::Better ? betterEntries : goodEntries).append(filterEntry);
    }
    betterEntries.append(goodEntries);

    const QString target = dir.filePath(fileName);
    if (!QFileInfo::exists(target) && dir.exists()) {
        LocatorFilterEntry createAndOpen(this, tr("Create and Open \"%1\"").arg(entry), target);
        createAndOpen.extraInfo = Utils::FileName::fromString(dir.absolutePath()).toUserOutput();
        betterEntries.append(createAndOpen);
    }
    return betterEntries;
}

void FileSystemFilter::accept(LocatorFilterEntry selection) const
{
    const QFileInfo info(selection.fileName);
    if (!selection.fileName.isEmpty() && info.isDir()) {
        const QString value = shortcutString() + QLatin1Char(' ')
                + QDir::toNativeSeparators(QDir::cleanPath(info.absoluteFilePath())
                                           + QLatin1Char('/'));
        m_locatorWidget->show(value, value.length());
        return;
    }
    const QString targetFile = selection.internalData.toString();
    if (selection.fileName.isEmpty() || !info.exists()) {
        // Never over a file that appeared since the list was made: that would empty it.
        QFile file(targetFile);
        file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        file.close();
    }
    EditorManager::openEditor(QDir::cleanPath(QFileInfo(targetFile).absoluteFilePath()), Id(),
                              EditorManager::ParseLineAndColumn);
}

QByteArray FileSystemFilter::saveState() const
{
    QByteArray value;
    QDataStream out(&value, QIODevice::WriteOnly);
    out << m_includeHiddenFiles << shortcutString() << isIncludedByDefault();
    return value;
}

bool FileSystemFilter::restoreState(const QByteArray &state)
{
    QDataStream in(state);
    in >> m_includeHiddenFiles;
    // States written before the prefix was stored end here.
    if (in.atEnd())
        return true;
    QString shortcut;
    bool defaultFilter = false;
    in >> shortcut >> defaultFilter;
    setShortcutString(shortcut);
    setIncludedByDefault(defaultFilter);
    return true;
}

bool FileSystemFilter::openConfigDialog(QWidget *parent, bool &needsRefresh)
{
    Q_UNUSED(needsRefresh)
    QDialog dialog(parent);
    dialog.setObjectName(QLatin1String("Core__Internal__FileSystemFilterOptions"));
    dialog.resize(360, 131);
    auto gridLayout = new QGridLayout(&dialog);
    gridLayout->setObjectName(QLatin1String("gridLayout"));
    auto prefixLabel = new QLabel(optionsText("Prefix:"));
    prefixLabel->setObjectName(QLatin1String("prefixLabel"));
    auto shortcutEdit = new QLineEdit;
    shortcutEdit->setObjectName(QLatin1String("shortcutEdit"));
    prefixLabel->setBuddy(shortcutEdit);
    auto includeByDefault = new QCheckBox(optionsText("Include by default"));
    includeByDefault->setObjectName(QLatin1String("includeByDefault"));
    auto filterLabel = new QLabel(optionsText("Filter:"));
    filterLabel->setObjectName(QLatin1String("label_2"));
    auto hiddenFilesFlag = new QCheckBox(optionsText("Include hidden files"));
    hiddenFilesFlag->setObjectName(QLatin1String("hiddenFilesFlag"));
    auto buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttonBox->setObjectName(QLatin1String("buttonBox"));
    gridLayout->addWidget(prefixLabel, 1, 0);
    gridLayout->addWidget(shortcutEdit, 1, 1);
    gridLayout->addWidget(includeByDefault, 1, 2);
    gridLayout->addWidget(filterLabel, 2, 0);
    gridLayout->addWidget(hiddenFilesFlag, 2, 1);
    gridLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding),
                        3, 1);
    gridLayout->addWidget(buttonBox, 4, 1, 1, 2);
    connect(buttonBox, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    dialog.setWindowTitle(msgConfigureDialogTitle());
    prefixLabel->setText(msgPrefixLabel());
    prefixLabel->setToolTip(msgPrefixToolTip());
    includeByDefault->setText(msgIncludeByDefault());
    includeByDefault->setToolTip(msgIncludeByDefaultToolTip());
    hiddenFilesFlag->setChecked(m_includeHiddenFiles);
    includeByDefault->setChecked(isIncludedByDefault());
    shortcutEdit->setText(shortcutString());

    if (dialog.exec() != QDialog::Accepted)
        return false;
    m_includeHiddenFiles = hiddenFilesFlag->isChecked();
    setShortcutString(shortcutEdit->text().trimmed());
    setIncludedByDefault(includeByDefault->isChecked());
    return true;
}

} // namespace Internal
} // namespace Core
