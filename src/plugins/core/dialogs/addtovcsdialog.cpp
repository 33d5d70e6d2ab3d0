/*
 * Builds a yes/no dialog that lists files and asks whether to add them to version control. The
 * constructor lets the form object create the widgets, then fills in the question, title and file
 * names. The caller reads the answer from the dialog's result.
 */
#include "addtovcsdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Core::Internal {

// Holds pointers to the widgets the dialog needs later. The widgets belong to the dialog through
// Qt's parent chain, so deleting the form does not delete them.
class AddToVcsDialogForm
{
public:
    QLabel *addFilesLabel = nullptr;
    QListWidget *filesListWidget = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    void setupUi(QDialog *dialog);
};

void AddToVcsDialogForm::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QLatin1String("Core__Internal__AddToVcsDialog"));
    dialog->resize(363, 375);
    dialog->setMinimumSize(200, 200);
    dialog->setBaseSize(300, 500);
    dialog->setWindowTitle(AddToVcsDialog::tr("Dialog"));

    auto dialogLayout = new QVBoxLayout(dialog);
    dialogLayout->setObjectName(QLatin1String("verticalLayout_2"));

    addFilesLabel = new QLabel(dialog);
    addFilesLabel->setObjectName(QLatin1String("addFilesLabel"));
    dialogLayout->addWidget(addFilesLabel);

    auto scrollArea = new QScrollArea(dialog);
    scrollArea->setObjectName(QLatin1String("scrollArea"));
    scrollArea->setWidgetResizable(true);
    // Created without a parent; setWidget() below hands it to the scroll area, which then owns it.
    auto contents = new QWidget;
    contents->setObjectName(QLatin1String("scrollAreaWidgetContents"));
    contents->setGeometry(0, 0, 341, 300);
    auto contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setObjectName(QLatin1String("verticalLayout"));
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    filesListWidget = new QListWidget(contents);
    filesListWidget->setObjectName(QLatin1String("filesListWidget"));
    // The answer covers the whole list, so single entries cannot be selected.
    filesListWidget->setSelectionMode(QAbstractItemView::NoSelection);
    filesListWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    contentsLayout->addWidget(filesListWidget);
    scrollArea->setWidget(contents);
    dialogLayout->addWidget(scrollArea);

    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QLatin1String("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    // Yes has an accepting role and No a rejecting one, which is how they reach accept() and
    // reject() through the connections below.
    buttonBox->setStandardButtons(QDialogButtonBox::No | QDialogButtonBox::Yes);
    dialogLayout->addWidget(buttonBox);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
}

AddToVcsDialog::AddToVcsDialog(QWidget *parent, const QString &title, const QStringList &files,
                               const QString &vcsDisplayName)
    : QDialog(parent)
    , m_form(new AddToVcsDialogForm)
{
    m_form->setupUi(this);
    // One file gives the singular text; none or several give the plural.
    const QString addTo = files.size() == 1
        ? tr("Add the file to version control (%1)").arg(vcsDisplayName)
        : tr("Add the files to version control (%1)").arg(vcsDisplayName);
    m_form->addFilesLabel->setText(addTo);
    // Replaces the placeholder title set by setupUi().
    setWindowTitle(title);

    for (const QString &file : files)
        m_form->filesListWidget->addItem(file);
}

AddToVcsDialog::~AddToVcsDialog()
{
    delete m_form;
}

} // namespace Core::Internal
