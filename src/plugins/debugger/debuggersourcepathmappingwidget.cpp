#include "debuggersourcepathmappingwidget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Debugger::Internal {

DebuggerSourcePathMappingWidget::DebuggerSourcePathMappingWidget(QWidget *parent)
    : QGroupBox(parent),
      m_table(new QTableWidget(0, 2, this)),
      m_addButton(new QPushButton(tr("Add"), this)),
      m_removeButton(new QPushButton(tr("Remove"), this))
{
    setTitle(tr("Source Paths Mapping"));
    setToolTip(tr("Mappings of source file folders to be used in the debugger can be entered"
                  " here."));
    m_table->setObjectName(QLatin1String("sourcePathMappingTable"));
    m_table->setHorizontalHeaderLabels({tr("Source path"), tr("Target path")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);

    auto buttons = new QVBoxLayout;
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_removeButton);
    buttons->addStretch();
    auto layout = new QHBoxLayout(this);
    layout->addWidget(m_table);
    layout->addLayout(buttons);

    connect(m_addButton, &QPushButton::clicked, this, [this] {
        addRow(QString(), QString());
        m_table->setCurrentCell(m_table->rowCount() - 1, 0);
        m_table->editItem(m_table->item(m_table->rowCount() - 1, 0));
    });
    connect(m_removeButton, &QPushButton::clicked,
            this, &DebuggerSourcePathMappingWidget::removeCurrentRow);
    connect(m_table, &QTableWidget::currentCellChanged,
            this, &DebuggerSourcePathMappingWidget::updateEnabled);
    updateEnabled();
}

void DebuggerSourcePathMappingWidget::setSourcePathMap(const SourcePathMap &map)
{
    m_table->setRowCount(0);
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        addRow(it.key(), it.value());
    updateEnabled();
}

DebuggerSourcePathMappingWidget::SourcePathMap
DebuggerSourcePathMappingWidget::sourcePathMap() const
{
    SourcePathMap result;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem *source = m_table->item(row, 0);
        const QTableWidgetItem *target = m_table->item(row, 1);
        const QString sourceText = source ? source->text() : QString();
        const QString targetText = target ? target->text() : QString();
        if (!sourceText.isEmpty() && !targetText.isEmpty())
            result.insert(sourceText, targetText);
    }
    return result;
}

void DebuggerSourcePathMappingWidget::addRow(const QString &source, const QString &target)
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    m_table->setItem(row, 0, new QTableWidgetItem(source));
    m_table->setItem(row, 1, new QTableWidgetItem(target));
}

void DebuggerSourcePathMappingWidget::removeCurrentRow()
{
    const int row = m_table->currentRow();
    if (row >= 0)
        m_table->removeRow(row);
    updateEnabled();
}

void DebuggerSourcePathMappingWidget::updateEnabled()
{
    m_removeButton->setEnabled(m_table->currentRow() >= 0);
}

} // namespace Debugger::Internal
