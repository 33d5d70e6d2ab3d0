/*
 * Lets the user edit external tools in a tree with a detail form beside it. setToolsByCategory()
 * gives copies of the tools to the model, and toolsByCategory() returns the model's edited state.
 * Selecting an entry writes the form back to the tool left behind and then loads the new one;
 * edits to the fields go through updateCurrentItem() to updateItem(). The environment changes are
 * the exception to reading the widgets: they are kept in m_environment, and the label shows a
 * summary. An entry without a tool, such as a category, leaves the form cleared and disabled.
 */
#include "externaltoolconfig.h"

#include "environmentchangesdialog.h"
#include "externaltoolmodel.h"

#include <core/externaltool.h>
#include <core/variablechooser.h>

#include <utils/fancylineedit.h>
#include <utils/macroexpander.h>
#include <utils/pathchooser.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeView>
#include <QVBoxLayout>

namespace Core::Internal {

static QLabel *formLabel(QWidget *parent, const char *objectName, const QString &text)
{
    auto label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    return label;
}

// The order of the items matters: showInfoForItem() and updateItem() convert between the item's
// index and ExternalTool::OutputHandling by a plain cast. A new or moved item needs the same
// change in the enumeration.
static QComboBox *outputCombo(QWidget *parent, const char *objectName)
{
    auto combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(objectName));
    combo->addItems({ExternalToolConfig::tr("Ignore"), ExternalToolConfig::tr("Show in Pane"),
                     ExternalToolConfig::tr("Replace Selection")});
    return combo;
}

// Builds the widgets first, since the connections below need them, and ends by showing "no tool"
// so that the form starts out disabled.
ExternalToolConfig::ExternalToolConfig(QWidget *parent)
    : QWidget(parent)
    , m_model(new ExternalToolModel(this))
{
    buildForm();
    m_toolTree->setModel(m_model);
    m_toolTree->setEditTriggers(QAbstractItemView::DoubleClicked
                                | QAbstractItemView::EditKeyPressed);

    // Must come after setModel(), because the view gets a new selection model there and a
    // connection to an earlier one would stay silent.
    connect(m_toolTree->selectionModel(), &QItemSelectionModel::currentChanged,
            this, &ExternalToolConfig::handleCurrentChanged);

    auto chooser = new VariableChooser(this);
    chooser->addSupportedWidget(m_executable->lineEdit());
    chooser->addSupportedWidget(m_arguments);
    chooser->addSupportedWidget(m_workingDirectory->lineEdit());
    chooser->addSupportedWidget(m_inputText);

    connect(m_description, &QLineEdit::editingFinished,
            this, &ExternalToolConfig::updateCurrentItem);
    connect(m_executable, &Utils::PathChooser::editingFinished,
            this, &ExternalToolConfig::updateCurrentItem);
    connect(m_executable, &Utils::PathChooser::browsingFinished,
            this, &ExternalToolConfig::updateCurrentItem);
    connect(m_arguments, &QLineEdit::editingFinished,
            this, &ExternalToolConfig::updateCurrentItem);
    // A second slot on the same signal: the tooltip with the expanded arguments is refreshed as
    // well as the tool.
    connect(m_arguments, &QLineEdit::editingFinished,
            this, &ExternalToolConfig::updateEffectiveArguments);
    connect(m_workingDirectory, &Utils::PathChooser::editingFinished,
            this, &ExternalToolConfig::updateCurrentItem);
    connect(m_workingDirectory, &Utils::PathChooser::browsingFinished,
            this, &ExternalToolConfig::updateCurrentItem);
    connect(m_environmentButton, &QAbstractButton::clicked,
            this, &ExternalToolConfig::editEnvironmentChanges);
    // activated is emitted for a choice by the user and not for setCurrentIndex(), so loading a
    // tool into the form does not write it back. The clicked signal of the checkbox has the same
    // effect, as setChecked() does not emit it.
    connect(m_outputBehavior, QOverload<int>::of(&QComboBox::activated),
            this, &ExternalToolConfig::updateCurrentItem);
    connect(m_errorOutputBehavior, QOverload<int>::of(&QComboBox::activated),
            this, &ExternalToolConfig::updateCurrentItem);
    connect(m_modifiesDocumentCheckbox, &QAbstractButton::clicked,
            this, &ExternalToolConfig::updateCurrentItem);
    // Unlike the signals above, textChanged also fires when the program sets the text;
    // showInfoForItem() blocks it while it loads a tool.
    connect(m_inputText, &QPlainTextEdit::textChanged,
            this, &ExternalToolConfig::updateCurrentItem);
    connect(m_revertButton, &QAbstractButton::clicked,
            this, &ExternalToolConfig::revertCurrentItem);
    connect(m_removeButton, &QAbstractButton::clicked, this, &ExternalToolConfig::removeTool);

    auto menu = new QMenu(m_addButton);
    m_addButton->setMenu(menu);
    QAction *addTool = new QAction(tr("Add Tool"), this);
    menu->addAction(addTool);
    connect(addTool, &QAction::triggered, this, &ExternalToolConfig::addTool);
    QAction *addCategory = new QAction(tr("Add Category"), this);
    menu->addAction(addCategory);
    connect(addCategory, &QAction::triggered, this, &ExternalToolConfig::addCategory);

    showInfoForItem(QModelIndex());
}

