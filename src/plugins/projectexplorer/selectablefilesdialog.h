/*
 * Declares two dialogs that hold a tree view, show and hide filter fields and a
 * SelectableFilesModel to pick files from. The slots parsingProgress and parsingFinished match the
 * model's signals of the same names, and applyFilter takes no arguments because the patterns have
 * their own line edits. The derived dialog adds a path chooser, with a slot for its validity and
 * one to start a scan.
 */
#pragma once

#include <QDialog>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class QVBoxLayout;
QT_END_NAMESPACE

namespace Utils { class PathChooser; }

namespace ProjectExplorer {

class SelectableFilesModel;

// Lets the user pick a project's files below a directory; the filters
// appear once the directory has been scanned.
class SelectableFilesDialogEditFiles : public QDialog
{
    Q_OBJECT

public:
    SelectableFilesDialogEditFiles(const QString &path, const QStringList &files,
                                   QWidget *parent = nullptr);
    ~SelectableFilesDialogEditFiles() override;

    QStringList selectedFiles() const;

protected slots:
    void applyFilter();
    void parsingProgress(const QString &fileName);
    void parsingFinished();

protected:
    void createShowFileFilterControls(QVBoxLayout *layout);
    void createHideFileFilterControls(QVBoxLayout *layout);
    void createApplyButton(QVBoxLayout *layout);

    SelectableFilesModel *m_selectableFilesModel = nullptr;

    QLabel *m_hideFilesFilterLabel = nullptr;
    QLineEdit *m_hideFilesfilterLineEdit = nullptr;

    QLabel *m_showFilesFilterLabel = nullptr;
    QLineEdit *m_showFilesfilterLineEdit = nullptr;

    QPushButton *m_applyFilterButton = nullptr;

    QTreeView *m_view = nullptr;
    QLabel *m_preservedFiles = nullptr;
    QLabel *m_progressLabel = nullptr;
};

// The edit-files dialog with a chooser of the directory to scan.
class SelectableFilesDialogAddDirectory : public SelectableFilesDialogEditFiles
{
    Q_OBJECT

public:
    SelectableFilesDialogAddDirectory(const QString &path, const QStringList &files,
                                      QWidget *parent = nullptr);

private slots:
    void validityOfDirectoryChanged(bool validState);
    // Hides the base slot of the same name instead of overriding it, since that one is not
    // virtual. A connect that names the base class's parsingFinished still runs the base version.
    void parsingFinished();
    void startParsing();

private:
    Utils::PathChooser *m_pathChooser = nullptr;
    QLabel *m_sourceDirectoryLabel = nullptr;
    QPushButton *m_startParsingButton = nullptr;
};

} // namespace ProjectExplorer
