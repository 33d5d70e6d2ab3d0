/*
 * Lets the user edit extra preprocessor directives for one source file, held separately for each
 * project part, and stores them in the session. The constructor loads the stored text of every
 * part into an in-memory list whose order matches the combo box rows, so a row number serves as
 * the list index. Typing updates the entry of the current row, and switching rows shows the entry
 * of the new one. The session is written only when exec() ends with acceptance; cancelling drops
 * the edits along with the dialog.
 */
#include "cpppreprocessordialog.h"

#include "cppsnippetprovider.h"

#include <projectexplorer/sessionmanager.h>
#include <texteditor/snippets/snippeteditor.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

using ProjectExplorer::SessionManager;

namespace CppEditor::Internal {

// Session key for the part last chosen for this file. The value stored under it is a part id, not
// the directives, which have their own key from directivesKey().
static QString projectKey(const QString &filePath)
{
    return QLatin1String("CppPreprocessorProject-") + filePath;
}

// Holds plain pointers and owns none of the widgets. They are null until setupUi() runs, and the
// dialog deletes the widgets as their parent.
struct CppPreProcessorDialogForm
{
    void setupUi(QDialog *dialog);

    QVBoxLayout *verticalLayout = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *projectLabel = nullptr;
    QComboBox *projectComboBox = nullptr;
    QFrame *separator = nullptr;
    QLabel *editorLabel = nullptr;
    TextEditor::SnippetEditorWidget *editWidget = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

void CppPreProcessorDialogForm::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QLatin1String("CppEditor__Internal__CppPreProcessorDialog"));
    dialog->resize(400, 300);

    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QLatin1String("verticalLayout"));

    // Created without a parent; addLayout() below hands it to the vertical layout.
    horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QLatin1String("horizontalLayout"));
    projectLabel = new QLabel(CppPreProcessorDialog::tr("Project:"), dialog);
    projectLabel->setObjectName(QLatin1String("projectLabel"));
    horizontalLayout->addWidget(projectLabel);
    projectComboBox = new QComboBox(dialog);
    projectComboBox->setObjectName(QLatin1String("projectComboBox"));
    projectComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    horizontalLayout->addWidget(projectComboBox);
    verticalLayout->addLayout(horizontalLayout);

    separator = new QFrame(dialog);
    separator->setObjectName(QLatin1String("separator"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    verticalLayout->addWidget(separator);

    // The %1 stays in the text here, and the dialog's constructor replaces it with the file name
    // once setupUi() is done.
    editorLabel = new QLabel(
        CppPreProcessorDialog::tr("Additional C++ Preprocessor Directives for %1:"), dialog);
    editorLabel->setObjectName(QLatin1String("editorLabel"));
    // It names the file, which may look like markup.
    editorLabel->setTextFormat(Qt::PlainText);
    verticalLayout->addWidget(editorLabel);

    editWidget = new TextEditor::SnippetEditorWidget(dialog);
    editWidget->setObjectName(QLatin1String("editWidget"));
    verticalLayout->addWidget(editWidget);

    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QLatin1String("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    verticalLayout->addWidget(buttonBox);

    dialog->setWindowTitle(CppPreProcessorDialog::tr("Additional C++ Preprocessor Directives"));
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
}

CppPreProcessorDialog::CppPreProcessorDialog(
        QWidget *parent, const QString &filePath,
        const QList<CppTools::ProjectPart::Ptr> &projectParts)
    : QDialog(parent)
    , m_ui(new CppPreProcessorDialogForm)
    , m_filePath(filePath)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui->setupUi(this);
    m_ui->editorLabel->setText(
        m_ui->editorLabel->text().arg(QFileInfo(m_filePath).fileName()));
    m_ui->editWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    CppSnippetProvider().decorateEditor(m_ui->editWidget);

    const QString lastChosenId = SessionManager::value(projectKey(m_filePath)).toString();

    // The sort works on a copy, and parts with equal display names keep the order in which they
    // were passed in.
    QList<CppTools::ProjectPart::Ptr> sortedParts = projectParts;
    // Plain code-unit order: upper case sorts before lower case.
    std::stable_sort(sortedParts.begin(), sortedParts.end(),
                     [](const CppTools::ProjectPart::Ptr &a, const CppTools::ProjectPart::Ptr &b) {
                         return a->displayName < b->displayName;
                     });

    int currentIndex = 0;
    // Each pass adds one combo row and one list entry, which keeps the two aligned. Skipping or
    // reordering either one alone would attach directives to the wrong part.
    for (const CppTools::ProjectPart::Ptr &part : qAsConst(sortedParts)) {
        m_ui->projectComboBox->addItem(part->displayName);
        ProjectPartAddition addition;
        addition.projectPart = part;
        addition.additionalDirectives = SessionManager::value(directivesKey(part)).toString();
        // The row was just added, so its index is count() - 1. With sorted parts app, lib and test
        // and lib chosen last time, the count is 2 at the match and the index becomes 1. Without a
        // match the first row is used.
        if (part->id() == lastChosenId)
            currentIndex = m_ui->projectComboBox->count() - 1;
        m_partAdditions.append(addition);
    }

    if (m_ui->projectComboBox->count() <= 1)
        m_ui->projectComboBox->setEnabled(false);
    m_ui->projectComboBox->setCurrentIndex(currentIndex);
    // With no parts, currentIndex is still 0 but the list is empty, so the size check avoids
    // reading past its end.
    m_ui->editWidget->setPlainText(currentIndex < m_partAdditions.size()
                                       ? m_partAdditions.at(currentIndex).additionalDirectives
                                       : QString());

    // Connected only after the initial row and text are set, so filling the dialog triggers
    // neither slot.
    connect(m_ui->projectComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &CppPreProcessorDialog::projectChanged);
    connect(m_ui->editWidget, &QPlainTextEdit::textChanged,
            this, &CppPreProcessorDialog::textChanged);
}

CppPreProcessorDialog::~CppPreProcessorDialog()
{
    // The edit widget goes with the base class and may report its text
    // cleared after the additions are gone.
    disconnect(m_ui->editWidget, nullptr, this, nullptr);
    // Frees only the struct of pointers, so it has to come after the disconnect, which still reads
    // editWidget through it.
    delete m_ui;
}

// Saves the edits of every part, not just the chosen one, since the user may have switched rows
// and typed in several before accepting.
int CppPreProcessorDialog::exec()
{
    if (QDialog::exec() == QDialog::Rejected)
        return QDialog::Rejected;

    const CppTools::ProjectPart::Ptr chosen = projectPart();
    if (chosen)
        SessionManager::setValue(projectKey(m_filePath), chosen->id());

    for (const ProjectPartAddition &addition : qAsConst(m_partAdditions)) {
        const QString key = directivesKey(addition.projectPart);
        // A key that was never set reads as an empty string, so parts without directives add no
        // entry to the session. Text that the user cleared differs from the stored value and is
        // saved as empty.
        if (SessionManager::value(key).toString() != addition.additionalDirectives)
            SessionManager::setValue(key, addition.additionalDirectives);
    }

    return QDialog::Accepted;
}

// Reads the editor directly, so it gives the text of the current row, and still works when there
// are no parts.
QString CppPreProcessorDialog::additionalPreProcessorDirectives() const
{
    return m_ui->editWidget->toPlainText();
}

// Returns a null pointer when there are no parts, because the combo box index is then -1. Callers
// have to check for that, as exec() does.
CppTools::ProjectPart::Ptr CppPreProcessorDialog::projectPart() const
{
    const int index = m_ui->projectComboBox->currentIndex();
    if (index < 0 || index >= m_partAdditions.size())
        return {};
    return m_partAdditions.at(index).projectPart;
}

void CppPreProcessorDialog::projectChanged(int index)
{
    if (index < 0 || index >= m_partAdditions.size())
        return;
    // This makes the editor emit textChanged. The combo box already reports the new index by then,
    // so textChanged() writes the text back to the entry it came from and the previous part's
    // entry stays untouched.
    m_ui->editWidget->setPlainText(m_partAdditions.at(index).additionalDirectives);
}

// Copies each edit into the list at once, so projectChanged() has nothing to save before it
// replaces the editor's content.
void CppPreProcessorDialog::textChanged()
{
    const int index = m_ui->projectComboBox->currentIndex();
    if (index < 0 || index >= m_partAdditions.size())
        return;
    m_partAdditions[index].additionalDirectives = m_ui->editWidget->toPlainText();
}

// Combines part and file, so the same file can have different directives in each part. Id "app"
// and path "/src/a.cpp" give "app,/src/a.cpp". Loading and saving both rely on this format, and
// changing it would orphan the entries already stored.
QString CppPreProcessorDialog::directivesKey(const CppTools::ProjectPart::Ptr &projectPart) const
{
    return projectPart->id() + QLatin1Char(',') + m_filePath;
}

} // namespace CppEditor::Internal