ExternalToolConfig::~ExternalToolConfig() = default;

// Creates the widgets and layouts: the tree with its buttons on the left, the details on the right
// inside m_infoWidget. Keeping the details in one container lets showInfoForItem() enable or
// disable them together.
void ExternalToolConfig::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QLatin1String("Core__Internal__ExternalToolConfig"));
    resize(725, 468);
    setWindowTitle(tr("Form"));

    auto horizontalLayout2 = new QHBoxLayout(this);
    horizontalLayout2->setObjectName(QLatin1String("horizontalLayout_2"));
    auto verticalLayout = new QVBoxLayout;
    verticalLayout->setObjectName(QLatin1String("verticalLayout"));
    m_toolTree = new QTreeView(this);
    m_toolTree->setObjectName(QLatin1String("toolTree"));
    m_toolTree->setDragEnabled(true);
    // Dragging moves entries inside this tree and does not accept drops from elsewhere.
    m_toolTree->setDragDropMode(QAbstractItemView::InternalMove);
    m_toolTree->header()->setVisible(false);
    m_toolTree->header()->setDefaultSectionSize(0);
    verticalLayout->addWidget(m_toolTree);

    auto horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QLatin1String("horizontalLayout"));
    m_addButton = new QPushButton(tr("Add"), this);
    m_addButton->setObjectName(QLatin1String("addButton"));
    m_addButton->setToolTip(tr("Add tool."));
    m_removeButton = new QPushButton(tr("Remove"), this);
    m_removeButton->setObjectName(QLatin1String("removeButton"));
    m_removeButton->setToolTip(tr("Remove tool."));
    m_revertButton = new QPushButton(tr("Reset"), this);
    m_revertButton->setObjectName(QLatin1String("revertButton"));
    m_revertButton->setToolTip(tr("Revert tool to default."));
    horizontalLayout->addWidget(m_addButton);
    horizontalLayout->addWidget(m_removeButton);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding,
                                              QSizePolicy::Minimum));
    horizontalLayout->addWidget(m_revertButton);
    verticalLayout->addLayout(horizontalLayout);
    horizontalLayout2->addLayout(verticalLayout);

    m_infoWidget = new QWidget(this);
    m_infoWidget->setObjectName(QLatin1String("infoWidget"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The tree's column has no stretch factor, so extra width goes to the form.
    policy.setHorizontalStretch(10);
    m_infoWidget->setSizePolicy(policy);
    auto formLayout = new QFormLayout(m_infoWidget);
    formLayout->setObjectName(QLatin1String("formLayout"));
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);

    m_description = new QLineEdit(m_infoWidget);
    m_description->setObjectName(QLatin1String("description"));
    formLayout->addRow(formLabel(m_infoWidget, "descriptionLabel", tr("Description:")),
                       m_description);

    m_executable = new Utils::PathChooser(m_infoWidget);
    m_executable->setObjectName(QLatin1String("executable"));
    m_executable->setExpectedKind(Utils::PathChooser::Command);
    formLayout->addRow(formLabel(m_infoWidget, "executableLabel", tr("Executable:")),
                       m_executable);

    m_arguments = new QLineEdit(m_infoWidget);
    m_arguments->setObjectName(QLatin1String("arguments"));
    formLayout->addRow(formLabel(m_infoWidget, "argumentsLabel", tr("Arguments:")),
                       m_arguments);

    m_workingDirectory = new Utils::PathChooser(m_infoWidget);
    m_workingDirectory->setObjectName(QLatin1String("workingDirectory"));
    m_workingDirectory->setExpectedKind(Utils::PathChooser::Directory);
    formLayout->addRow(formLabel(m_infoWidget, "workingDirectoryLabel",
                                 tr("Working directory:")), m_workingDirectory);

    QLabel *outputLabel = formLabel(m_infoWidget, "outputLabel", tr("Output:"));
    outputLabel->setToolTip(tr("<html><head/><body>\n"
                               "<p>What to do with the executable's standard output.\n"
                               "<ul><li>Ignore: Do nothing with it.</li><li>Show in pane: Show "
                               "it in the general output pane.</li><li>Replace selection: "
                               "Replace the current selection in the current document with "
                               "it.</li></ul></p></body></html>\n"));
    m_outputBehavior = outputCombo(m_infoWidget, "outputBehavior");
    formLayout->addRow(outputLabel, m_outputBehavior);

    QLabel *errorOutputLabel = formLabel(m_infoWidget, "errorOutputLabel", tr("Error output:"));
    errorOutputLabel->setToolTip(tr("<html><head><body>\n"
                                    "<p >What to do with the executable's standard error "
                                    "output.</p>\n<ul><li>Ignore: Do nothing with it.</li>\n"
                                    "<li>Show in pane: Show it in the general output "
                                    "pane.</li>\n<li>Replace selection: Replace the current "
                                    "selection in the current document with it.</li>\n"
                                    "</ul></body></html>"));
    m_errorOutputBehavior = outputCombo(m_infoWidget, "errorOutputBehavior");
    formLayout->addRow(errorOutputLabel, m_errorOutputBehavior);

    auto horizontalLayout3 = new QHBoxLayout;
    horizontalLayout3->setObjectName(QLatin1String("horizontalLayout_3"));
    horizontalLayout3->setSpacing(0);
    m_environmentLabel = new QLabel(tr("No changes to apply."), m_infoWidget);
    m_environmentLabel->setObjectName(QLatin1String("environmentLabel"));
    // The label takes the width the button leaves, and updateEnvironmentLabel() shortens its text
    // to that width.
    m_environmentLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_environmentButton = new QPushButton(tr("Change..."), m_infoWidget);
    m_environmentButton->setObjectName(QLatin1String("environmentButton"));
    horizontalLayout3->addWidget(m_environmentLabel);
    horizontalLayout3->addWidget(m_environmentButton);
    formLayout->addRow(formLabel(m_infoWidget, "label_2", tr("Environment:")),
                       horizontalLayout3);

    m_modifiesDocumentCheckbox = new QCheckBox(tr("Modifies current document"), m_infoWidget);
    m_modifiesDocumentCheckbox->setObjectName(QLatin1String("modifiesDocumentCheckbox"));
    m_modifiesDocumentCheckbox->setToolTip(
                tr("If the tool modifies the current document, set this flag to ensure that "
                   "the document is saved before running the tool and is reloaded after the "
                   "tool finished."));
    formLayout->addRow(m_modifiesDocumentCheckbox);

    QLabel *inputLabel = formLabel(m_infoWidget, "inputLabel", tr("Input:"));
    inputLabel->setToolTip(tr("Text to pass to the executable via standard input. Leave empty "
                              "if the executable should not receive any input."));
    m_inputText = new QPlainTextEdit(m_infoWidget);
    m_inputText->setObjectName(QLatin1String("inputText"));
    m_inputText->setLineWrapMode(QPlainTextEdit::NoWrap);
    formLayout->addRow(inputLabel, m_inputText);

    horizontalLayout2->addWidget(m_infoWidget);
}

