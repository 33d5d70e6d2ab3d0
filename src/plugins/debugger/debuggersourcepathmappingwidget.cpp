/*
 * Edits a table that maps source folders recorded in debug information to folders on this machine,
 * and can extend such a map with the sources of an installed Qt. The model holds the rows as
 * displayed text and turns them into a map on request, leaving unfinished rows out. Selecting a
 * row loads it into the two edit fields, and a change in a field is written straight back to the
 * current row. The current index of the tree view thus decides which row an edit reaches.
 */
#include "debuggersourcepathmappingwidget.h"

#include "debuggerrunparameters.h"

#include <core/variablechooser.h>
#include <utils/buildablehelperlibrary.h>
#include <utils/fancylineedit.h>
#include <utils/fileutils.h>
#include <utils/orbassert.h>
#include <utils/pathchooser.h>
#include <utils/synchronousprocess.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtDebug>

namespace Debugger::Internal {

namespace {

// The order matches the items appended in addMapping; ColumnCount, here 2, is the number of
// columns passed to the base class.
enum { SourceColumn, TargetColumn, ColumnCount };

// Folders that stand for Qt's own sources in prebuilt packages.
const char *const qtBuildPaths[] = {"Q:/qt5_workdir/w/s", "C:/work/build/qt5_workdir/w/s"};

QStandardItem *newItem(const QString &text)
{
    auto item = new QStandardItem(text);
    // Without Qt::ItemIsEditable a cell can't be edited in the view; its text changes through
    // setSource and setTarget.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// Empty text counts as unfinished, and so does text that starts with '<' or ends with '>', so
// "<new source>" is recognised whatever language is active. The last test covers a translated
// placeholder without such brackets.
bool isPlaceholderText(const QString &text, const QString &placeholder)
{
    return text.isEmpty() || text.startsWith(QLatin1Char('<')) || text.endsWith(QLatin1Char('>'))
           || text == placeholder;
}

} // namespace

SourcePathMappingModel::SourcePathMappingModel(QObject *parent)
    : QStandardItemModel(0, ColumnCount, parent),
      m_newSourcePlaceholder(DebuggerSourcePathMappingWidget::tr("<new source>")),
      m_newTargetPlaceholder(DebuggerSourcePathMappingWidget::tr("<new target>"))
{
    setHorizontalHeaderLabels({DebuggerSourcePathMappingWidget::tr("Source path"),
                               DebuggerSourcePathMappingWidget::tr("Target path")});
}

void SourcePathMappingModel::setSourcePathMap(const SourcePathMap &map)
{
    removeRows(0, rowCount());
    for (auto it = map.cbegin(), end = map.cend(); it != end; ++it)
        addMapping(it.key(), QDir::toNativeSeparators(it.value()));
}

// Keys are cleaned paths, so rows that differ in a trailing slash collide and the lower one wins:
// "/src" to "/a" above "/src/" to "/b" yields the single entry "/src" to "/b".
SourcePathMappingModel::SourcePathMap SourcePathMappingModel::sourcePathMap() const
{
    SourcePathMap result;
    for (int row = 0; row < rowCount(); ++row) {
        const Mapping mapping = mappingAt(row);
        if (!mapping.first.isEmpty() && !mapping.second.isEmpty())
            result.insert(mapping.first, mapping.second);
    }
    return result;
}

void SourcePathMappingModel::addMapping(const QString &source, const QString &target)
{
    appendRow({newItem(source), newItem(target)});
}

// One unfinished cell makes the whole pair empty. Otherwise the display form is undone: cleanPath
// removes redundant parts and, on Windows, turns native separators back, so "D:\Project\" becomes
// "D:/Project".
SourcePathMappingModel::Mapping SourcePathMappingModel::mappingAt(int row) const
{
    if (isPlaceholder(row))
        return Mapping();
    return {QDir::cleanPath(item(row, SourceColumn)->text()),
            QDir::cleanPath(item(row, TargetColumn)->text())};
}

bool SourcePathMappingModel::isPlaceholder(int row) const
{
    const QStandardItem *sourceItem = item(row, SourceColumn);
    const QStandardItem *targetItem = item(row, TargetColumn);
    const QString source = sourceItem ? sourceItem->text() : QString();
    const QString target = targetItem ? targetItem->text() : QString();
    return isPlaceholderText(source, m_newSourcePlaceholder)
           || isPlaceholderText(target, m_newTargetPlaceholder);
}

// Empty text brings the placeholder back, so clearing the field makes the row unfinished again
// instead of leaving a blank cell.
void SourcePathMappingModel::setSource(int row, const QString &text)
{
    QStandardItem *sourceItem = item(row, SourceColumn);
    ORB_ASSERT(sourceItem, return);
    sourceItem->setText(text.isEmpty() ? m_newSourcePlaceholder : text);
}

// Unlike the source, the target is shown with native separators, the same form setSourcePathMap
// gives it.
void SourcePathMappingModel::setTarget(int row, const QString &text)
{
    QStandardItem *targetItem = item(row, TargetColumn);
    ORB_ASSERT(targetItem, return);
    targetItem->setText(text.isEmpty() ? m_newTargetPlaceholder
                                       : QDir::toNativeSeparators(text));
}

DebuggerSourcePathMappingWidget::DebuggerSourcePathMappingWidget(QWidget *parent)
    : QGroupBox(parent),
      m_model(new SourcePathMappingModel(this)),
      m_treeView(new QTreeView(this)),
      m_addButton(new QPushButton(tr("Add"), this)),
      m_addQtButton(new QPushButton(tr("Add Qt sources..."), this)),
      m_removeButton(new QPushButton(tr("Remove"), this)),
      m_sourceLineEdit(new QLineEdit(this)),
      m_targetChooser(new Utils::PathChooser(this))
{
    setTitle(tr("Source Paths Mapping"));
    setToolTip(tr("<p>Mappings of source file folders to be used in the debugger can be entered "
                  "here.</p><p>This is useful when using a copy of the source tree at a location "
                  "different from the one at which the modules where built, for example, while "
                  "doing remote debugging.</p><p>If source is specified as a regular expression "
                  "by starting it with an open parenthesis, Vortane matches the paths in the ELF "
                  "with the regular expression to automatically determine the source path.</p>"
                  "<p>Example: <b>(/home/.*/Project)/KnownSubDir -> D:\\Project</b> will "
                  "substitute ELF built by any user to your local project directory.</p>"));

    m_treeView->setObjectName(QLatin1String("sourcePathMappingView"));
    m_treeView->setRootIsDecorated(false);
    m_treeView->setUniformRowHeights(true);
    m_treeView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_treeView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The selection model comes with setModel, so the connection below has to follow it; made
    // earlier, it would miss the selection model in use.
    m_treeView->setModel(m_model);
    connect(m_treeView->selectionModel(), &QItemSelectionModel::currentRowChanged,
            this, &DebuggerSourcePathMappingWidget::slotCurrentRowChanged);

    m_addQtButton->setToolTip(tr("<p>Add a mapping for Qt's source folders when using an "
                                 "unpatched version of Qt."));
    auto buttonLayout = new QVBoxLayout;
    buttonLayout->addWidget(m_addButton);
    buttonLayout->addWidget(m_addQtButton);
    buttonLayout->addWidget(m_removeButton);
    buttonLayout->addStretch();

    auto treeHLayout = new QHBoxLayout;
    treeHLayout->addWidget(m_treeView);
    treeHLayout->addLayout(buttonLayout);

    auto editLayout = new QFormLayout;
    const QString sourceToolTip = tr("<p>The source path contained in the debug information of "
                                     "the executable as reported by the debugger");
    auto editSourceLabel = new QLabel(tr("&Source path:"), this);
    editSourceLabel->setToolTip(sourceToolTip);
    m_sourceLineEdit->setToolTip(sourceToolTip);
    editSourceLabel->setBuddy(m_sourceLineEdit);
    editLayout->addRow(editSourceLabel, m_sourceLineEdit);

    const QString targetToolTip = tr("<p>The actual location of the source tree on the local "
                                     "machine");
    auto editTargetLabel = new QLabel(tr("&Target path:"), this);
    editTargetLabel->setToolTip(targetToolTip);
    editTargetLabel->setBuddy(m_targetChooser);
    m_targetChooser->setToolTip(targetToolTip);
    m_targetChooser->setExpectedKind(Utils::PathChooser::ExistingDirectory);
    m_targetChooser->setHistoryCompleter(QLatin1String("Debugger.MappingTarget.History"));
    editLayout->addRow(editTargetLabel, m_targetChooser);

    auto chooser = new Core::VariableChooser(this);
    chooser->addSupportedWidget(m_targetChooser->lineEdit());

    auto mainLayout = new QVBoxLayout(this);
    mainLayout->addLayout(treeHLayout);
    mainLayout->addLayout(editLayout);

    connect(m_sourceLineEdit, &QLineEdit::textChanged,
            this, &DebuggerSourcePathMappingWidget::slotEditSourceFieldChanged);
    connect(m_targetChooser, &Utils::PathChooser::rawPathChanged,
            this, &DebuggerSourcePathMappingWidget::slotEditTargetFieldChanged);
    connect(m_addButton, &QAbstractButton::clicked,
            this, &DebuggerSourcePathMappingWidget::slotAdd);
    connect(m_addQtButton, &QAbstractButton::clicked,
            this, &DebuggerSourcePathMappingWidget::slotAddQt);
    connect(m_removeButton, &QAbstractButton::clicked,
            this, &DebuggerSourcePathMappingWidget::slotRemove);
    updateEnabled();
}

void DebuggerSourcePathMappingWidget::setSourcePathMap(const SourcePathMap &map)
{
    m_model->setSourcePathMap(map);
    if (!map.isEmpty())
        resizeColumns();
}

DebuggerSourcePathMappingWidget::SourcePathMap
DebuggerSourcePathMappingWidget::sourcePathMap() const
{
    return m_model->sourcePathMap();
}

void DebuggerSourcePathMappingWidget::resizeColumns()
{
    m_treeView->resizeColumnToContents(SourceColumn);
}

int DebuggerSourcePathMappingWidget::currentRow() const
{
    const QModelIndex index = m_treeView->selectionModel()->currentIndex();
    return index.isValid() ? index.row() : -1;
}

// Moves the current index along with the selection, because the edit slots go by the current
// index. If the row differs from the old one, slotCurrentRowChanged runs and fills the edit
// fields.
void DebuggerSourcePathMappingWidget::setCurrentRow(int row)
{
    m_treeView->selectionModel()->setCurrentIndex(
        m_model->index(row, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current
            | QItemSelectionModel::Rows);
}

// Spaces at the ends and redundant parts are dropped: " /src/a/../b/ " gives "/src/b".
QString DebuggerSourcePathMappingWidget::editSourceField() const
{
    return QDir::cleanPath(m_sourceLineEdit->text().trimmed());
}

QString DebuggerSourcePathMappingWidget::editTargetField() const
{
    return m_targetChooser->fileName().toString();
}

// Each setter can emit a change signal that runs an edit slot, which writes to the row current at
// that moment. In slotCurrentRowChanged that is already the new row, so the old one is not
// overwritten.
void DebuggerSourcePathMappingWidget::setEditFieldMapping(
    const SourcePathMappingModel::Mapping &mapping)
{
    m_sourceLineEdit->setText(mapping.first);
    m_targetChooser->setPath(mapping.second);
}

void DebuggerSourcePathMappingWidget::updateEnabled()
{
    const int row = currentRow();
    const bool hasCurrent = row >= 0;
    m_sourceLineEdit->setEnabled(hasCurrent);
    m_targetChooser->setEnabled(hasCurrent);
    m_removeButton->setEnabled(hasCurrent);
    // One unfinished row at a time.
    const bool canAdd = !hasCurrent || !m_model->isPlaceholder(row);
    m_addButton->setEnabled(canAdd);
    m_addQtButton->setEnabled(canAdd);
}

// Making the new row current empties the fields, as mappingAt gives an empty pair for
// placeholders, and turns the add buttons off while that row is unfinished.
void DebuggerSourcePathMappingWidget::slotAdd()
{
    m_model->addMapping(m_model->sourcePlaceholder(), m_model->targetPlaceholder());
    setCurrentRow(m_model->rowCount() - 1);
}

// Adds a row for each entry of qtBuildPaths, with the chosen folder as target. A cancelled dialog
// returns an empty string and changes nothing. Existing rows with these sources are not looked
// for; in the map the lower row wins.
void DebuggerSourcePathMappingWidget::slotAddQt()
{
    const QString qtSourcesPath = QFileDialog::getExistingDirectory(this, tr("Qt Sources"));
    if (qtSourcesPath.isEmpty())
        return;
    for (const char *buildPath : qtBuildPaths)
        m_model->addMapping(QLatin1String(buildPath), QDir::toNativeSeparators(qtSourcesPath));
    resizeColumns();
    setCurrentRow(m_model->rowCount() - 1);
}

// Removing the current row makes the selection model choose another or none, which reaches
// slotCurrentRowChanged; that is why the fields are not reset here.
void DebuggerSourcePathMappingWidget::slotRemove()
{
    const int row = currentRow();
    if (row >= 0)
        m_model->removeRows(row, 1);
}

// An invalid index, as after the last remaining row is removed, clears both fields; the edit slots
// then see row -1 and write nothing.
void DebuggerSourcePathMappingWidget::slotCurrentRowChanged(const QModelIndex &current,
                                                            const QModelIndex &)
{
    setEditFieldMapping(current.isValid() ? m_model->mappingAt(current.row())
                                          : SourcePathMappingModel::Mapping());
    updateEnabled();
}

void DebuggerSourcePathMappingWidget::slotEditSourceFieldChanged()
{
    const int row = currentRow();
    if (row >= 0)
        m_model->setSource(row, editSourceField());
    updateEnabled();
}

void DebuggerSourcePathMappingWidget::slotEditTargetFieldChanged()
{
    const int row = currentRow();
    if (row >= 0)
        m_model->setTarget(row, editTargetField());
    updateEnabled();
}

// Entries already in the map win: a source that has a target keeps it, and just the missing build
// folders are added. Without an installation folder the map comes back unchanged. As
// findQtInstallPath waits for a process, a call can block for a while.
DebuggerSourcePathMappingWidget::SourcePathMap
DebuggerSourcePathMappingWidget::mergeQtBuildPaths(const DebuggerRunParameters &runParameters,
                                                   const SourcePathMap &map)
{
    const Utils::FileName qmake
            = Utils::BuildableHelperLibrary::findQmakeInPath(runParameters.environment);
    const QString qtInstallPath = findQtInstallPath(qmake);
    if (qtInstallPath.isEmpty())
        return map;
    SourcePathMap result = map;
    for (const char *buildPath : qtBuildPaths) {
        const QString source = QLatin1String(buildPath);
        if (!result.contains(source))
            result.insert(source, qtInstallPath);
    }
    return result;
}

// Asks qmake for its headers folder and returns the parent: the answer "/opt/qt/include" gives
// "/opt/qt" if that folder exists. Blocks the caller, for up to 30 seconds until the start and
// another 30 until the end. Failures give an empty string.
QString findQtInstallPath(const Utils::FileName &qmakePath)
{
    if (qmakePath.isEmpty())
        return QString();
    QProcess proc;
    proc.start(qmakePath.toString(),
               {QLatin1String("-query"), QLatin1String("QT_INSTALL_HEADERS")});
    if (!proc.waitForStarted(30000)) {
        qWarning("%s: Cannot start '%s': %s", Q_FUNC_INFO, qPrintable(qmakePath.toString()),
                 qPrintable(proc.errorString()));
        return QString();
    }
    // Closes the input, so a program that reads it meets the end instead of waiting for more.
    proc.closeWriteChannel();
    if (!proc.waitForFinished(30000)) {
        // The process may still be running here, so it is stopped before proc goes out of scope.
        Utils::SynchronousProcess::stopProcess(proc);
        qWarning("%s: Timeout running '%s'.", Q_FUNC_INFO, qPrintable(qmakePath.toString()));
        return QString();
    }
    if (proc.exitStatus() != QProcess::NormalExit) {
        qWarning("%s: '%s' crashed.", Q_FUNC_INFO, qPrintable(qmakePath.toString()));
        return QString();
    }
    // The output ends with a line break, which would otherwise become part of the folder name.
    const QByteArray ba = proc.readAllStandardOutput().trimmed();
    // An empty folder name would stand for the working folder.
    if (ba.isEmpty())
        return QString();
    QDir dir(QString::fromLocal8Bit(ba));
    if (dir.exists() && dir.cdUp())
        return dir.absolutePath();
    return QString();
}

} // namespace Debugger::Internal
