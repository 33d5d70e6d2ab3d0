/*
 * Shows a list of editor names for a file and reports the chosen row. The caller fills the list
 * with setEditors(), may preselect a row, runs the dialog and reads editor() once it is accepted.
 * The OK button follows the current row and is enabled only while there is one.
 */
#include "openwithdialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace Core::Internal {

// Holds the widget pointers but owns no widget; the dialog passed to setupUi() is their parent.
class OpenWithDialogForm
{
public:
    QLabel *label = nullptr;
    QListWidget *editorListWidget = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    void setupUi(QDialog *dialog);
};

void OpenWithDialogForm::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QLatin1String("Core__Internal__OpenWithDialog"));
    dialog->resize(358, 199);
    dialog->setWindowTitle(OpenWithDialog::tr("Open File With..."));

    auto layout = new QVBoxLayout(dialog);
    layout->setObjectName(QLatin1String("vboxLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(9, 9, 9, 9);

    label = new QLabel(dialog);
    label->setObjectName(QLatin1String("label"));
    label->setText(OpenWithDialog::tr("Open file extension with:"));
    layout->addWidget(label);

    editorListWidget = new QListWidget(dialog);
    editorListWidget->setObjectName(QLatin1String("editorListWidget"));
    layout->addWidget(editorListWidget);

    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QLatin1String("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttonBox);
}

OpenWithDialog::OpenWithDialog(const QString &fileName, QWidget *parent)
    : QDialog(parent)
    , m_form(new OpenWithDialogForm)
{
    m_form->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // A file name may contain characters that look like markup; plain text shows them as they are.
    m_form->label->setTextFormat(Qt::PlainText);
    m_form->label->setText(tr("Open file \"%1\" with:").arg(QFileInfo(fileName).fileName()));

    QPushButton *ok = m_form->buttonBox->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    // No row is current yet; currentItemChanged() enables the button as soon as one is.
    ok->setEnabled(false);
    connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_form->buttonBox->button(QDialogButtonBox::Cancel), &QAbstractButton::clicked,
            this, &QDialog::reject);
    connect(m_form->editorListWidget, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_form->editorListWidget, &QListWidget::currentItemChanged, this,
            &OpenWithDialog::currentItemChanged);
}

OpenWithDialog::~OpenWithDialog()
{
    // The form is not a QObject, so no parent deletes it.
    delete m_form;
}

// Names are appended in the given order, so after a single call the row numbers equal the
// positions in the list.
void OpenWithDialog::setEditors(const QStringList &editors)
{
    for (const QString &name : editors)
        m_form->editorListWidget->addItem(name);
}

// Making a row current also enables OK, through the signal connected in the constructor.
void OpenWithDialog::setCurrentEditor(int index)
{
    m_form->editorListWidget->setCurrentRow(index);
}

// Returns -1 when no row is current.
int OpenWithDialog::editor() const
{
    return m_form->editorListWidget->currentRow();
}

void OpenWithDialog::currentItemChanged(QListWidgetItem *current, QListWidgetItem *previous)
{
    Q_UNUSED(previous)
    m_form->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(current != nullptr);
}

} // namespace Core::Internal