// Copies the map and each tool in it, then hands the new objects to the model. The tools passed in
// stay untouched and remain the caller's.
void ExternalToolConfig::setToolsByCategory(const QMap<QString, QList<ExternalTool *>> &tools)
{
    // The model edits copies, so nothing reaches the manager before apply.
    QMap<QString, QList<ExternalTool *>> toolsCopy;
    for (auto it = tools.cbegin(), end = tools.cend(); it != end; ++it) {
        QList<ExternalTool *> itemCopy;
        for (const ExternalTool *tool : it.value())
            itemCopy.append(new ExternalTool(tool));
        toolsCopy.insert(it.key(), itemCopy);
    }
    // The model gets an entry under the empty key even if the caller has none: a map with just
    // "Text" arrives there with two keys.
    if (!toolsCopy.contains(QString()))
        toolsCopy.insert(QString(), QList<ExternalTool *>());
    m_model->setToolsByCategory(toolsCopy);
    m_toolTree->expandAll();
}

// Reflects what updateItem() has written to the tools so far.
QMap<QString, QList<ExternalTool *>> ExternalToolConfig::toolsByCategory() const
{
    return m_model->toolsByCategory();
}

// The order is essential. The fields still show the previous tool when this slot runs, so they are
// saved first; loading the new tool before that would overwrite the previous one with the new
// one's values.
void ExternalToolConfig::handleCurrentChanged(const QModelIndex &now,
                                              const QModelIndex &previous)
{
    updateItem(previous);
    showInfoForItem(now);
}

