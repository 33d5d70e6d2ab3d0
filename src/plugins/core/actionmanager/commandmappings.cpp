/*
 * Builds the filter, tree and buttons of a mapping page and supplies the row filtering. The
 * widgets live in a private struct, and the constructor connects their signals to virtual methods,
 * so a subclass changes the behavior by overriding. Each edit of the filter text walks the whole
 * tree and sets the hidden state of its rows.
 */
#include "commandmappings.h"

#include <utils/fancylineedit.h>
#include <utils/headerviewstretcher.h>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Core {
namespace Internal {

class CommandMappingsPrivate
{
public:
    explicit CommandMappingsPrivate(QWidget *parent);

    // Has to stay the first member: members are initialized in declaration order, and the other
    // widgets take this one as their parent.
    QGroupBox *groupBox;
    Utils::FancyLineEdit *filterEdit;
    QTreeWidget *commandList;
    QPushButton *defaultButton;
    QPushButton *importButton;
    QPushButton *exportButton;
};

CommandMappingsPrivate::CommandMappingsPrivate(QWidget *parent)
    : groupBox(new QGroupBox(parent))
    , filterEdit(new Utils::FancyLineEdit(groupBox))
    , commandList(new QTreeWidget(groupBox))
    , defaultButton(new QPushButton(CommandMappings::tr("Reset All"), groupBox))
    , importButton(new QPushButton(CommandMappings::tr("Import..."), groupBox))
    , exportButton(new QPushButton(CommandMappings::tr("Export..."), groupBox))
{
    groupBox->setTitle(CommandMappings::tr("Command Mappings"));
    filterEdit->setFiltering(true);

    commandList->setColumnCount(3);
    commandList->setRootIsDecorated(false);
    commandList->setUniformRowHeights(true);
    commandList->setSortingEnabled(true);
    commandList->sortByColumn(0, Qt::AscendingOrder);
    auto header = new QTreeWidgetItem;
    header->setText(0, CommandMappings::tr("Command"));
    header->setText(1, CommandMappings::tr("Label"));
    header->setText(2, CommandMappings::tr("Target"));
    commandList->setHeaderItem(header);
    new Utils::HeaderViewStretcher(commandList->header(), 1);

    defaultButton->setToolTip(CommandMappings::tr("Reset all to default."));

    auto filterLayout = new QHBoxLayout;
    filterLayout->addWidget(filterEdit);

    auto buttonLayout = new QHBoxLayout;
    buttonLayout->addWidget(defaultButton);
    buttonLayout->addStretch();
    buttonLayout->addWidget(importButton);
    buttonLayout->addWidget(exportButton);

    auto groupLayout = new QVBoxLayout(groupBox);
    groupLayout->addLayout(filterLayout);
    groupLayout->addWidget(commandList);
    groupLayout->addLayout(buttonLayout);

    auto layout = new QVBoxLayout(parent);
    layout->addWidget(groupBox);
}

} // namespace Internal

CommandMappings::CommandMappings(QWidget *parent)
    : QWidget(parent)
    , d(new Internal::CommandMappingsPrivate(this))
{
    // The pointer to a virtual method is resolved at call time, so the subclass's override runs
    // even though the connection is made here.
    connect(d->defaultButton, &QPushButton::clicked, this, &CommandMappings::resetAllMappings);
    connect(d->importButton, &QPushButton::clicked, this, &CommandMappings::importMappings);
    connect(d->exportButton, &QPushButton::clicked, this, &CommandMappings::exportMappings);
    connect(d->filterEdit, &Utils::FancyLineEdit::textChanged,
            this, &CommandMappings::applyFilter);
    connect(d->commandList, &QTreeWidget::currentItemChanged,
            this, &CommandMappings::currentCommandChanged);
}

CommandMappings::~CommandMappings()
{
    // Frees only the struct. The widgets belong to this widget's object tree and are deleted by
    // Qt.
    delete d;
}

// Does nothing unless overridden; the Export... button then has no effect.
void CommandMappings::exportMappings()
{
}

void CommandMappings::importMappings()
{
}

bool CommandMappings::columnFailsFilter(const QString &filterString, QTreeWidgetItem *item,
                                        int column) const
{
    return !item->text(column).contains(filterString, Qt::CaseInsensitive);
}

QTreeWidget *CommandMappings::commandTree() const
{
    return d->commandList;
}

QString CommandMappings::currentFilterText() const
{
    return d->filterEdit->text();
}

// A text that differs from the current one emits textChanged and so runs applyFilter(). Setting
// the same text emits nothing, so rows added in the meantime are not filtered by this call.
void CommandMappings::setCurrentFilterText(const QString &text)
{
    d->filterEdit->setText(text);
}

void CommandMappings::setGroupTitle(const QString &title)
{
    d->groupBox->setTitle(title);
}

void CommandMappings::setTargetColumnHeader(const QString &text)
{
    // The call sets the labels of all columns, so the first two are repeated here.
    d->commandList->setHeaderLabels({tr("Command"), tr("Label"), text});
}

// All three columns take their font from column 0. A modified row is italic, with the target
// column also bold; passing false clears both.
void CommandMappings::markItemModified(QTreeWidgetItem *item, bool modified)
{
    QFont font = item->font(0);
    font.setItalic(modified);
    item->setFont(0, font);
    item->setFont(1, font);
    font.setBold(modified);
    item->setFont(2, font);
}

void CommandMappings::applyFilter(const QString &filterText)
{
    for (int i = 0; i < d->commandList->topLevelItemCount(); ++i)
        filterItem(filterText, d->commandList->topLevelItem(i));
}

// A row stays visible if one of its columns matches or one of its children stays visible. With the
// default column test and the filter "save", a parent "File" with the children "Save" and "Open"
// is shown because of "Save", while "Open" is hidden. Were the parent itself called "Save", it
// would pass an empty filter down and both children would show.
bool CommandMappings::filterItem(const QString &filterString, QTreeWidgetItem *item)
{
    bool visible = filterString.isEmpty();
    for (int i = 0; !visible && i < item->columnCount(); ++i)
        visible = !columnFailsFilter(filterString, item, i);

    const int childCount = item->childCount();
    if (childCount > 0) {
        // Every child of a matching row is shown.
        const QString childFilter = visible ? QString() : filterString;
        // No early exit once a visible child is found: the call also sets each child's own hidden
        // state.
        for (int i = 0; i < childCount; ++i) {
            if (!filterItem(childFilter, item->child(i)))
                visible = true;
        }
    }
    item->setHidden(!visible);
    return !visible;
}

} // namespace Core
