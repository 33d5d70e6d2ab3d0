#pragma once

#include <QGroupBox>
#include <QMap>

QT_BEGIN_NAMESPACE
class QPushButton;
class QTableWidget;
QT_END_NAMESPACE

namespace Debugger::Internal {

// Edits the source path mappings (source, target) as table rows.
class DebuggerSourcePathMappingWidget : public QGroupBox
{
    Q_OBJECT

public:
    using SourcePathMap = QMap<QString, QString>;

    explicit DebuggerSourcePathMappingWidget(QWidget *parent = nullptr);

    // Replaces the rows, in map order.
    void setSourcePathMap(const SourcePathMap &map);
    // Rows with an empty side are left out; a later equal source wins.
    SourcePathMap sourcePathMap() const;

private:
    void addRow(const QString &source, const QString &target);
    void removeCurrentRow();
    void updateEnabled();

    QTableWidget *m_table;
    QPushButton *m_addButton;
    QPushButton *m_removeButton;
};

} // namespace Debugger::Internal