// A tool with a preset can be reset but not removed, and one without a preset can be removed but
// not reset. With no tool at the index, as for a category, both buttons are off.
void ExternalToolConfig::updateButtons(const QModelIndex &index)
{
    const ExternalTool *tool = m_model->toolOfIndex(index);
    if (!tool) {
        m_removeButton->setEnabled(false);
        m_revertButton->setEnabled(false);
        return;
    }
    if (!tool->preset()) {
        m_removeButton->setEnabled(true);
        m_revertButton->setEnabled(false);
        return;
    }
    m_removeButton->setEnabled(false);
    // Compares the tools by value, not by pointer, so the button is enabled just when the tool
    // differs from its preset.
    m_revertButton->setEnabled(*tool != *tool->preset());
}

// Saves the form to the current tool. The buttons are updated afterwards because the reset button
// depends on the values just written.
void ExternalToolConfig::updateCurrentItem()
{
    const QModelIndex index = m_toolTree->selectionModel()->currentIndex();
    updateItem(index);
    updateButtons(index);
}

// Writes the whole form to the tool at the index, whichever field was edited, so the form must be
// showing that same tool. Does nothing for an invalid index or a category.
void ExternalToolConfig::updateItem(const QModelIndex &index)
{
    ExternalTool *tool = m_model->toolOfIndex(index);
    if (!tool)
        return;
    tool->setDescription(m_description->text());
    // The form edits the first executable and keeps the others: a list of "a" and "b" with "c" in
    // the field becomes "c" and "b", and an empty list becomes just "c".
    QStringList executables = tool->executables();
    const QString executable = m_executable->rawFileName().toString();
    if (executables.isEmpty())
        executables.append(executable);
    else
        executables[0] = executable;
    tool->setExecutables(executables);
    tool->setArguments(m_arguments->text());
    tool->setWorkingDirectory(m_workingDirectory->rawFileName().toString());
    // Taken from m_environment because the label holds a shortened summary from which the lines
    // cannot be recovered.
    tool->setEnvironment(Utils::EnvironmentItem::fromStringList(m_environment));
    tool->setOutputHandling(ExternalTool::OutputHandling(m_outputBehavior->currentIndex()));
    tool->setErrorHandling(ExternalTool::OutputHandling(m_errorOutputBehavior->currentIndex()));
    tool->setModifiesDocument(m_modifiesDocumentCheckbox->checkState() != Qt::Unchecked);
    tool->setInput(m_inputText->toPlainText());
}

// Loads the tool at the index into the form without saving what was shown before; a caller that
// needs the old values saves them first, as handleCurrentChanged() does.
void ExternalToolConfig::showInfoForItem(const QModelIndex &index)
{
    updateButtons(index);
    const ExternalTool *tool = m_model->toolOfIndex(index);
    if (!tool) {
        m_description->clear();
        m_executable->setPath(QString());
        m_arguments->clear();
        m_workingDirectory->setPath(QString());
        // Signals are not blocked here: the updateCurrentItem() that clearing can trigger finds no
        // tool at the current index and changes nothing.
        m_inputText->clear();
        m_infoWidget->setEnabled(false);
        m_environment.clear();
        updateEnvironmentLabel();
        return;
    }
    m_infoWidget->setEnabled(true);
    m_description->setText(tool->description());
    // An empty list has no first element to read, so the field is left empty then.
    m_executable->setPath(tool->executables().isEmpty() ? QString()
                                                        : tool->executables().constFirst());
    m_arguments->setText(tool->arguments());
    m_workingDirectory->setPath(tool->workingDirectory());
    m_outputBehavior->setCurrentIndex(int(tool->outputHandling()));
    m_errorOutputBehavior->setCurrentIndex(int(tool->errorHandling()));
    m_modifiesDocumentCheckbox->setChecked(tool->modifiesDocument());
    m_environment = Utils::EnvironmentItem::toStringList(tool->environment());

    // Without this, setting the text would run updateCurrentItem() and write to a tool that is
    // merely being displayed. The earlier blocking state is put back instead of simply unblocking,
    // in case signals were already blocked.
    const bool blocked = m_inputText->blockSignals(true);
    m_inputText->setPlainText(tool->input());
    m_inputText->blockSignals(blocked);

    // Shows the start of a long text; setText() leaves the cursor, and with it the visible part,
    // at the end.
    m_description->setCursorPosition(0);
    m_arguments->setCursorPosition(0);
    updateEnvironmentLabel();
    updateEffectiveArguments();
}

