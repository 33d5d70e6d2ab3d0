#pragma once

#include <QGroupBox>
#include <QMap>
#include <QPair>
#include <QStandardItemModel>

QT_BEGIN_NAMESPACE
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTreeView;
QT_END_NAMESPACE

namespace Utils {
class FileName;
class PathChooser;
} // namespace Utils

namespace Debugger {
class DebuggerRunParameters;
namespace Internal {

// Rows of (source, target) folders; a row showing a placeholder is still
// being filled in and is left out of the map.
class SourcePathMappingModel : public QStandardItemModel
{
    Q_OBJECT

public:
    using SourcePathMap = QMap<QString, QString>;
    using Mapping = QPair<QString, QString>;

    explicit SourcePathMappingModel(QObject *parent = nullptr);

    void setSourcePathMap(const SourcePathMap &map);
    SourcePathMap sourcePathMap() const;
    void addMapping(const QString &source, const QString &target);
    Mapping mappingAt(int row) const;
    bool isPlaceholder(int row) const;
    void setSource(int row, const QString &text);
    void setTarget(int row, const QString &text);

    QString sourcePlaceholder() const { return m_newSourcePlaceholder; }
    QString targetPlaceholder() const { return m_newTargetPlaceholder; }

private:
    const QString m_newSourcePlaceholder;
    const QString m_newTargetPlaceholder;
};

class DebuggerSourcePathMappingWidget : public QGroupBox
{
    Q_OBJECT

public:
    using SourcePathMap = QMap<QString, QString>;

    explicit DebuggerSourcePathMappingWidget(QWidget *parent = nullptr);

    void setSourcePathMap(const SourcePathMap &map);
    SourcePathMap sourcePathMap() const;

    // Adds the folders of prebuilt Qt packages' sources, mapped to the
    // installation of the qmake on the run environment's PATH.
    static SourcePathMap mergeQtBuildPaths(const DebuggerRunParameters &runParameters,
                                           const SourcePathMap &map);

private slots:
    void slotAdd();
    void slotAddQt();
    void slotRemove();
    void slotCurrentRowChanged(const QModelIndex &current, const QModelIndex &previous);
    void slotEditSourceFieldChanged();
    void slotEditTargetFieldChanged();

private:
    void resizeColumns();
    void updateEnabled();
    int currentRow() const;
    void setCurrentRow(int row);
    QString editSourceField() const;
    QString editTargetField() const;
    void setEditFieldMapping(const SourcePathMappingModel::Mapping &mapping);

    SourcePathMappingModel *m_model;
    QTreeView *m_treeView;
    QPushButton *m_addButton;
    QPushButton *m_addQtButton;
    QPushButton *m_removeButton;
    QLineEdit *m_sourceLineEdit;
    Utils::PathChooser *m_targetChooser;
};

// The installation folder of the Qt of that qmake (the parent of its headers
// folder), or an empty string.
QString findQtInstallPath(const Utils::FileName &qmakePath);

} // namespace Internal
} // namespace Debugger