// The form has to be reloaded after the preset is restored, otherwise the next updateCurrentItem()
// would write the old field values over it.
void ExternalToolConfig::revertCurrentItem()
{
    const QModelIndex index = m_toolTree->selectionModel()->currentIndex();
    m_model->restorePreset(index);
    showInfoForItem(index);
}

// Shared by addTool() and addCategory(): makes the new entry current, selects it and opens its
// name for editing in the tree.
void ExternalToolConfig::makeCurrentAndEdit(const QModelIndex &index)
{
    // The first call moves the current item, which commits the tool shown before.
    m_toolTree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::Clear);
    // The index is already current, so this call just selects it, which the Clear command above
    // did not do.
    m_toolTree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::SelectCurrent);
    m_toolTree->edit(index);
}

void ExternalToolConfig::addTool()
{
    // Without a current entry the first top-level row is used as the place to insert.
    QModelIndex currentIndex = m_toolTree->selectionModel()->currentIndex();
    if (!currentIndex.isValid())
        currentIndex = m_model->index(0, 0);
    makeCurrentAndEdit(m_model->insertTool(currentIndex));
}

// The current entry is cleared before the deletion, so that the form lets go of the tool while it
// still exists: handleCurrentChanged() saves to it one last time and then empties the form.
// Deleting first could leave the form's old values to be saved through an index that no longer
// stands for that tool. The local index stays usable because no rows change in between.
void ExternalToolConfig::removeTool()
{
    const QModelIndex currentIndex = m_toolTree->selectionModel()->currentIndex();
    m_toolTree->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    m_model->deleteTool(currentIndex);
}

// A category has no tool, so the form is cleared and disabled while its name is being edited.
void ExternalToolConfig::addCategory()
{
    makeCurrentAndEdit(m_model->insertCategory());
}

// Shows the arguments with macros expanded in the tooltip; the field and the tool keep the
// unexpanded text.
void ExternalToolConfig::updateEffectiveArguments()
{
    m_arguments->setToolTip(Utils::globalMacroExpander()->expandProcessArgs(m_arguments->text()));
}

// Runs the dialog on the current lines and, if accepted, keeps the result in m_environment and
// refreshes the label. The tool receives the lines when updateItem() next runs.
void ExternalToolConfig::editEnvironmentChanges()
{
    // On the heap and checked after: the page can be finished while the
    // dialog runs its own loop, and a dialog it parents goes with it.
    const QPointer<ExternalToolConfig> self(this);
    const QPointer<EnvironmentChangesDialog> dialog = new EnvironmentChangesDialog(
        m_environmentLabel);
    dialog->setChangeLines(m_environment);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // The text is read before the dialog is deleted. If the dialog went away with its parent, the
    // guarded pointer is null and deleting it does nothing.
    const QStringList lines = dialog ? dialog->changeLines() : QStringList();
    delete dialog;
    // self has to be tested before any member is touched, since a page destroyed during exec() has
    // no m_environment left to assign.
    if (!accepted || !self)
        return;
    m_environment = lines;
    updateEnvironmentLabel();
}

// Joins the lines and cuts the result to the label's width at the time of the call: "A=1" and
// "B=2" become "A=1; B=2", ending in an ellipsis if that is too wide. With no lines the joined
// text is empty and the standard message appears instead.
void ExternalToolConfig::updateEnvironmentLabel()
{
    QString shortSummary = m_environment.join(QLatin1String("; "));
    QFontMetrics fm(m_environmentLabel->font());
    shortSummary = fm.elidedText(shortSummary, Qt::ElideRight, m_environmentLabel->width());
    m_environmentLabel->setText(shortSummary.isEmpty() ? tr("No changes to apply.")
                                                       : shortSummary);
}

} // namespace Core::Internal
